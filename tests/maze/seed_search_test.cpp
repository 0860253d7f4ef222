// The seed search: seed text to digits, the acceptance rule, budgets, midnight, the seed text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "maze/maze.h"
#include "maze_checks.h"

namespace tessary {
namespace {

using testing_support::CheckGeneratedMaze;
using testing_support::Geometry;
using testing_support::HexGeometry;
using testing_support::SquareGeometry;

SeedDigits Digits(std::initializer_list<int> values) {
  SeedDigits d{};
  int k = 0;
  for (int v : values) d[k++] = static_cast<std::uint8_t>(v);
  return d;
}

TEST(SeedDigitsFromText, FirstEightCharacterCodesRightAlignedAfterEights) {
  struct Case {
    std::string text;
    SeedDigits digits;
  };
  const Case cases[] = {
      {"43210.55", Digits({2, 1, 0, 9, 8, 6, 3, 3})},
      {"5.5", Digits({8, 8, 8, 8, 8, 3, 6, 3})},
      {"", Digits({8, 8, 8, 8, 8, 8, 8, 8})},
      {"123", Digits({8, 8, 8, 8, 8, 9, 0, 1})},        // padded with five 8s
      {"123456789", Digits({9, 0, 1, 2, 3, 4, 5, 6})},  // the ninth is ignored
      {"86399.99", Digits({6, 4, 1, 7, 7, 6, 7, 7})},
      {"1,5", Digits({8, 8, 8, 8, 8, 9, 4, 3})},  // a comma is code 44
      {"1\xD9\xAB"
       "5",
       Digits({8, 8, 8, 8, 8, 9, 3, 3})},  // U+066B is code 1643
  };
  for (const Case& c : cases) EXPECT_EQ(SeedDigitsFromText(c.text), c.digits) << c.text;
}

TEST(SecondsToSeedText, SevenSignificantDigitsNoTrailingZeros) {
  struct Case {
    double seconds;
    const char* separator;
    std::string text;
  };
  const Case cases[] = {
      {43210.55, ".", "43210.55"},
      {43210.55, ",", "43210,55"},
      {5.5, ".", "5.5"},
      {5.5, ",", "5,5"},
      {0.0, ".", "0"},
      {12.0, ".", "12"},
      {0.25, ",", "0,25"},
      {1234.5678, ".", "1234.568"},  // rounded to seven digits
      {86399.99, ".", "86399.99"},
      {86399.9999, ".", "86400"},  // rounding carries into the whole part
      {3600.1, ".", "3600.1"},     // the single-precision value, not 3600.10009765625
      {0.001, ".", "0.001"},       // small values are written out, never with an exponent
      {12345678.0, ".", "12345680"},
      {std::numeric_limits<double>::quiet_NaN(), ".", "0"},
      {1e300, ".", "0"},  // beyond single precision
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SecondsToSeedText(c.seconds, c.separator), c.text) << c.seconds;
  }
}

// A clock that must not be read.
class UnreadClock final : public Clock {
 public:
  double SecondsSinceMidnight() override {
    ADD_FAILURE() << "clock read";
    return 0.0;
  }
};

class SeedSearchTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildStartupTables(t_); }

  void Allocate(const Geometry& g) {
    grid_.Reallocate(g.lastRow, g.lastCol);
    stack_.assign(static_cast<std::size_t>(g.cellCount) + 1, StepEntry{});
  }
  SearchResult Search(const Geometry& g, const std::string& text, SearchLimit limit, Clock& clock) {
    Allocate(g);
    return g.hex ? GenerateHexMaze(text, grid_, g.lastCol, g.lastRow, stack_, g.cellCount, g.cols,
                                   g.rows, limit, t_, clock)
                 : GenerateSquareMaze(text, grid_, g.lastCol, g.lastRow, stack_, g.cellCount,
                                      g.cols, g.rows, limit, t_, clock);
  }
  // The maze of one seed through the public carving and scoring.
  ByteGrid Candidate(const Geometry& g, const SeedDigits& d, int& pathLength, int& contactCount) {
    ByteGrid grid(g.lastRow, g.lastCol);
    StepStack stack(static_cast<std::size_t>(g.cellCount) + 1);
    if (g.hex) {
      CarveHexMaze(grid, g.lastCol, g.lastRow, stack, g.cols, g.rows, d, t_);
      ScoreHexMaze(stack, grid, pathLength, contactCount, g.lastCol, g.lastRow, t_);
    } else {
      CarveSquareMaze(grid, g.lastCol, g.lastRow, stack, g.cols, g.rows, d, t_);
      ScoreSquareMaze(stack, grid, pathLength, contactCount, g.lastCol, g.lastRow, t_);
    }
    return grid;
  }
  SeedDigits Mixed(const std::string& text) {
    SeedDigits d = SeedDigitsFromText(text);
    MixSeedDigits(d, t_);
    return d;
  }

  StartupTables t_;
  ByteGrid grid_;
  StepStack stack_;
};

