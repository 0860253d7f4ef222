// Keyboard walking: the key table of both styles, the move test at the borders, the trail
// states and their colours, the arrival.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "events_fixture.h"
#include "render/primitives.h"

namespace tessary::testing {
namespace {

// A finished game in the chosen style.
void StartStyle(HeadlessGame& game, const ShapeEntry& shape, int w = kSmallW, int h = kSmallH) {
  game.Start(w, h);
  UseShape(game, shape);
  ASSERT_EQ(game.form.mPhase, kPhaseIdle);
  ASSERT_TRUE(GridIs(game.form, shape));
}

void PutPlayer(frmTessary& f, int row, int col) {
  f.mPlayerRow = row;
  f.mPlayerCol = col;
  const auto [x, y] = Model(f.GridEntry()).centre(row, col, f.mTables.mSqrt3);
  f.mPlayerX = x;
  f.mPlayerY = y;
  f.mTrail(row, col) = 1;
}

// Where a key leads from an open interior cell, as (row, column) change, or that it beeps.
struct KeyMove {
  bool moves;
  int row, col;
};
struct KeyRow {
  int code;
  KeyMove square, hex;
};

// The key table: arrows, Home, End, Page Up, Page Down and their keypad twins.
const KeyRow kKeyTable[] = {
    {kKeyLeft, {true, 0, -2}, {false, 0, 0}},    {kKeyPad1 + 3, {true, 0, -2}, {false, 0, 0}},
    {kKeyRight, {true, 0, 2}, {false, 0, 0}},    {kKeyPad1 + 5, {true, 0, 2}, {false, 0, 0}},
    {kKeyUp, {true, -2, 0}, {true, -4, 0}},      {kKeyPad1 + 7, {true, -2, 0}, {true, -4, 0}},
    {kKeyDown, {true, 2, 0}, {true, 4, 0}},      {kKeyPad1 + 1, {true, 2, 0}, {true, 4, 0}},
    {kKeyHome, {false, 0, 0}, {true, -2, -4}},   {kKeyPad1 + 6, {false, 0, 0}, {true, -2, -4}},
    {kKeyEnd, {false, 0, 0}, {true, 2, -4}},     {kKeyPad1, {false, 0, 0}, {true, 2, -4}},
    {kKeyPageUp, {false, 0, 0}, {true, -2, 4}},  {kKeyPad1 + 8, {false, 0, 0}, {true, -2, 4}},
    {kKeyPageDown, {false, 0, 0}, {true, 2, 4}}, {kKeyPad1 + 2, {false, 0, 0}, {true, 2, 4}},
};

// The key's move in `shape`.
const KeyMove& MoveIn(const KeyRow& key, const ShapeEntry& shape) {
  switch (GeometryOf(shape)) {
    case Geometry::kSquare:
      return key.square;
    case Geometry::kHex:
      return key.hex;
  }
  UnknownGeometry();
}

// A cell of a 300 x 200 window's maze with a cell all round it.
std::pair<int, int> InteriorCell(const ShapeEntry& shape) {
  switch (GeometryOf(shape)) {
    case Geometry::kSquare:
      return {3, 3};
    case Geometry::kHex:
      return {6, 11};
  }
  UnknownGeometry();
}

class KeyTable : public ::testing::TestWithParam<ShapeEntry> {};

TEST_P(KeyTable, EveryKeyIsConsumedAndMovesOrBeepsByStyle) {
  const ShapeEntry& shape = GetParam();
  HeadlessGame game;
  StartStyle(game, shape, 300, 200);
  frmTessary& f = game.form;
  // An interior cell with every side open.
  const std::pair<int, int> interior = InteriorCell(shape);
  const int row = interior.first, col = interior.second;
  ASSERT_TRUE(Model(shape).isCell(row, col));
  for (int d = 0; d < DirectionCount(shape); ++d) {
    const auto [dc, dr] = Step(f, shape, d);
    for (const int k : {1, 2}) {
      f.mGrid(row + k * dr, col + k * dc) = 2;
      f.mTrail(row + k * dr, col + k * dc) = 2;
    }
  }
  const ByteGrid open = f.mTrail;
  game.host.Dc().SetLogging(true);

  for (const KeyRow& key : kKeyTable) {
    SCOPED_TRACE("key " + std::to_string(key.code));
    f.mTrail = open;
    PutPlayer(f, row, col);
    game.host.Dc().ClearLog();
    const int beeps = game.host.beepCount;
    const KeyMove& move = MoveIn(key, shape);

    EXPECT_TRUE(game.Key(key.code));
    if (move.moves) {
      EXPECT_EQ(f.mPlayerRow - row, move.row);
      EXPECT_EQ(f.mPlayerCol - col, move.col);
      EXPECT_EQ(game.host.beepCount, beeps);
      EXPECT_FALSE(Lines(game.host.Dc()).empty());
      EXPECT_GAME_CONSISTENT(game);  // the mark moved to the centre of the new cell
    } else {
      EXPECT_EQ(f.mPlayerRow, row);
      EXPECT_EQ(f.mPlayerCol, col);
      EXPECT_EQ(game.host.beepCount, beeps + 1);
      EXPECT_TRUE(Lines(game.host.Dc()).empty());
      EXPECT_EQ(f.mTrail, [&] {
        ByteGrid t = open;
        t(row, col) = 1;
        return t;
      }());
    }
  }

  // Keys outside the table are neither consumed nor answered: keypad 5, the codes either side of
  // the navigation keys and of the keypad digits, Enter and a letter.
  for (const int code : {kKeyPad1 + 4, kKeyPageUp - 1, kKeyDown + 1, kKeyPad1 - 1, kKeyPad1 + 9,
                         int{'\r'}, int{'A'}}) {
    SCOPED_TRACE("key " + std::to_string(code));
    const int beeps = game.host.beepCount;
    EXPECT_FALSE(game.Key(code));
    EXPECT_EQ(game.host.beepCount, beeps);
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, KeyTable, ::testing::ValuesIn(DefaultShapes().entries),
                         ShapeName<::testing::TestParamInfo<ShapeEntry>>);

TEST(MoveTest, AtTheStartCellUpBeepsThoughTheEntranceIsAboveIt) {
  for (const ShapeEntry& shape : DefaultShapes().entries) {
    SCOPED_TRACE(shape.toolName);
    HeadlessGame game;
    StartStyle(game, shape);
    const frmTessary& f = game.form;
    ASSERT_NE(f.mTrail(0, f.mPlayerCol), 0);  // the entrance is open
    std::vector<int> beeping = {kKeyUp, kKeyPad1 + 7};
    switch (GeometryOf(shape)) {
      case Geometry::kSquare:
        beeping.insert(beeping.end(), {kKeyLeft, kKeyPad1 + 3});
        break;
      case Geometry::kHex:
        beeping.insert(beeping.end(), {kKeyHome, kKeyPageUp, kKeyPad1 + 6, kKeyPad1 + 8});
        break;
    }
    for (const int key : beeping) {
      const int beeps = game.host.beepCount;
      EXPECT_TRUE(game.Key(key)) << key;
      EXPECT_EQ(game.host.beepCount, beeps + 1) << key;
      EXPECT_EQ(f.mPlayerRow, Model(shape).firstRow);
      EXPECT_EQ(f.mPlayerCol, Model(shape).firstCol);
    }
  }
}

TEST(MoveTest, TheLeftRightAndTopBordersStayShutEvenWhereTheTrailIsOpen) {
  HeadlessGame game;
  StartStyle(game, NamedShape("square"));
  frmTessary& f = game.form;
  struct Row {
    int row, col, key;
    int wallRow, wallCol;  // opened by hand
  };
  const Row rows[] = {
      {1, 1, kKeyLeft, 1, 0},
      {1, 1, kKeyUp, 0, 1},
      {1, f.mLastCol - 1, kKeyRight, 1, f.mLastCol},
      {3, f.mLastCol - 1, kKeyRight, 3, f.mLastCol},
      {1, 3, kKeyUp, 0, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.row) + "," + std::to_string(r.col));
    f.mTrail(r.wallRow, r.wallCol) = 2;
    PutPlayer(f, r.row, r.col);
    const int beeps = game.host.beepCount;
    EXPECT_TRUE(game.Key(r.key));
    EXPECT_EQ(game.host.beepCount, beeps + 1);
    EXPECT_EQ(f.mPlayerRow, r.row);
    EXPECT_EQ(f.mPlayerCol, r.col);
  }
}

TEST(MoveTest, AClosedWallBeepsAndAnOpeningOutOfTheGridIsRefused) {
  for (const ShapeEntry& shape : DefaultShapes().entries) {
    SCOPED_TRACE(shape.toolName);
    HeadlessGame game;
    StartStyle(game, shape);
    frmTessary& f = game.form;
    const int d = OpenDirection(f);
    ASSERT_GE(d, 0);
    const auto [dc, dr] = Step(f, shape, d);
    f.mTrail(f.mPlayerRow + dr, f.mPlayerCol + dc) = 0;
    const ByteGrid trail = f.mTrail;
    EXPECT_TRUE(game.Key(KeyFor(shape, d)));
    EXPECT_EQ(game.host.beepCount, 1);
    EXPECT_EQ(f.mTrail, trail);
  }
  // A hexagonal cell of the last column with its right-hand side opened by hand: the
  // neighbour would lie beyond the grid, so the move is refused instead of read out of bounds.
  HeadlessGame game;
  StartStyle(game, NamedShape("hex"));
  frmTessary& f = game.form;
  const int col = f.mLastCol - 3;
  PutPlayer(f, 2, col);
  f.mTrail(3, col + 2) = 2;
  EXPECT_TRUE(game.Key(kKeyPageDown));
  EXPECT_EQ(game.host.beepCount, 1);
  EXPECT_EQ(f.mPlayerCol, col);
}

TEST(Trail, ForwardBackForwardDrawsGreenYellowGreenAndMarksTheCellLeftAbandoned) {
  for (const ShapeEntry& shape : DefaultShapes().entries) {
    SCOPED_TRACE(shape.toolName);
    HeadlessGame game;
    StartStyle(game, shape);
    frmTessary& f = game.form;
    const int startRow = f.mPlayerRow, startCol = f.mPlayerCol;
    const int d = OpenDirection(f);
    ASSERT_GE(d, 0);
    const auto [dc, dr] = Step(f, shape, d);
    const int nextRow = startRow + 2 * dr, nextCol = startCol + 2 * dc;
    ASSERT_EQ(f.mTrail(nextRow, nextCol), 2);
    game.host.Dc().SetLogging(true);

    ASSERT_TRUE(game.Key(KeyFor(shape, d)));
    EXPECT_EQ(f.mPenColor, kPenTrail);
    EXPECT_EQ(f.mTrail(nextRow, nextCol), 1);
    EXPECT_EQ(f.mTrail(startRow, startCol), 1);

    // Back onto the start cell, which is on the trail: yellow, and the cell left is abandoned.
    ASSERT_TRUE(game.Key(KeyFor(shape, Opposite(shape, d))));
    EXPECT_EQ(f.mPenColor, kPenAbandoned);
    EXPECT_EQ(f.mTrail(nextRow, nextCol), 3);
    EXPECT_EQ(f.mTrail(startRow, startCol), 1);
    EXPECT_EQ(f.mPlayerRow, startRow);
    EXPECT_EQ(f.mPlayerCol, startCol);
    EXPECT_GAME_CONSISTENT(game);

    // Forward again: the abandoned cell is visited again.
    ASSERT_TRUE(game.Key(KeyFor(shape, d)));
    EXPECT_EQ(f.mPenColor, kPenTrail);
    EXPECT_EQ(f.mTrail(nextRow, nextCol), 1);

    const std::vector<gdi::Operation> lines = Lines(game.host.Dc());
    ASSERT_GE(lines.size(), 3u);
    std::vector<gdi::COLORREF> colors;
    for (const gdi::Operation& line : lines) {
      if (colors.empty() || colors.back() != line.color) colors.push_back(line.color);
    }
    const gdi::COLORREF trail = f.mColors[kPenTrail], abandoned = f.mColors[kPenAbandoned];
    EXPECT_EQ(colors, (std::vector<gdi::COLORREF>{trail, abandoned, trail}));
  }
}

TEST(Trail, ASegmentRunsBetweenTheTwoMarksAtWallTopHeight) {
  HeadlessGame game;
  StartStyle(game, NamedShape("square"));
  frmTessary& f = game.form;
  const int d = OpenDirection(f);
  ASSERT_GE(d, 0);
  const double x1 = f.mPlayerX, y1 = f.mPlayerY;
  game.host.Dc().SetLogging(true);
  ASSERT_TRUE(game.Key(KeyFor(f.GridEntry(), d)));
  const Surface surface = f.CurrentSurface();
  const gdi::POINT a = ProjectPoint(x1, y1, 2, f.CurrentProjection(), surface.base);
  const gdi::POINT b = ProjectPoint(f.mPlayerX, f.mPlayerY, 2, f.CurrentProjection(), surface.base);
  const std::vector<gdi::Operation> lines = Lines(game.host.Dc());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().points.front(), a);
  EXPECT_EQ(lines.back().points.back(), b);
  EXPECT_EQ(lines.back().color, f.mColors[kPenTrail]);
}

TEST(Arrival, TheWayOutDrawsTheLastSegmentShowsTheCongratulationAndStopsTheKeys) {
  for (const ShapeEntry& shape : DefaultShapes().entries) {
    SCOPED_TRACE(shape.toolName);
    HeadlessGame game;
    StartStyle(game, shape);
    frmTessary& f = game.form;
    const std::vector<int> keys = KeysToExit(f);
    ASSERT_FALSE(keys.empty());
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
      ASSERT_TRUE(game.Key(keys[i]));
      EXPECT_GAME_CONSISTENT(game);
    }
    EXPECT_EQ(game.host.beepCount, 0);
    EXPECT_FALSE(f.mArrived);

    const ByteGrid trail = f.mTrail;
    const double x = f.mPlayerX, y = f.mPlayerY;
    const int row = f.mPlayerRow;
    game.host.Dc().SetLogging(true);
    ASSERT_TRUE(game.Key(keys.back()));
    EXPECT_TRUE(f.mArrived);
    EXPECT_EQ(game.host.PromptText(), kArrivedPrompt);
    EXPECT_EQ(f.mPenColor, kPenTrail);
    EXPECT_EQ(f.mTrail, trail);
    EXPECT_EQ(f.mPlayerRow, row);
    const Surface surface = f.CurrentSurface();
    const std::vector<gdi::Operation> lines = Lines(game.host.Dc());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().points.front(),
              ProjectPoint(x, y, 2, f.CurrentProjection(), surface.base));
    EXPECT_EQ(lines.back().points.back(),
              ProjectPoint(x, f.mMazeHeight, 2, f.CurrentProjection(), surface.base));
    EXPECT_EQ(lines.back().color, f.mColors[kPenTrail]);

