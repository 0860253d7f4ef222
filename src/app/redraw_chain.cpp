// The redraw chain: the scene routine of the style checked, the layout step, the yield between
// steps, the finish.
#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "app/frm_tessary.h"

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
void frmTessary::ResetPlayer(const ShapeEntry& shape) {
  const MazeShape& maze = *shape.maze;
  const MazePoint centre = shape.cell->startCentre(mTables);
  mPlayerCol = maze.firstCol;
  mPlayerRow = maze.firstRow;
  mPlayerX = centre.x;
  mPlayerY = centre.y;
  if (mTrail.Contains(mPlayerRow, mPlayerCol)) mTrail(mPlayerRow, mPlayerCol) = kTrailVisited;
}

// Phase 0 of every scene: a new maze when one is due, the projection when a redraw is due.
bool frmTessary::LayoutStep(const ShapeEntry& shape) {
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
  const bool otherShape = !mGrid.Empty() && mGridShape != &shape;
  if (mNewLayout || otherShape) {
    if (otherShape && !mNewLayout) {
      mArrived = false;
      mHintShown = false;
    }
    mNewLayout = false;
    // A window whose framebuffer could not be had at its new size has no room for a new game:
    // the game on hand is drawn again in the framebuffer there is.
    if (!host_.FramebufferFitsWindow() || !MakeNewGame(shape)) return NewGameFailed();
  }

  if (mRedraw) {
    host_.ClearWindow();
    const double tpp = host_.TwipsPerPixel();
    const Projection view =
        SceneProjection(shape.cell->extent(mCols, mRows, mTables.mSqrt3), mTilt,
                        host_.InnerWidthPixels() - host_.TiltWidthTwips() / tpp,
                        host_.InnerHeightPixels() - host_.PromptHeightTwips() / tpp);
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

bool frmTessary::MakeNewGame(const ShapeEntry& shape) {
  const double widthTw = host_.InnerWidthTwips() - host_.TiltWidthTwips();
  const double heightTw = host_.InnerHeightTwips() - host_.PromptHeightTwips();
  const MazeLayout layout = shape.maze->layout(widthTw, heightTw, mTables.mSqrt3);
  try {
    ByteGrid grid(layout.lastRow, layout.lastCol);
    ByteGrid trail(layout.lastRow, layout.lastCol);
    StepStack stack(static_cast<std::size_t>(layout.cellCount) + 1, StepEntry{});
    shape.maze->generate(mSeedText, grid, layout.lastCol, layout.lastRow, stack, layout.cellCount,
                         layout.cols, layout.rows, searchLimit_, mTables, clock_);
    // A page's search waits for its workers, and the window may have closed meanwhile: the
    // game's arrays stay erased.
    if (mPhase == kPhaseClosing) return true;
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
  ResetPlayer(shape);
  mGridShape = &shape;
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
  if (mGridShape != &StyleShape()) CheckOnlyStyleItem(mGridShape);
  host_.ShowMessage(kNoMemoryForNewGame);
  // The message box handled events, as a yield does: the chain goes on from the phase they
  // left, which redraws the game on hand.
  return mPhase < kPhaseIdle;
}

// A phase the shape's scene does not draw in only yields and ends the chain.
bool frmTessary::RunStyleScene(const ShapeEntry& shape) {
  mDrawingShape = &shape;
  if (mPhase == kPhaseLayout) return LayoutStep(shape);
  if (!shape.cell->drawsInPhase(mPhase)) {
    host_.DoEvents();
    return false;
  }
  return SceneStep(*shape.cell);
}

bool frmTessary::SceneStep(const CellShape& shape) {
  const bool rowStep = mPhase == kPhaseRows;
  const Surface surface = CurrentSurface();
  const Projection view = CurrentProjection();
  mPhase = shape.sceneStep(mPhase, mScene, mGrid, surface, view, mTables);
  return YieldAndContinue(rowStep);
}

bool frmTessary::YieldAndContinue(bool rowStep) {
  host_.DoEvents();
  if (mPhase < kPhaseIdle) return true;
  // Only a row step that drew the last row finishes. A chain that the resize handler stopped
  // during the yield (it clears mRunning) ends as that handler left the window.
  if (mPhase == kPhaseIdle && rowStep && mRunning) FinishRun(*mDrawingShape->cell);
  return false;
}

void frmTessary::FinishRun(const CellShape& shape) {
  mRunning = false;
  const Surface surface = CurrentSurface();
  const Projection view = CurrentProjection();
  shape.drawTrail(surface, mLastCol, mLastRow, mTrail, view, mTables, mArrived, mPenColor);
  if (mHintShown) {
    shape.drawHint(surface, mLastRow, mGrid, view, mTables, mPenColor);
    host_.SetPromptText("");
  } else if (mArrived) {
    host_.SetPromptText(kPromptArrived);
  } else {
    host_.SetPromptText(shape.prompt);
  }
  host_.SetActionItemEnabled(kActionHint, true);
  host_.SetActionItemEnabled(kActionClear, true);
}

}  // namespace tessary
