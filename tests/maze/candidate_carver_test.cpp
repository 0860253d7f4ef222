// The search's bordered carving gives exactly the mazes of the public carving and scoring.
#include <gtest/gtest.h>

#include "maze/candidate_carver.h"
#include "maze/maze.h"
#include "maze/maze_shape.h"
#include "maze/order_draws.h"
#include "maze_checks.h"

namespace tessary {
namespace {

TEST(CandidateCarver, SameMazesAndMeasuresAsThePublicProcedures) {
  // With the best order loop of this processor, and with the scalar one forced: the public
  // procedures draw their orders one at a time.
  StartupTables t;
  BuildStartupTables(t);
  struct Unforce {
    ~Unforce() { ForceScalarDraws(false); }
  } unforce;
  for (const bool scalar : {false, true}) {
    ForceScalarDraws(scalar);
    struct Size {
      const MazeShape& shape;
      int cols, rows, seeds;
    };
    const MazeShape& square = SquareMazeShape();
    const MazeShape& hex = HexMazeShape();
    const Size sizes[] = {{square, 2, 2, 300},  {square, 2, 9, 200},  {square, 21, 12, 150},
                          {square, 79, 44, 10}, {square, 181, 91, 1}, {hex, 3, 2, 300},
                          {hex, 3, 8, 200},     {hex, 13, 6, 150},    {hex, 51, 24, 10},
                          {hex, 129, 65, 1}};
    for (const Size& s : sizes) {
      CandidateCarver carver(s.shape, s.cols, s.rows, t);
      const int lastCol = carver.LastCol();
      const int lastRow = carver.LastRow();
      ByteGrid expected(lastRow, lastCol);
      ByteGrid got(lastRow, lastCol);
      StepStack stack(static_cast<std::size_t>(carver.CellCount()) + 1);
      for (int i = 0; i < s.seeds; ++i) {
        const SeedDigits seed = testing_support::SpreadSeed(i);
        int p1 = 0, c1 = 0, p2 = 0, c2 = 0;
        s.shape.carve(expected, lastCol, lastRow, stack, s.cols, s.rows, seed, t);
        s.shape.score(stack, expected, p1, c1, lastCol, lastRow, t);
        carver.CarveAndScore(seed, p2, c2);
        carver.CopyTo(got);
        ASSERT_EQ(got, expected) << s.shape.name << " " << s.cols << " x " << s.rows << " seed "
                                 << i << (scalar ? ", scalar draws" : "");
        ASSERT_EQ(p2, p1);
        ASSERT_EQ(c2, c1);
      }
    }
  }
}

TEST(CandidateCarver, SiblingsAndAbandonableCarvesGiveTheSameMazes) {
  // Grids past the pieces in which an abandonable carve copies its grid and draws its orders
  // (1 MiB, 65536 cells), and small ones; a sibling shares its model's tables.
  StartupTables t;
  BuildStartupTables(t);
  struct Size {
    const MazeShape& shape;
    int cols, rows;
  };
  const CandidateCarver::Abandon never{[](const void*) { return false; }, nullptr};
  const MazeShape& square = SquareMazeShape();
  const MazeShape& hex = HexMazeShape();
  for (const Size& s :
       {Size{square, 600, 500}, Size{hex, 401, 300}, Size{square, 5, 3}, Size{hex, 5, 3}}) {
    CandidateCarver model(s.shape, s.cols, s.rows, t);
    CandidateCarver sibling = model.Sibling();
    ByteGrid expected(model.LastRow(), model.LastCol());
    ByteGrid got(model.LastRow(), model.LastCol());
    for (int i = 0; i < 3; ++i) {
      const SeedDigits seed = testing_support::SpreadSeed(i);
      int p1 = 0, c1 = 0, p2 = 0, c2 = 0;
      model.CarveAndScore(seed, p1, c1);
      model.CopyTo(expected);
      ASSERT_TRUE(sibling.CarveAndScore(seed, p2, c2, never));
      sibling.CopyTo(got);
      ASSERT_EQ(got, expected) << s.shape.name << " " << s.cols << " x " << s.rows;
      ASSERT_EQ(p2, p1);
      ASSERT_EQ(c2, c1);
    }
  }
  // One that is due at once carves nothing and measures nothing.
  CandidateCarver carver(SquareMazeShape(), 600, 500, t);
  const CandidateCarver::Abandon now{[](const void*) { return true; }, nullptr};
  int pathLength = -1, contactCount = -1;
  EXPECT_FALSE(carver.CarveAndScore(testing_support::SpreadSeed(0), pathLength, contactCount, now));
  EXPECT_EQ(pathLength, -1);
  EXPECT_EQ(contactCount, -1);
}

TEST(CandidateCarver, RefusesShapesAndStacksThatDoNotFit) {
  StartupTables t;
  BuildStartupTables(t);
  EXPECT_THROW(CandidateCarver(HexMazeShape(), 4, 3, t), std::invalid_argument);
  EXPECT_THROW(CandidateCarver(SquareMazeShape(), 1, 3, t), std::invalid_argument);
  CandidateCarver carver(SquareMazeShape(), 3, 3, t);
  ByteGrid wrong(6, 7);
  EXPECT_THROW(carver.CopyTo(wrong), std::invalid_argument);
}

}  // namespace
}  // namespace tessary
