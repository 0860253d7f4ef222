// The seed search: consecutive candidate seeds for a time budget, the best one carved last.
// The candidates are shared among threads in chunks of consecutive seeds; each thread keeps its
// own best and the bests are merged as one thread would have chosen among them.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "maze/candidate_carver.h"
#include "maze/maze.h"
#include "maze/maze_shape.h"
#include "maze/search_pool.h"

namespace tessary {

long long SearchChunk(int cellCount) {
  // One candidate costs about 15 to 25 ns a cell.
  constexpr long long kChunkCells = 16384;
  return std::max(1LL, kChunkCells / std::max(cellCount, 1));
}

bool BetterCandidate(const CandidateBest& a, const CandidateBest& b) {
  if (a.index < 0) return false;
  if (b.index < 0) return true;
  if (a.contacts != b.contacts) return a.contacts < b.contacts;
  if (a.length != b.length) return a.length > b.length;
  return a.index < b.index;
}

SeedDigits FirstCandidateDigits(const std::string& seedText, const StartupTables& tables) {
  SeedDigits digits = SeedDigitsFromText(seedText);
  MixSeedDigits(digits, tables);  // once: the candidates are its successors
  return digits;
}

// AdvanceSeed counts in decimal from d1 up and drops the carry out of d8, so candidate i is the
// first candidate read as a number, plus i, modulo 10^8.
SeedDigits CandidateDigits(const SeedDigits& first, long long index) {
  constexpr long long kSeeds = 100000000;
  long long value = 0;
  for (int k = 7; k >= 0; --k) value = 10 * value + first[k];
  value = (value + index % kSeeds) % kSeeds;
  SeedDigits d;
  for (auto& digit : d) {
    digit = static_cast<std::uint8_t>(value % 10);
    value /= 10;
  }
  return d;
}

namespace {

// The work buffers of all the workers of one search stay within this.
constexpr long long kWorkerBytes = 1LL << 30;

std::atomic<long long> examinedHere{0};

// One thread's share of a search, on a cache line of its own.
struct alignas(64) Share {
  CandidateBest best;
  long long examined = 0;
};

struct Search {
  int cols;
  int rows;
  int cellCount;
  SeedDigits first;
  long long end;  // one past the last candidate that may be claimed
  // What a worker claims at a time. More than one is a small grid, whose candidate takes far
  // less than a chunk's quarter of a millisecond: it is carved whole, and the calling thread
  // looks at the deadline before every chunk's worth of its claims only. A large grid's
  // candidates (a chunk of one) are carved looking at the deadline now and then, and every
  // claim looks at it.
  long long chunk;
  bool timed;
  Clock* clock;
  double start;
  double budget;
  MonotonicClock* deadlineClock;
  double deadline;                              // on deadlineClock
  CandidateCarver* carvers[kMaxSearchThreads];  // one for each thread, all made by the caller
  std::array<Share, kMaxSearchThreads> shares;
  alignas(64) std::atomic<long long> next{1};  // the first candidate not yet claimed
  alignas(64) std::atomic<bool> stop{false};

  // Examines candidates from ... to - 1 into the share. On a timed search of a large grid but
  // for its first candidate, false when the deadline came first: the candidate being carved
  // then, and those after it, are left out. The digits of candidate `from` are worked out
  // afresh unless the claim follows on from the last one of this thread (cursor is its first
  // candidate and digits hold them); on return they are those of candidate cursor.
  bool Examine(CandidateCarver& carver, long long from, long long to, Share& share,
               SeedDigits& digits, long long& cursor) const {
    if (from != cursor) digits = CandidateDigits(first, from);
    cursor = -1;
    const CandidateCarver::Abandon abandon{
        [](const void* search) { return static_cast<const Search*>(search)->PastDeadline(); },
        this};
    for (long long i = from; i < to; ++i) {
      int pathLength = 0;
      int contactCount = 0;
      if (!timed || i == 0 || chunk > 1) {
        carver.CarveAndScore(digits, pathLength, contactCount);
      } else if (!carver.CarveAndScore(digits, pathLength, contactCount, abandon)) {
        return false;
      }
      ++share.examined;
      ConsiderCandidate(share.best, i, pathLength, contactCount, cellCount);
      AdvanceSeed(digits);
    }
    cursor = to;
    return true;
  }

