// Seed search throughput: carving and scoring per candidate, and candidates per 0.25 s budget,
// against a plain step-by-step rendering of the same generation kept here as the baseline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "maze/candidate_carver.h"
#include "maze/maze.h"
#include "maze/maze_shape.h"
#include "maze/order_draws.h"
#include "maze/search_pool.h"
#include "platform/clock.h"

namespace {

using namespace tessary;

// ---------------------------------------------------------------------------------------------
// The baseline: generation written out step by step as the game's rules state it. The
// generator sums all eight values with seven additions per draw, every carving step tests the
// grid bounds, positions are (row, column) pairs, and the clock is read through the local time
// after every candidate.
namespace baseline {

struct Generator {
  std::int16_t g[8];
  explicit Generator(const SeedDigits& d) {
    for (int k = 0; k < 8; ++k) g[k] = static_cast<std::int16_t>(d[k] + 1);
  }
  int DrawNext(int m) {
    int s = g[0];
    for (int k = 1; k <= 7; ++k) {
      g[k - 1] = g[k];
      s = s + g[k];
      if (s >= m) s = s - m;
    }
    g[7] = static_cast<std::int16_t>(s);
    return s;
  }
};

void AdvanceSeed(SeedDigits& d) {
  int k = 0;
  for (;;) {
    d[k] = static_cast<std::uint8_t>(d[k] + 1);
    if (d[k] <= 9) return;
    d[k] = 0;
    if (k == 7) return;
    ++k;
  }
}

// The baseline's own view of a shape: hexagonal or square, as its steps are written out.
struct Shape {
  Shape(const MazeShape& maze, const StartupTables& tables)
      : hex(&maze == &HexMazeShape()), dirs(hex ? 6 : 4), t(&tables) {}
  bool hex;
  int dirs;
  const StartupTables* t;
  int Col(int p, int r) const { return hex ? t->mHexStepCol[p][r] : t->mSquareStepCol[p][r]; }
  int Row(int p, int r) const { return hex ? t->mHexStepRow[p][r] : t->mSquareStepRow[p][r]; }
};

void Carve(const Shape& sh, ByteGrid& grid, int lastCol, int lastRow, StepStack& stack, int cols,
           int rows, const SeedDigits& seed) {
  for (int r = 0; r <= lastRow; ++r) {
    for (int c = 0; c <= lastCol; ++c) grid(r, c) = sh.hex ? HexLatticeValue(r, c, lastRow) : 0;
  }
  Generator gen(seed);
  int x, y;
  if (sh.hex) {
    const int c = gen.DrawNext(727) % cols;
    x = 4 * c + 3;
    const int t = gen.DrawNext(727);
    y = (c % 2 == 1) ? 4 * (t % (rows - 1)) + 4 : 4 * (t % rows) + 2;
  } else {
    int a = 0;
    for (int i = 0; i < 3; ++i) a = a * 29 + gen.DrawNext(29);
    x = 2 * (a % cols) + 1;
    a = 0;
    for (int i = 0; i < 3; ++i) a = a * 29 + gen.DrawNext(29);
    y = 2 * (a % rows) + 1;
  }
  grid(y, x) = 2;
  int sp = -1;
  bool more = true;
  while (more) {
    int dirPos = 0;
    int order;
    if (sh.hex) {
      do order = gen.DrawNext(727);
      while (order >= 720);
    } else {
      do order = gen.DrawNext(29);
      while (order >= 24);
    }
    bool found = false;
    int nx = 0, ny = 0;
    do {
      while (dirPos < sh.dirs && !found) {
        nx = x + 2 * sh.Col(dirPos, order);
        ny = y + 2 * sh.Row(dirPos, order);
        if (nx > 0 && nx <= lastCol && ny > 0 && ny <= lastRow && grid(ny, nx) == 0) {
          found = true;
        } else {
          dirPos = dirPos + 1;
        }
      }
      if (!found && sp >= 0) {
        const int p = stack[sp].dirPos;
        const int r = stack[sp].order;
        sp = sp - 1;
        x = x - 2 * sh.Col(p, r);
        y = y - 2 * sh.Row(p, r);
        order = r;
        dirPos = p + 1;
      }
    } while (!found && !(dirPos >= sh.dirs && sp < 0));
    if (found) {
      sp = sp + 1;
      stack[sp].dirPos = static_cast<std::uint8_t>(dirPos);
      stack[sp].order = static_cast<std::int16_t>(order);
      grid(ny, nx) = 2;
      grid((y + ny) / 2, (x + nx) / 2) = 2;
      x = nx;
      y = ny;
    }
    more = sp >= 0;
  }
  if (sh.hex) {
    grid(0, 3) = 1;
    grid(lastRow, lastCol - 3) = 2;
  } else {
    grid(0, 1) = 1;
    grid(lastRow, lastCol - 1) = 2;
  }
}

void Score(const Shape& sh, StepStack& stack, ByteGrid& grid, int& pathLength, int& contactCount,
           int lastCol, int lastRow) {
  pathLength = 1;
  contactCount = 0;
  int y = sh.hex ? 2 : 1;
  int x = sh.hex ? 3 : 1;
  grid(y, x) = 1;
  int sp = -1;
  bool tracing = true;
  while (tracing) {
    int dirPos = 0;
    bool opening = false;
    while (!opening) {
      while (dirPos < sh.dirs && !opening) {
        if (grid(y + sh.Row(dirPos, 0), x + sh.Col(dirPos, 0)) == 2) {
          opening = true;
        } else {
          dirPos = dirPos + 1;
        }
      }
      if (!opening) {
        const int d = stack[sp].dirPos;
        sp = sp - 1;
        grid(y, x) = 2;
        grid(y - sh.Row(d, 0), x - sh.Col(d, 0)) = 2;
        x = x - 2 * sh.Col(d, 0);
        y = y - 2 * sh.Row(d, 0);
        dirPos = d + 1;
      }
    }
    const int dc = sh.Col(dirPos, 0);
    const int dr = sh.Row(dirPos, 0);
    grid(y + dr, x + dc) = 1;
    const int y2 = y + 2 * dr;
    const int x2 = x + 2 * dc;
    if (y2 <= lastRow) {
      sp = sp + 1;
      stack[sp].dirPos = static_cast<std::uint8_t>(dirPos);
      grid(y2, x2) = 1;
      x = x2;
      y = y2;
    }
    tracing = y2 < lastRow;
  }
  auto contacts = [&](int cy, int cx) {
    for (int d = 0; d < sh.dirs; ++d) {
      const int dc = sh.Col(d, 0);
      const int dr = sh.Row(d, 0);
      if (grid(cy + dr, cx + dc) == 0) {
        const int by = cy + 2 * dr;
        const int bx = cx + 2 * dc;
        if (bx < 0 || bx > lastCol || by < 0 || by > lastRow) {
          contactCount = contactCount + 1;
        } else if (grid(by, bx) == 1) {
          contactCount = contactCount + 1;
        }
      }
    }
  };
  y = sh.hex ? lastRow - 2 : lastRow - 1;
  x = sh.hex ? lastCol - 3 : lastCol - 1;
  while (sp >= 0) {
    contacts(y, x);
    const int d = stack[sp].dirPos;
    sp = sp - 1;
    x = x - 2 * sh.Col(d, 0);
    y = y - 2 * sh.Row(d, 0);
    pathLength = pathLength + 1;
  }
  contacts(y, x);
}

// The time of day, read as the game's rules read it at every check of the budget: the wall
// clock, its local hour, minute and second, and the fraction of the second, with the reentrant
// local time that a straight port calls (std::localtime looks at the time zone's settings again
// at every call, which costs microseconds a read).
double Timer() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  const auto whole = std::chrono::system_clock::from_time_t(t);
  const double fraction = std::chrono::duration<double>(now - whole).count();
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

// The search; candidates > 0 runs exactly that many instead of reading the clock.
SearchResult Generate(const MazeShape& shape, const std::string& seedText, ByteGrid& grid,
                      int lastCol, int lastRow, StepStack& stack, int cellCount, int cols, int rows,
                      double budgetSeconds, long long candidates, const StartupTables& t) {
  const Shape sh(shape, t);
  SeedDigits d = SeedDigitsFromText(seedText);
  MixSeedDigits(d, t);
  int bestLength = 0;
  int contactBound = (sh.hex ? 4 : 2) * cellCount + 1;
  SearchResult result;
  result.digits = d;
  const double start = Timer();
  for (;;) {
    const SeedDigits candidate = d;
    int pathLength = 0, contactCount = 0;
    Carve(sh, grid, lastCol, lastRow, stack, cols, rows, candidate);
    Score(sh, stack, grid, pathLength, contactCount, lastCol, lastRow);
    ++result.candidates;
    if (3 * pathLength >= cellCount) {
      if (contactCount < contactBound ||
          (contactCount == contactBound && pathLength > bestLength)) {
        contactBound = contactCount;
        bestLength = pathLength;
        result.digits = candidate;
      }
    }
    AdvanceSeed(d);
    const double elapsed = Timer() - start;
    if (candidates > 0 ? result.candidates >= candidates
                       : (elapsed >= budgetSeconds || elapsed < 0)) {
      break;
    }
  }
  Carve(sh, grid, lastCol, lastRow, stack, cols, rows, result.digits);
  Score(sh, stack, grid, result.pathLength, result.contactCount, lastCol, lastRow);
  return result;
}

}  // namespace baseline

// ---------------------------------------------------------------------------------------------

struct Size {
  const MazeShape* shape;
  int cols;
  int rows;
  MazeLayout grid() const { return shape->checkedGrid(cols, rows); }
  int lastCol() const { return grid().lastCol; }
  int lastRow() const { return grid().lastRow; }
  int cellCount() const { return grid().cellCount; }
};

// The default window, a 1920 x 1080 window and (square) a 3840 x 2160 window.
const Size kSizes[] = {{&SquareMazeShape(), 21, 12},
                       {&HexMazeShape(), 13, 6},
                       {&SquareMazeShape(), 79, 44},
                       {&HexMazeShape(), 51, 24},
                       {&SquareMazeShape(), 159, 89}};

const StartupTables& Tables() {
  static const StartupTables tables = [] {
    StartupTables t;
    BuildStartupTables(t);
    return t;
  }();
  return tables;
}

std::string Label(const Size& s) {
  return std::string(s.shape->name) + " " + std::to_string(s.cols) + "x" + std::to_string(s.rows);
}

void BM_CarveScore(benchmark::State& state) {
  const Size s = kSizes[state.range(0)];
  CandidateCarver carver(*s.shape, s.cols, s.rows, Tables());
  SeedDigits seed{3, 1, 4, 1, 5, 9, 2, 6};
  for (auto _ : state) {
    int pathLength = 0, contactCount = 0;
    carver.CarveAndScore(seed, pathLength, contactCount);
    benchmark::DoNotOptimize(pathLength);
    benchmark::DoNotOptimize(contactCount);
    AdvanceSeed(seed);
  }
  state.SetLabel(Label(s));
}

void BM_CarveScoreBaseline(benchmark::State& state) {
  const Size s = kSizes[state.range(0)];
  const baseline::Shape sh(*s.shape, Tables());
  ByteGrid grid(s.lastRow(), s.lastCol());
  StepStack stack(static_cast<std::size_t>(s.cellCount()) + 1);
  SeedDigits seed{3, 1, 4, 1, 5, 9, 2, 6};
  for (auto _ : state) {
    int pathLength = 0, contactCount = 0;
    baseline::Carve(sh, grid, s.lastCol(), s.lastRow(), stack, s.cols, s.rows, seed);
    baseline::Score(sh, stack, grid, pathLength, contactCount, s.lastCol(), s.lastRow());
    benchmark::DoNotOptimize(pathLength);
    benchmark::DoNotOptimize(contactCount);
    baseline::AdvanceSeed(seed);
  }
  state.SetLabel(Label(s));
}

// Candidates per 0.25 s budget on a number of threads (0: all the cores this process may use).
void BM_Search(benchmark::State& state) {
  const Size s = kSizes[state.range(0)];
  const int threads = static_cast<int>(state.range(1));
  ByteGrid grid(s.lastRow(), s.lastCol());
  StepStack stack(static_cast<std::size_t>(s.cellCount()) + 1);
  SystemClock clock;
  const SearchLimit limit = SearchLimit::Budget(0.25, threads);
  double candidates = 0;
  for (auto _ : state) {
    const SearchResult r = s.shape->generate("43210.55", grid, s.lastCol(), s.lastRow(), stack,
                                             s.cellCount(), s.cols, s.rows, limit, Tables(), clock);
    candidates += static_cast<double>(r.candidates);
  }
  state.counters["candidates"] = benchmark::Counter(candidates, benchmark::Counter::kAvgIterations);
  state.SetLabel(
      Label(s) + ", " +
      (threads > 0 ? std::to_string(threads) : "all " + std::to_string(SearchThreadsAvailable())) +
      " threads");
}

void BM_SearchBaseline(benchmark::State& state) {
  const Size s = kSizes[state.range(0)];
  ByteGrid grid(s.lastRow(), s.lastCol());
  StepStack stack(static_cast<std::size_t>(s.cellCount()) + 1);
  double candidates = 0;
  for (auto _ : state) {
    const SearchResult r =
        baseline::Generate(*s.shape, "43210.55", grid, s.lastCol(), s.lastRow(), stack,
                           s.cellCount(), s.cols, s.rows, 0.25, 0, Tables());
    candidates += static_cast<double>(r.candidates);
  }
  state.counters["candidates"] = benchmark::Counter(candidates, benchmark::Counter::kAvgIterations);
  state.SetLabel(Label(s));
}

// The order draws alone: 4096 orders a call, as for a grid of 64 x 64 cells, by the scalar loop
// (0) and by the best one of this processor (1), modulus 29 (square) and 727 (hexagonal).
void BM_OrderDraws(benchmark::State& state) {
  const DrawPath path = state.range(0) == 0 ? DrawPath::kScalar : BestDrawPath();
  // Each shape's loop, by the second argument.
  struct ShapeDraw {
    OrderDraw OrderDraws::*loop;
    const char* modulus;
  };
  static constexpr ShapeDraw kShapeDraws[] = {{&OrderDraws::square, ", modulus 29"},
                                              {&OrderDraws::hex, ", modulus 727"}};
  const ShapeDraw& shape = kShapeDraws[state.range(1)];
  const OrderDraw draw = OrderDrawsOf(path).*shape.loop;
  constexpr int kCount = 4096;
  std::vector<std::uint16_t> out(kCount + 8);
  std::int32_t s[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  long long orders = 0;
  for (auto _ : state) {
    orders += draw(s, out.data(), kCount);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(orders);
  state.SetLabel(std::string(DrawPathName(path)) + shape.modulus);
}

BENCHMARK(BM_OrderDraws)->ArgsProduct({{0, 1}, {0, 1}});
BENCHMARK(BM_CarveScore)->DenseRange(0, 4);
BENCHMARK(BM_CarveScoreBaseline)->DenseRange(0, 4);
// Every size on one thread, against the baseline; the default window, a 1920 x 1080 one (square)
// and a 3840 x 2160 one on 2, 4, 8 and all threads.
BENCHMARK(BM_Search)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1}})
    ->ArgsProduct({{0, 1, 2, 4}, {2, 4, 8, 0}})
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchBaseline)
    ->DenseRange(0, 4)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Both generations must give the same mazes: the chosen digits, the grid and the measures of
