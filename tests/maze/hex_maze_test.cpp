// Hexagonal carving and scoring: the lattice, worked mazes, and perfect mazes for many seeds.
#include <gtest/gtest.h>

#include "maze/maze.h"
#include "maze_checks.h"

namespace tessary {
namespace {

using testing_support::CheckGeneratedMaze;
using testing_support::Geometry;
using testing_support::HexFiller;
using testing_support::HexGeometry;

class HexMazeTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildStartupTables(t_); }

  void Make(const Geometry& g, const SeedDigits& seed, int& pathLength, int& contactCount) {
    grid_.Reallocate(g.lastRow, g.lastCol);
    stack_.assign(static_cast<std::size_t>(g.cellCount) + 1, StepEntry{});
    CarveHexMaze(grid_, g.lastCol, g.lastRow, stack_, g.cols, g.rows, seed, t_);
    ScoreHexMaze(stack_, grid_, pathLength, contactCount, g.lastCol, g.lastRow, t_);
  }

  StartupTables t_;
  ByteGrid grid_;
  StepStack stack_;
};

TEST_F(HexMazeTest, LatticePatternByRowAndColumnClass) {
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

TEST_F(HexMazeTest, SmallestGridFromZeroDigits) {
  // W = 3, H = 2: five cells; start (6, 11); open walls (4, 3), (3, 5), (3, 9), (5, 9);
  // route (2, 3), (4, 7), (6, 11).
  const Geometry g = HexGeometry(3, 2);
  ASSERT_EQ(g.lastRow, 8);
  ASSERT_EQ(g.lastCol, 14);
  grid_.Reallocate(8, 14);
  stack_.assign(6, StepEntry{});
  CarveHexMaze(grid_, 14, 8, stack_, 3, 2, SeedDigits{}, t_);
  ByteGrid carved(8, 14);
  for (int r = 0; r <= 8; ++r)
    for (int c = 0; c <= 14; ++c) carved(r, c) = static_cast<std::uint8_t>(HexFiller(g, r, c));
  for (auto [r, c] :
       {std::pair{2, 3}, {6, 3}, {4, 7}, {2, 11}, {6, 11}, {4, 3}, {3, 5}, {3, 9}, {5, 9}, {8, 11}})
    carved(r, c) = 2;
  carved(0, 3) = 1;
  EXPECT_EQ(grid_, carved);

  int pathLength = 0;
  int contactCount = 0;
  ScoreHexMaze(stack_, grid_, pathLength, contactCount, 14, 8, t_);
  ByteGrid scored = carved;
  for (auto [r, c] : {std::pair{2, 3}, {3, 5}, {4, 7}, {5, 9}, {6, 11}, {8, 11}}) scored(r, c) = 1;
  EXPECT_EQ(grid_, scored);
  EXPECT_EQ(pathLength, 3);
  EXPECT_EQ(contactCount, 4);
}

TEST_F(HexMazeTest, WorkedMeasuresFromZeroDigits) {
  struct Case {
    int cols, rows, pathLength, contactCount;
  };
  for (const Case& c : {Case{3, 2, 3, 4}, Case{5, 3, 7, 12}, Case{7, 4, 13, 18}}) {
    int pathLength = 0;
    int contactCount = 0;
    const Geometry g = HexGeometry(c.cols, c.rows);
    Make(g, SeedDigits{}, pathLength, contactCount);
    EXPECT_EQ(pathLength, c.pathLength) << c.cols << " x " << c.rows;
    EXPECT_EQ(contactCount, c.contactCount) << c.cols << " x " << c.rows;
    EXPECT_EQ(CheckGeneratedMaze(grid_, g, pathLength, contactCount), "");
  }
}

TEST_F(HexMazeTest, PerfectMazesWithTheirTrueRouteForManySeeds) {
  // The checks include the filler: every position the lattice opens still holds 2.
  const std::pair<int, int> sizes[] = {{3, 2}, {3, 5}, {5, 2}, {7, 4}, {13, 6}, {9, 9}};
  for (const auto& [cols, rows] : sizes) {
    const Geometry g = HexGeometry(cols, rows);
    for (int i = 0; i < 120; ++i) {
      const SeedDigits seed = testing_support::SpreadSeed(i);
      int pathLength = 0;
      int contactCount = 0;
      Make(g, seed, pathLength, contactCount);
      ASSERT_EQ(CheckGeneratedMaze(grid_, g, pathLength, contactCount), "")
          << cols << " x " << rows << " seed " << i;
      // The first cell's two left sides face the outside and always count.
      ASSERT_EQ(grid_(1, 1), 0);
      ASSERT_EQ(grid_(3, 1), 0);
    }
  }
}

TEST_F(HexMazeTest, SameDigitsSameMaze) {
  const Geometry g = HexGeometry(11, 5);
  const SeedDigits seed{9, 0, 2, 1, 0, 3, 7, 7};
  int p1 = 0, c1 = 0, p2 = 0, c2 = 0;
  Make(g, seed, p1, c1);
  const ByteGrid first = grid_;
  Make(g, seed, p2, c2);
  EXPECT_EQ(grid_, first);
  EXPECT_EQ(p1, p2);
  EXPECT_EQ(c1, c2);
}

TEST_F(HexMazeTest, GridBeyondTheOld16BitCellLimit) {
  // 129 x 65 - 64 = 8321 cells, more than 8191.
  const Geometry g = HexGeometry(129, 65);
  int pathLength = 0;
  int contactCount = 0;
  Make(g, SeedDigits{5, 5, 5, 5, 1, 2, 3, 4}, pathLength, contactCount);
  EXPECT_EQ(CheckGeneratedMaze(grid_, g, pathLength, contactCount), "");
}

TEST_F(HexMazeTest, EvenOrTooFewColumnsAreRefused) {
  ByteGrid grid(8, 14);
  StepStack stack(10);
  EXPECT_THROW(CarveHexMaze(grid, 14, 8, stack, 4, 2, SeedDigits{}, t_), std::invalid_argument);
  EXPECT_THROW(CarveHexMaze(grid, 14, 4, stack, 3, 1, SeedDigits{}, t_), std::invalid_argument);
  ByteGrid wrong(8, 15);
  EXPECT_THROW(CarveHexMaze(wrong, 14, 8, stack, 3, 2, SeedDigits{}, t_), std::invalid_argument);
}

}  // namespace
}  // namespace tessary
