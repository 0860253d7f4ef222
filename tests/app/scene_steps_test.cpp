// How many steps a drawing takes in each style, and what the steps without drawing leave behind.
#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "render/scene.h"
#include "scene_support.h"

namespace tessary::scene_test {
namespace {

// The phase each recorded step was entered with: a repaint starts at the layout step, and
// without interfering events every later step runs the phase the one before it set.
std::vector<int> EntryPhases(const StepRecorder& recorder) {
  std::vector<int> entry;
  int phase = kPhaseLayout;
  for (const StepRecord& s : recorder.steps) {
    entry.push_back(phase);
    phase = s.phase;
  }
  return entry;
}

std::map<int, int> CountByEntryPhase(const StepRecorder& recorder) {
  std::map<int, int> counts;
  for (int phase : EntryPhases(recorder)) ++counts[phase];
  return counts;
}

struct SizeCase {
  const char* toolName;
  int width;
  int height;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.toolName << " " << c.width << "x" << c.height;
}

class SceneSteps : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SceneSteps, ARedrawTakesTheStepsOfItsStyle) {
  const SizeCase c = GetParam();
  const ShapeEntry& shape = NamedShape(c.toolName);
  HeadlessGame game;
  game.Start(c.width, c.height);
  UseShape(game, shape);
  StepRecorder recorder(game);
  Repaint(game);

