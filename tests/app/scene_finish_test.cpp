// How a drawing ends: the marks and prompts of the finish, and the runs that end without it.
#include <gtest/gtest.h>

#include <cmath>

#include "scene_support.h"

namespace tessary::scene_test {
namespace {

const char kSquarePrompt[] = "使用方向键走动！";
const char kHexPrompt[] =
    "使用Home(左上)、End(左下)、PgUp(右上)、PgDn(右下)、上箭头(向上)、下箭头(向下)键走动。";
const char kArrived[] = "祝贺走出迷宫！";
const char kTooSmall[] = "窗口太小！";

void StartIn(HeadlessGame& game, bool hex) {
  game.Start(kDefaultWidth, kDefaultHeight);
  if (hex) UseHexStyle(game);
}

int CountLines(const std::vector<gdi::Operation>& ops, gdi::COLORREF color) {
  int n = 0;
  for (const gdi::Operation& op : ops) {
    n += op.kind == gdi::Operation::Kind::Line && op.color == color ? 1 : 0;
  }
  return n;
}

class SceneFinish : public ::testing::TestWithParam<bool> {};

// While the drawing runs the prompt is empty and Hint and Clear are off; the finish redraws the
// trail (the green entrance line of a fresh walk), sets the walking prompt of the style and
// turns Hint and Clear on.
TEST_P(SceneFinish, FinishShowsTheWalkingPromptOfTheStyle) {
  const bool hex = GetParam();
  HeadlessGame game;
  StartIn(game, hex);
  StepRecorder recorder(game);
  int busySteps = 0;
  recorder.onStep = [&](std::size_t, HeadlessHost& host) {
    EXPECT_EQ(host.promptText, "");
    EXPECT_FALSE(host.ActionItemEnabled(kActionHint));
    EXPECT_FALSE(host.ActionItemEnabled(kActionClear));
    ++busySteps;
  };
  Repaint(game);
  EXPECT_GT(busySteps, 4);
  EXPECT_EQ(game.host.promptText, hex ? kHexPrompt : kSquarePrompt);
  EXPECT_TRUE(game.host.ActionItemEnabled(kActionHint));
  EXPECT_TRUE(game.host.ActionItemEnabled(kActionClear));
  EXPECT_FALSE(game.form.mRunning);
  EXPECT_EQ(game.form.mPhase, kPhaseIdle);

  const std::vector<gdi::Operation>& finish = recorder.FinishOps();
  ASSERT_EQ(finish.size(), 1u);
  EXPECT_EQ(finish[0].color, Rgb(game, kPenTrail));
  const std::vector<gdi::POINT> entrance =
      hex ? Projected(game, {{1, 0}, {1, game.form.mTables.mSqrt3 / 2}}, 2)
          : Projected(game, {{0.625, 0.125}, {0.625, 0.625}}, 2);
  EXPECT_EQ(finish[0].points, entrance);
}

// With the hint shown a redraw ends with the trail, the hint over it and an empty prompt.
TEST_P(SceneFinish, HintIsDrawnAgainWithAnEmptyPrompt) {
  const bool hex = GetParam();
  HeadlessGame game;
  StartIn(game, hex);
  game.host.PostActionClick(kActionHint);
  game.host.RunUntilIdle();
  ASSERT_TRUE(game.form.mHintShown);

  StepRecorder recorder(game);
  Repaint(game);
  const std::vector<gdi::Operation>& finish = recorder.FinishOps();
  ASSERT_FALSE(finish.empty());
  EXPECT_EQ(finish.front().color, Rgb(game, kPenTrail)) << "the trail comes first";
  EXPECT_EQ(finish.back().color, Rgb(game, kPenHint)) << "the hint is drawn over it";
  EXPECT_GE(CountLines(finish, Rgb(game, kPenHint)), 3);
  EXPECT_EQ(game.host.promptText, "");
  EXPECT_TRUE(game.host.ActionItemEnabled(kActionHint));
}

// After arrival a redraw ends with the congratulation; the hint would take precedence.
TEST_P(SceneFinish, ArrivalShowsTheCongratulation) {
  const bool hex = GetParam();
  HeadlessGame game;
  StartIn(game, hex);
  game.form.mArrived = true;
  Repaint(game);
  EXPECT_EQ(game.host.promptText, kArrived);

  game.form.mHintShown = true;
  Repaint(game);
  EXPECT_EQ(game.host.promptText, "");
}

std::string StyleName(const ::testing::TestParamInfo<bool>& param) {
  return param.param ? "Hex" : "Square";
}
INSTANTIATE_TEST_SUITE_P(Styles, SceneFinish, ::testing::Bool(), StyleName);

// A chain that the resize handler stops during a row step does not finish: the window stays
// cleared with the resize's prompt, no mark is drawn and Hint and Clear stay off.
TEST(SceneStop, StopDuringARowStepLeavesTheWindowAsTheResizeLeftIt) {
  enum class Stop { TooSmall, Minimize };
  for (const bool hex : {false, true}) {
    for (const Stop stop : {Stop::TooSmall, Stop::Minimize}) {
      SCOPED_TRACE(testing::Message() << (hex ? "hex" : "square")
                                      << (stop == Stop::TooSmall ? " too small" : " minimised"));
      HeadlessGame game;
      StartIn(game, hex);
      StepRecorder recorder(game);
      bool posted = false;
      recorder.onStep = [&](std::size_t, HeadlessHost& host) {
        // The third wall row of the drawing.
        if (!posted && game.form.mPhase == 4 && game.form.mScene.mScanRow >= 3) {
          posted = true;
          if (stop == Stop::TooSmall) {
            host.PostResize(kDefaultWidth, 40);  // 600 twips: less than three prompt heights
          } else {
            host.PostMinimize();
          }
        }
      };
      Repaint(game);
      ASSERT_TRUE(posted);
      EXPECT_EQ(game.host.promptText, stop == Stop::TooSmall ? kTooSmall : "");
      EXPECT_FALSE(game.host.ActionItemEnabled(kActionHint));
      EXPECT_FALSE(game.host.ActionItemEnabled(kActionClear));
      EXPECT_FALSE(game.form.mRunning);
      EXPECT_EQ(game.form.mPhase, kPhaseIdle);
      EXPECT_TRUE(recorder.FinishOps().empty());
      const gdi::Pixel background = gdi::ToPixel(game.host.Dc().Background());
      const gdi::DeviceContext& dc = game.host.Dc();
      for (int i = 0; i < dc.Width() * dc.Height(); ++i) {
        ASSERT_EQ(dc.Pixels()[i], background) << "pixel " << i;
      }
    }
  }
}

// A restart in every step of a long series of drawings keeps one chain loop on the stack, and
// the drawing that is finally let through is the same picture as an undisturbed one.
TEST(SceneStop, RestartsKeepTheCallDepthBounded) {
  for (const bool hex : {false, true}) {
    SCOPED_TRACE(hex ? "hex" : "square");
    HeadlessGame game;
    StartIn(game, hex);
    Repaint(game);
    const std::vector<gdi::Pixel> undisturbed(
        game.host.Dc().Pixels(),
        game.host.Dc().Pixels() + game.host.Dc().Width() * game.host.Dc().Height());

    int restarts = 0;
    game.host.SetYieldHook([&](int, HeadlessHost& host) {
      if (restarts < 200) {
        ++restarts;
        // A repaint, or a tilt scroll that comes back to the same tilt.
        if (restarts % 2 == 0) {
          host.PostPaint();
        } else {
          host.PostTiltScroll(host.tiltValue);
        }
      }
    });
    Repaint(game);
    game.host.SetYieldHook(nullptr);
    EXPECT_EQ(restarts, 200);
    EXPECT_EQ(game.form.MaxStepDepth(), 1);
    EXPECT_LE(game.host.MaxDeliveryDepth(), 2);
    EXPECT_EQ(game.host.promptText, hex ? kHexPrompt : kSquarePrompt);
    const std::vector<gdi::Pixel> restarted(
        game.host.Dc().Pixels(),
        game.host.Dc().Pixels() + game.host.Dc().Width() * game.host.Dc().Height());
    EXPECT_TRUE(restarted == undisturbed);
  }
}

// A style change while minimised makes no maze at once (the resize only stops the drawing);
// when the window comes back, the drawing in the new style lays out a maze of its own shape.
TEST(SceneLayout, StyleChangedWhileMinimisedGetsAMazeOfItsShape) {
  HeadlessGame game;
  StartIn(game, false);
  game.form.mArrived = true;
  game.host.PostMinimize();
  game.host.PostStyleClick(kStyleHex);
  game.host.PostRestore();
  game.host.RunUntilIdle();

  const frmTessary& f = game.form;
  const MazeLayout hexGrid = CheckedHexGrid(f.mCols, f.mRows);
  EXPECT_EQ(f.mLastRow, hexGrid.lastRow);
  EXPECT_EQ(f.mLastCol, hexGrid.lastCol);
  EXPECT_EQ(f.mGrid.LastRow(), f.mLastRow);
  EXPECT_EQ(f.mGrid.LastCol(), f.mLastCol);
  EXPECT_EQ(f.mTrail(2, 3), 1);
  EXPECT_FALSE(f.mArrived);
  EXPECT_EQ(game.host.promptText, kHexPrompt);
}

// The layout puts a fresh trail over the new maze: 2 where it is open, 0 where it is solid,
// and the player's first cell (below the entrance) visited.
TEST(SceneLayout, NewLayoutResetsTrailAndPlayer) {
  for (const bool hex : {false, true}) {
    SCOPED_TRACE(hex ? "hex" : "square");
    HeadlessGame game;
    StartIn(game, hex);
    const frmTessary& f = game.form;
    const int startRow = hex ? 2 : 1;
    const int startCol = hex ? 3 : 1;
    EXPECT_EQ(f.mPlayerRow, startRow);
    EXPECT_EQ(f.mPlayerCol, startCol);
    EXPECT_EQ(f.mPlayerX, hex ? 1.0 : 0.625);
    EXPECT_EQ(f.mPlayerY, hex ? f.mTables.mSqrt3 / 2 : 0.625);
    ASSERT_EQ(f.mTrail.Rows(), f.mGrid.Rows());
    ASSERT_EQ(f.mTrail.Cols(), f.mGrid.Cols());
    EXPECT_EQ(static_cast<int>(f.mStepStack.size()), f.mCellCount + 1);
    for (int r = 0; r <= f.mLastRow; ++r) {
      for (int c = 0; c <= f.mLastCol; ++c) {
        const int expected = r == startRow && c == startCol ? 1 : f.mGrid(r, c) != 0 ? 2 : 0;
        ASSERT_EQ(f.mTrail(r, c), expected) << r << "," << c;
      }
    }
  }
}

// The projection of the default window, square cells: 21 x 12 cells in a drawing area of
// 532 x 309 pixels, seen at 45 degrees.
TEST(SceneLayout, ProjectionOfTheDefaultWindow) {
  HeadlessGame game;
  StartIn(game, false);
  const frmTessary& f = game.form;
  ASSERT_EQ(f.mCols, 21);
  ASSERT_EQ(f.mRows, 12);
  const double W = 21.25, H = 12.25;
  EXPECT_DOUBLE_EQ(f.mMazeWidth, W);
  EXPECT_DOUBLE_EQ(f.mMazeHeight, H);
  EXPECT_DOUBLE_EQ(f.mScaleX, 531 / ((W / 19.25) * W));
  EXPECT_DOUBLE_EQ(f.mShiftX, (2 / 19.25) * (W / 2));
  EXPECT_DOUBLE_EQ(f.mScaleY, 308 / std::sqrt(H * H + 4));
  EXPECT_DOUBLE_EQ(f.mViewDistance, W);
  EXPECT_DOUBLE_EQ(f.mSinTilt, std::sqrt(0.5));
  EXPECT_DOUBLE_EQ(f.mCosTilt, std::sqrt(0.5));
  EXPECT_DOUBLE_EQ(game.form.CurrentSurface().base, 309);

  // Hexagons in the same window: 13 columns, W = 12 * 3 / 2 + 2 + 0.25 / s.
  UseHexStyle(game);
  const double s = std::sqrt(3.0);
  ASSERT_EQ(f.mCols, 13);
  EXPECT_DOUBLE_EQ(f.mMazeWidth, 20 + 0.25 / s);
  EXPECT_DOUBLE_EQ(f.mMazeHeight, f.mRows * s + 0.25);
  EXPECT_DOUBLE_EQ(f.mScaleX, 531 / ((f.mMazeWidth / (f.mMazeWidth - 2)) * f.mMazeWidth));
}

}  // namespace
}  // namespace tessary::scene_test