  // Claims and examines chunks until the candidates or the time run out. Only the calling
  // thread reads the clock: on a timed search it claims one candidate at a time and reads the
  // clock after each, as a search on one thread does. Every thread also stops at the deadline:
  // on a large grid even in the middle of a candidate, on a small one after at most a chunk's
  // worth of candidates past it (about a quarter of a millisecond). Nothing here allocates.
  void Run(int thread) {
    Share& share = shares[thread];
    CandidateCarver& carver = *carvers[thread];
    const bool caller = thread == 0 && timed;
    const long long size = caller ? 1 : chunk;
    const long long looks = caller ? chunk : 1;  // claims from one look to the next
    long long untilLook = 1;
    SeedDigits digits{};
    long long following = -1;  // the candidate whose digits those are, if any
    while (!stop.load(std::memory_order_relaxed)) {
      if (timed && --untilLook == 0) {
        if (PastDeadline()) break;
        untilLook = looks;
      }
      const long long from = next.fetch_add(size, std::memory_order_relaxed);
      if (from >= end) break;
      const long long to = std::min(end, from + size);
      if (!Examine(carver, from, to, share, digits, following)) break;
      if (thread == 0 && timed && TimeIsUp()) stop.store(true, std::memory_order_relaxed);
    }
    if (timed) stop.store(true, std::memory_order_relaxed);
  }

  bool TimeIsUp() const {
    // A negative time means the clock passed midnight and started again from 0.
    const double elapsed = clock->SecondsSinceMidnight() - start;
    return elapsed >= budget || elapsed < 0.0;
  }