TEST_F(SeedSearchTest, BudgetZeroExaminesExactlyTheFirstCandidate) {
  // "2717.5" on 10 x 10: the first candidate's route is too short, yet it is the maze.
  for (const Geometry& g : {SquareGeometry(10, 10), SquareGeometry(21, 12), HexGeometry(13, 6)}) {
    FakeClock clock(500.0, 1.0);
    const SearchResult r = Search(g, "2717.5", SearchLimit::Budget(0.0), clock);
    EXPECT_EQ(r.candidates, 1);
    EXPECT_EQ(r.digits, Mixed("2717.5"));
    int pathLength = 0, contactCount = 0;
    EXPECT_EQ(grid_, Candidate(g, Mixed("2717.5"), pathLength, contactCount));
    EXPECT_EQ(r.pathLength, pathLength);
    EXPECT_EQ(r.contactCount, contactCount);
  }
}

TEST_F(SeedSearchTest, BudgetIsReadOnTheClockAfterEveryCandidate) {
  struct Case {
    double start, step, budget;
    long long candidates;
  };
  const Case cases[] = {
      {100.0, 0.125, 0.25, 2},  // elapsed 0.125, then 0.25: stop
      {100.0, 0.125, 0.3, 3},
      {100.0, 0.0, -1.0, 1},  // a negative budget is a budget of 0
      {100.0, 0.125, std::numeric_limits<double>::quiet_NaN(), 1},
  };
  for (const Case& c : cases) {
    FakeClock clock(c.start, c.step);
    EXPECT_EQ(Search(SquareGeometry(5, 4), "1.5", SearchLimit::Budget(c.budget), clock).candidates,
              c.candidates)
        << c.budget;
  }
}

TEST_F(SeedSearchTest, PassingMidnightStopsAfterTheCandidateInProgress) {
  const Geometry g = SquareGeometry(6, 6);
  FakeClock clock(86399.5, 0.25);
  clock.WrapAt(86400.0);  // reads 86399.5 (start), 86399.75, then 0
  const SearchResult r = Search(g, "86399.5", SearchLimit::Budget(10.0), clock);
  EXPECT_EQ(r.candidates, 2);
  UnreadClock unread;
  const SearchResult same = Search(g, "86399.5", SearchLimit::Candidates(2), unread);
  EXPECT_EQ(r.digits, same.digits);
}

TEST_F(SeedSearchTest, ExactCandidateCountsLeaveTheClockAlone) {
  UnreadClock clock;
  for (long long n : {1, 2, 17}) {
    EXPECT_EQ(Search(HexGeometry(5, 3), "777", SearchLimit::Candidates(n), clock).candidates, n);
  }
}

