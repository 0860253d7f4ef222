// Keyboard walking: one cell per accepted key, the trail segment drawn at once, the arrival.
#include <cstdint>

#include "app/frm_tessary.h"
#include "app/swipe.h"

namespace tessary {

int KeyDirection(const CellShape& shape, int keyCode) {
  struct WalkingKey {
    int key;
    int keypad;
  };
  constexpr WalkingKey kKeys[kWalkingKeyCount] = {
      {kKeyLeft, kKeyPad1 + 3},   {kKeyRight, kKeyPad1 + 5},    {kKeyUp, kKeyPad1 + 7},
      {kKeyDown, kKeyPad1 + 1},   {kKeyHome, kKeyPad1 + 6},     {kKeyEnd, kKeyPad1},
      {kKeyPageUp, kKeyPad1 + 8}, {kKeyPageDown, kKeyPad1 + 2},
  };
  for (int i = 0; i < kWalkingKeyCount; ++i) {
    if (keyCode == kKeys[i].key || keyCode == kKeys[i].keypad) return shape.keyDirection[i];
  }
  return kNotOurKey;
}

void frmTessary::Form_KeyDown(int& keyCode, int /*shift*/) {
  // Only a finished drawing of a maze that is being walked takes keys; a minimised or too
  // small window shows none.
  if (mPhase != kPhaseIdle || mHintShown || mArrived || mTrail.Empty()) return;
  if (host_.IsMinimized() || WindowTooSmall()) return;

  // The maze on hand decides the keys, whatever style is checked.
  const CellShape& shape = *mGridShape->cell;
  const int direction = KeyDirection(shape, keyCode);
  if (direction == kNotOurKey) return;
  keyCode = 0;
  if (direction == kNoDirection) {
    host_.Beep();
    return;
  }

  // The wall towards the neighbour: the base step of the direction, in order 0.
  const MazeShape& maze = *mGridShape->maze;
  const int dc = maze.stepCol(mTables)[direction * maze.orders];
  const int dr = maze.stepRow(mTables)[direction * maze.orders];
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

  const CentreStep step = shape.centreStep(dc, dr, mTables.mSqrt3);
  const double x2 = mPlayerX + step.dx;
  const double y2 = mPlayerY + step.dy;

  const Surface surface = CurrentSurface();
  const PaletteScope palette(surface);
  DrawMarkLine(surface, mPlayerX, mPlayerY, x2, y2, CurrentProjection(), mPenColor);
  mPlayerCol = c2;
  mPlayerRow = r2;
  mPlayerX = x2;
  mPlayerY = y2;
}

int frmTessary::SwipeKey(double dx, double dy, double twipsPerPixel) const {
  return SwipeWalkingKey(*mGridShape->cell, CurrentProjection(), mPlayerX, mPlayerY, dx, dy,
                         twipsPerPixel);
}

}  // namespace tessary
