// Whole scenes in the default window: floor, walls and marks in their colours where the
// projection puts them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scene_support.h"

namespace tessary::scene_test {
namespace {

gdi::POINT At(HeadlessGame& game, double x, double y, double z) {
  return Projected(game, {{x, y}}, z)[0];
}

// Seen straight from above, the cells around the middle of the picture show their floor: the
// perspective moves the walls near the middle by much less than the gap to a cell's centre.
void ExpectFloorAtMiddleCells(HeadlessGame& game) {
  const frmTessary& f = game.form;
  const ShapeModel& model = Model(f.GridEntry());
  const double midX = f.mMazeWidth / 2, midY = f.mMazeHeight / 2;
  int checked = 0;
  for (int r = 1; r < f.mLastRow; ++r) {
    for (int c = 1; c < f.mLastCol; ++c) {
      if (!model.isCell(r, c)) continue;
      const auto [x, y] = model.centre(r, c, f.mTables.mSqrt3);
      if (std::abs(x - midX) > 2.5 || std::abs(y - midY) > 2.5) continue;
      ++checked;
      EXPECT_EQ(PixelRgb(game, At(game, x, y, 0)), RoleRgb(game, kFloorColor))
          << "cell " << r << "," << c;
    }
  }
  EXPECT_GE(checked, 4);
}

// Square cells at the start tilt of 45 degrees.
TEST(ScenePicture, SquareSceneInTheDefaultWindow) {
  HeadlessGame game;
  game.Start(kDefaultWidth, kDefaultHeight);
  const frmTessary& f = game.form;
  ASSERT_EQ(game.host.Dc().Width(), kDefaultWidth);
  ASSERT_EQ(game.host.Dc().Height(), kDefaultHeight);

  // The far border: every post and every wall piece but the entrance is solid, and nothing in
  // front of it reaches up to its tops.
  for (int j = 0; j < f.mCols; ++j) {
    EXPECT_EQ(PixelRgb(game, At(game, j + 0.125, 0.125, 2)), RoleRgb(game, kTopColor))
        << "post " << j;
    if (j > 0) {
      EXPECT_EQ(PixelRgb(game, At(game, j + 0.625, 0.125, 2)), RoleRgb(game, kTopColor))
          << "wall " << j;
    }
  }
  // The near border's front faces, where the border is solid.
  int fronts = 0;
  for (int col = 1; col < f.mLastCol; col += 2) {
    if (f.mGrid(f.mLastRow, col) != 0) continue;  // the exit
    ++fronts;
    const double x = (col - 1) / 2.0 + 0.625;
    EXPECT_EQ(PixelRgb(game, At(game, x, f.mMazeHeight, 1)), RoleRgb(game, kFrontColor))
        << "column " << col;
  }
  EXPECT_EQ(fronts, f.mCols - 1);
  // The green line from the middle of the entrance to the first cell's centre, at wall height.
  EXPECT_EQ(PixelRgb(game, At(game, 0.625, 0.125, 2)), RoleRgb(game, kPenTrail));
  EXPECT_EQ(PixelRgb(game, At(game, 0.625, 0.625, 2)), RoleRgb(game, kPenTrail));
  // Above the far edge and below the base line the window is untouched.
  EXPECT_EQ(PixelRgb(game, {0, 0}), BackgroundRgb(game));
  EXPECT_EQ(PixelRgb(game, {kDefaultWidth / 2, 10}), BackgroundRgb(game));
  EXPECT_EQ(PixelRgb(game, {kDefaultWidth / 2, 312}), BackgroundRgb(game));

  // The hint in red from the same entrance point.
  game.host.PostActionClick(kActionHint);
  game.host.RunUntilIdle();
  EXPECT_EQ(PixelRgb(game, At(game, 0.625, 0.125, 2)), RoleRgb(game, kPenHint));

  // Straight from above.
  game.host.PostTiltChange(0);
  game.host.RunUntilIdle();
  ASSERT_EQ(f.mTilt, 90);
  ExpectFloorAtMiddleCells(game);
}

// Hexagonal cells at the start tilt.
TEST(ScenePicture, HexSceneInTheDefaultWindow) {
  HeadlessGame game;
  game.Start(kDefaultWidth, kDefaultHeight);
  UseShape(game, NamedShape("hex"));
  const frmTessary& f = game.form;
  const double s = f.mTables.mSqrt3;
  const double topMid = (0.25 / s + 0.5 + 1.5) / 2;  // middle of the top side of an even cell

  // The far border: the top sides of the first row of even cells, all solid but the entrance
  // in the first period.
  const int periods = f.mCols / 2 + 1;
  for (int m = 1; m < periods; ++m) {
    EXPECT_EQ(PixelRgb(game, At(game, topMid + 3 * m, 0.125, 2)), RoleRgb(game, kTopColor))
        << "period " << m;
  }
  // The near border: the bottom sides of the last even cells, front faces where solid.
  int fronts = 0;
  for (int m = 0; m < periods; ++m) {
    if (f.mGrid(f.mLastRow, 8 * m + 3) != 0) continue;  // the exit
    ++fronts;
    EXPECT_EQ(PixelRgb(game, At(game, topMid + 3 * m, f.mMazeHeight, 1)),
              RoleRgb(game, kTopSideColor))
        << "period " << m;
  }
  EXPECT_EQ(fronts, periods - 1);
  // The entrance line from the outer edge of the far border to the first cell's centre.
  EXPECT_EQ(PixelRgb(game, At(game, 1, 0, 2)), RoleRgb(game, kPenTrail));
  EXPECT_EQ(PixelRgb(game, At(game, 1, s / 2, 2)), RoleRgb(game, kPenTrail));
  EXPECT_EQ(PixelRgb(game, {0, 0}), BackgroundRgb(game));
  EXPECT_EQ(PixelRgb(game, {kDefaultWidth / 2, 312}), BackgroundRgb(game));

  game.host.PostTiltChange(0);
  game.host.RunUntilIdle();
  ExpectFloorAtMiddleCells(game);
}

// The same maze drawn twice at the same tilt and size gives the same picture, in both styles:
// nothing of one drawing is carried into the next but the maze and the trail.
TEST(ScenePicture, RedrawingTheSameMazeGivesTheSamePicture) {
  for (const ShapeEntry& shape : DefaultShapes().entries) {
    SCOPED_TRACE(shape.toolName);
    HeadlessGame game;
    game.Start(kDefaultWidth, kDefaultHeight);
    UseShape(game, shape);
    const gdi::DeviceContext& dc = game.host.Dc();
    const std::vector<gdi::Pixel> first(dc.Pixels(), dc.Pixels() + dc.Width() * dc.Height());
    game.host.PostTiltChange(10);
    game.host.PostTiltChange(kTiltInitial);
    game.host.RunUntilIdle();
    const std::vector<gdi::Pixel> second(dc.Pixels(), dc.Pixels() + dc.Width() * dc.Height());
    EXPECT_TRUE(first == second);
    EXPECT_EQ(game.host.Dc().LiveObjectCount(), 0);
  }
}

}  // namespace
}  // namespace tessary::scene_test
