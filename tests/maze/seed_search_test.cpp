// The seed search: seed text to digits, the acceptance rule, budgets, midnight, the seed text.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "maze/candidate_carver.h"
#include "maze/maze.h"
#include "maze/maze_shape.h"
#include "maze/search_pool.h"
#include "maze/search_share.h"
#include "maze_checks.h"
#include "one_core.h"

#if defined(__GLIBC__) && !TESSARY_SANITIZED_STACKS
#include <malloc.h>
#define TESSARY_COUNT_ARENAS 1
#endif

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
    return SearchInto(g, text, limit, clock, grid_, stack_);
  }
  // A one-thread search of `g` whose clock never moves, so that only `deadline` ends it.
  SearchResult SearchUntil(const Geometry& g, MonotonicClock& deadline) {
    FakeClock clock(100.0, 0.0);
    SearchLimit limit = SearchLimit::Budget(10.0, 1);
    limit.deadlineClock = &deadline;
    return Search(g, "43210.55", limit, clock);
  }
  // A search that `r` reports on, just made into grid_, chose what a one-thread search counted
  // to its candidates chooses: the same digits and maze.
  void ExpectSameAsCounted(const Geometry& g, const std::string& text, const SearchResult& r,
                           const std::string& where) {
    const ByteGrid searched = grid_;
    UnreadClock unread;
    const SearchResult same = Search(g, text, SearchLimit::Candidates(r.candidates, 1), unread);
    EXPECT_EQ(r.digits, same.digits) << where;
    EXPECT_EQ(searched, grid_) << where;
  }
  // The same into a grid and a stack of the caller's, allocated here.
  SearchResult SearchInto(const Geometry& g, const std::string& text, SearchLimit limit,
                          Clock& clock, ByteGrid& grid, StepStack& stack) const {
    grid.Reallocate(g.lastRow, g.lastCol);
    stack.assign(static_cast<std::size_t>(g.cellCount) + 1, StepEntry{});
    return g.shape->generate(text, grid, g.lastCol, g.lastRow, stack, g.cellCount, g.cols, g.rows,
                             limit, t_, clock);
  }
  // The maze of one seed through the public carving and scoring.
  ByteGrid Candidate(const Geometry& g, const SeedDigits& d, int& pathLength, int& contactCount) {
    ByteGrid grid(g.lastRow, g.lastCol);
    StepStack stack(static_cast<std::size_t>(g.cellCount) + 1);
    g.shape->carve(grid, g.lastCol, g.lastRow, stack, g.cols, g.rows, d, t_);
    g.shape->score(stack, grid, pathLength, contactCount, g.lastCol, g.lastRow, t_);
    return grid;
  }
  SeedDigits Mixed(const std::string& text) {
    SeedDigits d = SeedDigitsFromText(text);
    MixSeedDigits(d, t_);
    return d;
  }
  // The digits of candidate `index`, advanced one by one.
  SeedDigits DigitsOf(const std::string& text, long long index) {
    SeedDigits d = Mixed(text);
    for (long long k = 0; k < index; ++k) AdvanceSeed(d);
    return d;
  }

  struct Measure {
    int length = 0;
    int contacts = 0;
    bool operator==(const Measure&) const = default;
  };
  // The measures of the first n candidates, carved one after the other on this thread.
  std::vector<Measure> Measures(const Geometry& g, const std::string& text, long long n) {
    CandidateCarver carver(*g.shape, g.cols, g.rows, t_);
    SeedDigits d = Mixed(text);
    std::vector<Measure> m(static_cast<std::size_t>(n));
    for (Measure& x : m) {
      carver.CarveAndScore(d, x.length, x.contacts);
      AdvanceSeed(d);
    }
    return m;
  }
  // The candidate that the rule keeps among these, taken in order: 0 when none passes.
  static long long Chosen(const Geometry& g, const std::vector<Measure>& m) {
    long long best = -1;
    for (long long k = 0; k < static_cast<long long>(m.size()); ++k) {
      if (3 * m[k].length < g.cellCount) continue;
      if (best < 0 || m[k].contacts < m[best].contacts ||
          (m[k].contacts == m[best].contacts && m[k].length > m[best].length))
        best = k;
    }
    return best < 0 ? 0 : best;
  }

  StartupTables t_;
  ByteGrid grid_;
  StepStack stack_;
};

