// The two scenes driven step by step without a window, on the smallest mazes of each style:
// the order of the phases, the floor before the walls, a front for every solid wall and none
// for an open one, the same drawing from any cursor; and the projection of a drawing area.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "maze/layout.h"
#include "maze/maze.h"
#include "maze/maze_shape.h"
#include "render/scene.h"
#include "render_fixture.h"

namespace tessary {
namespace {

// A cell shape as this layer draws it: the maze layer's side, which lays out and carves the
// grid, and the scene's own routines for its size and its steps. The game pairs them in its
// shape list, which lives a layer above these tests.
struct SceneShape {
  // The tools' name of the shape.
  const char* name;
  const MazeShape& maze;
  MazeExtent (*extent)(int cols, int rows, double sqrt3);
  std::uint8_t (*step)(std::uint8_t phase, SceneCursor& cursor, const ByteGrid& grid,
                       const Surface& surface, const Projection& view, const StartupTables& tables);
};

const SceneShape kSquareScene{
    .name = "square",
    .maze = SquareMazeShape(),
    .extent = [](int cols, int rows, double /*sqrt3*/) { return SquareMazeExtent(cols, rows); },
    .step =
        [](std::uint8_t phase, SceneCursor& cursor, const ByteGrid& grid, const Surface& surface,
           const Projection& view, const StartupTables& /*tables*/) {
          return SquareSceneStep(phase, cursor, grid, surface, view);
        }};
const SceneShape kHexScene{
    .name = "hex", .maze = HexMazeShape(), .extent = HexMazeExtent, .step = HexSceneStep};
const SceneShape* const kSceneShapes[] = {&kSquareScene, &kHexScene};

// The smallest window the game lays a 2 x 2 square and a 3 x 2 hexagonal maze out in is
// 88 x 66 pixels; the tilt bar and the prompt take 16 of them each, at the initial tilt of 45.
constexpr double kAreaWidth = 72;
constexpr double kAreaHeight = 50;
constexpr double kTilt = 45;

// What one step did: the phase it was entered with and the one it named, the grid rows it
// covered (the cursor's row before and after; before the first step the cursor may hold
// anything) and what it drew.
struct Step {
  std::uint8_t entered = 0;
  std::uint8_t next = 0;
  int rowBefore = 0;
  int rowAfter = 0;
  std::vector<gdi::Operation> ops;
  friend bool operator==(const Step&, const Step&) = default;
};
void PrintTo(const Step& s, std::ostream* os) {
  *os << "phase " << int{s.entered} << " to " << int{s.next} << ", rows " << s.rowBefore << " to "
      << s.rowAfter << ", " << s.ops.size() << " fills";
}

// A run of steps entered with the same phase that name the same next phase and all draw or
// all draw nothing.
struct PhaseRun {
  int entered, next, count;
  bool draws;
};

// Whether the wall at a position has a front (and a top) when it is solid: in the square grid
// every position but the cells; in the hexagonal one the sides at their places of the
// eight-column period.
bool SquareHasFront(int row, int col) { return row % 2 == 0 || col % 2 == 0; }
bool HexHasFront(int row, int col) {
  const int k = col % 8;
  switch (row % 4) {
    case 0:
      return k == 3;
    case 2:
      return k == 7;
    default:
      return k == 1 || k == 5;
  }
}
// The joints a wall row draws, open or solid: the square walls have none; the hexagonal ones
// stand at their places of the period.
int SquareJointsInRow(int /*row*/, int /*lastCol*/) { return 0; }
int HexJointsInRow(int row, int lastCol) {
  int joints = 0;
  for (int col = 0; col <= lastCol; ++col) {
    const int k = col % 8;
    if (row % 4 == 0) joints += k == 2 || k == 4 ? 1 : 0;
    if (row % 4 == 2) joints += k == 0 || k == 6 ? 1 : 0;
  }
  return joints;
}

// A maze of one shape, what its drawing's steps are expected to do, and a model of its walls.
struct SceneCase {
  std::string name;
  const SceneShape* shape;
  int cols, rows;
  std::vector<PhaseRun> runs;
  bool (*hasFront)(int row, int col);
  int (*jointsInRow)(int row, int lastCol);
  // Open fronted walls: one fewer than the cells between them, the entrance and the exit.
  int openFronts;
};

const SceneCase kSquare{.name = "Square",
                        .shape = &kSquareScene,
                        .cols = 2,
                        .rows = 2,
                        .runs = {{1, 4, 1, true},  // the floor
                                 {4, 4, 3, true},  // R + 1 row pairs, the last even row alone
                                 {4, 5, 1, false}},
                        .hasFront = SquareHasFront,
                        .jointsInRow = SquareJointsInRow,
                        .openFronts = 5};
const SceneCase kHex{.name = "Hex",
                     .shape = &kHexScene,
                     .cols = 3,
                     .rows = 2,
                     .runs = {{1, 2, 1, false},  // the templates
                              {2, 2, 2, true},   // R floor strips
                              {2, 3, 1, false},
                              {3, 3, 2, true},  // C \ 2 + 1 outline periods
                              {3, 4, 1, false},
                              {4, 4, 9, true},  // 4R + 1 wall rows
                              {4, 5, 1, false}},
                     .hasFront = HexHasFront,
                     .jointsInRow = HexJointsInRow,
                     .openFronts = 6};
const SceneCase* const kSceneCases[] = {&kSquare, &kHex};

class SceneDrawing : public RenderTest, public ::testing::WithParamInterface<const SceneCase*> {
 protected:
  void SetUp() override {
    const SceneCase& c = *GetParam();
    const MazeShape& maze = c.shape->maze;
    dc.Resize(88, 66);
    surface.base = kAreaHeight;
    UseGamePalette();
    view = SceneProjection(c.shape->extent(c.cols, c.rows, tables.mSqrt3), kTilt, kAreaWidth,
                           kAreaHeight);
    const MazeLayout layout = maze.checkedGrid(c.cols, c.rows);
    grid.Reallocate(layout.lastRow, layout.lastCol);
    StepStack stack(static_cast<std::size_t>(layout.cellCount) + 1);
    maze.carve(grid, layout.lastCol, layout.lastRow, stack, c.cols, c.rows, {}, tables);
  }

