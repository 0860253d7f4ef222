// Drawing a whole scene again (a repaint of a finished game) and its longest single step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "app/headless_game.h"
#include "style_choice.h"

namespace {

using Clock = std::chrono::steady_clock;

// Repaints the same maze: every step of the chain but the seed search, which only a new game
// runs. The yield hook stamps the end of every step, so the longest gap is the longest step.
// The maze is of the shape the tools call `toolName`.
void BM_Scene(benchmark::State& state, const char* toolName) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const int bar = static_cast<int>(state.range(2));  // the tilt bar's value: 90 - bar degrees
  tessary::HeadlessGame game;
  const int item = game.form.Shapes().ItemNamed(toolName);
  if (item < 0) {
    state.SkipWithError("the game has no shape of that name");
    return;
  }
  game.Start(width, height);
  tessary::ChooseStyle(game, item);
  game.host.PostTiltChange(bar);
  game.host.RunUntilIdle();

  Clock::time_point last;
  double longestStep = 0;  // seconds, over all drawings
  double longestSum = 0;   // the longest step of each drawing, summed
  int steps = 0;
  double drawingLongest = 0;
  game.host.SetYieldHook([&](int, tessary::HeadlessHost&) {
    const Clock::time_point now = Clock::now();
    drawingLongest = std::max(drawingLongest, std::chrono::duration<double>(now - last).count());
    last = now;
    ++steps;
  });

  for (auto _ : state) {
    drawingLongest = 0;
    last = Clock::now();
    game.form.Form_Paint();
    benchmark::DoNotOptimize(game.host.Dc().Pixels());
    longestStep = std::max(longestStep, drawingLongest);
    longestSum += drawingLongest;
  }
  game.host.SetYieldHook(nullptr);

  const double drawings = static_cast<double>(state.iterations());
  state.counters["cells"] = game.form.mCols * game.form.mRows;
  state.counters["steps"] = steps / drawings;
  state.counters["step_max_ms"] = longestStep * 1e3;
  state.counters["step_longest_mean_ms"] = longestSum / drawings * 1e3;
}

void BM_SquareScene(benchmark::State& state) { BM_Scene(state, "square"); }
void BM_HexScene(benchmark::State& state) { BM_Scene(state, "hex"); }

// The default window's client area and a full-HD one at the first tilt (bar 45), and full HD
// seen from straight above (bar 0), where the near rows are painted from the near edge back, and
// at the steepest tilt (bar 60).
BENCHMARK(BM_SquareScene)
    ->ArgNames({"w", "h", "bar"})
    ->Args({548, 325, 45})
    ->Args({1920, 1080, 45})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 60})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HexScene)
    ->ArgNames({"w", "h", "bar"})
    ->Args({548, 325, 45})
    ->Args({1920, 1080, 45})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 60})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