  bool PastDeadline() const { return deadlineClock->Seconds() >= deadline; }
};

// How many threads a search uses: as asked, or all; no more than there are chunks to claim,
// nor than the work memory allows.
int SearchThreads(const SearchLimit& limit, long long chunk, long long workBytes) {
  long long threads =
      limit.threads > 0 ? std::min(limit.threads, kMaxSearchThreads) : SearchThreadsAvailable();
  if (limit.candidates > 0) {
    threads = std::min(threads, std::max(1LL, (limit.candidates - 1 + chunk - 1) / chunk));
  }
  threads = std::min(threads, 1 + kWorkerBytes / std::max(workBytes, 1LL));
  return static_cast<int>(threads);
}

SearchResult Generate(const MazeShape& shape, const std::string& seedText, ByteGrid& grid,
                      int lastCol, int lastRow, StepStack& stack, int cellCount, int cols, int rows,
                      SearchLimit limit, const StartupTables& tables, Clock& clock) {
  shape.checkGrid(grid, lastCol, lastRow, stack, cols, rows);
  CandidateCarver carver(shape, cols, rows, tables);
  if (cellCount != carver.CellCount()) {
    throw std::invalid_argument("cell count does not match the columns and rows");
  }

  const SeedDigits digits = FirstCandidateDigits(seedText, tables);
  // A budget that is no number of seconds at all examines one candidate, like a budget of 0.
  const double budget =
      std::isnan(limit.budgetSeconds) || limit.budgetSeconds < 0.0 ? 0.0 : limit.budgetSeconds;

  if (limit.elsewhere != nullptr) {
    SearchJob job;
    job.shape = &shape;
    job.cols = cols;
    job.rows = rows;
    job.seedText = &seedText;
    job.candidates = std::max(0LL, limit.candidates);
    job.budgetSeconds = budget;
    if (const std::optional<CandidateBest> best = limit.elsewhere->Run(job)) {
      SearchResult result;
      result.candidates = best->examined;
      result.digits = best->index < 0 ? digits : CandidateDigits(digits, best->index);
      shape.carve(grid, lastCol, lastRow, stack, cols, rows, result.digits, tables);
      shape.score(stack, grid, result.pathLength, result.contactCount, lastCol, lastRow, tables);
      return result;
    }
  }

  Search search;
  search.cols = cols;
  search.rows = rows;
  search.cellCount = cellCount;
  search.first = digits;
  search.timed = limit.candidates <= 0;
  search.end = search.timed ? std::numeric_limits<long long>::max() / 2 : limit.candidates;
  search.chunk = SearchChunk(cellCount);
  search.clock = &clock;
  search.budget = budget;
  search.deadlineClock = limit.deadlineClock != nullptr ? limit.deadlineClock : &SteadyClock();
  search.carvers[0] = &carver;
  // Wider than the grid's own counts, so that no grid size can overflow the rule.
  const long long contactBound = static_cast<long long>(shape.contactBoundPerCell) * cellCount + 1;
  for (Share& share : search.shares) share.best.contacts = contactBound;

  // The first candidate alone, before any worker starts, so that a budget the first candidate
  // uses up examines it only.
  search.start = search.timed ? clock.SecondsSinceMidnight() : 0.0;
  search.deadline = search.timed ? search.deadlineClock->Seconds() + search.budget : 0.0;
  SeedDigits firstDigits{};
  long long following = -1;
  search.Examine(carver, 0, 1, search.shares[0], firstDigits, following);
  if (search.end > 1 && !(search.timed && search.TimeIsUp())) {
    // The workers' carvers are made here, so that a worker allocates nothing; a carver that
    // cannot be had is a worker fewer.
    const long long workBytes = 5LL * (lastCol + 5) * (lastRow + 5) + 10LL * cellCount;
    const int wanted = SearchThreads(limit, search.chunk, workBytes);
    std::vector<CandidateCarver> siblings;
    try {
      siblings.reserve(static_cast<std::size_t>(wanted - 1));
      while (static_cast<int>(siblings.size()) < wanted - 1) {
        siblings.push_back(carver.Sibling());
        search.carvers[siblings.size()] = &siblings.back();
      }
    } catch (const std::bad_alloc&) {
    }
    RunOnSearchThreads(
        1 + static_cast<int>(siblings.size()),
        [](void* context, int thread) { static_cast<Search*>(context)->Run(thread); }, &search);
  }

  SearchResult result;
  CandidateBest best;
  for (const Share& share : search.shares) {
    result.candidates += share.examined;
    if (BetterCandidate(share.best, best)) best = share.best;
  }
  examinedHere.fetch_add(result.candidates, std::memory_order_relaxed);
  // If no candidate was accepted the maze is the first candidate's.
  result.digits = best.index < 0 ? digits : CandidateDigits(digits, best.index);

  shape.carve(grid, lastCol, lastRow, stack, cols, rows, result.digits, tables);
  shape.score(stack, grid, result.pathLength, result.contactCount, lastCol, lastRow, tables);
  return result;
}

}  // namespace

long long CandidatesExaminedHere() { return examinedHere.load(std::memory_order_relaxed); }

SearchResult GenerateSquareMaze(const std::string& seedText, ByteGrid& grid, int lastCol,
                                int lastRow, StepStack& stack, int cellCount, int cols, int rows,
                                SearchLimit limit, const StartupTables& tables, Clock& clock) {
  return Generate(SquareMazeShape(), seedText, grid, lastCol, lastRow, stack, cellCount, cols, rows,
                  limit, tables, clock);
}

SearchResult GenerateHexMaze(const std::string& seedText, ByteGrid& grid, int lastCol, int lastRow,
                             StepStack& stack, int cellCount, int cols, int rows, SearchLimit limit,
                             const StartupTables& tables, Clock& clock) {
  return Generate(HexMazeShape(), seedText, grid, lastCol, lastRow, stack, cellCount, cols, rows,
                  limit, tables, clock);
}

}  // namespace tessary
