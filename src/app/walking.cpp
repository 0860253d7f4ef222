// Keyboard walking: one cell per accepted key, the trail segment drawn at once, the arrival.
#include <cstdint>

#include "app/frm_tessary.h"
#include "maze/cells.h"

namespace tessary {
namespace {

constexpr int kNoDirection = -1;  // a key of the other style: beep
constexpr int kNotOurKey = -2;    // not consumed

// The base direction a key walks in, by style.
int KeyDirection(int keyCode, bool hex) {
  switch (keyCode) {
    case kKeyLeft:
    case kKeyPad1 + 3:  // keypad 4
      return hex ? kNoDirection : 0;
    case kKeyRight:
    case kKeyPad1 + 5:  // keypad 6
      return hex ? kNoDirection : 2;
    case kKeyUp:
    case kKeyPad1 + 7:  // keypad 8
      return hex ? 2 : 3;
    case kKeyDown:
    case kKeyPad1 + 1:  // keypad 2
      return hex ? 3 : 1;
    case kKeyHome:
    case kKeyPad1 + 6:  // keypad 7
      return hex ? 0 : kNoDirection;
    case kKeyEnd:
    case kKeyPad1:  // keypad 1
      return hex ? 1 : kNoDirection;
    case kKeyPageUp:
    case kKeyPad1 + 8:  // keypad 9
      return hex ? 4 : kNoDirection;
    case kKeyPageDown:
    case kKeyPad1 + 2:  // keypad 3
      return hex ? 5 : kNoDirection;
    default:
      return kNotOurKey;
  }
}

}  // namespace

void frmTessary::Form_KeyDown(int& keyCode, int /*shift*/) {
  // Only a finished drawing of a maze that is being walked takes keys; a minimised or too
  // small window shows none.
  if (mPhase != kPhaseIdle || mHintShown || mArrived || mTrail.Empty()) return;
  if (host_.IsMinimized() || WindowTooSmall()) return;

  // The maze on hand decides the keys, whatever style is checked.
  const bool hex = mGridHex;
  const int direction = KeyDirection(keyCode, hex);
  if (direction == kNotOurKey) return;
  keyCode = 0;
  if (direction == kNoDirection) {
    host_.Beep();
    return;
  }

  const int dc = hex ? mTables.mHexStepCol[direction][0] : mTables.mSquareStepCol[direction][0];
  const int dr = hex ? mTables.mHexStepRow[direction][0] : mTables.mSquareStepRow[direction][0];
  // The wall position between the cell and its neighbour: never the left, right or top border.
  const int c1 = mPlayerCol + dc;
  const int r1 = mPlayerRow + dr;
  if (c1 <= 0 || c1 >= mLastCol || r1 <= 0 || r1 > mLastRow || mTrail.At(r1, c1) == kTrailSolid) {
    host_.Beep();
    return;
  }

  const int c2 = c1 + dc;
  const int r2 = r1 + dr;
  if (r2 >= mLastRow) {
    // Out through the exit: the last segment runs to the maze's near edge.
    mPenColor = kPenTrail;
    const Surface surface = CurrentSurface();
    const PaletteScope palette(surface);
    DrawMarkLine(surface, mPlayerX, mPlayerY, mPlayerX, mMazeHeight, CurrentProjection(),
                 mPenColor);
    mArrived = true;
    mWalkArrived = true;
    host_.SetPromptText(kPromptArrived);
    return;
  }
  if (!mTrail.Contains(r2, c2)) {  // cannot happen on a carved maze; refuse like a wall
    host_.Beep();
    return;
  }

  if (mTrail(r2, c2) == kTrailVisited) {
    mPenColor = kPenAbandoned;
    mTrail(mPlayerRow, mPlayerCol) = kTrailAbandoned;
  } else {
    mPenColor = kPenTrail;
    mTrail(r2, c2) = kTrailVisited;
  }

  double x2 = mPlayerX;
  double y2 = mPlayerY;
  if (!hex) {
    x2 += dc;
    y2 += dr;
  } else {
    const CentreStep step = HexCentreStep(r2 - mPlayerRow, c2 > mPlayerCol, mTables.mSqrt3);
    x2 += step.dx;
    y2 += step.dy;
  }

  const Surface surface = CurrentSurface();
  const PaletteScope palette(surface);
  DrawMarkLine(surface, mPlayerX, mPlayerY, x2, y2, CurrentProjection(), mPenColor);
  mPlayerCol = c2;
  mPlayerRow = r2;
  mPlayerX = x2;
  mPlayerY = y2;
}

}  // namespace tessary
