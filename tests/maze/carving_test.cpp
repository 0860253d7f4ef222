// Carving and scoring in both styles: worked mazes, perfect mazes with their true route for many
// seeds, and the sizes that carving refuses; the hexagonal lattice and column rule on their own.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "maze/maze.h"
#include "maze/maze_shape.h"
#include "maze_checks.h"

namespace tessary {
namespace {

using testing_support::CheckGeneratedMaze;
using testing_support::Geometry;
using testing_support::HexFiller;
using testing_support::HexGeometry;
using testing_support::Pos;
using testing_support::ShapeGeometry;
using testing_support::UncarvedValue;

struct Size {
  int cols, rows;
};

// The smallest maze from zero digits, written out position by position.
struct SmallestCase {
  Size size;
  int lastRow, lastCol, cellCount;
  std::vector<Pos> carvedOpen;  // cells, opened walls and the exit, 2 after carving
  Pos entrance;                 // 1 after carving
  std::vector<Pos> route;       // 1 after scoring
  int pathLength, contactCount;
};

struct Measures {
  Size size;
  int pathLength, contactCount;
};

// A grid of lastRow x lastCol positions and a stack handed to carving with sizes they do not fit.
struct Refusal {
  int gridLastRow, gridLastCol;
  std::size_t stackSize;
  int lastCol, lastRow, cols, rows;
};

// The expectations of one shape's carving and scoring.
struct Style {
  const MazeShape* shape;
  SmallestCase smallest;
  std::vector<Measures> worked;
  std::vector<Size> seedSizes;   // sizes run over many seeds
  std::vector<Pos> alwaysSolid;  // positions that every maze of those sizes keeps solid
  Size sameSize;                 // a maze carved twice from the same digits
  SeedDigits sameSeed;
  Size bigSize;  // more cells than the old 16-bit counts held
  int oldCellLimit;
  SeedDigits bigSeed;
  int bigSeeds;  // successive seeds from bigSeed
  std::vector<Refusal> refusals;
};

const Style kSquare{
    .shape = &SquareMazeShape(),
    // Carved: start cell (1, 3); walls (2, 3), (3, 2), (2, 1) open, (1, 2) solid.
    .smallest = {.size = {2, 2},
                 .lastRow = 4,
                 .lastCol = 4,
                 .cellCount = 4,
                 .carvedOpen = {{1, 1}, {1, 3}, {3, 1}, {3, 3}, {2, 3}, {3, 2}, {2, 1}, {4, 3}},
                 .entrance = {0, 1},
                 .route = {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {4, 3}},
                 .pathLength = 3,
                 .contactCount = 4},
    .worked = {{{2, 2}, 3, 4}, {{4, 3}, 8, 12}, {{10, 7}, 22, 16}},
    .seedSizes = {{2, 2}, {3, 2}, {2, 5}, {7, 4}, {21, 12}, {16, 16}},
    .alwaysSolid = {},
    .sameSize = {9, 6},
    .sameSeed = {4, 0, 4, 0, 4, 0, 4, 2},
    .bigSize = {181, 91},  // 16471 cells
    .oldCellLimit = 16383,
    .bigSeed = {1, 2, 3, 4, 5, 6, 7, 8},
    .bigSeeds = 2,
    .refusals = {{4, 4, 3, 4, 4, 2, 2},    // a stack too small
                 {4, 4, 5, 6, 4, 3, 2},    // a grid narrower than the sizes
                 {2, 2, 2, 2, 2, 1, 1}}};  // too few cells

const Style kHex{
    .shape = &HexMazeShape(),
    // W = 3, H = 2: five cells; start (6, 11); open walls (4, 3), (3, 5), (3, 9), (5, 9);
    // route (2, 3), (4, 7), (6, 11).
    .smallest =
        {.size = {3, 2},
         .lastRow = 8,
         .lastCol = 14,
         .cellCount = 5,
         .carvedOpen =
             {{2, 3}, {6, 3}, {4, 7}, {2, 11}, {6, 11}, {4, 3}, {3, 5}, {3, 9}, {5, 9}, {8, 11}},
         .entrance = {0, 3},
         .route = {{2, 3}, {3, 5}, {4, 7}, {5, 9}, {6, 11}, {8, 11}},
         .pathLength = 3,
         .contactCount = 4},
    .worked = {{{3, 2}, 3, 4}, {{5, 3}, 7, 12}, {{7, 4}, 13, 18}},
    .seedSizes = {{3, 2}, {3, 5}, {5, 2}, {7, 4}, {13, 6}, {9, 9}},
    // The first cell's two left sides face the outside and always count.
    .alwaysSolid = {{1, 1}, {3, 1}},
    .sameSize = {11, 5},
    .sameSeed = {9, 0, 2, 1, 0, 3, 7, 7},
    .bigSize = {129, 65},  // 129 x 65 - 64 = 8321 cells
    .oldCellLimit = 8191,
    .bigSeed = {5, 5, 5, 5, 1, 2, 3, 4},
    .bigSeeds = 1,
    .refusals = {{8, 14, 10, 14, 4, 3, 1},    // too few rows
                 {8, 15, 10, 14, 8, 3, 2}}};  // a grid wider than the sizes

class Carving : public ::testing::TestWithParam<const Style*> {
 protected:
  void SetUp() override { BuildStartupTables(t_); }
  const Style& style() const { return *GetParam(); }
  const MazeShape& shape() const { return *style().shape; }
  Geometry geometry(int cols, int rows) const { return ShapeGeometry(shape(), cols, rows); }

