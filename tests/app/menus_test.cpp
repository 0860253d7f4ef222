// The menu commands: New, Hint, Clear, Exit, the style switch, About, and what each keeps.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "events_fixture.h"

namespace tessary::testing {
namespace {

void StartStyle(HeadlessGame& game, const ShapeEntry& shape) {
  game.Start(kSmallW, kSmallH);
  UseShape(game, shape);
  ASSERT_TRUE(GridIs(game.form, shape));
}

void Choose(HeadlessGame& game, int item) {
  game.host.PostActionClick(item);
  game.RunUntilIdle();
}

// One step away from the start cell.
void WalkOneStep(HeadlessGame& game) {
  const int d = OpenDirection(game.form);
  ASSERT_GE(d, 0);
  ASSERT_TRUE(game.Key(KeyFor(game.form.GridEntry(), d)));
}

void WalkOut(HeadlessGame& game) {
  for (const int key : KeysToExit(game.form)) ASSERT_TRUE(game.Key(key));
  ASSERT_TRUE(game.form.mArrived);
}

// The trail of a fresh walk on the maze on hand.
ByteGrid FreshTrail(const frmTessary& f) {
  ByteGrid trail(f.mLastRow, f.mLastCol);
  for (int r = 0; r <= f.mLastRow; ++r) {
    for (int c = 0; c <= f.mLastCol; ++c) trail(r, c) = f.mGrid(r, c) != 0 ? 2 : 0;
  }
  const ShapeModel& model = Model(f.GridEntry());
  trail(model.firstRow, model.firstCol) = 1;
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
  StartStyle(game, NamedShape("square"));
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
  StartStyle(game, NamedShape("square"));
  WalkOut(game);
  Choose(game, kActionHint);
  game.clock.Set(4321.5);
  Choose(game, kActionNew);
  EXPECT_EQ(game.form.mSeedText, "4321.5");
  EXPECT_FALSE(game.form.mHintShown);
  EXPECT_FALSE(game.form.mArrived);
  EXPECT_EQ(game.form.mTrail, FreshTrail(game.form));
  EXPECT_EQ(game.host.PromptText(), kSquarePrompt);
  EXPECT_TRUE(game.Key(KeyFor(game.form.GridEntry(), 1)));  // walking again
}

TEST(New, InATooSmallWindowOnlyRepeatsThePrompt) {
  HeadlessGame game;
  StartStyle(game, NamedShape("square"));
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
  for (const ShapeEntry& shape : DefaultShapes().entries) {
    SCOPED_TRACE(shape.toolName);
    HeadlessGame game;
    StartStyle(game, shape);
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
  StartStyle(game, NamedShape("square"));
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
  for (const ShapeEntry& shape : DefaultShapes().entries) {
    SCOPED_TRACE(shape.toolName);
    HeadlessGame game;
    StartStyle(game, shape);
    const std::vector<gdi::Pixel> fresh = Picture(game.host.Dc());
    WalkOut(game);
    Choose(game, kActionHint);
    Choose(game, kActionClear);
    EXPECT_FALSE(game.form.mArrived);
    EXPECT_FALSE(game.form.mHintShown);
    EXPECT_EQ(game.form.mTrail, FreshTrail(game.form));
    EXPECT_EQ(game.form.mPlayerRow, Model(shape).firstRow);
    EXPECT_EQ(game.form.mPlayerCol, Model(shape).firstCol);
    EXPECT_GAME_CONSISTENT(game);
    EXPECT_EQ(game.host.PromptText(), Model(shape).prompt);
    EXPECT_EQ(Picture(game.host.Dc()), fresh);  // the same maze without a trail
    WalkOut(game);
    EXPECT_EQ(game.host.PromptText(), kArrivedPrompt);
  }
}

TEST(Exit, ErasesTheGameAndEndsTheProgramAtOnce) {
  HeadlessGame game;
  StartStyle(game, NamedShape("square"));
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
  StartStyle(game, NamedShape("square"));
  game.host.PostStyleClick(kStyleHex);
  game.RunUntilIdle();
  EXPECT_TRUE(game.host.StyleItemChecked(kStyleHex));
  EXPECT_FALSE(game.host.StyleItemChecked(kStyleSquare));
  EXPECT_TRUE(GridIs(game.form, NamedShape("hex")));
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
  EXPECT_TRUE(GridIs(game.form, NamedShape("square")));
  EXPECT_FALSE(game.form.mHintShown);
  EXPECT_EQ(game.host.PromptText(), kSquarePrompt);
}

TEST(Style, ChangedInATooSmallWindowTheNewShapeComesWithTheLargerWindow) {
  HeadlessGame game;
  StartStyle(game, NamedShape("square"));
  game.host.PostResize(kSmallW, 40);
  game.host.PostStyleClick(kStyleHex);
  game.RunUntilIdle();
  ASSERT_TRUE(game.host.StyleItemChecked(kStyleHex));
  ASSERT_TRUE(GridIs(game.form, NamedShape("square")));
  // The square maze on hand is not shown: its keys pass on, Hint and Clear stay disabled.
  const int d = OpenDirection(game.form);
  ASSERT_GE(d, 0);
  EXPECT_FALSE(game.Key(KeyFor(game.form.GridEntry(), d)));
  EXPECT_EQ(game.form.mTrail, FreshTrail(game.form));
  EXPECT_FALSE(game.host.ActionItemEnabled(kActionHint));
  EXPECT_FALSE(game.host.ActionItemEnabled(kActionClear));
  EXPECT_GAME_CONSISTENT(game);

  // Large enough again: the new game in the checked style.
  game.host.PostResize(kSmallW, kSmallH);
  game.RunUntilIdle();
  EXPECT_TRUE(GridIs(game.form, NamedShape("hex")));
  EXPECT_EQ(game.host.PromptText(), kHexPrompt);
}

}  // namespace
}  // namespace tessary::testing
