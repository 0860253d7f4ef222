// The square cell shape: a grid of 2 x cols + 1 by 2 x rows + 1 positions, walked with the arrow
// keys one cell up, down, left or right.
#include <cmath>

#include "app/cell_shape.h"
#include "app/key_codes.h"
#include "render/marks.h"

namespace tessary {
namespace {

// The arrow key of the swipe's dominant axis; a tie goes to the horizontal one.
int SquareSwipeKey(const Projection& /*view*/, double /*fromX*/, double /*fromY*/, double dx,
                   double dy, double /*length*/) {
  if (std::fabs(dx) >= std::fabs(dy)) return dx < 0 ? kKeyLeft : kKeyRight;
  return dy < 0 ? kKeyUp : kKeyDown;
}

}  // namespace

std::uint8_t RunSquareScene(std::uint8_t phase, SceneCursor& cursor, const ByteGrid& grid,
                            const Surface& surface, const Projection& view,
                            const StartupTables& /*tables*/) {
  return SquareSceneStep(phase, cursor, grid, surface, view);
}

const CellShape& SquareShape() {
  static constexpr CellShape kShape = {
      .drawsInPhase = [](std::uint8_t phase) { return phase == 1 || phase == kPhaseRows; },
      .extent = [](int cols, int rows, double /*sqrt3*/) { return SquareMazeExtent(cols, rows); },
      .sceneStep = RunSquareScene,
      .drawTrail = DrawSquareTrail,
      .drawHint = DrawSquareHint,
      .startCentre =
          [](const StartupTables& /*tables*/) {
            return MazePoint{1.25 / 2, 1.25 / 2};
          },
      .keyDirection = {{0, 2, 3, 1, kNoDirection, kNoDirection, kNoDirection, kNoDirection}},
      .centreStep =
          [](int dc, int dr, double /*sqrt3*/) {
            return CentreStep{static_cast<double>(dc), static_cast<double>(dr)};
          },
      .swipeKey = SquareSwipeKey,
      .prompt = "使用方向键走动！",
  };
  return kShape;
}

}  // namespace tessary