  // Carves and scores one maze, leaving it in grid_.
  void Make(const Geometry& g, const SeedDigits& seed, int& pathLength, int& contactCount) {
    grid_.Reallocate(g.lastRow, g.lastCol);
    stack_.assign(static_cast<std::size_t>(g.cellCount) + 1, StepEntry{});
    shape().carve(grid_, g.lastCol, g.lastRow, stack_, g.cols, g.rows, seed, t_);
    shape().score(stack_, grid_, pathLength, contactCount, g.lastCol, g.lastRow, t_);
  }

  StartupTables t_;
  ByteGrid grid_;
  StepStack stack_;
};

TEST_P(Carving, SmallestGridFromZeroDigits) {
  const SmallestCase& c = style().smallest;
  const Geometry g = geometry(c.size.cols, c.size.rows);
  ASSERT_EQ(g.lastRow, c.lastRow);
  ASSERT_EQ(g.lastCol, c.lastCol);
  ASSERT_EQ(g.cellCount, c.cellCount);
  grid_.Reallocate(c.lastRow, c.lastCol);
  stack_.assign(static_cast<std::size_t>(c.cellCount) + 1, StepEntry{});
  shape().carve(grid_, c.lastCol, c.lastRow, stack_, c.size.cols, c.size.rows, SeedDigits{}, t_);
  // Solid everywhere else, the hexagonal filler untouched.
  ByteGrid carved(c.lastRow, c.lastCol);
  for (int r = 0; r <= c.lastRow; ++r) {
    for (int col = 0; col <= c.lastCol; ++col) {
      carved(r, col) = static_cast<std::uint8_t>(UncarvedValue(g, r, col));
    }
  }
  for (auto [r, col] : c.carvedOpen) carved(r, col) = 2;
  carved(c.entrance.first, c.entrance.second) = 1;
  EXPECT_EQ(grid_, carved);

  int pathLength = 0;
  int contactCount = 0;
  shape().score(stack_, grid_, pathLength, contactCount, c.lastCol, c.lastRow, t_);
  ByteGrid scored = carved;
  for (auto [r, col] : c.route) scored(r, col) = 1;
  EXPECT_EQ(grid_, scored);
  EXPECT_EQ(pathLength, c.pathLength);
  EXPECT_EQ(contactCount, c.contactCount);
  EXPECT_EQ(CheckGeneratedMaze(grid_, g, pathLength, contactCount), "");
}

TEST_P(Carving, WorkedMeasuresFromZeroDigits) {
  for (const Measures& c : style().worked) {
    int pathLength = 0;
    int contactCount = 0;
    const Geometry g = geometry(c.size.cols, c.size.rows);
    Make(g, SeedDigits{}, pathLength, contactCount);
    EXPECT_EQ(pathLength, c.pathLength) << c.size.cols << " x " << c.size.rows;
    EXPECT_EQ(contactCount, c.contactCount) << c.size.cols << " x " << c.size.rows;
    EXPECT_EQ(CheckGeneratedMaze(grid_, g, pathLength, contactCount), "");
  }
}

// The checks include the hexagonal filler: every position the lattice opens still holds 2.
TEST_P(Carving, PerfectMazesWithTheirTrueRouteForManySeeds) {
  for (const auto& [cols, rows] : style().seedSizes) {
    const Geometry g = geometry(cols, rows);
    for (int i = 0; i < 120; ++i) {
      const SeedDigits seed = testing_support::SpreadSeed(i);
      int pathLength = 0;
      int contactCount = 0;
      Make(g, seed, pathLength, contactCount);
      ASSERT_EQ(CheckGeneratedMaze(grid_, g, pathLength, contactCount), "")
          << cols << " x " << rows << " seed " << i;
      for (auto [r, c] : style().alwaysSolid) ASSERT_EQ(grid_(r, c), 0) << r << "," << c;
    }
  }
}

TEST_P(Carving, SameDigitsSameMaze) {
  const Geometry g = geometry(style().sameSize.cols, style().sameSize.rows);
  int p1 = 0, c1 = 0, p2 = 0, c2 = 0;
  Make(g, style().sameSeed, p1, c1);
  const ByteGrid first = grid_;
  Make(g, style().sameSeed, p2, c2);
  EXPECT_EQ(grid_, first);
  EXPECT_EQ(p1, p2);
  EXPECT_EQ(c1, c2);
}

// The counts are ints, not the old 16-bit ones.
TEST_P(Carving, GridBeyondTheOld16BitCellLimit) {
  const Geometry g = geometry(style().bigSize.cols, style().bigSize.rows);
  ASSERT_GT(g.cellCount, style().oldCellLimit);
  SeedDigits seed = style().bigSeed;
  for (int i = 0; i < style().bigSeeds; ++i, AdvanceSeed(seed)) {
    int pathLength = 0;
    int contactCount = 0;
    Make(g, seed, pathLength, contactCount);
    EXPECT_EQ(CheckGeneratedMaze(grid_, g, pathLength, contactCount), "") << "seed " << i;
  }
}

TEST_P(Carving, MismatchedSizesAreRefused) {
  for (const Refusal& c : style().refusals) {
    ByteGrid grid(c.gridLastRow, c.gridLastCol);
    StepStack stack(c.stackSize);
    EXPECT_THROW(shape().carve(grid, c.lastCol, c.lastRow, stack, c.cols, c.rows, SeedDigits{}, t_),
                 std::invalid_argument)
        << c.cols << " x " << c.rows << " into " << c.gridLastRow << " x " << c.gridLastCol;
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, Carving, ::testing::Values(&kSquare, &kHex),
                         [](const ::testing::TestParamInfo<const Style*>& p) {
                           return std::string(p.param->shape->name);
                         });

TEST(HexCarving, LatticePatternByRowAndColumnClass) {
  const Geometry g = HexGeometry(5, 3);
  for (int r = 0; r <= g.lastRow; ++r) {
    for (int c = 0; c <= g.lastCol; ++c) {
      ASSERT_EQ(HexLatticeValue(r, c, g.lastRow), HexFiller(g, r, c)) << r << "," << c;
    }
  }
  // Where no odd-column cell stands, above the first row and below the last.
  for (int c : {7, 15}) {
    EXPECT_EQ(HexLatticeValue(0, c, g.lastRow), 2);
    EXPECT_EQ(HexLatticeValue(g.lastRow, c, g.lastRow), 2);
    EXPECT_EQ(HexLatticeValue(4, c, g.lastRow), 0) << "a cell of an odd column";
  }
}

TEST(HexCarving, EvenColumnCountsAreRefused) {
  StartupTables t;
  BuildStartupTables(t);
  ByteGrid grid(8, 14);
  StepStack stack(10);
  EXPECT_THROW(CarveHexMaze(grid, 14, 8, stack, 4, 2, SeedDigits{}, t), std::invalid_argument);
}

}  // namespace
}  // namespace tessary