// searches over a fixed number of candidates, for every size, several seed texts, and on one
// thread and on all.
bool SameMazes() {
  for (const Size& s : kSizes) {
    for (const char* text : {"43210.55", "5.5", "0", "86399.99"}) {
      for (const int threads : {1, 0}) {
        const long long n = s.cols > 100 ? 20 : 200;
        ByteGrid fastGrid(s.lastRow(), s.lastCol());
        ByteGrid baseGrid(s.lastRow(), s.lastCol());
        StepStack stack(static_cast<std::size_t>(s.cellCount()) + 1);
        FakeClock clock;
        const SearchResult fast =
            s.shape->generate(text, fastGrid, s.lastCol(), s.lastRow(), stack, s.cellCount(),
                              s.cols, s.rows, SearchLimit::Candidates(n, threads), Tables(), clock);
        const SearchResult base =
            baseline::Generate(*s.shape, text, baseGrid, s.lastCol(), s.lastRow(), stack,
                               s.cellCount(), s.cols, s.rows, 0.0, n, Tables());
        if (fast.digits != base.digits || fastGrid != baseGrid ||
            fast.pathLength != base.pathLength || fast.contactCount != base.contactCount ||
            fast.candidates != base.candidates) {
          std::fprintf(stderr, "generation differs from the baseline: %s, seed text %s, %s\n",
                       Label(s).c_str(), text, threads == 1 ? "one thread" : "all threads");
          return false;
        }
      }
    }
  }
  return true;
}