TEST_F(SeedSearchTest, BudgetZeroExaminesExactlyTheFirstCandidate) {
  // "2717.5" on 10 x 10: the first candidate's route is too short, yet it is the maze.
  // The first candidate is examined alone before any worker starts.
  for (const Geometry& g : {SquareGeometry(10, 10), SquareGeometry(21, 12), HexGeometry(13, 6)}) {
    for (const int threads : {1, 16}) {
      FakeClock clock(500.0, 1.0);
      const SearchResult r = Search(g, "2717.5", SearchLimit::Budget(0.0, threads), clock);
      EXPECT_EQ(r.candidates, 1) << threads;
      EXPECT_EQ(r.digits, Mixed("2717.5"));
      int pathLength = 0, contactCount = 0;
      EXPECT_EQ(grid_, Candidate(g, Mixed("2717.5"), pathLength, contactCount));
      EXPECT_EQ(r.pathLength, pathLength);
      EXPECT_EQ(r.contactCount, contactCount);
    }
  }
}

TEST_F(SeedSearchTest, BudgetIsReadOnTheClockAfterEveryCandidateOnOneThread) {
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
    EXPECT_EQ(
        Search(SquareGeometry(5, 4), "1.5", SearchLimit::Budget(c.budget, 1), clock).candidates,
        c.candidates)
        << c.budget;
  }
}