TEST_F(SeedSearchTest, ChoosesFewestContactsAmongLongEnoughRoutesKeepingTheEarlierOnTies) {
  // Candidates are the mixed digits and their successors; each is measured here through the
  // public carving, and the choice checked against the rule. The cases are chosen so that the
  // rule's corners occur: a later candidate equal to the best in both measures, and a route too
  // short to count that has fewer contacts than the best.
  constexpr int kCandidates = 40;
  int laterTies = 0;
  int shortButFewer = 0;
  for (const Geometry& g : {SquareGeometry(6, 6), SquareGeometry(10, 10), HexGeometry(5, 4)}) {
    for (const std::string text : {"1212.5", "2717.5", "43210.55", "5.5", "0"}) {
      SeedDigits d = Mixed(text);
      std::vector<SeedDigits> digits;
      std::vector<int> length, contacts;
      for (int k = 0; k < kCandidates; ++k, AdvanceSeed(d)) {
        int p = 0, c = 0;
        Candidate(g, d, p, c);
        digits.push_back(d);
        length.push_back(p);
        contacts.push_back(c);
      }
      int best = -1;
      for (int k = 0; k < kCandidates; ++k) {
        if (3 * length[k] < g.cellCount) continue;
        if (best < 0 || contacts[k] < contacts[best] ||
            (contacts[k] == contacts[best] && length[k] > length[best]))
          best = k;
      }
      const SeedDigits expected = best < 0 ? Mixed(text) : digits[best];
      for (int k = 0; k < kCandidates && best >= 0; ++k) {
        if (k > best && contacts[k] == contacts[best] && length[k] == length[best]) ++laterTies;
        if (3 * length[k] < g.cellCount && contacts[k] < contacts[best]) ++shortButFewer;
      }

      UnreadClock clock;
      const SearchResult r = Search(g, text, SearchLimit::Candidates(kCandidates), clock);
      EXPECT_EQ(r.digits, expected) << text;
      int p = 0, c = 0;
      EXPECT_EQ(grid_, Candidate(g, expected, p, c)) << text;
      EXPECT_EQ(r.pathLength, p);
      EXPECT_EQ(r.contactCount, c);
      EXPECT_EQ(CheckGeneratedMaze(grid_, g, r.pathLength, r.contactCount), "") << text;
    }
  }
  EXPECT_GT(laterTies, 0);
  EXPECT_GT(shortButFewer, 0);
}

TEST_F(SeedSearchTest, NoCandidateAcceptedLeavesTheFirstCandidate) {
  // On 10 x 10 the first fourteen candidates from "2717.5" have routes below a third.
  const Geometry g = SquareGeometry(10, 10);
  SeedDigits d = Mixed("2717.5");
  for (int k = 0; k < 14; ++k, AdvanceSeed(d)) {
    int p = 0, c = 0;
    Candidate(g, d, p, c);
    ASSERT_LT(3 * p, g.cellCount) << "candidate " << k;
  }
  UnreadClock clock;
  const SearchResult r = Search(g, "2717.5", SearchLimit::Candidates(14), clock);
  EXPECT_EQ(r.digits, Mixed("2717.5"));
  int p = 0, c = 0;
  EXPECT_EQ(grid_, Candidate(g, Mixed("2717.5"), p, c));
}

TEST_F(SeedSearchTest, GridsBeyondTheOld16BitLimits) {
  // 200 x 100 square cells: the starting bound 40001 and 3 x pathLength exceed 16 bits.
  UnreadClock clock;
  for (const Geometry& g : {SquareGeometry(200, 100), HexGeometry(129, 65)}) {
    const SearchResult r = Search(g, "43210.55", SearchLimit::Candidates(3), clock);
    EXPECT_EQ(r.candidates, 3);
    EXPECT_EQ(CheckGeneratedMaze(grid_, g, r.pathLength, r.contactCount), "");
  }
}

TEST_F(SeedSearchTest, MismatchedCellCountIsRefused) {
  const Geometry g = SquareGeometry(4, 4);
  Allocate(g);
  UnreadClock clock;
  EXPECT_THROW(GenerateSquareMaze("1", grid_, g.lastCol, g.lastRow, stack_, 15, 4, 4,
                                  SearchLimit::Candidates(1), t_, clock),
               std::invalid_argument);
}

}  // namespace
}  // namespace tessary