  // Runs a whole drawing of `shape` from phase 1 to the idle phase on this cursor.
  std::vector<Step> Draw(SceneCursor& cursor, const SceneShape& shape) {
    std::vector<Step> steps;
    std::uint8_t phase = 1;
    while (phase != kPhaseIdle && steps.size() < 100) {
      dc.ClearLog();
      Step step;
      step.entered = phase;
      step.rowBefore = steps.empty() ? -1 : cursor.mScanRow;
      phase = shape.step(phase, cursor, grid, surface, view, tables);
      step.next = phase;
      step.rowAfter = cursor.mScanRow;
      step.ops = Drawn();
      steps.push_back(std::move(step));
    }
    return steps;
  }
  std::vector<Step> Draw(SceneCursor& cursor) { return Draw(cursor, *GetParam()->shape); }

  bool Solid(int row, int col) const { return grid(row, col) == 0; }

  ByteGrid grid;
};

int CountFills(const std::vector<gdi::Operation>& ops, int color, std::size_t corners) {
  int n = 0;
  for (const gdi::Operation& op : ops) {
    n += op.color == gdi::PALETTEINDEX(color) && op.points.size() == corners ? 1 : 0;
  }
  return n;
}

TEST_P(SceneDrawing, PhasesFollowInOrderToTheIdlePhase) {
  SceneCursor cursor;
  const std::vector<Step> steps = Draw(cursor);
  std::vector<PhaseRun> runs;
  for (const Step& s : steps) {
    const bool draws = !s.ops.empty();
    if (!runs.empty() && runs.back().entered == s.entered && runs.back().next == s.next &&
        runs.back().draws == draws) {
      ++runs.back().count;
    } else {
      runs.push_back({s.entered, s.next, 1, draws});
    }
  }
  const std::vector<PhaseRun>& want = GetParam()->runs;
  ASSERT_EQ(runs.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "run " << i);
    EXPECT_EQ(runs[i].entered, want[i].entered);
    EXPECT_EQ(runs[i].next, want[i].next);
    EXPECT_EQ(runs[i].count, want[i].count);
    EXPECT_EQ(runs[i].draws, want[i].draws);
  }
  // The wall rows are drawn once each, from the first to the last.
  int row = 0;
  for (const Step& s : steps) {
    if (s.entered != kPhaseRows || s.ops.empty()) continue;
    EXPECT_EQ(s.rowBefore, row);
    row = s.rowAfter;
  }
  EXPECT_EQ(row, grid.LastRow() + 1);
}

// The floor steps paint only floor, the first fill of all; the wall steps never paint it.
TEST_P(SceneDrawing, TheFloorComesFirst) {
  SceneCursor cursor;
  const std::vector<Step> steps = Draw(cursor);
  bool first = true;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    for (const gdi::Operation& op : steps[i].ops) {
      SCOPED_TRACE(testing::Message() << "step " << i);
      const bool floor = op.color == gdi::PALETTEINDEX(kFloorColor);
      EXPECT_EQ(floor, steps[i].entered != kPhaseRows);
      if (first) {
        EXPECT_TRUE(floor) << "the first fill";
      }
      first = false;
    }
  }
  EXPECT_FALSE(first);
  if (&GetParam()->shape->maze == &SquareMazeShape()) {
    // The square floor is one quadrilateral under the whole maze.
    const double W = view.mazeWidth, H = view.mazeHeight;
    EXPECT_EQ(steps[0].ops,
              std::vector<gdi::Operation>{
                  FillOp(Projected({{0, 0, 0}, {W, 0, 0}, {W, H, 0}, {0, H, 0}}), kFloorColor)});
  }
}

