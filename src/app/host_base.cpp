// What every window does alike, whatever its toolkit.
#include "app/host_base.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <utility>

namespace tessary {
namespace {

// Whether a menu has item `index`.
template <typename Items>
bool InMenu(const Items& items, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < items.size();
}

// Sets a menu's item: false for an index the menu does not have.
template <typename Items>
bool SetMenuItem(Items& items, int index, bool value) {
  if (!InMenu(items, index)) return false;
  items[static_cast<std::size_t>(index)] = value;
  return true;
}

template <typename Items>
bool MenuItemOn(const Items& items, int index) {
  return InMenu(items, index) && items[static_cast<std::size_t>(index)];
}

}  // namespace

PresentPacing::PresentPacing()
    : now_([] {
        const std::chrono::duration<double, std::milli> since =
            std::chrono::steady_clock::now().time_since_epoch();
        return since.count();
      }) {}

// A hold begun by clearing during a drawing takes precedence over the last present. With neither
// time set, nothing has to be waited for.
bool PresentPacing::FramePassed() const {
  const std::optional<double>& from = heldSince_ ? heldSince_ : last_;
  if (!from) return true;
  return now_() - *from >= frameMs_;
}

// Clearing during a drawing starts the frame's wait afresh from now; clearing outside one drops
// any hold, leaving only the last present to count from.
void PresentPacing::Cleared(bool drawing) {
  if (drawing) {
    heldSince_ = now_();
  } else {
    heldSince_.reset();
  }
}

void PresentPacing::Presented() {
  last_ = now_();
  heldSince_.reset();
}

// Keeps only a pointer, so the form must outlive every later delivery. Growing the list leaves
// marks already set as they are and adds the new items unchecked.
void HostBase::Attach(frmTessary& form) {
  form_ = &form;
  styleChecked_.resize(form.Shapes().entries.size(), false);
}

void HostBase::SetActionItemEnabled(int index, bool enabled) {
  if (SetMenuItem(actionEnabled_, index, enabled)) ShowActionItemEnabled(index, enabled);
}

bool HostBase::ActionItemEnabled(int index) const { return MenuItemOn(actionEnabled_, index); }

void HostBase::SetStyleItemChecked(int index, bool checked) {
  if (SetMenuItem(styleChecked_, index, checked)) ShowStyleItemChecked(index, checked);
}

bool HostBase::StyleItemChecked(int index) const { return MenuItemOn(styleChecked_, index); }

// Paints synchronously: Form_Paint has returned before this does. A new layout or an empty grid
// first gets PaintBeforeSearch.
void HostBase::Refresh() {
  if (ending_ || form_ == nullptr) return;
  if (form_->mNewLayout || form_->mGrid.Empty()) PaintBeforeSearch();
  ToGame(&frmTessary::Form_Paint);
}

void HostBase::TiltChanged() {
  if (!QueueTiltChange()) TiltChangeArrived();
}

// A burst of calls posts one check, as the flag stays set until that check arrives. If posting
// fails the flag stays false and the next call tries again.
void HostBase::ScheduleResizeCheck() {
  if (resizeCheckPending_ || ending_) return;
  resizeCheckPending_ = PostResizeCheck();
}

void HostBase::ResizeCheckArrived() {
  // Cleared before the game is called, so that a size change during its drawing can schedule
  // another check.
  resizeCheckPending_ = false;
  if (ending_) return;
  bool minimized = false;
  SettledSize size;
  if (MeasureSettled(minimized, size)) CheckSize(minimized, size);
}

// For example, 548 x 325 pixels at 15 twips each, moved to a screen of 10 twips, may become 822 x
// 487: 8220 x 4870 twips. The height is off by 5, just within half a pixel, so the game is redrawn
// rather than resized.
void HostBase::CheckSize(bool minimized, const SettledSize& size) {
  const SizeChange change = resizeFilter_.Changed(minimized, size);
  if (change == SizeChange::kNone) return;
  ApplySize(change, minimized, size);
  // A move to a screen of another density keeps the window's size in twips, and the game.
  ToGame(change == SizeChange::kRedraw ? &frmTessary::Form_DensityChange
                                       : &frmTessary::Form_Resize);
}

// Returns whether the handler was called, not what it did. With `draws` false the HandlerReturned
// step is left out.
bool HostBase::ToGame(void (frmTessary::*handler)(), bool draws) {
  if (ending_ || form_ == nullptr) return false;
  (form_->*handler)();
  if (draws) HandlerReturned();
  return true;
}

void HostBase::DeliverTilt(void (frmTessary::*handler)(), int value, int& tiltValue) {
  // `tiltValue` is the caller's own field, written before the handler so that the game can read
  // the new value back.
  tiltValue = std::clamp(value, kTiltMin, kTiltMax);
  ToGame(handler, handler != &frmTessary::vsrTilt_Scroll);  // a drag only steers a drawing
}

void HostBase::DeliverActionClick(int index) {
  if (ending_ || form_ == nullptr) return;
  if (ActionItemEnabled(index) && index != kActionSeparator) form_->mnuActionItem_Click(index);
  HandlerReturned();
}

void HostBase::DeliverStyleClick(int index) {
  if (ending_ || form_ == nullptr) return;
  if (InMenu(styleChecked_, index)) form_->mnuStyleItem_Click(index);
  HandlerReturned();
}

// The game consumes a key by setting `keyCode` to 0; otherwise the caller finds in it the code to
// pass on.
bool HostBase::DeliverKey(int& keyCode, int shift) {
  if (ending_ || form_ == nullptr) return false;
  form_->Form_KeyDown(keyCode, shift);
  HandlerReturned();
  return keyCode == 0;
}

void HostBase::Close() {
  // Ending is set before Form_Unload, so events arriving during it no longer reach the game, and a
  // second Close does nothing. The form is called directly because ToGame would now refuse.
  if (!BeginEnding() || form_ == nullptr) return;
  form_->Form_Unload();
}

bool HostBase::BeginEnding() {
  if (ending_) return false;
  ending_ = true;
  return true;
}

}  // namespace tessary
