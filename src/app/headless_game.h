// A whole game without a screen: the headless host, a fake clock and the window logic, wired.
#pragma once

#include "app/frm_tessary.h"
#include "app/headless_host.h"
#include "maze/maze.h"
#include "platform/clock.h"

namespace tessary {

// Tests, tools and benchmarks start a game the same way: construct, then Start.
struct HeadlessGame {
  // The clock reads `seconds` at every resize unless a test changes it; the seed search runs
  // exactly `limit`'s candidates (one by default, so that tests stay fast). The Style menu has
  // an item for each of `shapes`, which must outlive the game.
  explicit HeadlessGame(SearchLimit limit = SearchLimit::Candidates(1), double seconds = 36000.5,
                        const ShapeList& shapes = DefaultShapes());
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // Form_Load, then shows the window at this inner size: the resize and the paint of a window
  // being shown, delivered through the event loop until everything is drawn.
  void Start(int widthPx, int heightPx);

  // Delivers everything pending (the drawings that events start run to their end).
  void RunUntilIdle() { host.RunUntilIdle(); }

  // A key as the window would deliver it; true when the game consumed it.
  bool Key(int keyCode);

  HeadlessHost host;
  FakeClock clock;
  frmTessary form;
};

}  // namespace tessary
