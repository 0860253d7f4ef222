// The main window's start-up, window events, redraw dispatch and menu commands.
#include "app/frm_tessary.h"

#include <algorithm>

#include "about/frm_about.h"

namespace tessary {
frmTessary::frmTessary(Host& host, Clock& clock, SearchLimit searchLimit, const ShapeList& shapes)
    : shapes_(shapes), host_(host), clock_(clock), searchLimit_(searchLimit) {}

void frmTessary::Form_Load() {
  mRunning = false;
  mHintShown = false;
  mArrived = false;
  mMinimized = false;
  mPhase = kPhaseLayout;

  CheckOnlyStyleItem(shapes_.At(shapes_.initial));
  // Hint and Clear wait for the first complete drawing.
  DisableMazeItems();

  BuildStartupTables(mTables);
  BuildColorTable(mColors);

  gdi::DeviceContext& dc = host_.Dc();
  mUsePalette = DecideUsePalette(dc.GetDeviceCaps(gdi::PLANES), dc.GetDeviceCaps(gdi::BITSPIXEL),
                                 dc.GetDeviceCaps(gdi::NUMCOLORS));
  if (mUsePalette) mPalette = dc.CreatePalette(BuildGamePalette(mColors));
}

// The Style menu chooses the cell shape: each item stands for one.
const ShapeEntry& frmTessary::StyleShape() const {
  for (int item = 0; item < shapes_.Count(); ++item) {
    if (host_.StyleItemChecked(item)) return *shapes_.At(item);
  }
  return *shapes_.At(shapes_.initial);
}

void frmTessary::Form_Resize() {
  if (mPhase == kPhaseClosing) return;
  host_.SetCaption(kAppTitle);

  // Minimised or too small, the window shows no maze, so nothing may act on one: Hint and
  // Clear wait for the next finished drawing, and the walking keys pass on.
  if (host_.IsMinimized()) {
    mMinimized = true;
    host_.ClearWindow();
    mPhase = kPhaseIdle;
    mRunning = false;
    DisableMazeItems();
    return;
  }
  if (WindowTooSmall()) {
    mMinimized = false;
    host_.ClearWindow();
    mPhase = kPhaseIdle;
    mRunning = false;
    DisableMazeItems();
    LayoutControls();
    host_.SetPromptText(kPromptTooSmall);
    return;
  }

  LayoutControls();

  mRedraw = true;
  mPhase = kPhaseLayout;
  // Every resize but a restore starts a new game; a restored window that never had a maze (it
  // was too small until it was minimised) gets its first one all the same.
  if (!mMinimized || mGrid.Empty()) {
    mNewLayout = true;
    mArrived = false;
    mHintShown = false;
    mSeedText = SecondsToSeedText(clock_.SecondsSinceMidnight(), host_.DecimalSeparator());
  }
  mMinimized = false;
  host_.Refresh();
}

void frmTessary::Form_DensityChange() {
  if (mPhase == kPhaseClosing) return;
  // Minimised or too small, the window shows no maze: it stays as a resize leaves it.
  if (host_.IsMinimized() || WindowTooSmall()) {
    Form_Resize();
    return;
  }
  LayoutControls();
  host_.Refresh();
}

// The prompt along the bottom of the inner area, full width; the tilt bar at the right above it.
void frmTessary::LayoutControls() {
  const int innerW = host_.InnerWidthTwips();
  const int innerH = host_.InnerHeightTwips();
  const int promptH = host_.PromptHeightTwips();
  host_.SetTiltGeometry(innerW - host_.TiltWidthTwips(), 0, std::max(innerH - promptH, 0));
  host_.SetPromptGeometry(0, innerH - promptH, innerW);
}

void frmTessary::DisableMazeItems() {
  host_.SetActionItemEnabled(kActionHint, false);
  host_.SetActionItemEnabled(kActionClear, false);
}

void frmTessary::Form_Paint() {
  if (mPhase == kPhaseClosing) return;
  // A minimised or too small window stays as the resize left it: cleared, nothing drawn.
  // So does a window that has no maze and none coming.
  if (host_.IsMinimized() || WindowTooSmall() || (mGrid.Empty() && !mNewLayout)) {
    mPhase = kPhaseIdle;
    mRunning = false;
    return;
  }
  DisableMazeItems();
  mRedraw = true;
  mPhase = kPhaseLayout;
  if (!mRunning) {
    mRunning = true;
    RunScene();
  }
}

// Closing stops a running chain: it returns at its next look at the phase.
void frmTessary::Form_Unload() {
  mPhase = kPhaseClosing;
  mRunning = false;
  EraseGameArrays();
}

void frmTessary::EraseGameArrays() {
  mGrid.Erase();
  mTrail.Erase();
  mStepStack.clear();
  mStepStack.shrink_to_fit();
}

void frmTessary::vsrTilt_Change() {
  if (mPhase == kPhaseClosing) return;
  ReadTilt();
  mRedraw = true;
  mPhase = kPhaseLayout;
  if (!mRunning) Form_Paint();
}

void frmTessary::vsrTilt_Scroll() {
  if (mPhase == kPhaseClosing || !mRunning) return;
  ReadTilt();
  mRedraw = true;
  mPhase = kPhaseLayout;
}

void frmTessary::RunScene() {
  // A chain loop lower on the stack resumes after its yield and reads mPhase itself.
  if (depth_ > 0) return;
  ++depth_;
  maxDepth_ = std::max(maxDepth_, depth_);
  while (RunStyleScene(StyleShape())) {
  }
  --depth_;
}

void frmTessary::mnuActionItem_Click(int index) {
  if (mPhase == kPhaseClosing) return;
  switch (index) {
    case kActionNew:
      mHintShown = false;
      Form_Resize();
      break;
    case kActionHint: {
      if (mGrid.Empty()) return;  // no maze yet
      mHintShown = true;
      mWalkHintShown = true;
      host_.SetPromptText("");
      const Surface surface = CurrentSurface();
      const Projection view = CurrentProjection();
      mGridShape->cell->drawHint(surface, mLastRow, mGrid, view, mTables, mPenColor);
      break;
    }
    case kActionClear:
      if (mGrid.Empty()) return;  // no maze yet
      mArrived = false;
      mHintShown = false;
      mWalkArrived = false;
      mWalkHintShown = false;
      mRedraw = true;
      mPhase = kPhaseLayout;
      ResetTrail();
      ResetPlayer(*mGridShape);
      host_.Refresh();
      break;
    case kActionExit:
      mPhase = kPhaseClosing;
      mRunning = false;
      EraseGameArrays();
      host_.EndProgram(0);
      break;
    default:  // the separator
      break;
  }
}

void frmTessary::mnuStyleItem_Click(int index) {
  if (mPhase == kPhaseClosing) return;
  // Only an item that is not checked while another is changes the style.
  const ShapeEntry* chosen = shapes_.At(index);
  if (chosen == nullptr || host_.StyleItemChecked(index)) return;
  bool otherChecked = false;
  for (int item = 0; item < shapes_.Count(); ++item) otherChecked |= host_.StyleItemChecked(item);
  if (!otherChecked) return;
  CheckOnlyStyleItem(chosen);
  mHintShown = false;
  Form_Resize();
}

void frmTessary::mnuAbout_Click() { host_.ShowAbout(); }

void frmTessary::CheckOnlyStyleItem(const ShapeEntry* entry) {
  for (int item = 0; item < shapes_.Count(); ++item) {
    host_.SetStyleItemChecked(item, shapes_.At(item) == entry);
  }
}

}  // namespace tessary
