// The redraw chain: the scene routines of both styles, the layout step, the yield between
// steps, the finish.
#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "app/frm_tessary.h"
#include "maze/cells.h"
#include "maze/layout.h"
#include "render/marks.h"

namespace tessary {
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
  view.shiftY = mShiftY;
  return view;
}

Surface frmTessary::CurrentSurface() {
  Surface surface;
  surface.dc = &host_.Dc();
  surface.usePalette = mUsePalette;
  surface.palette = mPalette;
  surface.colors = &mColors;
  surface.base = host_.InnerHeightPixels() - host_.PromptHeightTwips() / host_.TwipsPerPixel();
  surface.penWidth = host_.MarkPenWidth();
  return surface;
}

// The same rule as the resize handler's: three prompt heights above the inner height.
bool frmTessary::WindowTooSmall() const {
  return 3LL * host_.PromptHeightTwips() > static_cast<long long>(host_.InnerHeightTwips());
}

void frmTessary::ReadTilt() { mTilt = 90.0 - host_.TiltValue(); }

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
  for (std::size_t i = 0; i < count; ++i)
    trail[i] = grid[i] != kGridSolid ? kTrailOpen : kTrailSolid;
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
  if (mTrail.Contains(mPlayerRow, mPlayerCol)) mTrail(mPlayerRow, mPlayerCol) = kTrailVisited;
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
    mNewLayout = false;
    if (!MakeNewGame(hex)) return NewGameFailed();
  }

  if (mRedraw) {
    host_.ClearWindow();
    const double tpp = host_.TwipsPerPixel();
    const Projection view = SceneProjection(
        hex, mCols, mRows, mTilt, host_.InnerWidthPixels() - host_.TiltWidthTwips() / tpp,
        host_.InnerHeightPixels() - host_.PromptHeightTwips() / tpp, mTables.mSqrt3);
    mMazeWidth = view.mazeWidth;
    mShiftX = view.shiftX;
    mMazeHeight = view.mazeHeight;
    mScaleX = view.scaleX;
    mScaleY = view.scaleY;
    mCosTilt = view.cosTilt;
    mSinTilt = view.sinTilt;
    mViewDistance = view.viewDistance;
    mShiftY = view.shiftY;
    mRedraw = false;
  }

  if (mPhase != kPhaseLayout) return false;
  mPhase = 1;
  return YieldAndContinue(false);
}

bool frmTessary::MakeNewGame(bool hex) {
  const double widthTw = host_.InnerWidthTwips() - host_.TiltWidthTwips();
  const double heightTw = host_.InnerHeightTwips() - host_.PromptHeightTwips();
  const MazeLayout layout =
      hex ? HexLayout(widthTw, heightTw, mTables.mSqrt3) : SquareLayout(widthTw, heightTw);
  try {
    ByteGrid grid(layout.lastRow, layout.lastCol);
    ByteGrid trail(layout.lastRow, layout.lastCol);
    StepStack stack(static_cast<std::size_t>(layout.cellCount) + 1, StepEntry{});
    if (hex) {
      GenerateHexMaze(mSeedText, grid, layout.lastCol, layout.lastRow, stack, layout.cellCount,
                      layout.cols, layout.rows, searchLimit_, mTables, clock_);
    } else {
      GenerateSquareMaze(mSeedText, grid, layout.lastCol, layout.lastRow, stack, layout.cellCount,
                         layout.cols, layout.rows, searchLimit_, mTables, clock_);
    }
    // All of it was had: the new game takes the place of the one on hand.
    mGrid = std::move(grid);
    mTrail = std::move(trail);
    mStepStack = std::move(stack);
  } catch (const std::bad_alloc&) {
    return false;
  }
  mCols = layout.cols;
  mRows = layout.rows;
  mLastCol = layout.lastCol;
  mLastRow = layout.lastRow;
  mCellCount = layout.cellCount;
  ReadTilt();
  ResetTrail();
  ResetPlayer(hex);
  mGridHex = hex;
  mWalkArrived = false;
  mWalkHintShown = false;
  return true;
}

bool frmTessary::NewGameFailed() {
  if (mGrid.Empty()) {
    // No game to go on with.
    mPhase = kPhaseClosing;
    mRunning = false;
    host_.ShowMessage(kNoMemoryForNewGame);
    host_.EndProgram(1);
    return false;
  }
  // The game on hand goes on as the player left it, in its own cell shape.
  mArrived = mWalkArrived;
  mHintShown = mWalkHintShown;
  if (mGridHex != HexStyle()) {
    host_.SetStyleItemChecked(kStyleHex, mGridHex);
    host_.SetStyleItemChecked(kStyleSquare, !mGridHex);
  }
  host_.ShowMessage(kNoMemoryForNewGame);
  // The message box handled events, as a yield does: the chain goes on from the phase they
  // left, which redraws the game on hand.
  return mPhase < kPhaseIdle;
}

bool frmTessary::RunSquareScene() { return RunStyleScene(false); }
bool frmTessary::RunHexScene() { return RunStyleScene(true); }

// The square scene draws in phases 1 and 4, the hexagonal one in 1 to 4; any other phase only
// yields and ends the chain.
bool frmTessary::RunStyleScene(bool hex) {
  mDrawingHex = hex;
  if (mPhase == kPhaseLayout) return LayoutStep(hex);
  const bool drawing = mPhase == 1 || mPhase == kPhaseRows || (hex && mPhase < kPhaseRows);
  if (!drawing) {
    host_.DoEvents();
    return false;
  }
  return SceneStep(hex);
}

bool frmTessary::SceneStep(bool hex) {
  const bool rowStep = mPhase == kPhaseRows;
  const Surface surface = CurrentSurface();
  const Projection view = CurrentProjection();
  mPhase = hex ? HexSceneStep(mPhase, mScene, mGrid, surface, view, mTables)
               : SquareSceneStep(mPhase, mScene, mGrid, surface, view);
  return YieldAndContinue(rowStep);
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
