// The front ends' shared rules: which size changes reach the game, the marks' pen at every
// density, and the keypad's digits.
#include "app/front_end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "app/headless_game.h"
#include "app/host.h"
#include "platform/drawn_lines.h"
#include "platform/gdi.h"

namespace tessary {
namespace {

SettledSize At1x(int widthPx, int heightPx) { return SettledSize::OfPixels(widthPx, heightPx, 15); }

TEST(ResizeFilterTest, ReportsEachSettledChangeOnce) {
  ResizeFilter filter;
  auto changed = [&](bool minimized, int w, int h) {
    return filter.Changed(minimized, At1x(w, h)) == SizeChange::kResize;
  };
  EXPECT_TRUE(changed(false, 548, 325));   // the first size always counts
  EXPECT_FALSE(changed(false, 548, 325));  // a repeat of the same size
  EXPECT_TRUE(changed(false, 800, 325));
  EXPECT_TRUE(changed(true, 0, 0));       // minimised
  EXPECT_FALSE(changed(true, 160, 28));   // still minimised, whatever the size says
  EXPECT_TRUE(changed(false, 800, 325));  // restored at the same size: heard once
  EXPECT_FALSE(changed(false, 800, 325));
  EXPECT_TRUE(changed(false, 800, 326));
}

// A window laid out at 548 x 325 pixels at 96 dpi (8220 x 4875 twips) moves to a screen of
// another density and settles at the size given.
TEST(ResizeFilterTest, AMoveThatKeepsTheSizeInTwipsIsARedraw) {
  struct Case {
    const char* what;
    int widthPx, heightPx;
    double twipsPerPixel;
    SizeChange expected;
  };
  const Case cases[] = {
      {"2x, exactly twice", 1096, 650, 7.5, SizeChange::kRedraw},
      {"1.5x, 487.5 rounded up", 822, 488, 10, SizeChange::kRedraw},
      {"1.5x, 487.5 rounded down", 822, 487, 10, SizeChange::kRedraw},
      {"1.75x, the nearest pixels", 959, 569, 15 / 1.75, SizeChange::kRedraw},
      {"1.25x, the nearest pixels", 685, 406, 12, SizeChange::kRedraw},
      {"1.5x, a pixel beyond the half", 822, 489, 10, SizeChange::kResize},
      {"2x, the same pixels (a zoom)", 548, 325, 7.5, SizeChange::kResize},
      {"1x, the same size", 548, 325, 15, SizeChange::kNone},
      {"1x, a pixel wider", 549, 325, 15, SizeChange::kResize},
  };
  for (const Case& c : cases) {
    ResizeFilter filter;
    ASSERT_EQ(filter.Changed(false, At1x(548, 325)), SizeChange::kResize);
    EXPECT_EQ(filter.Changed(false, SettledSize::OfPixels(c.widthPx, c.heightPx, c.twipsPerPixel)),
              c.expected)
        << c.what;
  }
}

TEST(ResizeFilterTest, MovesBackAndForthKeepTheSizeTheGameLaidOutFor) {
  // Each move rounds to its screen's pixels; the reference stays the laid-out size, so the
  // roundings never add up to a resize.
  ResizeFilter filter;
  ASSERT_EQ(filter.Changed(false, At1x(548, 325)), SizeChange::kResize);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(filter.Changed(false, SettledSize::OfPixels(959, 569, 15 / 1.75)),
              SizeChange::kRedraw);
    EXPECT_EQ(filter.Changed(false, SettledSize::OfPixels(959, 569, 15 / 1.75)), SizeChange::kNone);
    EXPECT_EQ(filter.Changed(false, SettledSize::OfPixels(685, 406, 12)), SizeChange::kRedraw);
    EXPECT_EQ(filter.Changed(false, At1x(548, 325)), SizeChange::kRedraw);
  }
  // While minimised a move is not heard of; the restore is, as a resize (which keeps the game).
  EXPECT_EQ(filter.Changed(true, SettledSize::OfPixels(0, 0, 7.5)), SizeChange::kResize);
  EXPECT_EQ(filter.Changed(true, SettledSize::OfPixels(0, 0, 15)), SizeChange::kNone);
  EXPECT_EQ(filter.Changed(false, SettledSize::OfPixels(1096, 650, 7.5)), SizeChange::kResize);
}

TEST(MarkPenTest, TwoDevicePixelsAt1xAndTwiceTheRatioRoundedHalvesUp) {
  const struct {
    double ratio;
    int width;
  } cases[] = {{1, 2},    {1.25, 3}, {1.5, 3}, {1.75, 4}, {2, 4},  {1.1, 2},
               {2.25, 5}, {3, 6},    {0.5, 2}, {0, 2},    {-1, 2}, {1e300, 64}};
  for (const auto& c : cases) EXPECT_EQ(MarkPenWidthAt(c.ratio), c.width) << c.ratio;
  EXPECT_EQ(MarkPenWidthAt(std::numeric_limits<double>::quiet_NaN()), 2);
}

using testing_support::LineWidths;

TEST(DensityMoveTest, TheSameGameIsDrawnAgainAtTheNewDensity) {
  // A game at 1x, walked a few cells with the hint shown, moves to a 2x screen at the same
  // size in twips: the same maze, trail and player, drawn with the 2x pen.
  HeadlessGame game;
  game.Start(548, 325);
  ResizeFilter filter;
  ASSERT_EQ(filter.Changed(false, At1x(548, 325)), SizeChange::kResize);
  for (int key : {kKeyRight, kKeyDown, kKeyRight, kKeyDown}) game.Key(key);
  game.host.PostActionClick(kActionHint);
  game.RunUntilIdle();
  const ByteGrid grid = game.form.mGrid;
  const ByteGrid trail = game.form.mTrail;
  const std::string seed = game.form.mSeedText;
  const int cols = game.form.mCols, rows = game.form.mRows;
  const int playerCol = game.form.mPlayerCol, playerRow = game.form.mPlayerRow;
  const int resizes = game.host.clearCount;

  game.clock.Set(50000.25);  // a new game would have another seed
  game.host.twipsPerPixel = 7.5;
  game.host.devicePixelRatio = 2;
  game.host.SetInnerSize(1096, 650);
  ASSERT_EQ(filter.Changed(false, SettledSize::OfPixels(1096, 650, 7.5)), SizeChange::kRedraw);
  game.host.Dc().SetLogging(true);
  game.form.Form_DensityChange();
  game.RunUntilIdle();

  EXPECT_EQ(game.form.mSeedText, seed);
  EXPECT_EQ(game.form.mCols, cols);
  EXPECT_EQ(game.form.mRows, rows);
  EXPECT_TRUE(game.form.mGrid == grid);
  EXPECT_TRUE(game.form.mTrail == trail);
  EXPECT_EQ(game.form.mPlayerCol, playerCol);
  EXPECT_EQ(game.form.mPlayerRow, playerRow);
  EXPECT_GT(game.host.clearCount, resizes);  // drawn anew
  EXPECT_EQ(game.form.mPhase, kPhaseIdle);
  EXPECT_TRUE(game.host.ActionItemEnabled(kActionHint));
  // The controls follow the window: the prompt along the bottom of 4875 twips.
  EXPECT_EQ(game.host.promptTopTw, 4875 - game.host.promptHeightTw);
  const std::vector<int> widths = LineWidths(game.host.Dc());
  ASSERT_FALSE(widths.empty());
  EXPECT_TRUE(std::all_of(widths.begin(), widths.end(), [](int w) { return w == 4; }));
}

// The codes the game knows its keys by, written down once: the other tests and the front ends
// name them.
TEST(KeypadTest, KeyCodesAreTheWindowsVirtualKeys) {
  struct Key {
    const char* name;
    int code, expected;
  };
  const Key keys[] = {
      {"Page Up", kKeyPageUp, 33}, {"Page Down", kKeyPageDown, 34}, {"End", kKeyEnd, 35},
      {"Home", kKeyHome, 36},      {"Left", kKeyLeft, 37},          {"Up", kKeyUp, 38},
      {"Right", kKeyRight, 39},    {"Down", kKeyDown, 40},          {"keypad 1", kKeyPad1, 97},
      {"Clear", kKeyClear, 12},
  };
  for (const Key& key : keys) EXPECT_EQ(key.code, key.expected) << key.name;
}

TEST(KeypadTest, NavigationKeysWithoutNumLockAreTheKeypadDigits) {
  // Keypad 1 to 9 send End, Down, Page Down, Left, Clear, Right, Home, Up, Page Up.
  const int sent[] = {kKeyEnd,   kKeyDown, kKeyPageDown, kKeyLeft,  kKeyClear,
                      kKeyRight, kKeyHome, kKeyUp,       kKeyPageUp};
  for (int digit = 1; digit <= 9; ++digit) {
    EXPECT_EQ(KeypadDigitOfNavigationKey(sent[digit - 1]), kKeyPad1 + digit - 1) << digit;
  }
  EXPECT_EQ(KeypadDigitOfNavigationKey(kKeyPad1), 0);
  EXPECT_EQ(KeypadDigitOfNavigationKey('A'), 0);  // a letter
}

}  // namespace
}  // namespace tessary
