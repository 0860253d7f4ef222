// The window without a screen: plain-field controls and a scripted event queue.
#include "app/headless_host.h"

#include <algorithm>

namespace tessary {
namespace {

// Key codes a focused scroll bar acts on.
constexpr int kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36;
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

// A size of zero or less is an empty framebuffer.
int NonNegative(int v) { return v < 0 ? 0 : v; }

}  // namespace

HeadlessHost::HeadlessHost() : HeadlessHost(kInitialWidthTwips / 15, kInitialHeightTwips / 15) {}

HeadlessHost::HeadlessHost(int widthPx, int heightPx) { SetInnerSize(widthPx, heightPx); }

void HeadlessHost::ClearWindow() {
  ++clearCount;
  dc_.Clear();
}

void HeadlessHost::Refresh() {
  ++refreshCount;
  if (events_ != nullptr && !ended_ && !closed_) events_->Form_Paint();
}

void HeadlessHost::DoEvents() {
  const int index = yieldCount_++;
  if (hook_) hook_(index, *this);
  RunUntilIdle();
}

void HeadlessHost::SetPromptGeometry(int leftTw, int topTw, int widthTw) {
  promptLeftTw = leftTw;
  promptTopTw = topTw;
  promptWidthTw = widthTw;
}

void HeadlessHost::SetTiltGeometry(int leftTw, int topTw, int heightTw) {
  tiltLeftTw = leftTw;
  tiltTopTw = topTw;
  tiltHeightTw = heightTw;
}

void HeadlessHost::SetActionItemEnabled(int index, bool enabled) {
  if (bool* item = MenuItem(actionEnabled, index)) *item = enabled;
}

bool HeadlessHost::ActionItemEnabled(int index) const {
  return MenuItem(actionEnabled, index) != nullptr && *MenuItem(actionEnabled, index);
}

void HeadlessHost::SetStyleItemChecked(int index, bool checked) {
  if (bool* item = MenuItem(styleChecked, index)) *item = checked;
}

bool HeadlessHost::StyleItemChecked(int index) const {
  return MenuItem(styleChecked, index) != nullptr && *MenuItem(styleChecked, index);
}

void HeadlessHost::EndProgram(int exitCode) {
  ended_ = true;
  exitCode_ = exitCode;
  queue_.clear();
}

void HeadlessHost::SetInnerSize(int widthPx, int heightPx) {
  dc_.Resize(NonNegative(widthPx), NonNegative(heightPx));
}

void HeadlessHost::Post(const WindowEvent& event) {
  if (!ended_ && !closed_) queue_.push_back(event);
}

void HeadlessHost::RunUntilIdle() {
  while (!queue_.empty() && !ended_ && !closed_) {
    const WindowEvent event = queue_.front();
    queue_.pop_front();
    Deliver(event);
  }
}

void HeadlessHost::Deliver(const WindowEvent& event) {
  if (events_ == nullptr || ended_ || closed_) return;
  ++deliveryDepth_;
  maxDeliveryDepth_ = std::max(maxDeliveryDepth_, deliveryDepth_);
  using Kind = WindowEvent::Kind;
  switch (event.kind) {
    case Kind::Resize:
      minimized_ = false;
      SetInnerSize(event.a, event.b);
      events_->Form_Resize();
      break;
    case Kind::Minimize:
      minimized_ = true;
      events_->Form_Resize();
      break;
    case Kind::Restore:
      minimized_ = false;
      events_->Form_Resize();
      break;
    case Kind::Paint:
      events_->Form_Paint();
      break;
    case Kind::TiltChange:
      tiltValue = std::clamp(event.a, kTiltMin, kTiltMax);
      events_->vsrTilt_Change();
      break;
    case Kind::TiltScroll:
      tiltValue = std::clamp(event.a, kTiltMin, kTiltMax);
      events_->vsrTilt_Scroll();
      break;
    case Kind::ActionClick:
      if (ActionItemEnabled(event.a) && event.a != kActionSeparator) {
        events_->mnuActionItem_Click(event.a);
      }
      break;
    case Kind::StyleClick:
      if (event.a >= 0 && event.a < static_cast<int>(styleChecked.size())) {
        events_->mnuStyleItem_Click(event.a);
      }
      break;
    case Kind::About:
      events_->mnuAbout_Click();
      break;
    case Kind::Key:
      DeliverKey(event.a);
      break;
    case Kind::Close:
      events_->Form_Unload();
      closed_ = true;
      queue_.clear();
      break;
  }
  --deliveryDepth_;
}

void HeadlessHost::DeliverKey(int keyCode) {
  int code = keyCode;
  events_->Form_KeyDown(code, 0);
  keys.push_back({keyCode, code == 0});
  if (code == 0 || !tiltFocused) return;
  // The key goes on to the focused scroll bar.
  switch (code) {
    case kLeft:
    case kUp:
      MoveTiltBy(-kTiltSmallStep);
      break;
    case kRight:
    case kDown:
      MoveTiltBy(kTiltSmallStep);
      break;
    case kPageUp:
      MoveTiltBy(-kTiltLargeStep);
      break;
    case kPageDown:
      MoveTiltBy(kTiltLargeStep);
      break;
    case kHome:
      MoveTiltBy(kTiltMin - tiltValue);
      break;
    case kEnd:
      MoveTiltBy(kTiltMax - tiltValue);
      break;
    default:
      break;
  }
}

void HeadlessHost::MoveTiltBy(int delta) {
  const int value = std::clamp(tiltValue + delta, kTiltMin, kTiltMax);
  if (value == tiltValue) return;
  tiltValue = value;
  events_->vsrTilt_Change();
}

}  // namespace tessary
