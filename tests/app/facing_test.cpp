// Front faces in whole scenes, window by window and tilt by tilt: which of them are drawn, and
// where, read from the operation log.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "render/blocks.h"
#include "scene_support.h"

namespace tessary::scene_test {
namespace {

struct Window {
  int width, height;
};
// The default window, a large one, a small one, a tall one (H > W, so D = H) and a wide one.
const Window kWindows[] = {
    {kDefaultWidth, kDefaultHeight}, {1920, 1080}, {240, 180}, {240, 600}, {1000, 240}};

std::ostream& operator<<(std::ostream& os, const Window& w) {
  return os << w.width << "x" << w.height;
}

// The colour index of a logged fill, -1 for a colour outside the table.
int ColorIndex(HeadlessGame& game, const gdi::Operation& op) {
  if (game.form.mUsePalette) return static_cast<int>(op.color & 0xFFFF);
  for (int i = 0; i < kColorCount; ++i) {
    if (Rgb(game, i) == op.color) return i;
  }
  return -1;
}

// What one drawing painted of the blocks' fronts: every top comes right after its block's front
// face unless the front was left out.
struct Fronts {
  std::vector<gdi::Operation> drawn;
  int tops = 0;
  int missing = 0;
};

// Sets the tilt bar, lets the drawing run and sorts the fills of the log. frontColors are the
// colours that only front faces have in the style.
Fronts DrawAtTilt(HeadlessGame& game, int barValue, const std::set<int>& frontColors) {
  gdi::DeviceContext& dc = game.host.Dc();
  dc.SetLogging(true);
  dc.ClearLog();
  game.host.PostTiltChange(barValue);
  game.RunUntilIdle();
  Fronts fronts;
  const std::vector<gdi::Operation>& ops = dc.Log();
  for (std::size_t i = 0; i < ops.size(); ++i) {
    if (ops[i].kind != gdi::Operation::Kind::Fill) continue;
    const int color = ColorIndex(game, ops[i]);
    if (frontColors.count(color) != 0) fronts.drawn.push_back(ops[i]);
    if (color != kTopColor) continue;
    ++fronts.tops;
    if (i == 0 || frontColors.count(ColorIndex(game, ops[i - 1])) == 0) ++fronts.missing;
  }
  dc.SetLogging(false);
  return fronts;
}

// The square front faces stand at y <= H and face the viewer, so while the eye stands beyond
// the near edge (tan tilt < 2D / H, which holds up to 60 degrees in every window) all of them
// face it and are drawn, upright. At 65 and 70 degrees that depends on the window.
TEST(Facing, SquareFrontFacesAllDrawnWhileTheEyeStandsBeyondTheNearEdge) {
  for (const Window& window : kWindows) {
    HeadlessGame game;
    game.Start(window.width, window.height);
    for (int bar = 20; bar <= 60; bar += 5) {
      const Fronts fronts = DrawAtTilt(game, bar, {kFrontColor});
      const double eyeY = EyePoint(game.form.CurrentProjection()).y;
      const bool beyond = eyeY > game.form.mMazeHeight;
      if (bar >= 30) {
        EXPECT_TRUE(beyond) << window << " bar " << bar;
      }
      ASSERT_GT(fronts.tops, 0) << window << " bar " << bar;
      if (!beyond) continue;  // then the near half shows back faces; see below
      EXPECT_EQ(fronts.missing, 0) << window << " bar " << bar << ": " << fronts.tops;
      for (const gdi::Operation& op : fronts.drawn) {
        // Top corners first, then the floor corners below them.
        ASSERT_LE(op.points[0].y, op.points[3].y) << window << " bar " << bar;
        ASSERT_LE(op.points[1].y, op.points[2].y) << window << " bar " << bar;
      }
    }
  }
}

// From over the maze the faces in the front colour are the fronts of the blocks beyond the eye's
// foot line and the backs of those between it and the near edge: every front (walked left to right)
// lies above the line that the foot line projects to, every back (walked right to left) below it,
// and both kinds are there.
TEST(Facing, SquareFromOverTheMazeFrontsBeyondTheFootLineBacksNearer) {
  for (const Window& window : kWindows) {
    HeadlessGame game;
    game.Start(window.width, window.height);
    for (int bar : {0, 5, 10, 15}) {  // 90 to 75 degrees
      const Fronts fronts = DrawAtTilt(game, bar, {kFrontColor});
      const MazePoint3 eye = EyePoint(game.form.CurrentProjection());
      const int footLine = Projected(game, {{eye.x, eye.y}})[0].y;
      int backs = 0;
      for (const gdi::Operation& op : fronts.drawn) {
        const bool back = op.points[0].x > op.points[1].x;
        backs += back ? 1 : 0;
        for (const gdi::POINT& p : op.points) {
          if (back) {
            ASSERT_GE(p.y, footLine) << window << " bar " << bar;
          } else {
            ASSERT_LE(p.y, footLine) << window << " bar " << bar;
          }
        }
      }
      // Only a wide window keeps the eye beyond the near edge at 80 degrees and less.
      EXPECT_EQ(backs > 0, eye.y <= game.form.mMazeHeight) << window << " bar " << bar;
      EXPECT_GT(static_cast<int>(fronts.drawn.size()) - backs, 0) << window << " bar " << bar;
    }
  }
}

// The colour roles of the upright faces of each geometry.
std::set<int> UprightRoles(const ShapeEntry& shape) {
  switch (GeometryOf(shape)) {
    case Geometry::kSquare:
      return {kFrontColor, kLeftSideColor, kRightSideColor};
    case Geometry::kHex:
      return {kTopSideColor,         kUpperLeftSideColor,  kUpperRightSideColor,
              kLowerLeftSideColor,   kLowerRightSideColor, kUpperLeftJointColor,
              kUpperRightJointColor, kLeftJointColor,      kRightJointColor,
              kTriangleSide12Color,  kTriangleSide01Color};
  }
  UnknownGeometry();
}

// Every upright face drawn, in every shape and at every tilt, faces the eye: seen from its
// outer side, the face over an edge walked with the block on its left projects turning the
// same way as the block's top does. A face seen from behind would project mirrored.
TEST(Facing, EveryUprightFaceDrawnFacesTheEye) {
  for (const Window& window : kWindows) {
    for (const ShapeEntry& shape : DefaultShapes().entries) {
      HeadlessGame game;
      game.Start(window.width, window.height);
      UseShape(game, shape);
      const std::set<int> upright = UprightRoles(shape);
      for (int bar = 0; bar <= 60; bar += 5) {
        gdi::DeviceContext& dc = game.host.Dc();
        dc.SetLogging(true);
        dc.ClearLog();
        game.host.PostTiltChange(bar);
        game.RunUntilIdle();
        int faces = 0;
        for (const gdi::Operation& op : dc.Log()) {
          if (op.kind != gdi::Operation::Kind::Fill || op.points.size() != 4) continue;
          if (upright.count(ColorIndex(game, op)) == 0) continue;
          ++faces;
          // Twice the signed area in pixels (y down), and the outline's length: rounding each
          // corner to a pixel may turn a face seen almost edge-on by a pixel's width.
          long long area = 0;
          double outline = 0;
          for (std::size_t i = 0; i < 4; ++i) {
            const gdi::POINT a = op.points[i], b = op.points[(i + 1) % 4];
            area += static_cast<long long>(a.x) * b.y - static_cast<long long>(b.x) * a.y;
            outline += std::hypot(b.x - a.x, b.y - a.y);
          }
          ASSERT_GE(static_cast<double>(area), -2 * outline)
              << window << " " << shape.toolName << " bar " << bar << " colour "
              << ColorIndex(game, op);
        }
        EXPECT_GT(faces, 0) << window << " bar " << bar;
        dc.SetLogging(false);
      }
    }
  }
}

}  // namespace
}  // namespace tessary::scene_test
