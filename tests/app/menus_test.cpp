// The menu commands: New, Hint, Clear, Exit, the style switch, About, and what each keeps.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "events_fixture.h"

namespace tessary::testing {
namespace {

void StartStyle(HeadlessGame& game, bool hex) {
  game.Start(kSmallW, kSmallH);
  if (hex) {
    game.host.PostStyleClick(kStyleHex);
    game.RunUntilIdle();
  }
  ASSERT_EQ(IsHexGrid(game.form), hex);
}

void Choose(HeadlessGame& game, int item) {
  game.host.PostActionClick(item);
  game.RunUntilIdle();
}

// One step away from the start cell.
void WalkOneStep(HeadlessGame& game) {
  const bool hex = IsHexGrid(game.form);
  const int d = OpenDirection(game.form, hex);
  ASSERT_GE(d, 0);
  ASSERT_TRUE(game.Key(KeyFor(hex, d)));
}

void WalkOut(HeadlessGame& game) {
  for (const int key : KeysToExit(game.form)) ASSERT_TRUE(game.Key(key));
  ASSERT_TRUE(game.form.mArrived);
}

// The trail of a fresh walk on the maze on hand.
ByteGrid FreshTrail(const frmTessary& f, bool hex) {
  ByteGrid trail(f.mLastRow, f.mLastCol);
  for (int r = 0; r <= f.mLastRow; ++r) {
    for (int c = 0; c <= f.mLastCol; ++c) trail(r, c) = f.mGrid(r, c) != 0 ? 2 : 0;
  }
  trail(hex ? 2 : 1, hex ? 3 : 1) = 1;
  return trail;
}

struct CommandRow {
  const char* name;
  std::function<void(HeadlessGame&)> choose;
  bool gameKept;
  bool trailKept;
  bool redraw;
};

void PrintTo(const CommandRow& row, std::ostream* os) { *os << row.name; }

class CommandTable : public ::testing::TestWithParam<CommandRow> {};

TEST_P(CommandTable, KeepsWhatItShouldAndRedrawsWhenItShould) {
  const CommandRow& row = GetParam();
  HeadlessGame game;
  StartStyle(game, false);
  WalkOneStep(game);
  const ByteGrid grid = game.form.mGrid;
  const ByteGrid trail = game.form.mTrail;
  const int clears = game.host.clearCount;
  game.clock.Set(123.0);

  row.choose(game);

  EXPECT_EQ(game.form.mGrid == grid, row.gameKept);
  EXPECT_EQ(game.form.mSeedText == "36000.5", row.gameKept);
  EXPECT_EQ(game.form.mTrail == trail, row.trailKept);
  EXPECT_EQ(game.host.clearCount > clears, row.redraw);
  EXPECT_EQ(game.form.mPhase, kPhaseIdle);
  EXPECT_GAME_CONSISTENT(game);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandTable,
    ::testing::Values(
        CommandRow{"New", [](HeadlessGame& g) { Choose(g, kActionNew); }, false, false, true},
        CommandRow{"Hint", [](HeadlessGame& g) { Choose(g, kActionHint); }, true, true, false},
        CommandRow{"Clear", [](HeadlessGame& g) { Choose(g, kActionClear); }, true, false, true},
        CommandRow{"StyleChange",
                   [](HeadlessGame& g) {
                     g.host.PostStyleClick(kStyleHex);
                     g.RunUntilIdle();
                   },
                   false, false, true},
        CommandRow{"SameStyleAgain",
                   [](HeadlessGame& g) {
                     g.host.PostStyleClick(kStyleSquare);
                     g.RunUntilIdle();
                   },
                   true, true, false},
        CommandRow{"Separator", [](HeadlessGame& g) { g.form.mnuActionItem_Click(3); }, true, true,
                   false},
        CommandRow{"About",
                   [](HeadlessGame& g) {
                     g.host.PostAbout();
                     g.RunUntilIdle();
                     EXPECT_EQ(g.host.aboutCount, 1);
                   },
                   true, true, false}),
    [](const ::testing::TestParamInfo<CommandRow>& p) { return std::string(p.param.name); });

TEST(New, StartsANewGameFromTheClockAndForgetsHintAndArrival) {
  HeadlessGame game;
  StartStyle(game, false);
  WalkOut(game);
  Choose(game, kActionHint);
  game.clock.Set(4321.5);
  Choose(game, kActionNew);
  EXPECT_EQ(game.form.mSeedText, "4321.5");
  EXPECT_FALSE(game.form.mHintShown);
  EXPECT_FALSE(game.form.mArrived);
  EXPECT_EQ(game.form.mTrail, FreshTrail(game.form, false));
  EXPECT_EQ(game.host.PromptText(), kSquarePrompt);
  EXPECT_TRUE(game.Key(KeyFor(false, 1)));  // walking again
}

TEST(New, InATooSmallWindowOnlyRepeatsThePrompt) {
  HeadlessGame game;
  StartStyle(game, false);
  const ByteGrid grid = game.form.mGrid;
  game.host.PostResize(kSmallW, 40);
  game.RunUntilIdle();
  game.host.promptText.clear();
  game.clock.Set(99.0);
  Choose(game, kActionNew);
  EXPECT_EQ(game.host.PromptText(), kTooSmallPrompt);
  EXPECT_EQ(game.form.mGrid, grid);
  EXPECT_EQ(game.form.mSeedText, "36000.5");
  EXPECT_TRUE(AllBackground(game.host.Dc()));

  game.host.PostResize(kSmallW, kSmallH);
  game.RunUntilIdle();
  EXPECT_EQ(game.form.mSeedText, "99");
  EXPECT_EQ(game.host.PromptText(), kSquarePrompt);
}

TEST(Hint, IsDrawnAtOnceStopsTheKeysAndComesBackWithEveryRedraw) {
  for (const bool hex : {false, true}) {
    SCOPED_TRACE(hex ? "hex" : "square");
    HeadlessGame game;
    StartStyle(game, hex);
    WalkOneStep(game);
    const int clears = game.host.clearCount;
    game.host.Dc().SetLogging(true);
    Choose(game, kActionHint);
    EXPECT_TRUE(game.form.mHintShown);
    EXPECT_EQ(game.host.PromptText(), "");
    EXPECT_EQ(game.host.clearCount, clears);
    const std::vector<gdi::Operation> hint = Lines(game.host.Dc());
    EXPECT_FALSE(hint.empty());
    EXPECT_FALSE(game.Key(kKeyDown));

    // A redraw ends with the hint drawn again over the trail and an empty prompt.
    game.host.Dc().ClearLog();
    game.host.PostPaint();
    game.RunUntilIdle();
    const std::vector<gdi::Operation> redrawn = Lines(game.host.Dc());
    ASSERT_GE(redrawn.size(), hint.size());
    EXPECT_EQ(redrawn.back().points, hint.back().points);
    EXPECT_EQ(game.host.PromptText(), "");
    EXPECT_TRUE(game.host.ActionItemEnabled(kActionHint));
  }
}

TEST(Hint, AfterArrivalKeepsTheArrivalButThePromptStaysEmpty) {
  HeadlessGame game;
  StartStyle(game, false);
  WalkOut(game);
  Choose(game, kActionHint);
  EXPECT_TRUE(game.form.mArrived);
  EXPECT_EQ(game.host.PromptText(), "");
  game.host.PostPaint();
  game.RunUntilIdle();
  EXPECT_EQ(game.host.PromptText(), "");
  EXPECT_TRUE(game.form.mArrived);
}

TEST(Clear, AfterArrivalRemovesTrailAndCongratulationAndWalkingStartsAgain) {
  for (const bool hex : {false, true}) {
    SCOPED_TRACE(hex ? "hex" : "square");
    HeadlessGame game;
    StartStyle(game, hex);
    const std::vector<gdi::Pixel> fresh = Picture(game.host.Dc());
    WalkOut(game);
    Choose(game, kActionHint);
    Choose(game, kActionClear);
    EXPECT_FALSE(game.form.mArrived);
    EXPECT_FALSE(game.form.mHintShown);
    EXPECT_EQ(game.form.mTrail, FreshTrail(game.form, hex));
    EXPECT_EQ(game.form.mPlayerRow, hex ? 2 : 1);
    EXPECT_EQ(game.form.mPlayerCol, hex ? 3 : 1);
    EXPECT_GAME_CONSISTENT(game);
    EXPECT_EQ(game.host.PromptText(), hex ? kHexPrompt : kSquarePrompt);
    EXPECT_EQ(Picture(game.host.Dc()), fresh);  // the same maze without a trail
    WalkOut(game);
    EXPECT_EQ(game.host.PromptText(), kArrivedPrompt);
  }
}

TEST(Exit, ErasesTheGameAndEndsTheProgramAtOnce) {
  HeadlessGame game;
  StartStyle(game, false);
  game.host.PostActionClick(kActionExit);
  game.host.PostPaint();
  game.host.PostKey(kKeyDown);
  game.RunUntilIdle();
  EXPECT_TRUE(game.host.Ended());
  EXPECT_EQ(game.form.mPhase, kPhaseClosing);
  EXPECT_TRUE(game.form.mGrid.Empty());
  EXPECT_TRUE(game.form.mTrail.Empty());
  EXPECT_TRUE(game.form.mStepStack.empty());
  EXPECT_TRUE(game.host.keys.empty());
  EXPECT_EQ(game.host.PendingCount(), 0u);
}

TEST(Style, SwitchingMakesANewMazeOfTheOtherShapeAndBack) {
  HeadlessGame game;
  StartStyle(game, false);
  game.host.PostStyleClick(kStyleHex);
  game.RunUntilIdle();
  EXPECT_TRUE(game.host.StyleItemChecked(kStyleHex));
  EXPECT_FALSE(game.host.StyleItemChecked(kStyleSquare));
  EXPECT_TRUE(IsHexGrid(game.form));
  EXPECT_EQ(game.form.mLastCol % 8, 6);
  EXPECT_EQ(game.form.mCols % 2, 1);
  EXPECT_EQ(game.host.PromptText(), kHexPrompt);
  EXPECT_GAME_CONSISTENT(game);

  // The hexagonal style again keeps the trail and the hint.
  WalkOneStep(game);
  Choose(game, kActionHint);
  const ByteGrid trail = game.form.mTrail;
  const int refreshes = game.host.refreshCount;
  game.host.PostStyleClick(kStyleHex);
  game.RunUntilIdle();
  EXPECT_TRUE(game.form.mHintShown);
  EXPECT_EQ(game.form.mTrail, trail);
  EXPECT_EQ(game.host.refreshCount, refreshes);

  game.host.PostStyleClick(kStyleSquare);
  game.RunUntilIdle();
  EXPECT_FALSE(game.host.StyleItemChecked(kStyleHex));
  EXPECT_TRUE(game.host.StyleItemChecked(kStyleSquare));
  EXPECT_FALSE(IsHexGrid(game.form));
  EXPECT_FALSE(game.form.mHintShown);
  EXPECT_EQ(game.host.PromptText(), kSquarePrompt);
}

TEST(Style, ChangedInATooSmallWindowTheNewShapeComesWithTheLargerWindow) {
  HeadlessGame game;
  StartStyle(game, false);
  game.host.PostResize(kSmallW, 40);
  game.host.PostStyleClick(kStyleHex);
  game.RunUntilIdle();
  ASSERT_TRUE(game.host.StyleItemChecked(kStyleHex));
  ASSERT_FALSE(IsHexGrid(game.form));
  // The square maze on hand is not shown: its keys pass on, Hint and Clear stay disabled.
  const int d = OpenDirection(game.form, false);
  ASSERT_GE(d, 0);
  EXPECT_FALSE(game.Key(KeyFor(false, d)));
  EXPECT_EQ(game.form.mTrail, FreshTrail(game.form, false));
  EXPECT_FALSE(game.host.ActionItemEnabled(kActionHint));
  EXPECT_FALSE(game.host.ActionItemEnabled(kActionClear));
  EXPECT_GAME_CONSISTENT(game);

  // Large enough again: the new game in the checked style.
  game.host.PostResize(kSmallW, kSmallH);
  game.RunUntilIdle();
  EXPECT_TRUE(IsHexGrid(game.form));
  EXPECT_EQ(game.host.PromptText(), kHexPrompt);
}

}  // namespace
}  // namespace tessary::testing
