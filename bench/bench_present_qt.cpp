// What a drawing costs in the real window at 1920 x 1080: the redraw that Clear starts (the same
// maze, no seed search), from the layout step to the finish, with its presents and event handling,
// against the same drawing in the headless host (the drawing alone). Before: a present at every
// yield of one bounding box; after: at most one present per display frame, of a few boxes.
//
// Runs on the platform QT_QPA_PLATFORM names (offscreen when unset and no display is there);
// under Xvfb the presents go through the X server as they do for a player.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMenuBar>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/headless_game.h"
#include "platform/clock.h"
#include "qt/main_window.h"
#include "style_choice.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The drawing alone: the same repaint of the same size in the headless host, whose yields
// handle an empty queue and present nothing; of the shape of Style item `item`.
struct HeadlessDrawing {
  explicit HeadlessDrawing(int item) {
    game.Start(kWidth, kHeight);
    tessary::ChooseStyle(game, item);
  }
  double Seconds() {
    const Clock::time_point t0 = Clock::now();
    game.form.Form_Paint();
    return std::chrono::duration<double>(Clock::now() - t0).count();
  }
  tessary::HeadlessGame game;
};

// The maze is of the shape the tools call `toolName`.
void BM_WindowDrawing(benchmark::State& state, const char* toolName, bool before) {
  tessary::FakeClock clock(36000.5, 1.0);
  tessary::qt::MainWindow window(&clock, tessary::SearchLimit::Candidates(1));
  const tessary::ShapeList& shapes = window.Game().Shapes();
  const int item = shapes.ItemNamed(toolName);
  if (item < 0) {
    state.SkipWithError("the game has no shape of that name");
    return;
  }
  window.resize(kWidth, kHeight + window.menuBar()->sizeHint().height());
  window.Start();
  auto idle = [&] {
    return window.Game().mPhase == tessary::kPhaseIdle && !window.Game().mRunning;
  };
  // Idle at the full size (a window manager may place and size the window a while later).
  auto waitIdle = [&] {
    const Clock::time_point until = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < until &&
           !(idle() && window.Dc().Width() == kWidth && window.Dc().Height() == kHeight)) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
  };
  waitIdle();
  if (item != shapes.initial) {
    window.StyleItem(item)->trigger();
    waitIdle();
  }
  if (window.Dc().Width() != kWidth || window.Dc().Height() != kHeight) {
    state.SkipWithError("the screen cannot hold a 1920 x 1080 canvas");
    return;
  }
  if (before) {
    window.SetPresentInterval(0);
    window.Dc().SetDirtyBoxLimit(1);
  }

  // Each drawing in the window is followed by one alone, so that both see the same load of
  // the machine; the ratio is of their sums.
  HeadlessDrawing headless(item);
  double total = 0;
  double alone = 0;
  window.ResetPresents();
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    window.ActionItem(tessary::kActionClear)->trigger();  // the whole drawing, and its present
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    total += seconds;
    state.SetIterationTime(seconds);
    alone += headless.Seconds();
  }
  const double drawings = static_cast<double>(state.iterations());
  const auto& p = window.Presents();
  state.counters["presents"] = p.presents / drawings;
  state.counters["present_Mpx"] = static_cast<double>(p.pixels) / drawings / 1e6;
  state.counters["present_ms"] = p.seconds / drawings * 1e3;
  state.counters["alone_ms"] = alone / drawings * 1e3;
  state.counters["ratio"] = total / alone;
}

void BM_SquareBefore(benchmark::State& s) { BM_WindowDrawing(s, "square", true); }
void BM_SquareAfter(benchmark::State& s) { BM_WindowDrawing(s, "square", false); }
void BM_HexBefore(benchmark::State& s) { BM_WindowDrawing(s, "hex", true); }
void BM_HexAfter(benchmark::State& s) { BM_WindowDrawing(s, "hex", false); }

BENCHMARK(BM_SquareBefore)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SquareAfter)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HexBefore)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HexAfter)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
