// How a drawing ends: the marks and prompts of the finish, and the runs that end without it.
#include <gtest/gtest.h>

#include <cmath>

#include "scene_support.h"

namespace tessary::scene_test {
namespace {

const char kArrived[] = "祝贺走出迷宫！";
const char kTooSmall[] = "窗口太小！";

void StartIn(HeadlessGame& game, const ShapeEntry& shape) {
  game.Start(kDefaultWidth, kDefaultHeight);
  UseShape(game, shape);
}

int CountLines(const std::vector<gdi::Operation>& ops, gdi::COLORREF color) {
  int n = 0;
  for (const gdi::Operation& op : ops) {
    n += op.kind == gdi::Operation::Kind::Line && op.color == color ? 1 : 0;
  }
  return n;
}

class SceneFinish : public ::testing::TestWithParam<ShapeEntry> {};

// While the drawing runs the prompt is empty and Hint and Clear are off; the finish redraws the
// trail (the green entrance line of a fresh walk), sets the walking prompt of the style and
// turns Hint and Clear on.
TEST_P(SceneFinish, FinishShowsTheWalkingPromptOfTheStyle) {
  const ShapeEntry& shape = GetParam();
  HeadlessGame game;
  StartIn(game, shape);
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
  EXPECT_EQ(game.host.promptText, Model(shape).prompt);
  EXPECT_TRUE(game.host.ActionItemEnabled(kActionHint));
  EXPECT_TRUE(game.host.ActionItemEnabled(kActionClear));
  EXPECT_FALSE(game.form.mRunning);
  EXPECT_EQ(game.form.mPhase, kPhaseIdle);

  const std::vector<gdi::Operation>& finish = recorder.FinishOps();
  ASSERT_EQ(finish.size(), 1u);
  EXPECT_EQ(finish[0].color, Rgb(game, kPenTrail));
  const ShapeModel& model = Model(shape);
  const auto [x, y] = model.centre(model.firstRow, model.firstCol, game.form.mTables.mSqrt3);
  const std::vector<gdi::POINT> entrance =
      Projected(game, {{model.entranceX, model.entranceY}, {x, y}}, 2);
  EXPECT_EQ(finish[0].points, entrance);
}

// With the hint shown a redraw ends with the trail, the hint over it and an empty prompt.
TEST_P(SceneFinish, HintIsDrawnAgainWithAnEmptyPrompt) {
  const ShapeEntry& shape = GetParam();
  HeadlessGame game;
  StartIn(game, shape);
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
  const ShapeEntry& shape = GetParam();
  HeadlessGame game;
  StartIn(game, shape);
  game.form.mArrived = true;
  Repaint(game);
  EXPECT_EQ(game.host.promptText, kArrived);

  game.form.mHintShown = true;
  Repaint(game);
  EXPECT_EQ(game.host.promptText, "");
}

INSTANTIATE_TEST_SUITE_P(Styles, SceneFinish, ::testing::ValuesIn(DefaultShapes().entries),
                         ShapeName<::testing::TestParamInfo<ShapeEntry>>);

// A chain that the resize handler stops during a row step does not finish: the window stays
// cleared with the resize's prompt, no mark is drawn and Hint and Clear stay off.
TEST(SceneStop, StopDuringARowStepLeavesTheWindowAsTheResizeLeftIt) {
  enum class Stop { TooSmall, Minimize };
  for (const ShapeEntry& shape : DefaultShapes().entries) {
    for (const Stop stop : {Stop::TooSmall, Stop::Minimize}) {
      SCOPED_TRACE(testing::Message()
                   << shape.toolName << (stop == Stop::TooSmall ? " too small" : " minimised"));
      HeadlessGame game;
      StartIn(game, shape);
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
  for (const ShapeEntry& shape : DefaultShapes().entries) {
    SCOPED_TRACE(shape.toolName);
    HeadlessGame game;
    StartIn(game, shape);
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
    EXPECT_EQ(game.host.promptText, Model(shape).prompt);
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
  StartIn(game, NamedShape("square"));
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
  for (const ShapeEntry& shape : DefaultShapes().entries) {
    SCOPED_TRACE(shape.toolName);
    HeadlessGame game;
    StartIn(game, shape);
    const frmTessary& f = game.form;
    const ShapeModel& model = Model(shape);
    const int startRow = model.firstRow;
    const int startCol = model.firstCol;
    const auto [x, y] = model.centre(startRow, startCol, f.mTables.mSqrt3);
    EXPECT_EQ(f.mPlayerRow, startRow);
    EXPECT_EQ(f.mPlayerCol, startCol);
    EXPECT_EQ(f.mPlayerX, x);
    EXPECT_EQ(f.mPlayerY, y);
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
  StartIn(game, NamedShape("square"));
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
  UseShape(game, NamedShape("hex"));
  const double s = std::sqrt(3.0);
  ASSERT_EQ(f.mCols, 13);
  EXPECT_DOUBLE_EQ(f.mMazeWidth, 20 + 0.25 / s);
  EXPECT_DOUBLE_EQ(f.mMazeHeight, f.mRows * s + 0.25);
  EXPECT_DOUBLE_EQ(f.mScaleX, 531 / ((f.mMazeWidth / (f.mMazeWidth - 2)) * f.mMazeWidth));
}

}  // namespace
}  // namespace tessary::scene_test