// Every solid wall that has a front gets its top, in the step of its row; an open one (the
// carved walls, the entrance and the exit) gets none. The hexagonal joints stand everywhere.
TEST_P(SceneDrawing, OnlySolidWallsGetFronts) {
  SceneCursor cursor;
  int open = 0;
  for (const Step& s : Draw(cursor)) {
    if (s.entered != kPhaseRows) continue;
    int solid = 0;
    int joints = 0;
    for (int row = s.rowBefore; row < s.rowAfter; ++row) {
      for (int col = 0; col <= grid.LastCol(); ++col) {
        if (!GetParam()->hasFront(row, col)) continue;
        solid += Solid(row, col) ? 1 : 0;
        open += Solid(row, col) ? 0 : 1;
      }
      joints += GetParam()->jointsInRow(row, grid.LastCol());
    }
    SCOPED_TRACE(testing::Message() << "rows " << s.rowBefore << " to " << s.rowAfter - 1);
    EXPECT_EQ(CountFills(s.ops, kTopColor, 4), solid);
    EXPECT_EQ(CountFills(s.ops, kTopColor, 3), joints);
  }
  EXPECT_EQ(open, GetParam()->openFronts);
}

// A drawing depends on nothing but the grid and the projection: the same cursor drawn with
// twice, after a drawing of each other style, or filled with rubbish beforehand, paints the same.
TEST_P(SceneDrawing, TheSameDrawingFromAnyCursor) {
  SceneCursor cursor;
  const std::vector<Step> first = Draw(cursor);
  EXPECT_EQ(Draw(cursor), first);

  SceneCursor rubbish;
  for (auto& tile : rubbish.mTileTemplate) {
    for (MazePoint& p : tile) p = {123.5, -45.25};
  }
  for (auto& joint : rubbish.mJointTemplate) {
    for (MazePoint& p : joint) p = {-7.0, 88.0};
  }
  for (auto& tile : rubbish.mTileWork) {
    for (MazePoint& p : tile) p = {99.0, 99.0};
  }
  rubbish.mScanRow = 3;
  rubbish.mScanCol = 5;
  rubbish.mScanY = 2.5;
  rubbish.mScanBand = 2;
  EXPECT_EQ(Draw(rubbish), first);

  const ByteGrid own = grid;
  for (const SceneCase* other : kSceneCases) {
    if (other == GetParam()) continue;
    const MazeLayout layout = other->shape->maze.checkedGrid(other->cols, other->rows);
    grid.Reallocate(layout.lastRow, layout.lastCol);  // any grid of the other style
    (void)Draw(cursor, *other->shape);
  }
  grid = own;
  EXPECT_EQ(Draw(cursor), first);
}