    // From now on keys are not consumed: with the tilt bar focused they move it, and the
    // redraw shows the congratulation again.
    game.host.Dc().ClearLog();
    EXPECT_FALSE(game.Key(kKeyUp));
    EXPECT_FALSE(game.Key(kKeyHome));
    EXPECT_TRUE(Lines(game.host.Dc()).empty());
    game.host.tiltFocused = true;
    EXPECT_FALSE(game.Key(kKeyDown));
    EXPECT_EQ(game.host.tiltValue, kTiltInitial + kTiltSmallStep);
    EXPECT_EQ(f.mTilt, 90.0 - (kTiltInitial + kTiltSmallStep));
    EXPECT_EQ(game.host.PromptText(), kArrivedPrompt);
    EXPECT_TRUE(f.mArrived);
  }
}

TEST(Acceptance, KeysAreIgnoredWithTheHintShownOrDuringADrawing) {
  HeadlessGame game;
  StartStyle(game, NamedShape("square"));
  game.host.PostActionClick(kActionHint);
  game.RunUntilIdle();
  ASSERT_TRUE(game.form.mHintShown);
  for (const int key : {kKeyDown, kKeyRight, kKeyHome}) EXPECT_FALSE(game.Key(key));
  EXPECT_EQ(game.host.beepCount, 0);
  EXPECT_EQ(game.form.mPlayerRow, 1);

  // During a drawing keys reach the focused tilt bar, which restarts the drawing.
  game.host.PostActionClick(kActionClear);
  game.RunUntilIdle();
  game.host.tiltFocused = true;
  int layouts = 0;
  const int before = game.host.YieldCount();
  game.host.SetYieldHook([&, posted = false](int, HeadlessHost& host) mutable {
    if (game.form.mPhase == 1) ++layouts;
    if (!posted && game.form.mPhase == 4) {
      posted = true;
      host.PostKey(kKeyPageUp);
    }
  });
  game.host.PostPaint();
  game.RunUntilIdle();
  EXPECT_GT(game.host.YieldCount(), before);
  EXPECT_FALSE(game.host.keys.back().consumed);
  EXPECT_EQ(game.host.tiltValue, kTiltInitial - kTiltLargeStep);
  EXPECT_EQ(game.form.mTilt, 90.0 - 15);
  EXPECT_EQ(layouts, 2);
  EXPECT_EQ(game.form.mPlayerRow, 1);
  EXPECT_EQ(game.host.PromptText(), kSquarePrompt);
}

TEST(Palette, AStepOnAPaletteDisplaySelectsTheGamePaletteAndPutsTheOldOneBack) {
  HeadlessGame game;
  game.host.Dc().SetDeviceCaps(gdi::BITSPIXEL, 8);
  game.host.Dc().SetDeviceCaps(gdi::NUMCOLORS, 20);
  StartStyle(game, NamedShape("square"));
  frmTessary& f = game.form;
  ASSERT_TRUE(f.mUsePalette);
  const int d = OpenDirection(f);
  ASSERT_GE(d, 0);
  game.host.Dc().SetLogging(true);
  ASSERT_TRUE(game.Key(KeyFor(f.GridEntry(), d)));
  const std::vector<gdi::Operation> lines = Lines(game.host.Dc());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().color, gdi::PALETTEINDEX(kPenTrail));
  const gdi::HPALETTE selected = game.host.Dc().SelectPalette(f.mPalette, false);
  EXPECT_NE(selected, f.mPalette);
  game.host.Dc().SelectPalette(selected, false);
}

}  // namespace
}  // namespace tessary::testing
