// The square scene: the floor in one step, then one pair of grid rows of walls per step.
#include "app/frm_tessary.h"
#include "render/blocks.h"

namespace tessary {
namespace {

constexpr int kFloorColor = 6;
constexpr int kFrontColor = 7;

// Template slots of the square style.
constexpr int kPost = 0;
constexpr int kHorizontalWall = 1;
constexpr int kVerticalWall = 3;

void SetTile(MazePoint (&tile)[4], double x0, double y0, double x1, double y1) {
  tile[0] = {x0, y0};
  tile[1] = {x1, y0};
  tile[2] = {x1, y1};
  tile[3] = {x0, y1};
}

// A template tile moved down to the row being drawn.
void PlaceTile(MazePoint (&tile)[4], const MazePoint (&from)[4], double dy) {
  for (int c = 0; c < 4; ++c) tile[c] = {from[c].x, from[c].y + dy};
}

void MoveRight(MazePoint (&tile)[4], double dx) {
  for (MazePoint& p : tile) p.x += dx;
}

}  // namespace

bool frmTessary::RunSquareScene() {
  mDrawingHex = false;
  switch (mPhase) {
    case 0:
      return LayoutStep(false);
    case 1:
      return SquareFloorStep();
    case 4:
      return SquareRowStep();
    default:
      host_.DoEvents();
      return false;
  }
}

bool frmTessary::SquareFloorStep() {
  SetTile(mTileTemplate[kPost], 0, 0, 0.25, 0.25);
  SetTile(mTileTemplate[kHorizontalWall], 0.25, 0, 1, 0.25);
  SetTile(mTileTemplate[kVerticalWall], 0, 0.25, 0.25, 1);
  MazePoint(&floor)[4] = mTileWork[0];
  SetTile(floor, 0, 0, mMazeWidth, mMazeHeight);

  SelectGamePalette();
  DrawQuad(CurrentSurface(), CurrentProjection(), floor[0].x, floor[0].y, 0, floor[1].x, floor[1].y,
           0, floor[2].x, floor[2].y, 0, floor[3].x, floor[3].y, 0, kFloorColor);
  mScanY = 0;
  mScanRow = 0;
  mPhase = 4;
  RestorePalette();
  return YieldAndContinue(false);
}

// One even grid row (posts and horizontal wall pieces) and the odd row nearer the viewer
// (vertical wall pieces). In each row every side face is painted before any front face, so that
// fronts and tops cover the sides of their neighbours.
bool frmTessary::SquareRowStep() {
  SelectGamePalette();
  if (mScanRow > mLastRow) {
    mPhase = kPhaseIdle;
  } else {
    const Surface surface = CurrentSurface();
    const Projection view = CurrentProjection();
    MazePoint(&post)[4] = mTileWork[kPost];
    MazePoint(&horizontal)[4] = mTileWork[kHorizontalWall];
    MazePoint(&vertical)[4] = mTileWork[kVerticalWall];

    PlaceTile(post, mTileTemplate[kPost], mScanY);
    for (mScanCol = 0; mScanCol <= mLastCol; mScanCol += 2) {
      if (mGrid(mScanRow, mScanCol) == 0) DrawBlockSides(surface, view, post);
      MoveRight(post, 1);
    }
    PlaceTile(post, mTileTemplate[kPost], mScanY);
    PlaceTile(horizontal, mTileTemplate[kHorizontalWall], mScanY);
    for (mScanCol = 0; mScanCol <= mLastCol; ++mScanCol) {
      MazePoint(&tile)[4] = mScanCol % 2 == 0 ? post : horizontal;
      if (mGrid(mScanRow, mScanCol) == 0) DrawBlockFront(surface, view, tile, kFrontColor);
      MoveRight(tile, 1);
    }
    ++mScanRow;

    if (mScanRow <= mLastRow) {
      PlaceTile(vertical, mTileTemplate[kVerticalWall], mScanY);
      for (mScanCol = 0; mScanCol <= mLastCol; mScanCol += 2) {
        if (mGrid(mScanRow, mScanCol) == 0) DrawBlockSides(surface, view, vertical);
        MoveRight(vertical, 1);
      }
      PlaceTile(vertical, mTileTemplate[kVerticalWall], mScanY);
      for (mScanCol = 0; mScanCol <= mLastCol; mScanCol += 2) {
        if (mGrid(mScanRow, mScanCol) == 0) {
          DrawBlockFront(surface, view, vertical, kFrontColor);
        }
        MoveRight(vertical, 1);
      }
      ++mScanRow;
    }
    mScanY += 1;
  }
  RestorePalette();
  return YieldAndContinue(true);
}

}  // namespace tessary