// The pieces of the nearest wall row are placed at sums of sqrt 3, one a row period, which may
// run a little past the maze's depth: however far, no wall reaches the prompt line below the
// drawing area. Windows of 800 x 600 and 1024 x 768, whose row counts sum past the depth,
// at every fifth tilt, all walls standing.
TEST_F(RenderTest, HexWallsStayAboveThePromptLine) {
  dc.SetLogging(false);
  const double s = tables.mSqrt3;
  struct Window {
    int width, height;
  };
  for (const Window w : {Window{800, 600}, Window{1024, 768}, Window{500, 900}}) {
    const int areaWidth = w.width - 16, areaHeight = w.height - 16;
    const MazeLayout layout = HexLayout(areaWidth * 15.0, areaHeight * 15.0, s);
    ByteGrid solid(layout.lastRow, layout.lastCol);
    for (int r = 0; r <= layout.lastRow; ++r) {
      for (int c = 0; c <= layout.lastCol; ++c) solid(r, c) = 0;
    }
    ASSERT_TRUE(dc.Resize(w.width, w.height));
    surface.base = areaHeight;
    for (int bar = 0; bar <= 60; bar += 5) {
      SCOPED_TRACE(testing::Message()
                   << w.width << " x " << w.height << ", " << layout.rows << " rows, bar " << bar);
      dc.Clear();
      view = SceneProjection(HexMazeExtent(layout.cols, layout.rows, s), 90 - bar, areaWidth,
                             areaHeight);
      SceneCursor cursor;
      std::uint8_t phase = 1;
      while (phase != kPhaseIdle) phase = HexSceneStep(phase, cursor, solid, surface, view, tables);
      const gdi::Pixel background = gdi::ToPixel(dc.Background());
      int painted = 0;
      for (int y = areaHeight; y < w.height; ++y) {
        for (int x = 0; x < w.width; ++x) painted += dc.PixelAt(x, y) != background ? 1 : 0;
      }
      EXPECT_EQ(painted, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, SceneDrawing, ::testing::ValuesIn(kSceneCases),
                         [](const ::testing::TestParamInfo<const SceneCase*>& p) {
                           return p.param->name;
                         });

// Worked projections: the smallest mazes in the smallest window that holds them (the values
// the game computes there), at 45 and at 60 degrees (where the picture has to shrink to fit),
// a maze deeper than wide (its depth is the
// viewing distance), and an area without width or height, which gets scales of 0.
TEST(SceneProjection, WorkedValues) {
  const double s = std::sqrt(3.0);
  struct Case {
    const SceneShape* shape;
    int cols, rows;
    double tilt, width, height;
    Projection want;
  };
  const double c45 = 0.7071067811865476, s45 = 0.7071067811865475;
  const Case cases[] = {
      {&kSquareScene,
       2,
       2,
       45,
       72,
       50,
       // W = H = 2.25; scale x 71 / (W / (W - 2) * W), scale y 49 / sqrt(H * H + 4)
       {2.25, 9, 2.25, 3.506172839506173, 16.276914051333033, c45, s45, 2.25}},
      {&kHexScene,
       3,
       2,
       45,
       72,
       50,
       // W = 3 + 2 + 0.25 / sqrt3, H = 2 sqrt3 + 0.25
       {5.1443375672974065, 1.6360640221332923, 3.7141016151377544, 8.435845077587908,
        11.615891995127399, c45, s45, 5.1443375672974065}},
      {&kSquareScene,
       2,
       2,
       60,
       72,
       50,
       // The far wall tops would reach 58.9 pixels up, above the area: shrunk by 0.831 to
       // fit 49 pixels and lifted half a pixel, the centre line staying at pixel 35.5.
       {2.25, 11.058169803377627, 2.25, 2.913855800496032, 13.527165543080359, 0.5000000000000001,
        0.8660254037844386, 2.25, 0.036962658467336366}},
      {&kSquareScene,
       2,
       5,
       45,
       72,
       50,
       {2.25, 9, 5.25, 3.506172839506173, 8.721885526003701, c45, s45, 5.25}},
      {&kHexScene,
       3,
       2,
       0,
       0.5,
       -3,
       {5.1443375672974065, 1.6360640221332923, 3.7141016151377544, 0, 0, 1, 0,
        5.1443375672974065}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shape->name << " " << c.cols << " x " << c.rows << " at "
                                    << c.tilt << " in " << c.width << " x " << c.height);
    const Projection v =
        SceneProjection(c.shape->extent(c.cols, c.rows, s), c.tilt, c.width, c.height);
    EXPECT_DOUBLE_EQ(v.mazeWidth, c.want.mazeWidth);
    EXPECT_DOUBLE_EQ(v.shiftX, c.want.shiftX);
    EXPECT_DOUBLE_EQ(v.mazeHeight, c.want.mazeHeight);
    EXPECT_DOUBLE_EQ(v.scaleX, c.want.scaleX);
    EXPECT_DOUBLE_EQ(v.scaleY, c.want.scaleY);
    EXPECT_DOUBLE_EQ(v.cosTilt, c.want.cosTilt);
    EXPECT_DOUBLE_EQ(v.sinTilt, c.want.sinTilt);
    EXPECT_DOUBLE_EQ(v.viewDistance, c.want.viewDistance);
    EXPECT_DOUBLE_EQ(v.shiftY, c.want.shiftY);
  }
}

// Over every tilt and a table of drawing areas (the default window's, full HD, a tall and a
// wide one, and a tiny one), the floor and the wall tops lie within the drawing area. Where
// the picture had to shrink it shrinks the same across and up, fills the area's height and
// keeps the centre line where the design's scales put it; where it fits it is left alone.
TEST(SceneProjection, TheWholeMazeFitsTheDrawingArea) {
  const double s = std::sqrt(3.0);
  struct Area {
    double width, height;
  };
  const Area areas[] = {{532, 309}, {1904, 1064}, {484, 884}, {1584, 284}, {72, 50}};
  for (const SceneShape* shape : kSceneShapes) {
    for (const Area& area : areas) {
      const MazeLayout layout = shape->maze.layout(area.width * 15, area.height * 15, s);
      for (int bar = 0; bar <= 60; bar += 5) {
        SCOPED_TRACE(testing::Message()
                     << shape->name << " " << area.width << " x " << area.height << " bar " << bar);
        const Projection v = SceneProjection(shape->extent(layout.cols, layout.rows, s), 90 - bar,
                                             area.width, area.height);
        const double W = v.mazeWidth, H = v.mazeHeight;
        double low = 1e300, high = -1e300;
        for (const double y : {0.0, H}) {
          for (const double z : {0.0, 2.0}) {
            low = std::min(low, ProjectedHeight(y, z, v) * v.scaleY);
            high = std::max(high, ProjectedHeight(y, z, v) * v.scaleY);
          }
        }
        EXPECT_GE(low, 0);
        EXPECT_LE(high, area.height);
        const double designX = (area.width - 1) / ((W / (W - 2)) * W);
        const double designY = (area.height - 1) / std::sqrt(H * H + 4);
        EXPECT_NEAR(v.scaleX / v.scaleY, designX / designY, 1e-9 * designX / designY);
        EXPECT_NEAR((W / 2 + v.shiftX) * v.scaleX, (area.width - 1) / 2, 1e-9 * area.width);
        if (v.shiftY == 0) {
          EXPECT_EQ(v.scaleY, designY);
        } else if (v.scaleY < designY) {
          EXPECT_NEAR(high - low, area.height - 1, 1e-9 * area.height);
        } else {
          EXPECT_NEAR(low, 0.5, 1e-9);
        }
      }
    }
  }
}

}  // namespace
}  // namespace tessary
