// Square carving and scoring: worked mazes, and perfect mazes with a true route for many seeds.
#include <gtest/gtest.h>

#include "maze/maze.h"
#include "maze_checks.h"

namespace tessary {
namespace {

using testing_support::CheckGeneratedMaze;
using testing_support::Geometry;
using testing_support::SquareGeometry;

class SquareMazeTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildStartupTables(t_); }

  // Carves and scores one maze, leaving it in grid_.
  void Make(const Geometry& g, const SeedDigits& seed, int& pathLength, int& contactCount) {
    grid_.Reallocate(g.lastRow, g.lastCol);
    stack_.assign(static_cast<std::size_t>(g.cellCount) + 1, StepEntry{});
    CarveSquareMaze(grid_, g.lastCol, g.lastRow, stack_, g.cols, g.rows, seed, t_);
    ScoreSquareMaze(stack_, grid_, pathLength, contactCount, g.lastCol, g.lastRow, t_);
  }

  StartupTables t_;
  ByteGrid grid_;
  StepStack stack_;
};

TEST_F(SquareMazeTest, SmallestGridFromZeroDigits) {
  const Geometry g = SquareGeometry(2, 2);
  grid_.Reallocate(4, 4);
  stack_.assign(5, StepEntry{});
  CarveSquareMaze(grid_, 4, 4, stack_, 2, 2, SeedDigits{}, t_);
  // Carved: start cell (1, 3); walls (2, 3), (3, 2), (2, 1) open, (1, 2) solid.
  ByteGrid carved(4, 4);
  for (auto [r, c] : {std::pair{1, 1}, {1, 3}, {3, 1}, {3, 3}, {2, 3}, {3, 2}, {2, 1}, {4, 3}})
    carved(r, c) = 2;
  carved(0, 1) = 1;
  EXPECT_EQ(grid_, carved);

  int pathLength = 0;
  int contactCount = 0;
  ScoreSquareMaze(stack_, grid_, pathLength, contactCount, 4, 4, t_);
  ByteGrid scored = carved;
  for (auto [r, c] : {std::pair{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {4, 3}}) scored(r, c) = 1;
  EXPECT_EQ(grid_, scored);
  EXPECT_EQ(pathLength, 3);
  EXPECT_EQ(contactCount, 4);
  EXPECT_EQ(CheckGeneratedMaze(grid_, g, pathLength, contactCount), "");
}

TEST_F(SquareMazeTest, WorkedMeasuresFromZeroDigits) {
  struct Case {
    int cols, rows, pathLength, contactCount;
  };
  for (const Case& c : {Case{2, 2, 3, 4}, Case{4, 3, 8, 12}, Case{10, 7, 22, 16}}) {
    int pathLength = 0;
    int contactCount = 0;
    const Geometry g = SquareGeometry(c.cols, c.rows);
    Make(g, SeedDigits{}, pathLength, contactCount);
    EXPECT_EQ(pathLength, c.pathLength) << c.cols << " x " << c.rows;
    EXPECT_EQ(contactCount, c.contactCount) << c.cols << " x " << c.rows;
    EXPECT_EQ(CheckGeneratedMaze(grid_, g, pathLength, contactCount), "");
  }
}

TEST_F(SquareMazeTest, PerfectMazesWithTheirTrueRouteForManySeeds) {
  const std::pair<int, int> sizes[] = {{2, 2}, {3, 2}, {2, 5}, {7, 4}, {21, 12}, {16, 16}};
  for (const auto& [cols, rows] : sizes) {
    const Geometry g = SquareGeometry(cols, rows);
    for (int i = 0; i < 120; ++i) {
      const SeedDigits seed = testing_support::SpreadSeed(i);
      int pathLength = 0;
      int contactCount = 0;
      Make(g, seed, pathLength, contactCount);
      ASSERT_EQ(CheckGeneratedMaze(grid_, g, pathLength, contactCount), "")
          << cols << " x " << rows << " seed " << i;
    }
  }
}

TEST_F(SquareMazeTest, SameDigitsSameMaze) {
  const Geometry g = SquareGeometry(9, 6);
  const SeedDigits seed{4, 0, 4, 0, 4, 0, 4, 2};
  int p1 = 0, c1 = 0, p2 = 0, c2 = 0;
  Make(g, seed, p1, c1);
  const ByteGrid first = grid_;
  grid_.Reallocate(g.lastRow, g.lastCol);
  Make(g, seed, p2, c2);
  EXPECT_EQ(grid_, first);
  EXPECT_EQ(p1, p2);
  EXPECT_EQ(c1, c2);
}

TEST_F(SquareMazeTest, GridBeyondTheOld16BitCellLimit) {
  // 181 x 91 = 16471 cells, more than 16383: the counts are ints.
  const Geometry g = SquareGeometry(181, 91);
  SeedDigits seed{1, 2, 3, 4, 5, 6, 7, 8};
  for (int i = 0; i < 2; ++i, AdvanceSeed(seed)) {
    int pathLength = 0;
    int contactCount = 0;
    Make(g, seed, pathLength, contactCount);
    EXPECT_EQ(CheckGeneratedMaze(grid_, g, pathLength, contactCount), "");
  }
}

TEST_F(SquareMazeTest, MismatchedSizesAreRefused) {
  StepStack small(3);
  StepStack enough(5);
  ByteGrid grid(4, 4);
  EXPECT_THROW(CarveSquareMaze(grid, 4, 4, small, 2, 2, SeedDigits{}, t_), std::invalid_argument);
  EXPECT_THROW(CarveSquareMaze(grid, 6, 4, enough, 3, 2, SeedDigits{}, t_), std::invalid_argument);
  ByteGrid tiny(2, 2);
  StepStack one(2);
  EXPECT_THROW(CarveSquareMaze(tiny, 2, 2, one, 1, 1, SeedDigits{}, t_), std::invalid_argument);
}

}  // namespace
}  // namespace tessary