  const frmTessary& f = game.form;
  const int R = f.mRows;
  const int C = f.mCols;
  std::map<int, int> expected;
  switch (GeometryOf(shape)) {
    case Geometry::kSquare:
      // layout, floor, R + 1 row pairs (the last even row alone) and the one that finishes.
      expected = {{0, 1}, {1, 1}, {4, R + 2}};
      break;
    case Geometry::kHex:
      // layout, templates, R strip steps and the one that finds them done, C \ 2 + 1 outline
      // steps and the one after, 4R + 1 wall rows and the one that finishes.
      expected = {{0, 1}, {1, 1}, {2, R + 1}, {3, C / 2 + 2}, {4, 4 * R + 2}};
      break;
  }
  EXPECT_EQ(CountByEntryPhase(recorder), expected);
  ASSERT_FALSE(recorder.steps.empty());
  EXPECT_EQ(recorder.steps.back().phase, kPhaseIdle);
  EXPECT_TRUE(recorder.steps.back().ops.empty()) << "the finishing row step draws nothing";
  EXPECT_FALSE(f.mRunning);
  EXPECT_EQ(f.StepDepth(), 0);
  EXPECT_EQ(f.MaxStepDepth(), 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SceneSteps,
                         ::testing::Values(SizeCase{"square", kDefaultWidth, kDefaultHeight},
                                           SizeCase{"hex", kDefaultWidth, kDefaultHeight},
                                           SizeCase{"square", 160, 48}, SizeCase{"hex", 160, 48},
                                           SizeCase{"square", 900, 700},
                                           SizeCase{"hex", 900, 700}));

// The steps that only prepare the next kind of step draw nothing: the layout step, the
// templates, the step after the last strip and the one after the last outline period.
TEST(SceneSteps, PreparingStepsDrawNothing) {
  HeadlessGame game;
  game.Start(kDefaultWidth, kDefaultHeight);
  UseShape(game, NamedShape("hex"));
  StepRecorder recorder(game);
  Repaint(game);

  const std::vector<int> entry = EntryPhases(recorder);
  for (std::size_t i = 0; i < recorder.steps.size(); ++i) {
    const StepRecord& s = recorder.steps[i];
    SCOPED_TRACE(testing::Message() << "step " << i << " entered with phase " << entry[i]);
    if (entry[i] == 0 || entry[i] == 1) {
      EXPECT_TRUE(s.ops.empty());
    } else if (entry[i] == 2 || entry[i] == 3) {
      // Only the step that moves on to the next phase draws nothing.
      EXPECT_EQ(s.ops.empty(), s.phase != entry[i]);
    }
  }
  // The outline step that finds the outline done sets the cursor to the first wall row.
  int toRows = 0;
  for (std::size_t i = 0; i < recorder.steps.size(); ++i) {
    const StepRecord& s = recorder.steps[i];
    if (entry[i] != 3 || s.phase != 4) continue;
    ++toRows;
    EXPECT_EQ(s.scanRow, 0);
    EXPECT_EQ(s.scanBand, 0);
    EXPECT_EQ(s.scanY, 0.0);
  }
  EXPECT_EQ(toRows, 1);
}

// A drawing area of zero width or less (a window narrower than the tilt bar) lays out the
// smallest maze and draws it without any width: nothing is filled, and the run still finishes.
TEST(SceneSteps, ADrawingAreaWithoutWidthDrawsTheSmallestMaze) {
  for (const ShapeEntry& shape : DefaultShapes().entries) {
    for (const int width : {16, 10, 0}) {
      SCOPED_TRACE(testing::Message() << shape.toolName << " width " << width);
      HeadlessGame game;
      game.Start(width, kDefaultHeight);
      UseShape(game, shape);
      const frmTessary& f = game.form;
      EXPECT_EQ(f.mCols, Model(shape).minCols);
      EXPECT_EQ(f.mRows, 2);
      EXPECT_EQ(f.mScaleX, 0.0);
      EXPECT_FALSE(f.mRunning);
      EXPECT_EQ(f.mPhase, kPhaseIdle);
      EXPECT_TRUE(game.host.ActionItemEnabled(kActionHint));

      StepRecorder recorder(game);
      Repaint(game);
      const gdi::DeviceContext& dc = game.host.Dc();
      const gdi::Pixel floor = gdi::ToPixel(Rgb(game, kFloorColor));
      for (const StepRecord& s : recorder.steps) {
        for (const gdi::Operation& op : s.ops) {
          for (const gdi::POINT& p : op.points) EXPECT_EQ(p.x, 0);
        }
      }
      for (int y = 0; y < dc.Height(); ++y) {
        for (int x = 0; x < dc.Width(); ++x) ASSERT_NE(dc.PixelAt(x, y), floor) << x << "," << y;
      }
    }
  }
}

// The game draws with the projection of its drawing area, the window less the tilt bar's width
// and the prompt's height (16 pixels each), at 90 degrees less the tilt bar's value. 88 x 66
// is the smallest window that holds the smallest maze of each style.
TEST(SceneSteps, TheGameProjectsItsDrawingArea) {
  for (const ShapeEntry& shape : DefaultShapes().entries) {
    SCOPED_TRACE(shape.toolName);
    HeadlessGame game;
    game.Start(88, 66);
    UseShape(game, shape);
    const frmTessary& f = game.form;
    ASSERT_EQ(f.mCols, Model(shape).minCols);
    ASSERT_EQ(f.mRows, 2);
    for (const int barValue : {45, 30}) {
      SCOPED_TRACE(testing::Message() << "tilt bar at " << barValue);
      if (barValue != game.host.TiltValue()) {
        game.host.PostTiltChange(barValue);
        game.RunUntilIdle();
      }
      const Projection want = SceneProjection(
          shape.cell->extent(f.mCols, f.mRows, f.mTables.mSqrt3), 90 - barValue, 72, 50);
      const Projection got = f.CurrentProjection();
      EXPECT_EQ(got.mazeWidth, want.mazeWidth);
      EXPECT_EQ(got.shiftX, want.shiftX);
      EXPECT_EQ(got.mazeHeight, want.mazeHeight);
      EXPECT_EQ(got.scaleX, want.scaleX);
      EXPECT_EQ(got.scaleY, want.scaleY);
      EXPECT_EQ(got.cosTilt, want.cosTilt);
      EXPECT_EQ(got.sinTilt, want.sinTilt);
      EXPECT_EQ(got.viewDistance, want.viewDistance);
    }
  }
}

}  // namespace
}  // namespace tessary::scene_test
