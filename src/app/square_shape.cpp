// The square cell shape: a grid of 2 x cols + 1 by 2 x rows + 1 positions, walked with the arrow
// keys one cell up, down, left or right.
#include <cmath>

#include "app/cell_shape.h"
#include "app/frm_tessary.h"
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

// A friend of the game, for its scene routine.
const CellShape& SquareShape() {
  static constexpr CellShape kShape = {
      &frmTessary::RunSquareScene,
      SquareMazeShape,
      [](std::uint8_t phase) { return phase == 1 || phase == kPhaseRows; },
      [](double widthTw, double heightTw, double /*sqrt3*/) {
        return SquareLayout(widthTw, heightTw);
      },
      GenerateSquareMaze,
      [](int cols, int rows, double /*sqrt3*/) { return SquareMazeExtent(cols, rows); },
      [](std::uint8_t phase, SceneCursor& cursor, const ByteGrid& grid, const Surface& surface,
         const Projection& view, const StartupTables& /*tables*/) {
        return SquareSceneStep(phase, cursor, grid, surface, view);
      },
      DrawSquareTrail,
      DrawSquareHint,
      [](const StartupTables& /*tables*/) {
        return MazePoint{1.25 / 2, 1.25 / 2};
      },
      {{0, 2, 3, 1, kNoDirection, kNoDirection, kNoDirection, kNoDirection}},
      [](int dc, int dr, double /*sqrt3*/) {
        return CentreStep{static_cast<double>(dc), static_cast<double>(dr)};
      },
      SquareSwipeKey,
      "使用方向键走动！",
  };
  return kShape;
}

}  // namespace tessary
