// A new game whose memory cannot be had: each allocation it makes fails in turn, and the game
// on hand goes on (or, with none, the program ends with exit code 1) in a sound state. This
// program replaces the global operator new to make the chosen allocation fail (the game makes
// no over-aligned allocations, whose forms stay the library's).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <ostream>
#include <string>

#include "app/frm_tessary.h"
#include "app/headless_game.h"
#include "invariants.h"

namespace {

// The allocation that fails: the n-th from the arming, counted on every thread; 0 is none.
std::atomic<long> gUntilFailure{0};
std::atomic<bool> gFailed{false};

void* Allocate(std::size_t size) {
  if (gUntilFailure.load(std::memory_order_relaxed) > 0 &&
      gUntilFailure.fetch_sub(1, std::memory_order_relaxed) == 1) {
    gFailed.store(true);
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace tessary::testing {
namespace {

constexpr int kOldW = 200, kOldH = 150;  // the game on hand
constexpr int kNewW = 260, kNewH = 170;  // the window resized: a new game of another size

// Enough candidates that the search gives work to two workers of its own.
SearchLimit Limit() { return SearchLimit::Candidates(5000, 3); }

struct Case {
  const char* toolName;
  bool previousGame;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.toolName << (c.previousGame ? ", a game on hand" : ", no game yet");
}

// Twelve keys that zigzag down from the first cell, as far as the walls let them.
int ZigzagKey(const ShapeEntry& shape, int k) {
  switch (GeometryOf(shape)) {
    case Geometry::kSquare:
      return k % 2 ? kKeyRight : kKeyDown;
    case Geometry::kHex:
      return k % 2 ? kKeyDown : kKeyPageDown;
  }
  UnknownGeometry();
}

class NewGameMemory : public ::testing::TestWithParam<Case> {
 protected:
  // Load, and with a previous game show the window at the old size and walk a few steps.
  static void Prepare(HeadlessGame& game, const Case& c) {
    game.form.Form_Load();
    const ShapeList& shapes = game.form.Shapes();
    const int checked = ItemOf(shapes, NamedShape(c.toolName));
    for (int item = 0; item < shapes.Count(); ++item) {
      game.host.SetStyleItemChecked(item, item == checked);
    }
    if (!c.previousGame) {
      game.host.SetInnerSize(kNewW, kNewH);
      return;
    }
    game.host.SetInnerSize(kOldW, kOldH);
    game.host.PostResize(kOldW, kOldH);
    game.host.RunUntilIdle();
    for (int k = 0; k < 12; ++k) game.Key(ZigzagKey(NamedShape(c.toolName), k));
  }

  // The resize that starts the new game, with the n-th allocation from there on failing (0:
  // none). The framebuffer has its new size already; the failure is armed only until the new
  // game's first yield.
  static void NewGame(HeadlessGame& game, long failing) {
    game.host.SetYieldHook([](int, HeadlessHost&) { gUntilFailure.store(0); });
    game.host.SetInnerSize(kNewW, kNewH);
    game.host.PostResize(kNewW, kNewH);
    gFailed.store(false);
    gUntilFailure.store(failing);
    game.host.RunUntilIdle();
    gUntilFailure.store(0);
    game.host.SetYieldHook(nullptr);
  }
};

TEST_P(NewGameMemory, EachAllocationFailingLeavesTheGameOnHandOrEndsTheProgram) {
  const Case c = GetParam();
  HeadlessGame reference(Limit());
  Prepare(reference, c);
  NewGame(reference, 0);
  ASSERT_FALSE(reference.form.mGrid.Empty());
  ASSERT_TRUE(reference.host.messages.empty());

  int refused = 0;  // new games refused for want of memory
  int fewer = 0;    // new games made all the same (a worker's memory was not had)
  long failing = 1;
  for (;; ++failing) {
    SCOPED_TRACE("allocation " + std::to_string(failing));
    HeadlessGame game(Limit());
    Prepare(game, c);
    const HeadlessGame& g = game;
    const ByteGrid grid = g.form.mGrid;
    const ByteGrid trail = g.form.mTrail;
    const int cols = g.form.mCols, rows = g.form.mRows;
    const int playerRow = g.form.mPlayerRow, playerCol = g.form.mPlayerCol;

    NewGame(game, failing);
    if (!gFailed.load()) break;  // every allocation of the new game has failed once

    EXPECT_EQ(BrokenInvariant(game.form, game.host), std::nullopt);
    if (game.host.messages.empty()) {
      // The search lost a worker and made the same maze without it.
      ++fewer;
      EXPECT_EQ(game.form.mGrid, reference.form.mGrid);
      EXPECT_EQ(BrokenAtRest(game), std::nullopt);
      continue;
    }
    ++refused;
    EXPECT_EQ(game.host.messages, std::vector<std::string>{kNoMemoryForNewGame});
    if (!c.previousGame) {
      EXPECT_TRUE(game.host.Ended());
      EXPECT_EQ(game.host.ExitCode(), 1);
      EXPECT_TRUE(game.form.mGrid.Empty());
      continue;
    }
    // The game on hand is drawn again in the new window and can be played on.
    EXPECT_FALSE(game.host.Ended());
    EXPECT_EQ(game.form.mGrid, grid);
    EXPECT_EQ(game.form.mTrail, trail);
    EXPECT_EQ(game.form.mCols, cols);
    EXPECT_EQ(game.form.mRows, rows);
    EXPECT_EQ(game.form.mPlayerRow, playerRow);
    EXPECT_EQ(game.form.mPlayerCol, playerCol);
    EXPECT_EQ(BrokenAtRest(game), std::nullopt);
    EXPECT_TRUE(game.host.ActionItemEnabled(kActionHint));
    // The next new game, with memory to be had, is the one the failure held back.
    NewGame(game, 0);
    EXPECT_EQ(game.form.mGrid, reference.form.mGrid);
    EXPECT_EQ(BrokenAtRest(game), std::nullopt);
  }
  // The grid, the trail, the stack and the search's own buffers each failed once, and the
  // workers' memory too.
  EXPECT_GE(refused, 4);
  EXPECT_GE(fewer, 1);
}

INSTANTIATE_TEST_SUITE_P(StylesAndGames, NewGameMemory,
                         ::testing::Values(Case{"square", true}, Case{"square", false},
                                           Case{"hex", true}, Case{"hex", false}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.toolName) + "_" +
                                  (param.param.previousGame ? "GameOnHand" : "NoGameYet");
                         });

}  // namespace
}  // namespace tessary::testing
