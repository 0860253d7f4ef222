// The square cell shape: a grid of 2 x cols + 1 by 2 x rows + 1 positions, walked with the arrow
// keys one cell up, down, left or right.
#include <cmath>

#include "app/cell_shape.h"
#include "app/frm_tessary.h"
#include "app/key_codes.h"
#include "render/marks.h"

namespace tessary {
namespace {

int SquareKeyDirection(int keyCode) {
  switch (keyCode) {
    case kKeyLeft:
    case kKeyPad1 + 3:  // keypad 4
      return 0;
    case kKeyRight:
    case kKeyPad1 + 5:  // keypad 6
      return 2;
    case kKeyUp:
    case kKeyPad1 + 7:  // keypad 8
      return 3;
    case kKeyDown:
    case kKeyPad1 + 1:  // keypad 2
      return 1;
    case kKeyHome:
    case kKeyPad1 + 6:  // keypad 7
    case kKeyEnd:
    case kKeyPad1:  // keypad 1
    case kKeyPageUp:
    case kKeyPad1 + 8:  // keypad 9
    case kKeyPageDown:
    case kKeyPad1 + 2:  // keypad 3
      return kNoDirection;
    default:
      return kNotOurKey;
  }
}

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
        return PlayerStart{1, 1, 1.25 / 2, 1.25 / 2};
      },
      SquareKeyDirection,
      [](const StartupTables& tables, int direction, int& dc, int& dr) {
        dc = tables.mSquareStepCol[direction][0];
        dr = tables.mSquareStepRow[direction][0];
      },
      [](int dc, int dr, double /*sqrt3*/) {
        return CentreStep{static_cast<double>(dc), static_cast<double>(dr)};
      },
      SquareSwipeKey,
      "使用方向键走动！",
  };
  return kShape;
}

}  // namespace tessary
