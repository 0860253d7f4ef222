// Maze generation: seed digits, the carving generator, square and hexagonal carving and
// scoring, and the timed seed search.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "maze/carving_generator.h"
#include "maze/grid.h"
#include "maze/layout.h"
#include "maze/tables.h"
#include "platform/clock.h"

namespace tessary {

struct StepEntry {
  std::uint8_t dirPos = 0;
  std::int16_t order = 0;
};
using StepStack = std::vector<StepEntry>;  // allocated by the caller with mCellCount + 1 entries

// Random source.
void MixSeedDigits(SeedDigits& digits, const StartupTables& tables);
void AdvanceSeed(SeedDigits& digits);

// The grid of a square (hexagonal) maze of cols x rows cells, from SquareGrid (HexGrid);
// std::invalid_argument for a size that no maze has (too few cells, an even hexagonal column
// count, more positions than a layout ever makes).
MazeLayout CheckedSquareGrid(int cols, int rows);
MazeLayout CheckedHexGrid(int cols, int rows);

// Square grids: cols, rows >= 2; lastCol = 2 * cols, lastRow = 2 * rows. Carving refuses a grid,
// sizes or stack that do not fit each other with std::invalid_argument (the game never passes
// such); scoring expects the grid as carving left it.
void CarveSquareMaze(ByteGrid& grid, int lastCol, int lastRow, StepStack& stack, int cols, int rows,
                     const SeedDigits& seed, const StartupTables& tables);
void ScoreSquareMaze(StepStack& stack, ByteGrid& grid, int& pathLength, int& contactCount,
                     int lastCol, int lastRow, const StartupTables& tables);

// Hexagonal grids: cols odd and >= 3, rows >= 2; lastCol = 8 * (cols / 2) + 6,
// lastRow = 4 * rows. The same checks as for square grids.
void CarveHexMaze(ByteGrid& grid, int lastCol, int lastRow, StepStack& stack, int cols, int rows,
                  const SeedDigits& seed, const StartupTables& tables);
void ScoreHexMaze(StepStack& stack, ByteGrid& grid, int& pathLength, int& contactCount, int lastCol,
                  int lastRow, const StartupTables& tables);

// The checks that carving makes: throw std::invalid_argument when the grid, the sizes and the
// stack (at least one entry per cell) do not fit each other.
void CheckSquareGrid(const ByteGrid& grid, int lastCol, int lastRow, const StepStack& stack,
                     int cols, int rows);
void CheckHexGrid(const ByteGrid& grid, int lastCol, int lastRow, const StepStack& stack, int cols,
                  int rows);

// The hexagonal grid before carving: 2 for the open filler inside the hexagons, 0 elsewhere.
std::uint8_t HexLatticeValue(int row, int col, int lastRow);
// Writes the pattern into rows 0..lastRow, columns 0..lastCol of a buffer whose (0, 0) is at
// origin and whose rows are stride bytes apart.
void FillHexLattice(std::uint8_t* origin, std::ptrdiff_t stride, int lastCol, int lastRow);

// The seed text's first eight characters as digits, right-aligned, padded in front with 8s.
SeedDigits SeedDigitsFromText(const std::string& seedText);

// The most threads that carve candidates in one seed search.
constexpr int kMaxSearchThreads = 64;
// The most candidates that the tools and the page may ask an exact search for.
constexpr long long kMaxCountedCandidates = 1'000'000;

class SearchElsewhere;

// How long the seed search runs: a time budget read on the clock, or (for tools and tests)
// an exact number of candidates; and on how many threads.
struct SearchLimit {
  double budgetSeconds = 0.25;
  long long candidates = 0;  // > 0: exactly this many candidates, the clock is not read
  // 0: every core this process may run on; more than kMaxSearchThreads count as that many.
  // An exact count examines the first candidates of the sequence, and the choice is the one a
  // single thread makes over them, so it chooses the same on any number.
  int threads = 0;
  // A timed search also ends at a deadline on this clock (null: the steady clock), the budget
  // after its start: every thread looks at it while it carves, and drops the candidate it is
  // carving when the deadline has passed, so that no thread overruns however few cores it gets.
  MonotonicClock* deadlineClock = nullptr;
  // Where the candidates are examined instead of this process's threads (the page's workers);
  // null: here. When it cannot, the search runs here after all.
  SearchElsewhere* elsewhere = nullptr;
  static SearchLimit Budget(double seconds, int threads = 0) {
    SearchLimit limit;
    limit.budgetSeconds = seconds;
    limit.threads = threads;
    return limit;
  }
  static SearchLimit Candidates(long long n, int threads = 0) {
    SearchLimit limit;
    limit.budgetSeconds = 0.0;
    limit.candidates = n;
    limit.threads = threads;
    return limit;
  }
};

// What a search chose, for tools, tests and benchmarks; the game uses only the grid.
struct SearchResult {
  SeedDigits digits{};       // the chosen candidate's digits
  long long candidates = 0;  // how many candidates were examined, on all threads together
  int pathLength = 0;
  int contactCount = 0;
};

SearchResult GenerateSquareMaze(const std::string& seedText, ByteGrid& grid, int lastCol,
                                int lastRow, StepStack& stack, int cellCount, int cols, int rows,
                                SearchLimit limit, const StartupTables& tables, Clock& clock);
SearchResult GenerateHexMaze(const std::string& seedText, ByteGrid& grid, int lastCol, int lastRow,
                             StepStack& stack, int cellCount, int cols, int rows, SearchLimit limit,
                             const StartupTables& tables, Clock& clock);

// The best of some of a search's candidates by the search's acceptance rule (a route through
// at least a third of the cells, then the fewest contacts, then the longest route), and how
// many of them were examined.
struct CandidateBest {
  long long contacts = 0;  // the bound a later candidate must meet
  long long length = 0;
  long long index = -1;  // < 0 while none was accepted
  long long examined = 0;
};

// Whether a beats b when both are the best of their share of the candidates: fewer contacts,
// then the longer route, then the earlier candidate, which is what one thread keeps over all
// the candidates. The search merges its threads' bests by this rule.
bool BetterCandidate(const CandidateBest& a, const CandidateBest& b);

// The acceptance rule, candidate by candidate: a route of at least a third of the cells, then
// fewer contacts than the best so far, or as many and a longer route. Every loop that examines
// candidates keeps its best by this.
inline void ConsiderCandidate(CandidateBest& best, long long index, int pathLength,
                              int contactCount, int cellCount) {
  if (3LL * pathLength >= cellCount &&
      (contactCount < best.contacts ||
       (contactCount == best.contacts && pathLength > best.length))) {
    best.contacts = contactCount;
    best.length = pathLength;
    best.index = index;
  }
}

// The digits of the search's first candidate for a seed text (mixed once), and of candidate
// `index` after it: the first read as a number, plus index, modulo 10^8.
SeedDigits FirstCandidateDigits(const std::string& seedText, const StartupTables& tables);
SeedDigits CandidateDigits(const SeedDigits& first, long long index);

struct MazeShape;

// A search handed to another place as a whole: which grid, the seed text, and either the exact
// number of candidates or the time budget.
struct SearchJob {
  const MazeShape* shape = nullptr;  // the shape searched; never null in a job that is run
  int cols = 0;
  int rows = 0;
  const std::string* seedText = nullptr;
  long long candidates = 0;  // > 0: exactly this many; otherwise a time budget
  double budgetSeconds = 0.0;
};

class SearchElsewhere {
 public:
  virtual ~SearchElsewhere() = default;
  // The best of the job's candidates, chosen by BetterCandidate among the places' bests; empty
  // when it could not be had there, and the search then runs here.
  virtual std::optional<CandidateBest> Run(const SearchJob& job) = 0;
};

// How many candidates the seed searches of this process have examined on its own threads, for
// tests: none when they ran elsewhere.
long long CandidatesExaminedHere();

// The seed text from the clock: the seconds as a single-precision number written with up to
// seven significant digits, the given decimal separator and no trailing zeros.
std::string SecondsToSeedText(double seconds, const std::string& decimalSeparator);

}  // namespace tessary
