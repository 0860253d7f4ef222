// The start-up tables: mixing digits, direction orders, colours, the palette and its decision.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "maze/tables.h"

namespace tessary {
namespace {

class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildStartupTables(t_); }
  StartupTables t_;
};

TEST_F(TablesTest, MixingTablesHoldTheFixedDigitsAndPairUpToAPermutation) {
  const std::string a =
      "4128899657212988635195449860806024192074730026894083232524697913571145"
      "816057823373517540363771940566";
  const std::string b =
      "1221554646445663096572093423919993893415052708804503681788713277180375"
      "264099774620017366112459828835";
  std::array<int, 10> countA{};
  std::array<int, 10> countB{};
  std::set<int> pairs;
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(t_.mMixTableA[i], a[i] - '0') << i;
    EXPECT_EQ(t_.mMixTableB[i], b[i] - '0') << i;
    ++countA[t_.mMixTableA[i]];
    ++countB[t_.mMixTableB[i]];
    pairs.insert(10 * t_.mMixTableA[i] + t_.mMixTableB[i]);
  }
  for (int digit = 0; digit < 10; ++digit) {
    EXPECT_EQ(countA[digit], 10);
    EXPECT_EQ(countB[digit], 10);
  }
  EXPECT_EQ(pairs.size(), 100u);
}

// The base direction found at each position of an order, read back from the step tables.
std::vector<int> HexOrder(const StartupTables& t, int r) {
  std::vector<int> dirs;
  for (int p = 0; p < kHexDirections; ++p) {
    for (int j = 0; j < kHexDirections; ++j) {
      if (t.mHexStepCol[p][r] == t.mHexStepCol[j][0] && t.mHexStepRow[p][r] == t.mHexStepRow[j][0])
        dirs.push_back(j);
    }
  }
  return dirs;
}
std::vector<int> SquareOrder(const StartupTables& t, int r) {
  std::vector<int> dirs;
  for (int p = 0; p < kSquareDirections; ++p) {
    for (int j = 0; j < kSquareDirections; ++j) {
      if (t.mSquareStepCol[p][r] == t.mSquareStepCol[j][0] &&
          t.mSquareStepRow[p][r] == t.mSquareStepRow[j][0])
        dirs.push_back(j);
    }
  }
  return dirs;
}

TEST_F(TablesTest, BaseOrdersHoldTheBaseSteps) {
  const int square[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(t_.mSquareStepCol[j][0], square[j][0]);
    EXPECT_EQ(t_.mSquareStepRow[j][0], square[j][1]);
  }
  const int hex[6][2] = {{-2, -1}, {-2, 1}, {0, -2}, {0, 2}, {2, -1}, {2, 1}};
  for (int j = 0; j < 6; ++j) {
    EXPECT_EQ(t_.mHexStepCol[j][0], hex[j][0]);
    EXPECT_EQ(t_.mHexStepRow[j][0], hex[j][1]);
  }
}

TEST_F(TablesTest, OrdersFollowTheInverseOfTheLexicographicPermutations) {
  // Each shape's orders, read back from its own step tables.
  struct Shape {
    const char* name;
    std::vector<int> (*order)(const StartupTables& t, int r);
  };
  const Shape hex{"hex", HexOrder};
  const Shape square{"square", SquareOrder};
  struct Case {
    const Shape& shape;
    int order;
    std::vector<int> dirs;
  };
  const Case cases[] = {
      {hex, 0, {0, 1, 2, 3, 4, 5}},   {hex, 1, {0, 1, 2, 3, 5, 4}}, {hex, 3, {0, 1, 2, 5, 3, 4}},
      {hex, 719, {5, 4, 3, 2, 1, 0}}, {square, 0, {0, 1, 2, 3}},    {square, 3, {0, 3, 1, 2}},
      {square, 23, {3, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.shape.order(t_, c.order), c.dirs) << c.shape.name << " order " << c.order;
  }
}

TEST_F(TablesTest, EveryOrderIsADistinctArrangementMatchingTheRule) {
  // Order r stores base direction j at position a(j) of the r-th permutation (a0, a1, ...).
  std::array<int, 6> perm{0, 1, 2, 3, 4, 5};
  for (int r = 0; r < kHexOrders; ++r) {
    const std::vector<int> dirs = HexOrder(t_, r);
    ASSERT_EQ(dirs.size(), 6u) << r;
    for (int j = 0; j < 6; ++j) EXPECT_EQ(dirs[perm[j]], j) << "hex order " << r;
    std::next_permutation(perm.begin(), perm.end());
  }
  std::array<int, 4> sperm{0, 1, 2, 3};
  std::set<std::vector<int>> seen;
  for (int r = 0; r < kSquareOrders; ++r) {
    const std::vector<int> dirs = SquareOrder(t_, r);
    ASSERT_EQ(dirs.size(), 4u) << r;
    for (int j = 0; j < 4; ++j) EXPECT_EQ(dirs[sperm[j]], j) << "square order " << r;
    seen.insert(dirs);
    std::next_permutation(sperm.begin(), sperm.end());
  }
  EXPECT_EQ(seen.size(), 24u);
}

TEST_F(TablesTest, SquareRootOfThree) { EXPECT_DOUBLE_EQ(t_.mSqrt3 * t_.mSqrt3, 3.0); }

}  // namespace
}  // namespace tessary