TEST_F(SeedSearchTest, PassingMidnightStopsAfterTheCandidateInProgress) {
  const Geometry g = SquareGeometry(6, 6);
  FakeClock clock(86399.5, 0.25);
  clock.WrapAt(86400.0);  // reads 86399.5 (start), 86399.75, then 0
  const SearchResult r = Search(g, "86399.5", SearchLimit::Budget(10.0, 1), clock);
  EXPECT_EQ(r.candidates, 2);
  UnreadClock unread;
  const SearchResult same = Search(g, "86399.5", SearchLimit::Candidates(2, 1), unread);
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

// A fake clock that counts its reads and fails the test when read on any thread but the one
// that made it.
class CallerClock final : public Clock {
 public:
  CallerClock(double start, double step) : fake(start, step) {}
  double SecondsSinceMidnight() override {
    if (std::this_thread::get_id() != owner_) ADD_FAILURE() << "clock read on another thread";
    ++reads;
    return fake.SecondsSinceMidnight();
  }
  FakeClock fake;
  long long reads = 0;

 private:
  const std::thread::id owner_ = std::this_thread::get_id();
};

TEST_F(SeedSearchTest, ExactCountsChooseTheSameOnAnyNumberOfThreads) {
  // Counts that end inside a chunk, compared with the candidates carved one after the other.
  // From "953.99" the candidates pass the carry out of d8 (99999999 -> 00000000) at 674.
  struct Case {
    Geometry g;
    long long chunks;
  };
  const Case cases[] = {{SquareGeometry(21, 12), 24}, {HexGeometry(13, 6), 12}};
  for (const Case& c : cases) {
    const long long chunk = SearchChunk(c.g.cellCount);
    const long long n = 1 + c.chunks * chunk + chunk / 3;
    for (const std::string text : {"953.99", "43210.55", "5.5", "0", "86399.99", "2717.5", "1212.5",
                                   "777", "3600.1", "12345678"}) {
      const std::vector<Measure> m = Measures(c.g, text, n);
      const SeedDigits chosen = DigitsOf(text, Chosen(c.g, m));
      int pathLength = 0, contactCount = 0;
      const ByteGrid expected = Candidate(c.g, chosen, pathLength, contactCount);
      for (const int threads : {1, 2, 3, 16}) {
        UnreadClock clock;
        const SearchResult r = Search(c.g, text, SearchLimit::Candidates(n, threads), clock);
        EXPECT_EQ(r.candidates, n);
        EXPECT_EQ(r.digits, chosen) << text << " on " << threads << " threads";
        EXPECT_EQ(grid_, expected) << text << " on " << threads << " threads";
        EXPECT_EQ(r.pathLength, pathLength);
        EXPECT_EQ(r.contactCount, contactCount);
      }
    }
  }
}

// Shares examined on carvers of their own, as the page's workers do, merged by the rule.
class SharedOut final : public SearchElsewhere {
 public:
  SharedOut(const StartupTables& t, int stride, long long chunk)
      : t_(t), stride_(stride), chunk_(chunk) {}
  std::optional<CandidateBest> Run(const SearchJob& job) override {
    ++runs;
    shapes.push_back(job.shape);
    if (refuse) return std::nullopt;
    const MazeShape& shape = *job.shape;
    const SeedDigits first = FirstCandidateDigits(*job.seedText, t_);
    CandidateBest best;
    for (int k = 0; k < stride_; ++k) {
      CandidateCarver carver(shape, job.cols, job.rows, t_);
      CandidateShare share;
      share.end = job.candidates;
      share.chunk = chunk_;
      share.offset = k;
      share.stride = stride_;
      const CandidateBest b = ExamineCandidateShare(shape, carver, first, share);
      best.examined += b.examined;
      if (BetterCandidate(b, best)) best = {b.contacts, b.length, b.index, best.examined};
    }
    return best;
  }
  int runs = 0;
  std::vector<const MazeShape*> shapes;  // each job's
  bool refuse = false;

 private:
  const StartupTables& t_;
  int stride_;
  long long chunk_;
};

TEST_F(SeedSearchTest, SharesElsewhereChooseAsTheSearchHere) {
  // Counts that end inside a chunk and shares that get no chunk at all; a place that cannot
  // search leaves the search to this process.
  for (const Geometry& g : {SquareGeometry(21, 12), HexGeometry(13, 6), SquareGeometry(10, 10)}) {
    for (const std::string text : {"953.99", "43210.55", "2717.5", "0"}) {
      const long long chunk = 7;
      const long long n = 5 * chunk + 3;
      const std::vector<Measure> m = Measures(g, text, n);
      const SeedDigits chosen = DigitsOf(text, Chosen(g, m));
      for (const int stride : {1, 2, 3, 8}) {
        for (const bool refuse : {false, true}) {
          SharedOut out(t_, stride, chunk);
          out.refuse = refuse;
          SearchLimit limit = SearchLimit::Candidates(n, 1);
          limit.elsewhere = &out;
          const long long here = CandidatesExaminedHere();
          UnreadClock clock;
          const SearchResult r = Search(g, text, limit, clock);
          EXPECT_EQ(out.runs, 1);
          EXPECT_EQ(out.shapes, std::vector<const MazeShape*>{g.shape});
          EXPECT_EQ(r.candidates, n);
          EXPECT_EQ(CandidatesExaminedHere() - here, refuse ? n : 0);
          EXPECT_EQ(r.digits, chosen) << text << " in " << stride << " shares";
          int pathLength = 0, contactCount = 0;
          EXPECT_EQ(grid_, Candidate(g, chosen, pathLength, contactCount));
          EXPECT_EQ(r.pathLength, pathLength);
          EXPECT_EQ(r.contactCount, contactCount);
        }
      }
    }
  }
}

// A job goes to the page's workers with its shape's name, by which they find the shape again.
TEST(MazeShapes, EachIsFoundByItsOwnNameAndNoneByAnother) {
  EXPECT_EQ(MazeShapeNamed("square"), &SquareMazeShape());
  EXPECT_EQ(MazeShapeNamed("hex"), &HexMazeShape());
  for (const MazeShape* shape : MazeShapes()) EXPECT_EQ(MazeShapeNamed(shape->name), shape);
  for (const char* name : {"", "Hex", "hexagon", "squar", "square "}) {
    EXPECT_EQ(MazeShapeNamed(name), nullptr) << '"' << name << '"';
  }
}

TEST_F(SeedSearchTest, ATimedSharePastItsDeadlineExaminesTheFirstCandidateOnly) {
  class Stopped final : public MonotonicClock {
   public:
    double Seconds() override { return 10.0; }
  } clock;
  const Geometry g = SquareGeometry(21, 12);
  CandidateCarver carver(SquareMazeShape(), g.cols, g.rows, t_);
  for (const int offset : {0, 1}) {
    CandidateShare share;
    share.end = 1000;
    share.chunk = 4;
    share.offset = offset;
    share.stride = 2;
    share.clock = &clock;
    share.deadline = 5.0;
    const CandidateBest b = ExamineCandidateShare(SquareMazeShape(), carver, Mixed("5.5"), share);
    EXPECT_EQ(b.examined, offset == 0 ? 1 : 0);
  }
}

TEST_F(SeedSearchTest, TiesAcrossChunksKeepTheEarlierCandidate) {
  // On 3 x 3 cells most candidates tie. Chunks: candidate 0, then SearchChunk candidates each;
  // the chosen candidate has a twin in a later chunk, which another thread may examine first.
  const Geometry g = SquareGeometry(3, 3);
  const long long chunk = SearchChunk(g.cellCount);
  const long long n = 1 + 4 * chunk;
  auto chunkOf = [&](long long i) { return i == 0 ? 0 : 1 + (i - 1) / chunk; };
  for (const std::string text : {"43210.55", "5.5", "0", "2717.5", "12"}) {
    const std::vector<Measure> m = Measures(g, text, n);
    const long long chosen = Chosen(g, m);
    long long twin = -1;
    for (long long k = n - 1; k > chosen; --k) {
      if (m[k] == m[chosen] && chunkOf(k) != chunkOf(chosen)) twin = k;
    }
    ASSERT_GT(twin, 0) << text;
    for (const int threads : {2, 3, 16}) {
      for (int round = 0; round < 5; ++round) {
        UnreadClock clock;
        EXPECT_EQ(Search(g, text, SearchLimit::Candidates(n, threads), clock).digits,
                  DigitsOf(text, chosen))
            << text << ": candidate " << chosen << ", not its twin " << twin;
      }
    }
  }
}

TEST_F(SeedSearchTest, MidnightDuringAThreadedSearchChoosesAsOneThreadOverTheSameCandidates) {
  // The calling thread reads the clock after each of its own candidates; its 1024th read comes
  // after midnight, while the workers examine chunks of their own meanwhile.
  for (const Geometry& g : {SquareGeometry(10, 10), HexGeometry(13, 6)}) {
    CallerClock clock(86399.0, 1.0 / 1024);
    clock.fake.WrapAt(86400.0);
    const SearchResult r = Search(g, "86399", SearchLimit::Budget(10.0, 16), clock);
    EXPECT_EQ(clock.reads, 1 + 1024);  // the start, then one after each of its candidates
    EXPECT_GE(r.candidates, 1024);
    ExpectSameAsCounted(g, "86399", r, std::to_string(r.candidates) + " candidates");
  }
}

// A monotonic clock that reads 0 up to its n-th read and far past any deadline from then on,
// from any thread.
class PassingClock final : public MonotonicClock {
 public:
  explicit PassingClock(long long passAt) : passAt_(passAt) {}
  double Seconds() override { return ++reads >= passAt_ ? 1e9 : 0.0; }
  std::atomic<long long> reads{0};

 private:
  const long long passAt_;
};

TEST_F(SeedSearchTest, TheDeadlineStopsAThreadInsideTheCandidateItCarves) {
  // The search's clock never moves, so only the deadline ends these searches. On one thread
  // and a grid whose candidate takes a quarter of a millisecond or more, the deadline may pass
  // at any of its looks: at a claim, between the pieces of a candidate's start, or in its
  // carve; whatever candidate it carves then is left out, and the choice is the one over the
  // candidates finished before.
  for (const Geometry& g : {SquareGeometry(200, 150), HexGeometry(151, 100)}) {
    std::vector<long long> counts;
    for (long long passAt = 2; passAt <= 14; ++passAt) {
      PassingClock deadline(passAt);
      const SearchResult r = SearchUntil(g, deadline);
      ASSERT_GE(r.candidates, 1);
      counts.push_back(r.candidates);
      ExpectSameAsCounted(g, "43210.55", r, "deadline at read " + std::to_string(passAt));
    }
    // Several looks fall inside one candidate: a later deadline does not always finish more.
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_LT(counts.back() - counts.front(), static_cast<long long>(counts.size()) - 1);
  }
}

TEST_F(SeedSearchTest, OnASmallGridTheCallerLooksAtTheDeadlineEveryChunkOfCandidates) {
  // A small grid's candidates are carved whole, and the calling thread looks at the deadline
  // before its second candidate and then after every SearchChunk candidates, about a quarter
  // of a millisecond of carving: so it carves no more than that past the deadline. The first
  // read sets the deadline.
  for (const Geometry& g : {SquareGeometry(21, 12), HexGeometry(13, 6), SquareGeometry(79, 44),
                            HexGeometry(51, 24), SquareGeometry(3, 3)}) {
    const long long chunk = SearchChunk(g.cellCount);
    ASSERT_GT(chunk, 1) << g.cols << " x " << g.rows;
    for (long long passAt = 2; passAt <= 5; ++passAt) {
      PassingClock deadline(passAt);
      const SearchResult r = SearchUntil(g, deadline);
      EXPECT_EQ(deadline.reads.load(), passAt);
      EXPECT_EQ(r.candidates, 1 + (passAt - 2) * chunk) << g.cols << " x " << g.rows;
      ExpectSameAsCounted(g, "43210.55", r, "deadline at read " + std::to_string(passAt));
    }
  }
}

TEST_F(SeedSearchTest, WorkersStopAtTheDeadlineThatTheCallerSet) {
  // The deadline has passed when the workers begin: they leave at once, the clock of the day
  // is read on the calling thread only, and the first candidate is the maze.
  for (const Geometry& g : {SquareGeometry(60, 40), HexGeometry(41, 25)}) {
    for (const int threads : {2, 16}) {
      PassingClock deadline(2);
      CallerClock clock(100.0, 0.0);
      SearchLimit limit = SearchLimit::Budget(10.0, threads);
      limit.deadlineClock = &deadline;
      const SearchResult r = Search(g, "5.5", limit, clock);
      EXPECT_EQ(r.candidates, 1) << threads;
      EXPECT_EQ(r.digits, Mixed("5.5"));
    }
  }
}

TEST_F(SeedSearchTest, ThreadsThatCannotStartChooseTheSame) {
  const Geometry g = SquareGeometry(21, 12);
  const long long n = 1 + 9 * SearchChunk(g.cellCount) + 5;
  const std::vector<Measure> m = Measures(g, "43210.55", n);
  const SeedDigits chosen = DigitsOf("43210.55", Chosen(g, m));
  for (const int starts : {0, 1, 3}) {
    ResetSearchThreads(starts);
    UnreadClock clock;
    const SearchResult r = Search(g, "43210.55", SearchLimit::Candidates(n, 16), clock);
    EXPECT_EQ(r.candidates, n);
    EXPECT_EQ(r.digits, chosen) << starts << " threads started";
  }
  ResetSearchThreads();
}

#if TESSARY_COUNT_ARENAS
// The malloc arenas of this process, as the C library reports them.
int MallocArenas() {
  char* text = nullptr;
  std::size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  malloc_info(0, out);
  std::fclose(out);
  int arenas = 0;
  for (const char* p = text; (p = std::strstr(p, "<heap nr=")) != nullptr; ++p) ++arenas;
  std::free(text);
  return arenas;
}
#endif

TEST_F(SeedSearchTest, WorkersMakeNoMallocArenaOfTheirOwn) {
#if !TESSARY_COUNT_ARENAS
  GTEST_SKIP() << "no arenas to count with this C library or allocator";
#else
  // In a process of its own, where no thread has left an arena behind for the workers to take.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto searches = [this] {
    const int before = MallocArenas();
    for (const Geometry& g : {SquareGeometry(80, 50), HexGeometry(51, 30)}) {
      FakeClock clock(100.0, 0.0);
      Search(g, "5.5", SearchLimit::Budget(0.05, 8), clock);
      UnreadClock unread;
      Search(g, "5.5", SearchLimit::Candidates(2000, 8), unread);
    }
    const int after = MallocArenas();
    std::fprintf(stderr, "%d arenas before, %d after\n", before, after);
    std::exit(after == before ? 0 : 1);
  };
  EXPECT_EXIT(searches(), ::testing::ExitedWithCode(0), "");
#endif
}

