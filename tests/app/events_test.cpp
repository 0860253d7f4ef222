// The window events and the redraw protocol: start-up, events arriving during a drawing,
// too small and minimised windows, the tilt bar.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "about/frm_about.h"
#include "events_fixture.h"

namespace tessary::testing {
namespace {

using Kind = WindowEvent::Kind;

// The picture of an undisturbed game, for comparison with one whose drawing was restarted.
std::vector<gdi::Pixel> CleanPicture(int w, int h, double seconds, int tilt = kTiltInitial,
                                     const ShapeEntry& shape = NamedShape("square")) {
  HeadlessGame game(SearchLimit::Candidates(1), seconds);
  game.host.tiltValue = tilt;
  game.Start(w, h);
  UseShape(game, shape);
  return Picture(game.host.Dc());
}

TEST(StartUp, LoadResizePaintThenACompleteDrawingWithTheWalkingPrompt) {
  HeadlessGame game;
  game.host.SetInnerSize(kSmallW, kSmallH);
  game.host.SetStyleItemChecked(kStyleHex, true);
  game.host.SetStyleItemChecked(kStyleSquare, false);
  game.form.Form_Load();

  // Load builds the tables and resets the flags but neither lays out nor draws.
  EXPECT_EQ(game.form.mPhase, 0);
  EXPECT_FALSE(game.form.mRunning);
  EXPECT_FALSE(game.form.mHintShown || game.form.mArrived || game.form.mMinimized);
  EXPECT_TRUE(game.host.StyleItemChecked(kStyleSquare));
  EXPECT_FALSE(game.host.StyleItemChecked(kStyleHex));
  EXPECT_FALSE(game.host.ActionItemEnabled(kActionHint));
  EXPECT_FALSE(game.host.ActionItemEnabled(kActionClear));
  EXPECT_DOUBLE_EQ(game.form.mTables.mSqrt3, std::sqrt(3.0));
  EXPECT_FALSE(game.form.mUsePalette);  // the headless device is a 32-bit display
  EXPECT_EQ(game.host.clearCount, 0);
  EXPECT_EQ(game.host.refreshCount, 0);
  EXPECT_TRUE(game.form.mGrid.Empty());

  // While the first drawing runs the prompt is empty and Hint and Clear stay disabled.
  int yields = 0;
  bool quietDuringDrawing = true;
  game.host.SetYieldHook([&](int, HeadlessHost& host) {
    ++yields;
    quietDuringDrawing = quietDuringDrawing && game.form.mRunning && host.PromptText().empty() &&
                         !host.ActionItemEnabled(kActionHint) &&
                         !host.ActionItemEnabled(kActionClear);
  });
  game.host.PostResize(kSmallW, kSmallH);
  game.host.PostPaint();
  game.RunUntilIdle();

  EXPECT_GT(yields, 3);
  EXPECT_TRUE(quietDuringDrawing);
  EXPECT_EQ(game.host.caption, kAppTitle);
  EXPECT_EQ(game.form.mSeedText, "36000.5");
  EXPECT_EQ(game.form.mTilt, 45.0);
  EXPECT_FALSE(game.form.mGrid.Empty());
  EXPECT_EQ(game.form.mPhase, kPhaseIdle);
  EXPECT_FALSE(game.form.mRunning);
  EXPECT_EQ(game.host.PromptText(), kSquarePrompt);
  EXPECT_TRUE(game.host.ActionItemEnabled(kActionHint));
  EXPECT_TRUE(game.host.ActionItemEnabled(kActionClear));
  EXPECT_FALSE(AllBackground(game.host.Dc()));
  EXPECT_EQ(game.form.MaxStepDepth(), 1);
  EXPECT_GAME_CONSISTENT(game);

  // The controls: the tilt bar along the right edge above the prompt, the prompt at the bottom.
  const int w = kSmallW * 15, h = kSmallH * 15;
  EXPECT_EQ(game.host.tiltLeftTw, w - 240);
  EXPECT_EQ(game.host.tiltTopTw, 0);
  EXPECT_EQ(game.host.tiltHeightTw, h - 240);
  EXPECT_EQ(game.host.promptLeftTw, 0);
  EXPECT_EQ(game.host.promptTopTw, h - 240);
  EXPECT_EQ(game.host.promptWidthTw, w);
}

TEST(StartUp, SeedTextComesFromTheClockAtEveryResizeWithTheLocaleSeparator) {
  HeadlessGame game(SearchLimit::Candidates(1), 100.25);
  game.host.decimalSeparator = ",";
  game.Start(kSmallW, kSmallH);
  EXPECT_EQ(game.form.mSeedText, "100,25");

  game.clock.Set(7.0);
  game.host.PostResize(kSmallW + 40, kSmallH);
  game.RunUntilIdle();
  EXPECT_EQ(game.form.mSeedText, "7");
}

TEST(StartUp, PaletteDisplayGetsTheGamePalette) {
  HeadlessGame game;
  game.host.Dc().SetDeviceCaps(gdi::BITSPIXEL, 8);
  game.host.Dc().SetDeviceCaps(gdi::NUMCOLORS, 20);
  game.Start(kSmallW, kSmallH);
  EXPECT_TRUE(game.form.mUsePalette);
  EXPECT_NE(game.form.mPalette, 0u);
  EXPECT_EQ(game.host.PromptText(), kSquarePrompt);
}

// One row of the table of events that arrive while a maze is being drawn.
struct DuringDrawing {
  const char* name;
  ShapeEntry shape;
  std::function<void(HeadlessGame&)> post;    // at the yield after the third row step
  std::function<void(HeadlessGame&)> expect;  // once everything has been delivered
};

void PrintTo(const DuringDrawing& row, std::ostream* os) { *os << row.name; }

class EventsDuringDrawing : public ::testing::TestWithParam<DuringDrawing> {};

TEST_P(EventsDuringDrawing, SteerTheChainThroughThePhase) {
  const DuringDrawing& row = GetParam();
  HeadlessGame game;
  game.Start(kSmallW, kSmallH);
  UseShape(game, row.shape);
  ASSERT_EQ(game.form.mPhase, kPhaseIdle);

  // A new drawing of the same game, disturbed during its third row step.
  bool posted = false;
  AtRowStep(game, 3, [&](HeadlessHost&) {
    posted = true;
    row.post(game);
  });
  game.host.PostPaint();
  game.RunUntilIdle();
  game.host.SetYieldHook(nullptr);
  ASSERT_TRUE(posted);

  EXPECT_EQ(game.form.MaxStepDepth(), 1);
  EXPECT_LE(game.host.MaxDeliveryDepth(), 2);
  if (!game.host.Closed() && !game.host.Ended()) EXPECT_GAME_CONSISTENT(game);
  row.expect(game);
}

// What a drawing that ran to its end leaves.
void ExpectFinished(const HeadlessGame& game, const char* prompt) {
  EXPECT_EQ(game.form.mPhase, kPhaseIdle);
  EXPECT_FALSE(game.form.mRunning);
  EXPECT_EQ(game.host.PromptText(), prompt);
  EXPECT_TRUE(game.host.ActionItemEnabled(kActionHint));
  EXPECT_TRUE(game.host.ActionItemEnabled(kActionClear));
}

// What a drawing that a resize stopped leaves: no finish, the window cleared.
void ExpectStopped(const HeadlessGame& game, const char* prompt) {
  EXPECT_EQ(game.form.mPhase, kPhaseIdle);
  EXPECT_FALSE(game.form.mRunning);
  EXPECT_EQ(game.host.PromptText(), prompt);
  EXPECT_FALSE(game.host.ActionItemEnabled(kActionHint));
  EXPECT_FALSE(game.host.ActionItemEnabled(kActionClear));
  EXPECT_TRUE(AllBackground(game.host.Dc()));
}

std::vector<DuringDrawing> DuringDrawingRows() {
  std::vector<DuringDrawing> rows;
  for (const ShapeEntry& shape : DefaultShapes().entries) {
    const char* walking = Model(shape).prompt;
    rows.push_back({"PaintRestartsWithTheSameMaze", shape,
                    [](HeadlessGame& g) { g.host.PostPaint(); },
                    [shape, walking](HeadlessGame& g) {
                      ExpectFinished(g, walking);
                      EXPECT_EQ(g.form.mSeedText, "36000.5");
                      EXPECT_EQ(Picture(g.host.Dc()),
                                CleanPicture(kSmallW, kSmallH, 36000.5, kTiltInitial, shape));
                    }});
    rows.push_back({"TiltChangeRestartsWithTheNewTilt", shape,
                    [](HeadlessGame& g) { g.host.PostTiltChange(10); },
                    [shape, walking](HeadlessGame& g) {
                      ExpectFinished(g, walking);
                      EXPECT_EQ(g.form.mTilt, 80.0);
                      EXPECT_EQ(Picture(g.host.Dc()),
                                CleanPicture(kSmallW, kSmallH, 36000.5, 10, shape));
                    }});
    rows.push_back({"TiltScrollRestartsWithTheNewTilt", shape,
                    [](HeadlessGame& g) { g.host.PostTiltScroll(60); },
                    [shape, walking](HeadlessGame& g) {
                      ExpectFinished(g, walking);
                      EXPECT_EQ(g.form.mTilt, 30.0);
                      EXPECT_EQ(Picture(g.host.Dc()),
                                CleanPicture(kSmallW, kSmallH, 36000.5, 60, shape));
                    }});
    rows.push_back({"ResizeRestartsWithANewMaze", shape,
                    [](HeadlessGame& g) {
                      g.clock.Set(500.0);
                      g.host.PostResize(260, 180);
                    },
                    [shape, walking](HeadlessGame& g) {
                      ExpectFinished(g, walking);
                      EXPECT_EQ(g.form.mSeedText, "500");
                      EXPECT_TRUE(GridIs(g.form, shape));
                      EXPECT_EQ(Picture(g.host.Dc()),
                                CleanPicture(260, 180, 500.0, kTiltInitial, shape));
                    }});
    rows.push_back({"MinimiseStopsAndRestoreRedrawsTheSameGame", shape,
                    [](HeadlessGame& g) { g.host.PostMinimize(); },
                    [shape, walking](HeadlessGame& g) {
                      ExpectStopped(g, "");
                      EXPECT_TRUE(g.form.mMinimized);
                      const ByteGrid grid = g.form.mGrid;
                      g.host.PostRestore();
                      g.RunUntilIdle();
                      ExpectFinished(g, walking);
                      EXPECT_EQ(g.form.mGrid, grid);
                      EXPECT_EQ(Picture(g.host.Dc()),
                                CleanPicture(kSmallW, kSmallH, 36000.5, kTiltInitial, shape));
                    }});
    rows.push_back({"TooSmallStopsWithoutFinishing", shape,
                    [](HeadlessGame& g) { g.host.PostResize(kSmallW, 47); },
                    [](HeadlessGame& g) {
                      ExpectStopped(g, kTooSmallPrompt);
                      // An exposure of the too small window draws nothing either.
                      g.host.PostPaint();
                      g.RunUntilIdle();
                      ExpectStopped(g, kTooSmallPrompt);
                    }});
    rows.push_back({"CloseStopsWithoutDrawing", shape,
                    [](HeadlessGame& g) {
                      g.host.Dc().SetLogging(true);
                      g.host.PostClose();
                    },
                    [](HeadlessGame& g) {
                      EXPECT_TRUE(g.host.Closed());
                      EXPECT_EQ(g.form.mPhase, kPhaseClosing);
                      EXPECT_FALSE(g.form.mRunning);
                      EXPECT_TRUE(g.form.mGrid.Empty());
                      EXPECT_TRUE(g.form.mTrail.Empty());
                      EXPECT_TRUE(g.form.mStepStack.empty());
                      EXPECT_TRUE(g.host.Dc().Log().empty());
                      EXPECT_FALSE(g.host.ActionItemEnabled(kActionHint));
                    }});
    rows.push_back({"ExitEndsWithoutDrawing", shape,
                    [](HeadlessGame& g) {
                      g.host.Dc().SetLogging(true);
                      g.host.PostActionClick(kActionExit);
                      g.host.PostPaint();  // never delivered: the program has ended
                    },
                    [](HeadlessGame& g) {
                      EXPECT_TRUE(g.host.Ended());
                      EXPECT_EQ(g.form.mPhase, kPhaseClosing);
                      EXPECT_FALSE(g.form.mRunning);
                      EXPECT_TRUE(g.form.mGrid.Empty());
                      EXPECT_TRUE(g.host.Dc().Log().empty());
                    }});
    rows.push_back({"NewRestartsWithANewMaze", shape,
                    [](HeadlessGame& g) {
                      g.clock.Set(600.0);
                      g.host.PostActionClick(kActionNew);
                    },
                    [shape, walking](HeadlessGame& g) {
                      ExpectFinished(g, walking);
                      EXPECT_EQ(g.form.mSeedText, "600");
                      EXPECT_EQ(Picture(g.host.Dc()),
                                CleanPicture(kSmallW, kSmallH, 600.0, kTiltInitial, shape));
                    }});
    // The next shape in the menu, the last one's the first.
    const int other = (ItemOf(DefaultShapes(), shape) + 1) % DefaultShapes().Count();
    const ShapeEntry& next = *DefaultShapes().At(other);
    rows.push_back({"StyleChangeRestartsInTheOtherStyle", shape,
                    [other](HeadlessGame& g) { g.host.PostStyleClick(other); },
                    [next](HeadlessGame& g) {
                      ExpectFinished(g, Model(next).prompt);
                      EXPECT_TRUE(GridIs(g.form, next));
                    }});
    rows.push_back({"HintAndClearCannotBeChosenDuringADrawing", shape,
                    [](HeadlessGame& g) {
                      g.host.PostActionClick(kActionHint);
                      g.host.PostActionClick(kActionClear);
                    },
                    [walking](HeadlessGame& g) {
                      ExpectFinished(g, walking);
                      EXPECT_FALSE(g.form.mHintShown);
                    }});
    rows.push_back({"KeysDuringADrawingAreNotConsumed", shape,
                    [](HeadlessGame& g) {
                      g.host.PostKey(kKeyDown);
                      g.host.PostKey(kKeyPageDown);
                    },
                    [walking](HeadlessGame& g) {
                      ExpectFinished(g, walking);
                      ASSERT_EQ(g.host.keys.size(), 2u);
                      EXPECT_FALSE(g.host.keys[0].consumed);
                      EXPECT_FALSE(g.host.keys[1].consumed);
                      EXPECT_EQ(g.host.beepCount, 0);
                    }});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, EventsDuringDrawing, ::testing::ValuesIn(DuringDrawingRows()),
                         [](const ::testing::TestParamInfo<DuringDrawing>& p) {
                           return std::string(p.param.name) + "_" + p.param.shape.toolName;
                         });

TEST(Restarts, ManyRestartsAtEveryYieldKeepTheCallDepthBounded) {
  HeadlessGame game;
  game.Start(kSmallW, kSmallH);
  // A paint at each of the next 200 yields: the drawing starts over every time.
  const int first = game.host.YieldCount();
  game.host.SetYieldHook([first](int index, HeadlessHost& host) {
    if (index - first < 200) host.PostPaint();
  });
  game.host.PostPaint();
  game.RunUntilIdle();
  EXPECT_EQ(game.form.MaxStepDepth(), 1);
  EXPECT_EQ(game.host.MaxDeliveryDepth(), 2);
  EXPECT_GE(game.host.YieldCount() - first, 200);
  ExpectFinished(game, kSquarePrompt);
  EXPECT_EQ(Picture(game.host.Dc()), CleanPicture(kSmallW, kSmallH, 36000.5));
}

TEST(Restarts, RowStepStoppedThenRestartedInTheSameYieldRunsOnInTheLoopBelow) {
  // Minimise and restore within one yield: the stopped chain finds phase 0 and goes on.
  HeadlessGame game;
  game.Start(kSmallW, kSmallH);
  AtRowStep(game, 2, [](HeadlessHost& host) {
    host.PostMinimize();
    host.PostRestore();
  });
  game.host.PostPaint();
  game.RunUntilIdle();
  EXPECT_EQ(game.form.MaxStepDepth(), 1);
  ExpectFinished(game, kSquarePrompt);
  EXPECT_EQ(Picture(game.host.Dc()), CleanPicture(kSmallW, kSmallH, 36000.5));
}

TEST(TooSmall, ThreePromptHeightsIsLaidOutAndOnePixelLessIsNot) {
  HeadlessGame fits;
  fits.Start(kSmallW, 48);  // 720 twips: exactly three prompt heights
  ExpectFinished(fits, kSquarePrompt);
  EXPECT_FALSE(AllBackground(fits.host.Dc()));
  EXPECT_EQ(fits.form.mRows, 2);

  HeadlessGame small;
  small.Start(kSmallW, 47);
  EXPECT_EQ(small.host.PromptText(), kTooSmallPrompt);
  EXPECT_EQ(small.form.mPhase, kPhaseIdle);
  EXPECT_FALSE(small.form.mRunning);
  EXPECT_TRUE(AllBackground(small.host.Dc()));
  EXPECT_TRUE(small.form.mGrid.Empty());
  EXPECT_FALSE(small.host.ActionItemEnabled(kActionHint));
}

TEST(TooSmall, FromTheStartKeysAreIgnoredUntilTheWindowIsLargeEnough) {
  HeadlessGame game;
  game.Start(kSmallW, 20);
  ASSERT_TRUE(game.form.mTrail.Empty());
  for (const int key : {kKeyDown, kKeyRight, kKeyUp, kKeyPad1 + 1}) EXPECT_FALSE(game.Key(key));
  EXPECT_EQ(game.host.beepCount, 0);

  // New and an exposure only repeat the prompt: no maze until the window is large enough.
  game.host.PostActionClick(kActionNew);
  game.host.PostPaint();
  game.host.PostTiltChange(0);
  game.RunUntilIdle();
  EXPECT_TRUE(game.form.mGrid.Empty());
  EXPECT_EQ(game.host.PromptText(), kTooSmallPrompt);
  EXPECT_TRUE(AllBackground(game.host.Dc()));
  EXPECT_EQ(game.form.mPhase, kPhaseIdle);

  game.host.PostResize(kSmallW, kSmallH);
  game.RunUntilIdle();
  ExpectFinished(game, kSquarePrompt);
  EXPECT_EQ(game.form.mTilt, 90.0);
  EXPECT_TRUE(game.Key(kKeyUp));  // consumed (a beep at the start cell)
}

TEST(TooSmall, MinimisedBeforeTheFirstMazeStillGetsOneOnRestore) {
  HeadlessGame game;
  game.Start(kSmallW, 20);
  game.host.PostMinimize();
  game.host.PostResize(kSmallW, kSmallH);  // restored, then enlarged: one resize
  game.RunUntilIdle();
  EXPECT_FALSE(game.form.mGrid.Empty());
  ExpectFinished(game, kSquarePrompt);
}

// Shrunk below three prompt heights, a finished game keeps its maze but shows none: the prompt
// and the tilt bar move into the small window, Hint and Clear are disabled, and the walking
// keys pass on to the focused control. Minimised likewise.
TEST(TooSmall, AnExistingGameKeepsItsMazeButTakesNoInput) {
  for (const bool minimise : {false, true}) {
    SCOPED_TRACE(minimise ? "minimised" : "too small");
    HeadlessGame game;
    game.Start(kSmallW, kSmallH);
    const ByteGrid grid = game.form.mGrid;
    const ByteGrid trail = game.form.mTrail;
    ASSERT_TRUE(game.host.ActionItemEnabled(kActionHint));
    if (minimise) {
      game.host.PostMinimize();
    } else {
      game.host.PostResize(kSmallW, 30);
    }
    game.RunUntilIdle();
    if (!minimise) {
      const int innerW = kSmallW * 15, innerH = 30 * 15;
      EXPECT_EQ(game.host.PromptText(), kTooSmallPrompt);
      EXPECT_EQ(game.host.promptTopTw, innerH - 240);
      EXPECT_EQ(game.host.promptLeftTw, 0);
      EXPECT_EQ(game.host.promptWidthTw, innerW);
      EXPECT_GE(game.host.promptTopTw, 0);
      EXPECT_EQ(game.host.tiltLeftTw, innerW - 240);
      EXPECT_EQ(game.host.tiltHeightTw, innerH - 240);
    }
    EXPECT_EQ(game.form.mGrid, grid);
    EXPECT_TRUE(AllBackground(game.host.Dc()));
    EXPECT_FALSE(game.host.ActionItemEnabled(kActionHint));
    EXPECT_FALSE(game.host.ActionItemEnabled(kActionClear));
    // A paint of the small window leaves them so.
    game.host.PostPaint();
    game.RunUntilIdle();
    EXPECT_FALSE(game.host.ActionItemEnabled(kActionHint));

    const int d = OpenDirection(game.form);
    ASSERT_GE(d, 0);
    game.host.Dc().SetLogging(true);
    EXPECT_FALSE(game.Key(KeyFor(game.form.GridEntry(), d)));
    EXPECT_TRUE(Lines(game.host.Dc()).empty());
    EXPECT_EQ(game.form.mTrail, trail);
    EXPECT_EQ(game.host.beepCount, 0);
    EXPECT_GAME_CONSISTENT(game);
  }
}

// A window too small for even the prompt: the tilt bar's height stays at 0, never below.
TEST(TooSmall, TheTiltBarNeverGetsANegativeHeight) {
  HeadlessGame game;
  game.Start(kSmallW, 10);
  EXPECT_EQ(game.host.PromptText(), kTooSmallPrompt);
  EXPECT_EQ(game.host.tiltHeightTw, 0);
  EXPECT_EQ(game.host.promptTopTw, 10 * 15 - 240);
}

TEST(Minimise, RestoreRedrawsTheSameMazeTrailAndPlayerAndMaximiseMakesANewGame) {
  HeadlessGame game;
  game.Start(kSmallW, kSmallH);
  const int d = OpenDirection(game.form);
  ASSERT_GE(d, 0);
  ASSERT_TRUE(game.Key(KeyFor(game.form.GridEntry(), d)));
  const ByteGrid grid = game.form.mGrid;
  const ByteGrid trail = game.form.mTrail;
  const int row = game.form.mPlayerRow, col = game.form.mPlayerCol;

  // The picture of a plain redraw of this game.
  game.host.PostPaint();
  game.RunUntilIdle();
  const std::vector<gdi::Pixel> redrawn = Picture(game.host.Dc());

  game.clock.Set(1.0);
  game.host.PostMinimize();
  game.RunUntilIdle();
  EXPECT_TRUE(game.form.mMinimized);
  EXPECT_TRUE(AllBackground(game.host.Dc()));
  game.host.PostRestore();
  game.RunUntilIdle();
  EXPECT_FALSE(game.form.mMinimized);
  EXPECT_EQ(game.form.mGrid, grid);
  EXPECT_EQ(game.form.mTrail, trail);
  EXPECT_EQ(game.form.mPlayerRow, row);
  EXPECT_EQ(game.form.mPlayerCol, col);
  EXPECT_EQ(game.form.mSeedText, "36000.5");
  EXPECT_EQ(Picture(game.host.Dc()), redrawn);
  ExpectFinished(game, kSquarePrompt);

  game.host.PostResize(kSmallW + 100, kSmallH + 60);  // maximise
  game.RunUntilIdle();
  EXPECT_EQ(game.form.mSeedText, "1");
  EXPECT_EQ(game.form.mPlayerRow, 1);
  EXPECT_EQ(game.form.mPlayerCol, 1);
  ExpectFinished(game, kSquarePrompt);
}

TEST(Tilt, ValueSetsTheTiltAndOnlyAChangeRedrawsAnIdleWindow) {
  struct Row {
    int value;
    double tilt;
  };
  for (const Row row : {Row{0, 90.0}, Row{60, 30.0}, Row{45, 45.0}, Row{5, 85.0}}) {
    SCOPED_TRACE(row.value);
    HeadlessGame game;
    game.Start(kSmallW, kSmallH);
    const std::vector<gdi::Pixel> before = Picture(game.host.Dc());
    const int clears = game.host.clearCount;

    // Dragging the thumb with nothing being drawn changes nothing until it is released.
    game.host.PostTiltScroll(row.value);
    game.RunUntilIdle();
    EXPECT_EQ(game.form.mTilt, 45.0);
    EXPECT_EQ(game.host.clearCount, clears);
    EXPECT_EQ(Picture(game.host.Dc()), before);

    game.host.PostTiltChange(row.value);
    game.RunUntilIdle();
    EXPECT_EQ(game.form.mTilt, row.tilt);
    EXPECT_NEAR(game.form.mSinTilt, std::sin(row.tilt * std::atan(1.0) / 45), 1e-12);
    EXPECT_GT(game.host.clearCount, clears);
    ExpectFinished(game, kSquarePrompt);
    EXPECT_EQ(Picture(game.host.Dc()), CleanPicture(kSmallW, kSmallH, 36000.5, row.value));
  }
}

TEST(Tilt, DraggingDuringADrawingRestartsItAtEveryScrollEvent) {
  HeadlessGame game;
  game.Start(kSmallW, kSmallH);
  int restarts = 0;
  game.host.SetYieldHook([&](int, HeadlessHost& host) {
    if (game.form.mPhase == 1) ++restarts;  // the yield after a layout step
    if (game.form.mPhase == 4 && host.tiltValue < 60) host.PostTiltScroll(host.tiltValue + 5);
  });
  game.host.PostPaint();
  game.RunUntilIdle();
  EXPECT_EQ(game.host.tiltValue, 60);
  EXPECT_EQ(restarts, 1 + (60 - 45) / 5);
  EXPECT_EQ(game.form.mTilt, 30.0);
  ExpectFinished(game, kSquarePrompt);
}

TEST(Paint, AnExposureRedrawsTheWholeSceneAndDisablesHintAndClearUntilItEnds) {
  HeadlessGame game;
  game.Start(kSmallW, kSmallH);
  const std::vector<gdi::Pixel> before = Picture(game.host.Dc());
  bool disabledDuring = true;
  game.host.SetYieldHook([&](int, HeadlessHost& host) {
    disabledDuring = disabledDuring && !host.ActionItemEnabled(kActionHint) &&
                     !host.ActionItemEnabled(kActionClear);
  });
  const int clears = game.host.clearCount;
  game.host.PostPaint();
  game.RunUntilIdle();
  EXPECT_TRUE(disabledDuring);
  EXPECT_EQ(game.host.clearCount, clears + 1);
  EXPECT_EQ(Picture(game.host.Dc()), before);
  ExpectFinished(game, kSquarePrompt);
}

TEST(Close, AnIdleWindowClosesAndTakesNoFurtherEvents) {
  HeadlessGame game;
  game.Start(kSmallW, kSmallH);
  game.host.PostClose();
  game.host.PostPaint();
  game.RunUntilIdle();
  EXPECT_TRUE(game.host.Closed());
  EXPECT_EQ(game.form.mPhase, kPhaseClosing);
  EXPECT_TRUE(game.form.mGrid.Empty() && game.form.mTrail.Empty());
  EXPECT_EQ(game.host.PendingCount(), 0u);
  // Handlers called after the close leave the closing state alone.
  game.form.Form_Paint();
  game.form.Form_Resize();
  game.form.vsrTilt_Change();
  int key = kKeyDown;
  game.form.Form_KeyDown(key, 0);
  EXPECT_EQ(key, kKeyDown);
  EXPECT_EQ(game.form.mPhase, kPhaseClosing);
  EXPECT_TRUE(game.form.mGrid.Empty());
}

}  // namespace
}  // namespace tessary::testing
