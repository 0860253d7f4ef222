// Cells across and down for a drawing area in twips, square and hexagonal.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "maze/layout.h"

namespace tessary {
namespace {

const double kSqrt3 = std::sqrt(3.0);
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(SquareLayout, ColumnsRoundDownWithAMinimumOfTwo) {
  const std::pair<double, int> cases[] = {{990, 2},
                                          {1170, 3},
                                          {1350, 3},
                                          {1529, 3},
                                          {809, 2},
                                          {100, 2},
                                          {0, 2},
                                          {-360, 2},
                                          {3600, 9},
                                          {kNaN, 2},
                                          {1e12, kMaxLayoutCols}};
  for (const auto& [width, cols] : cases) EXPECT_EQ(SquareColumns(width), cols) << width;
}

TEST(SquareLayout, RowsFollowTheAspectOfTheDrawingArea) {
  struct Case {
    int cols;
    double width, height;
    int rows;
  };
  const Case cases[] = {
      {10, 3600, 4500, 12},  // 12.5
      {10, 3600, 4680, 13},  // exactly 13
      {9, 3600, 4500, 11},   // what the width alone gives
      {10, 3600, 100, 2},    // a very flat window
      {10, 0, 4500, 2},      // no width: no division by zero
      {10, -100, 4500, 2},  {10, 3600, 0, 2}, {10, 3600, -4500, 2}, {10, kNaN, 4500, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SquareRows(c.cols, c.width, c.height), c.rows) << c.width << " x " << c.height;
  }
}

TEST(SquareLayout, GridSizesFollowTheCells) {
  const MazeLayout l = SquareLayout(3600, 4500);
  EXPECT_EQ(l.cols, 9);
  EXPECT_EQ(l.rows, 11);
  EXPECT_EQ(l.lastCol, 18);
  EXPECT_EQ(l.lastRow, 22);
  EXPECT_EQ(l.cellCount, 99);
  const MazeLayout none = SquareLayout(0, 0);
  EXPECT_EQ(none.cols, 2);
  EXPECT_EQ(none.rows, 2);
  EXPECT_EQ(none.cellCount, 4);
}

TEST(HexLayout, ColumnsRoundDownThenTurnOddWithAMinimumOfThree) {
  const std::pair<double, int> cases[] = {{1800, 3}, {2340, 3}, {2932, 5},
                                          {3300, 5}, {3796, 5}, {0, 3},
                                          {-1, 3},   {kNaN, 3}, {1e12, kMaxLayoutCols}};
  for (const auto& [width, cols] : cases) {
    const int got = HexColumns(width, kSqrt3);
    EXPECT_EQ(got, cols) << width;
    EXPECT_EQ(got % 2, 1);
  }
}

TEST(HexLayout, RowsAndGridSizes) {
  // 5 columns: maze width 8.144..., (8.144... x 1 - 0.25) / 1.732... = 4.56, so 4 rows.
  const MazeLayout l = HexLayout(2932, 2932, kSqrt3);
  EXPECT_EQ(l.cols, 5);
  EXPECT_EQ(l.rows, 4);
  EXPECT_EQ(l.lastCol, 22);
  EXPECT_EQ(l.lastRow, 16);
  EXPECT_EQ(l.cellCount, 5 * 4 - 2);
  EXPECT_EQ(HexRows(5, 2932, 100, kSqrt3), 2);
  EXPECT_EQ(HexRows(5, 0, 2932, kSqrt3), 2);
  EXPECT_EQ(HexRows(5, 2932, -2932, kSqrt3), 2);
  EXPECT_EQ(HexRows(5, kNaN, 2932, kSqrt3), 2);
}

TEST(Layout, HugeDrawingAreasStayWithinTheGridCap) {
  for (const auto& [w, h] : {std::pair{1e12, 1e12}, {1.0, 1e12}, {1e9, 1e3}, {kInf, kInf}}) {
    const MazeLayout s = SquareLayout(w, h);
    const MazeLayout x = HexLayout(w, h, kSqrt3);
    EXPECT_LE(static_cast<long long>(s.lastRow + 1) * (s.lastCol + 1), kMaxGridPositions);
    EXPECT_LE(static_cast<long long>(x.lastRow + 1) * (x.lastCol + 1), kMaxGridPositions);
    EXPECT_GE(s.rows, 2);
    EXPECT_GE(x.rows, 2);
    EXPECT_EQ(x.cols % 2, 1);
  }
}

}  // namespace
}  // namespace tessary