TEST_F(SeedSearchTest, SixtyFourThreadsOnOneCoreKeepTheBudget) {
  // Printed, not asserted: a timed search on one core, on 1 and on 64 threads.
#if !defined(__linux__) || TESSARY_NO_THREADS
  GTEST_SKIP() << "needs a thread affinity mask";
#else
  {
    const testing_support::OneCore oneCore;
    ASSERT_TRUE(oneCore.Pinned());
    ResetSearchThreads();  // workers made from here run on that core too
    const Geometry g = SquareGeometry(400, 300);
    for (const int threads : {1, 64}) {
      SystemClock clock;
      const auto t0 = std::chrono::steady_clock::now();
      const SearchResult r = Search(g, "5.5", SearchLimit::Budget(0.25, threads), clock);
      const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - t0;
      std::printf("budget 0.25 s, %d thread(s) on one core: %.3f s, %lld candidates\n", threads,
                  wall.count(), r.candidates);
      EXPECT_GE(r.candidates, 1);
    }
  }
  ResetSearchThreads();  // and those made after it on every core again
#endif
}

TEST_F(SeedSearchTest, SearchesRightAfterEachOtherCarryNothingOver) {
  // Shapes, counts and thread counts alternate, with budget searches in between; then two
  // threads search at once. Each search gives what it gives alone on one thread.
  struct Case {
    Geometry g;
    std::string text;
    long long candidates;  // 0: a budget of 0
    int threads;
  };
  const Case cases[] = {
      {SquareGeometry(21, 12), "43210.55", 1 + 8 * SearchChunk(252) + 3, 16},
      {HexGeometry(13, 6), "5.5", 1 + 3 * SearchChunk(75) + 7, 3},
      {SquareGeometry(10, 10), "2717.5", 0, 16},
      {SquareGeometry(6, 5), "0", 2 + SearchChunk(30), 0},
      {HexGeometry(5, 3), "777", 1, 2},
  };
  struct Expected {
    SearchResult result;
    ByteGrid grid;
  };
  std::vector<Expected> expected;
  for (const Case& c : cases) {
    FakeClock clock(100.0, 1.0);
    const SearchResult r = Search(
        c.g, c.text,
        c.candidates > 0 ? SearchLimit::Candidates(c.candidates, 1) : SearchLimit::Budget(0.0, 1),
        clock);
    expected.push_back({r, grid_});
  }
  auto runAll = [&](int rounds, ByteGrid& grid, StepStack& stack) {
    int wrong = 0;
    for (int round = 0; round < rounds; ++round) {
      for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        FakeClock clock(100.0, 1.0);
        const SearchResult r =
            SearchInto(c.g, c.text,
                       c.candidates > 0 ? SearchLimit::Candidates(c.candidates, c.threads)
                                        : SearchLimit::Budget(0.0, c.threads),
                       clock, grid, stack);
        if (r.digits != expected[k].result.digits ||
            r.candidates != expected[k].result.candidates || grid != expected[k].grid) {
          ++wrong;
        }
      }
    }
    return wrong;
  };
  EXPECT_EQ(runAll(40, grid_, stack_), 0);

  int wrongElsewhere = 0;
  std::thread other([&] {
    ByteGrid grid;
    StepStack stack;
    wrongElsewhere = runAll(10, grid, stack);
  });
  EXPECT_EQ(runAll(10, grid_, stack_), 0);
  other.join();
  EXPECT_EQ(wrongElsewhere, 0);
}

}  // namespace
}  // namespace tessary
