// The hint and trail marks draw the prescribed segments in order, colours and palette handling.
#include <gtest/gtest.h>

#include <cmath>

#include "maze/grid.h"
#include "render/marks.h"
#include "render_fixture.h"

namespace tessary {
namespace {

struct Set {
  int row, col;
  std::uint8_t value;
};

ByteGrid MakeGrid(int lastRow, int lastCol, std::initializer_list<Set> values) {
  ByteGrid g(lastRow, lastCol);
  for (const Set& s : values) g(s.row, s.col) = s.value;
  return g;
}

// A 2 x 2 square maze whose route runs from the first cell down, right and out below the last
// cell; the fourth cell (1, 3) hangs off the last one.
ByteGrid SquareMaze() {
  return MakeGrid(4, 4,
                  {{0, 1, 1},
                   {1, 1, 1},
                   {2, 1, 1},
                   {3, 1, 1},
                   {3, 2, 1},
                   {3, 3, 1},
                   {4, 3, 1},
                   {1, 3, 2},
                   {2, 3, 2}});
}

// The trail the layout makes from a grid: open positions 2, the first cell visited.
ByteGrid FreshTrail(const ByteGrid& grid, int firstRow, int firstCol) {
  ByteGrid t = grid;
  for (int r = 0; r <= t.LastRow(); ++r) {
    for (int c = 0; c <= t.LastCol(); ++c) {
      if (t(r, c) == 1) t(r, c) = 2;
    }
  }
  t(firstRow, firstCol) = 1;
  return t;
}

class SquareMarksTest : public RenderTest {
 protected:
  SquareMarksTest() {
    view.mazeWidth = 2.25;
    view.mazeHeight = 2.25;
  }
  void SetUp() override { UseGamePalette(); }
  int penColor = 0;
};

TEST_F(SquareMarksTest, HintRunsFromTheEntranceThroughEveryCellOutToTheNearEdge) {
  DrawSquareHint(surface, 4, SquareMaze(), view, tables, penColor);
  EXPECT_EQ(Drawn(), (std::vector<gdi::Operation>{LineOp(0.625, 0.125, 0.625, 0.625, kPenHint),
                                                  LineOp(0.625, 0.625, 0.625, 1.625, kPenHint),
                                                  LineOp(0.625, 1.625, 1.625, 1.625, kPenHint),
                                                  LineOp(1.625, 1.625, 1.625, 2.25, kPenHint)}));
  EXPECT_EQ(penColor, kPenHint);
  EXPECT_EQ(dc.LiveObjectCount(), 0);
}

TEST_F(SquareMarksTest, TrailAfterANewLayoutIsTheEntranceLine) {
  DrawSquareTrail(surface, 4, 4, FreshTrail(SquareMaze(), 1, 1), view, tables, false, penColor);
  // The open wall below the first cell leads to a cell not yet visited: nothing toward it.
  EXPECT_EQ(Drawn(), (std::vector<gdi::Operation>{LineOp(0.625, 0.125, 0.625, 0.625, kPenTrail)}));
  EXPECT_EQ(penColor, kPenTrail);
}

TEST_F(SquareMarksTest, WalkingRightAndBackLeavesYellowHalves) {
  ByteGrid maze = SquareMaze();
  maze(2, 3) = 0;
  maze(1, 2) = 2;  // the fourth cell now hangs off the first
  ByteGrid trail = FreshTrail(maze, 1, 1);
  trail(1, 3) = 3;
  DrawSquareTrail(surface, 4, 4, trail, view, tables, false, penColor);
  EXPECT_EQ(Drawn(),
            (std::vector<gdi::Operation>{LineOp(0.625, 0.625, 1.125, 0.625, kPenAbandoned),
                                         LineOp(0.625, 0.125, 0.625, 0.625, kPenTrail),
                                         LineOp(1.625, 0.625, 1.125, 0.625, kPenAbandoned)}));
  EXPECT_EQ(penColor, kPenAbandoned);  // the last line's colour
}

TEST_F(SquareMarksTest, ExitLineOnlyAfterArrival) {
  ByteGrid trail = FreshTrail(SquareMaze(), 1, 1);
  trail(3, 1) = 1;
  trail(3, 3) = 1;
  const std::vector<gdi::Operation> walked = {
      LineOp(0.625, 0.625, 0.625, 1.125, kPenTrail), LineOp(0.625, 0.125, 0.625, 0.625, kPenTrail),
      LineOp(0.625, 1.625, 1.125, 1.625, kPenTrail), LineOp(0.625, 1.625, 0.625, 1.125, kPenTrail),
      LineOp(1.625, 1.625, 1.125, 1.625, kPenTrail)};
  DrawSquareTrail(surface, 4, 4, trail, view, tables, false, penColor);
  EXPECT_EQ(Drawn(), walked);
  dc.ClearLog();
  DrawSquareTrail(surface, 4, 4, trail, view, tables, true, penColor);
  std::vector<gdi::Operation> arrived = walked;
  arrived.push_back(LineOp(1.625, 1.625, 1.625, 2.25, kPenTrail));
  EXPECT_EQ(Drawn(), arrived);
}

// A route with a gap, a loop or a way off the side of the grid ends the walk.
TEST_F(SquareMarksTest, HintWalkEndsWhenThereIsNoWayOn) {
  const ByteGrid gap = MakeGrid(4, 4, {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {3, 1, 1}});
  DrawSquareHint(surface, 4, gap, view, tables, penColor);
  EXPECT_EQ(dc.Log().size(), 2u);

  dc.ClearLog();
  const ByteGrid offSide = MakeGrid(4, 4, {{0, 1, 1}, {1, 1, 1}, {1, 0, 1}});
  DrawSquareHint(surface, 4, offSide, view, tables, penColor);
  EXPECT_EQ(dc.Log().size(), 1u);

  dc.ClearLog();
  ByteGrid loop(4, 4);
  for (int r = 1; r <= 3; ++r) {
    for (int c = 1; c <= 3; ++c) loop(r, c) = (r == 2 && c == 2) ? 0 : 1;
  }
  loop(0, 1) = 1;
  DrawSquareHint(surface, 4, loop, view, tables, penColor);
  EXPECT_LE(dc.Log().size(), 27u);  // bounded by the grid's size, not endless
  EXPECT_EQ(dc.LiveObjectCount(), 0);
}

TEST_F(SquareMarksTest, MarksSelectTheGamePaletteAndPutTheCallersBack) {
  gdi::LOGPALETTE blue;
  blue.palPalEntry.assign(16, gdi::PALETTEENTRY{0, 0, 255, 0});
  const gdi::HPALETTE other = dc.CreatePalette(blue);
  dc.SelectPalette(other, false);
  DrawSquareHint(surface, 4, SquareMaze(), view, tables, penColor);
  const gdi::POINT end = dc.Log().back().points[1];
  EXPECT_EQ(dc.PixelAt(end.x, end.y), gdi::ToPixel(colors[kPenHint]));  // through the palette
  EXPECT_EQ(dc.SelectPalette(0, false), other);
  EXPECT_EQ(dc.LivePaletteCount(), 2);
}

TEST_F(SquareMarksTest, WithoutThePaletteTheColourTableIsUsedAndNoPaletteSelected) {
  surface.usePalette = false;
  DrawSquareTrail(surface, 4, 4, FreshTrail(SquareMaze(), 1, 1), view, tables, false, penColor);
  ASSERT_EQ(dc.Log().size(), 1u);
  EXPECT_EQ(dc.Log()[0].color, colors[kPenTrail]);
  EXPECT_EQ(dc.SelectPalette(0, false), 0u);
}

// Three hexagon columns of two rows: cells (2, 3), (6, 3), (4, 7), (2, 11), (6, 11); the route
// runs (2, 3), (4, 7), (6, 11) through the walls (3, 5) and (5, 9).
ByteGrid HexMaze() {
  return MakeGrid(8, 14,
                  {{0, 3, 1},
                   {2, 3, 1},
                   {3, 5, 1},
                   {4, 7, 1},
                   {5, 9, 1},
                   {6, 11, 1},
                   {8, 11, 1},
                   {6, 3, 2},
                   {2, 11, 2},
                   {4, 3, 2},
                   {3, 9, 2}});
}

class HexMarksTest : public RenderTest {
 protected:
  HexMarksTest() : s3(std::sqrt(3.0)) {
    view.mazeWidth = 14.5;
    view.mazeHeight = 2 * s3 + 0.25;
    view.scaleX = 20;
    view.scaleY = 20;
  }
  void SetUp() override { UseGamePalette(); }
  double s3;
  int penColor = 0;
};

TEST_F(HexMarksTest, HintRunsFromTheFarEdgeThroughTheRouteToTheNearEdge) {
  DrawHexHint(surface, 8, HexMaze(), view, tables, penColor);
  const double y1 = s3 / 2, y2 = y1 + s3 / 2, y3 = y2 + s3 / 2;
  EXPECT_EQ(Drawn(),
            (std::vector<gdi::Operation>{
                LineOp(1, 0, 1, y1, kPenHint), LineOp(1, y1, 2.5, y2, kPenHint),
                LineOp(2.5, y2, 4, y3, kPenHint), LineOp(4, y3, 4, view.mazeHeight, kPenHint)}));
  EXPECT_EQ(penColor, kPenHint);
  EXPECT_EQ(dc.LiveObjectCount(), 0);
}

TEST_F(HexMarksTest, TrailOfAStepDownRightIsTwoHalvesMeetingOnTheEdge) {
  ByteGrid trail = FreshTrail(HexMaze(), 2, 3);
  trail(4, 7) = 1;
  DrawHexTrail(surface, 14, 8, trail, view, tables, false, penColor);
  const double meetY = s3 / 2 + s3 / 4;  // 3 * sqrt(3) / 4
  EXPECT_EQ(Drawn(), (std::vector<gdi::Operation>{LineOp(1, 0, 1, s3 / 2, kPenTrail),
                                                  LineOp(1, s3 / 2, 1.75, meetY, kPenTrail),
                                                  LineOp(2.5, s3, 1.75, meetY, kPenTrail)}));
  dc.ClearLog();
  trail(2, 3) = 3;  // walked back from the second cell
  trail(4, 7) = 3;
  DrawHexTrail(surface, 14, 8, trail, view, tables, false, penColor);
  EXPECT_EQ(Drawn(), (std::vector<gdi::Operation>{LineOp(1, 0, 1, s3 / 2, kPenTrail),
                                                  LineOp(1, s3 / 2, 1.75, meetY, kPenAbandoned),
                                                  LineOp(2.5, s3, 1.75, meetY, kPenAbandoned)}));
  EXPECT_EQ(penColor, kPenAbandoned);
}

TEST_F(HexMarksTest, ExitLineEndsAtTheLowerEdgeOfTheCellOnlyAfterArrival) {
  ByteGrid trail(8, 14);
  trail(6, 11) = 1;
  trail(8, 11) = 2;
  DrawHexTrail(surface, 14, 8, trail, view, tables, false, penColor);
  EXPECT_TRUE(dc.Log().empty());
  DrawHexTrail(surface, 14, 8, trail, view, tables, true, penColor);
  const double y = s3 / 2 + s3 / 2 + s3 / 2;  // row 6
  EXPECT_EQ(Drawn(), (std::vector<gdi::Operation>{LineOp(4, y, 4, y + s3 / 2, kPenTrail)}));
  EXPECT_DOUBLE_EQ(y + s3 / 2, 2 * s3);  // 0.25 short of the maze's near edge
}

TEST_F(HexMarksTest, CellsOfAlternateRowsStartAtColumnsThreeAndSeven) {
  // Three visited cells in three rows of cells, joined through open walls: each row's cell is
  // found at its own starting column and x.
  ByteGrid trail(12, 14);
  trail(2, 3) = 1;  // row 2: column 3, x = 1
  trail(4, 7) = 1;  // row 4: column 7, x = 2.5
  trail(6, 3) = 1;  // row 6: column 3 again
  trail(3, 5) = 2;  // (2, 3) - (4, 7)
  trail(4, 3) = 2;  // (2, 3) - (6, 3)
  DrawHexTrail(surface, 14, 12, trail, view, tables, false, penColor);
  const double y2 = s3 / 2, y4 = y2 + s3 / 2, y6 = y4 + s3 / 2;
  EXPECT_EQ(Drawn(), (std::vector<gdi::Operation>{LineOp(1, y2, 1, y2 + s3 / 2, kPenTrail),
                                                  LineOp(1, y2, 1.75, y2 + s3 / 4, kPenTrail),
                                                  LineOp(2.5, y4, 1.75, y4 - s3 / 4, kPenTrail),
                                                  LineOp(1, y6, 1, y6 - s3 / 2, kPenTrail)}));
}

}  // namespace
}  // namespace tessary