// The console's report, and at its end how many times faster the game's code is than the
// baseline for every size that both ran: the time per carved and scored candidate, and the
// median number of candidates in 0.25 s on one thread.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      const std::string& args = run.run_name.args;
      if ((name == "BM_CarveScore" || name == "BM_CarveScoreBaseline") &&
          run.aggregate_name.empty()) {
        times_[name + "/" + args] = run.GetAdjustedCPUTime();
      } else if ((name == "BM_Search" || name == "BM_SearchBaseline") &&
                 run.aggregate_name == "median") {
        const auto it = run.counters.find("candidates");
        if (it != run.counters.end()) candidates_[name + "/" + args] = it->second.value;
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    bool any = false;
    for (std::size_t i = 0; i < std::size(kSizes); ++i) {
      const std::string k = std::to_string(i);
      const double carve = Ratio(times_, "BM_CarveScoreBaseline/" + k, "BM_CarveScore/" + k);
      const double search = Ratio(candidates_, "BM_Search/" + k + "/1", "BM_SearchBaseline/" + k);
      if (carve == 0 && search == 0) continue;
      if (!any) std::printf("\nfaster than the baseline, by\n");
      any = true;
      std::printf("  %-15s", Label(kSizes[i]).c_str());
      if (carve > 0) std::printf("  carve and score %5.2fx", carve);
      if (search > 0) std::printf("  candidates in 0.25 s on one thread (median) %5.2fx", search);
      std::printf("\n");
    }
  }

 private:
  static double Ratio(const std::map<std::string, double>& values, const std::string& over,
                      const std::string& under) {
    const auto a = values.find(over), b = values.find(under);
    if (a == values.end() || b == values.end() || !(b->second > 0)) return 0;
    return a->second / b->second;
  }

  std::map<std::string, double> times_;
  std::map<std::string, double> candidates_;
};

}  // namespace

int main(int argc, char** argv) {
  if (!SameMazes()) return 1;
  std::printf("baseline and search agree on every size\n");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
