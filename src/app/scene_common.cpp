// What both scene routines share: the layout step, the yield between steps, the finish.
#include <algorithm>
#include <cmath>

#include "app/frm_tessary.h"
#include "maze/layout.h"
#include "render/marks.h"

namespace tessary {
namespace {

constexpr char kPromptSquare[] = "使用方向键走动！";
constexpr char kPromptHex[] =
    "使用Home(左上)、End(左下)、PgUp(右上)、PgDn(右下)、上箭头(向上)、下箭头(向下)键走动。";
constexpr char kPromptArrived[] = "祝贺走出迷宫！";

}  // namespace

Projection frmTessary::CurrentProjection() const {
  Projection view;
  view.mazeWidth = mMazeWidth;
  view.shiftX = mShiftX;
  view.mazeHeight = mMazeHeight;
  view.scaleX = mScaleX;
  view.scaleY = mScaleY;
  view.cosTilt = mCosTilt;
  view.sinTilt = mSinTilt;
  view.viewDistance = mViewDistance;
  return view;
}

Surface frmTessary::CurrentSurface() {
  Surface surface;
  surface.dc = &host_.Dc();
  surface.usePalette = mUsePalette;
  surface.palette = mPalette;
  surface.colors = &mTables.mColors;
  surface.base = host_.InnerHeightPixels() -
                 host_.PromptHeightTwips() / host_.TwipsPerPixel();
  surface.penWidth = host_.MarkPenWidth();
  return surface;
}

// The same rule as the resize handler's: three prompt heights above the inner height.
bool frmTessary::WindowTooSmall() const {
  return 3LL * host_.PromptHeightTwips() > static_cast<long long>(host_.InnerHeightTwips());
}

void frmTessary::SelectGamePalette() {
  if (!mUsePalette) return;
  gdi::DeviceContext& dc = host_.Dc();
  mOldPalette = dc.SelectPalette(mPalette, false);
  dc.RealizePalette();
}

void frmTessary::RestorePalette() {
  if (!mUsePalette) return;
  host_.Dc().SelectPalette(mOldPalette, false);
}

// The trail of a fresh walk: 2 where the maze is open, 0 where it is solid.
void frmTessary::ResetTrail() {
  if (mTrail.Rows() != mGrid.Rows() || mTrail.Cols() != mGrid.Cols()) {
    if (mGrid.Empty()) {
      mTrail.Erase();
      return;
    }
    mTrail.Reallocate(mGrid.LastRow(), mGrid.LastCol());
  }
  const std::uint8_t* grid = mGrid.Data();
  std::uint8_t* trail = mTrail.Data();
  const std::size_t count =
      static_cast<std::size_t>(mGrid.Rows()) * static_cast<std::size_t>(mGrid.Cols());
  for (std::size_t i = 0; i < count; ++i) trail[i] = grid[i] != 0 ? 2 : 0;
}

// The player on the first cell, below the entrance, marked as visited.
void frmTessary::ResetPlayer(bool hex) {
  if (hex) {
    mPlayerCol = 3;
    mPlayerRow = 2;
    mPlayerX = 1.0;
    mPlayerY = mTables.mSqrt3 / 2;
  } else {
    mPlayerCol = 1;
    mPlayerRow = 1;
    mPlayerX = 1.25 / 2;
    mPlayerY = 1.25 / 2;
  }
  if (mTrail.Contains(mPlayerRow, mPlayerCol)) mTrail(mPlayerRow, mPlayerCol) = 1;
}

// Phase 0 of both scenes: a new maze when one is due, the projection when a redraw is due.
bool frmTessary::LayoutStep(bool hex) {
  // Nothing to draw: no maze yet (the window has been too small since it opened), or the window
  // is too small now. The chain ends here and leaves the window and its prompt as they are.
  if (WindowTooSmall() || (!mNewLayout && mGrid.Empty())) {
    if (mRedraw) {
      host_.ClearWindow();
      mRedraw = false;
    }
    mPhase = kPhaseIdle;
    mRunning = false;
    return false;
  }

  host_.SetPromptText("");

  // A maze made for the other cell shape (the style was changed while the window was too
  // small) cannot be drawn in this one: that change asked for a new game, so it gets one now.
  const bool otherShape = !mGrid.Empty() && mGridHex != hex;
  if (mNewLayout || otherShape) {
    if (otherShape && !mNewLayout) {
      mArrived = false;
      mHintShown = false;
    }
    const double widthTw = host_.InnerWidthTwips() - host_.TiltWidthTwips();
    const double heightTw = host_.InnerHeightTwips() - host_.PromptHeightTwips();
    const MazeLayout layout =
        hex ? HexLayout(widthTw, heightTw, mTables.mSqrt3) : SquareLayout(widthTw, heightTw);
    mCols = layout.cols;
    mRows = layout.rows;
    mLastCol = layout.lastCol;
    mLastRow = layout.lastRow;
    mCellCount = layout.cellCount;
    mTilt = 90 - host_.TiltValue();

    mGrid.Reallocate(mLastRow, mLastCol);
    mTrail.Reallocate(mLastRow, mLastCol);
    mStepStack.assign(static_cast<std::size_t>(mCellCount) + 1, StepEntry{});
    if (hex) {
      GenerateHexMaze(mSeedText, mGrid, mLastCol, mLastRow, mStepStack, mCellCount, mCols, mRows,
                      searchLimit_, mTables, clock_);
    } else {
      GenerateSquareMaze(mSeedText, mGrid, mLastCol, mLastRow, mStepStack, mCellCount, mCols, mRows,
                         searchLimit_, mTables, clock_);
    }
    ResetTrail();
    ResetPlayer(hex);
    mGridHex = hex;
    mNewLayout = false;
  }

  if (mRedraw) {
    host_.ClearWindow();
    const double s = mTables.mSqrt3;
    const double angle = mTilt * (std::atan(1.0) / 45);
    mSinTilt = std::sin(angle);
    mCosTilt = std::cos(angle);
    if (hex) {
      mMazeWidth = ((mCols - 1) * 3) / 2.0 + 2 + 0.25 / s;
      mMazeHeight = mRows * s + 0.25;
    } else {
      mMazeWidth = mCols + 0.25;
      mMazeHeight = mRows + 0.25;
    }
    const double tpp = host_.TwipsPerPixel();
    const double W = mMazeWidth;
    const double H = mMazeHeight;
    // A drawing area less than a pixel across or down (a window narrower than the tilt bar)
    // gets a scale of 0 rather than a negative one: everything then falls on one line and
    // nothing is filled.
    const double w = host_.InnerWidthPixels() - host_.TiltWidthTwips() / tpp;
    mScaleX = std::max(w - 1, 0.0) / ((W / (W - 2)) * W);
    mShiftX = (2 / (W - 2)) * (W / 2);
    const double h = host_.InnerHeightPixels() - host_.PromptHeightTwips() / tpp;
    mScaleY = std::max(h - 1, 0.0) / std::sqrt(H * H + 4);
    mViewDistance = H > W ? H : W;
    mRedraw = false;
  }

  if (mPhase != kPhaseLayout) return false;
  mPhase = 1;
  return YieldAndContinue(false);
}

bool frmTessary::YieldAndContinue(bool rowStep) {
  host_.DoEvents();
  if (mPhase < kPhaseIdle) return true;
  // Only a row step that drew the last row finishes. A chain that the resize handler stopped
  // during the yield (it clears mRunning) ends as that handler left the window.
  if (mPhase == kPhaseIdle && rowStep && mRunning) FinishRun(mDrawingHex);
  return false;
}

void frmTessary::FinishRun(bool hex) {
  mRunning = false;
  const Surface surface = CurrentSurface();
  const Projection view = CurrentProjection();
  if (hex) {
    DrawHexTrail(surface, mLastCol, mLastRow, mTrail, view, mTables, mArrived, mPenColor);
  } else {
    DrawSquareTrail(surface, mLastCol, mLastRow, mTrail, view, mTables, mArrived, mPenColor);
  }
  if (mHintShown) {
    if (hex) {
      DrawHexHint(surface, mLastRow, mGrid, view, mTables, mPenColor);
    } else {
      DrawSquareHint(surface, mLastRow, mGrid, view, mTables, mPenColor);
    }
    host_.SetPromptText("");
  } else if (mArrived) {
    host_.SetPromptText(kPromptArrived);
  } else {
    host_.SetPromptText(hex ? kPromptHex : kPromptSquare);
  }
  host_.SetActionItemEnabled(kActionHint, true);
  host_.SetActionItemEnabled(kActionClear, true);
}

}  // namespace tessary
