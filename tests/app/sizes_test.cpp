// Window sizes from nothing at all to beyond the old 16-bit limits, in every shape.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "events_fixture.h"

namespace tessary::testing {
namespace {

struct Size {
  int w, h;
};

void PrintTo(const Size& size, std::ostream* os) { *os << size.w << "x" << size.h; }

class WindowSizes : public ::testing::TestWithParam<std::tuple<Size, ShapeEntry>> {};

// The grid of each shape, laid out for the window.
void ExpectLaidOut(const frmTessary& f, const ShapeEntry& shape) {
  switch (GeometryOf(shape)) {
    case Geometry::kSquare:
      EXPECT_GE(f.mCols, 2);
      EXPECT_EQ(f.mLastCol, 2 * f.mCols);
      EXPECT_EQ(f.mLastRow, 2 * f.mRows);
      EXPECT_EQ(f.mCellCount, f.mRows * f.mCols);
      break;
    case Geometry::kHex:
      EXPECT_GE(f.mCols, 3);
      EXPECT_EQ(f.mCols % 2, 1);
      EXPECT_EQ(f.mLastCol, (f.mCols / 2) * 8 + 6);
      EXPECT_EQ(f.mLastRow, 4 * f.mRows);
      EXPECT_EQ(f.mCellCount, f.mRows * f.mCols - f.mCols / 2);
      break;
  }
}

TEST_P(WindowSizes, StartWalkAndResizeWithoutFault) {
  const auto& [size, shape] = GetParam();
  HeadlessGame game;
  game.Start(size.w, size.h);
  UseShape(game, shape);
  const frmTessary& f = game.form;
  EXPECT_EQ(f.mPhase, kPhaseIdle);
  EXPECT_FALSE(f.mRunning);
  EXPECT_EQ(f.MaxStepDepth() <= 1, true);

  const bool tooSmall = 3 * 240 > size.h * 15;
  if (tooSmall) {
    EXPECT_EQ(game.host.PromptText(), kTooSmallPrompt);
    EXPECT_TRUE(f.mGrid.Empty());
    EXPECT_TRUE(AllBackground(game.host.Dc()));
    return;
  }
  EXPECT_EQ(game.host.PromptText(), Model(shape).prompt);
  EXPECT_GAME_CONSISTENT(game);
  EXPECT_TRUE(GridIs(f, shape));
  ExpectLaidOut(f, shape);
  EXPECT_GE(f.mRows, 2);
  EXPECT_EQ(static_cast<int>(f.mStepStack.size()), f.mCellCount + 1);

  // The walk works at any size, and so does shrinking to nothing and back.
  const std::vector<int> keys = KeysToExit(f);
  ASSERT_FALSE(keys.empty());
  for (const int key : keys) EXPECT_TRUE(game.Key(key));
  EXPECT_TRUE(f.mArrived);
  game.host.PostResize(0, 0);
  game.host.PostResize(size.w, size.h);
  game.RunUntilIdle();
  EXPECT_EQ(game.host.PromptText(), Model(shape).prompt);
  EXPECT_FALSE(f.mArrived);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowSizes,
    ::testing::Combine(::testing::Values(Size{0, 0}, Size{1, 1}, Size{0, 300}, Size{300, 0},
                                         Size{10, 300},  // narrower than the tilt bar
                                         Size{16, 48},   // the bar's width, three prompts high
                                         Size{17, 47}, Size{2000, 48}, Size{48, 2000},
                                         Size{548, 325}),  // the window's initial size
                       ::testing::ValuesIn(DefaultShapes().entries)),
    [](const ::testing::TestParamInfo<std::tuple<Size, ShapeEntry>>& p) {
      const Size size = std::get<0>(p.param);
      return std::to_string(size.w) + "x" + std::to_string(size.h) + "_" +
             std::get<1>(p.param).toolName;
    });

TEST(LargeWindow, BeyondTheOld16BitLimitsTheMazeIsLaidOutDrawnAndWalked) {
  // 6000 x 4000 pixels: 90,000 twips across, far past what 16-bit values could hold.
  HeadlessGame game;
  game.Start(6000, 4000);
  const frmTessary& f = game.form;
  EXPECT_EQ(game.host.InnerWidthTwips(), 90000);
  EXPECT_EQ(f.mCols, 249);  // (90000 - 240) / 360 - 0.25, rounded down
  EXPECT_EQ(f.mRows, 165);  // 249 * 59760 / 89760 = 165.8, rounded down
  EXPECT_EQ(f.mCellCount, 249 * 165);
  EXPECT_GT(f.mCellCount, 16383);
  EXPECT_EQ(game.host.PromptText(), kSquarePrompt);
  EXPECT_GAME_CONSISTENT(game);
  const std::vector<int> keys = KeysToExit(f);
  ASSERT_FALSE(keys.empty());
  for (const int key : keys) ASSERT_TRUE(game.Key(key));
  EXPECT_TRUE(f.mArrived);

  game.host.PostStyleClick(kStyleHex);
  game.RunUntilIdle();
  EXPECT_EQ(game.host.PromptText(), kHexPrompt);
  EXPECT_GAME_CONSISTENT(game);
}

// A key that walks down and away from the entrance.
int DownKey(const ShapeEntry& shape) {
  switch (GeometryOf(shape)) {
    case Geometry::kSquare:
      return kKeyDown;
    case Geometry::kHex:
      return kKeyPageDown;
  }
  UnknownGeometry();
}

// Sizes past any screen: the framebuffer is held to its largest side and the maze laid out for
// it, so no size in twips can overflow (a side above 143,165,576 pixels would in 32 bits).
TEST(HugeWindow, TheFramebufferIsHeldToItsLargestSide) {
  struct Case {
    int w, h, expectW, expectH;
  };
  for (const Case& c : {Case{70000, 100, 16384, 100}, Case{200000000, 60, 16384, 60},
                        Case{300, 2147483647, 300, 16384}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    HeadlessGame game;
    game.Start(c.w, c.h);
    EXPECT_EQ(game.host.Dc().Width(), c.expectW);
    EXPECT_EQ(game.host.Dc().Height(), c.expectH);
    EXPECT_EQ(game.host.InnerWidthTwips(), c.expectW * 15);
    EXPECT_EQ(game.host.InnerHeightTwips(), c.expectH * 15);
    EXPECT_EQ(game.form.mLastCol, SquareLayout(c.expectW * 15 - 240, c.expectH * 15 - 240).lastCol);
    EXPECT_EQ(game.host.PromptText(), kSquarePrompt);
    EXPECT_GAME_CONSISTENT(game);
  }
}

// A resize whose memory cannot be had keeps the framebuffer and the maze's layout: no new game
// can be had at that size, which the player is told, and the game on hand goes on in it, drawn
// again as it was.
TEST(HugeWindow, AFailedAllocationKeepsThePreviousFramebufferAndLayout) {
  for (const ShapeEntry& shape : DefaultShapes().entries) {
    SCOPED_TRACE(shape.toolName);
    HeadlessGame game;
    game.Start(kSmallW, kSmallH);
    UseShape(game, shape);
    game.Key(DownKey(shape));
    game.host.PostPaint();  // the game on hand as a redraw shows it
    game.RunUntilIdle();
    const int cols = game.form.mCols, rows = game.form.mRows;
    const std::vector<gdi::Pixel> picture = Picture(game.host.Dc());
    const ByteGrid grid = game.form.mGrid;
    const ByteGrid trail = game.form.mTrail;
    game.host.Dc().FailAllocations(1);
    game.host.PostResize(4000, 3000);
    game.RunUntilIdle();
    EXPECT_EQ(game.host.messages, std::vector<std::string>{kNoMemoryForNewGame});
    EXPECT_FALSE(game.host.Ended());
    EXPECT_EQ(game.host.Dc().Width(), kSmallW);
    EXPECT_EQ(game.host.Dc().Height(), kSmallH);
    EXPECT_EQ(game.form.mCols, cols);
    EXPECT_EQ(game.form.mRows, rows);
    EXPECT_EQ(game.form.mGrid, grid);
    EXPECT_EQ(game.form.mTrail, trail);
    EXPECT_EQ(Picture(game.host.Dc()), picture);
    EXPECT_EQ(game.host.PromptText(), Model(shape).prompt);
    EXPECT_TRUE(game.host.ActionItemEnabled(kActionHint));
    EXPECT_GAME_CONSISTENT(game);
    // New at that size has no framebuffer for its game either.
    game.host.PostActionClick(kActionNew);
    game.RunUntilIdle();
    EXPECT_EQ(game.host.messages.size(), 2u);
    EXPECT_EQ(game.form.mGrid, grid);
    EXPECT_EQ(Picture(game.host.Dc()), picture);
    // The next resize gets its memory.
    game.host.PostResize(kSmallW + 50, kSmallH + 50);
    game.RunUntilIdle();
    EXPECT_EQ(game.host.Dc().Width(), kSmallW + 50);
    EXPECT_NE(game.form.mCols, cols);
    EXPECT_EQ(game.host.messages.size(), 2u);
    EXPECT_GAME_CONSISTENT(game);
  }
}

// With no game yet, a first window whose framebuffer cannot be had ends the program after the
// message, as a first game whose grids cannot be had does.
TEST(HugeWindow, AFirstFramebufferThatCannotBeHadEndsTheProgram) {
  HeadlessGame game;
  game.host.SetInnerSize(kSmallW, kSmallH);
  game.form.Form_Load();
  game.host.Dc().FailAllocations(1);
  game.host.PostResize(4000, 3000);
  game.RunUntilIdle();
  EXPECT_EQ(game.host.messages, std::vector<std::string>{kNoMemoryForNewGame});
  EXPECT_TRUE(game.host.Ended());
  EXPECT_EQ(game.host.ExitCode(), 1);
  EXPECT_TRUE(game.form.mGrid.Empty());
}

}  // namespace
}  // namespace tessary::testing
