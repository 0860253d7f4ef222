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

HeadlessHost::HeadlessHost(int widthPx, int heightPx) {
  SetInnerSize(widthPx, heightPx);
  SetStyleItemChecked(kStyleSquare, true);
}

void HeadlessHost::ClearWindow() {
  ++clearCount;
  dc_.Clear();
}

void HeadlessHost::Refresh() {
  ++refreshCount;
  HostBase::Refresh();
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

void HeadlessHost::EndProgram(int exitCode) {
  BeginEnding();
  ended_ = true;
  exitCode_ = exitCode;
  queue_.clear();
}

void HeadlessHost::SetInnerSize(int widthPx, int heightPx) {
  FramebufferResized(dc_.Resize(NonNegative(widthPx), NonNegative(heightPx)));
}

void HeadlessHost::Post(const WindowEvent& event) {
  if (!Ending()) queue_.push_back(event);
}

void HeadlessHost::RunUntilIdle() {
  while (!queue_.empty() && !Ending()) {
    const WindowEvent event = queue_.front();
    queue_.pop_front();
    Deliver(event);
  }
}

void HeadlessHost::Deliver(const WindowEvent& event) {
  if (!Attached() || Ending()) return;
  ++deliveryDepth_;
  maxDeliveryDepth_ = std::max(maxDeliveryDepth_, deliveryDepth_);
  using Kind = WindowEvent::Kind;
  switch (event.kind) {
    case Kind::Resize:
      minimized_ = false;
      SetInnerSize(event.a, event.b);
      ToGame(&frmTessary::Form_Resize);
      break;
    case Kind::Minimize:
    case Kind::Restore:
      minimized_ = event.kind == Kind::Minimize;
      ToGame(&frmTessary::Form_Resize);
      break;
    case Kind::Paint:
      ToGame(&frmTessary::Form_Paint);
      break;
    case Kind::TiltChange:
      DeliverTilt(&frmTessary::vsrTilt_Change, event.a, tiltValue);
      break;
    case Kind::TiltScroll:
      DeliverTilt(&frmTessary::vsrTilt_Scroll, event.a, tiltValue);
      break;
    case Kind::ActionClick:
      DeliverActionClick(event.a);
      break;
    case Kind::StyleClick:
      DeliverStyleClick(event.a);
      break;
    case Kind::About:
      ToGame(&frmTessary::mnuAbout_Click);
      break;
    case Kind::Key:
      PressKey(event.a);
      break;
    case Kind::Close:
      // The window closes after the game has heard of it.
      ToGame(&frmTessary::Form_Unload, false);
      BeginEnding();
      closed_ = true;
      queue_.clear();
      break;
  }
  --deliveryDepth_;
}

void HeadlessHost::PressKey(int keyCode) {
  int code = keyCode;
  DeliverKey(code, 0);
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
  ToGame(&frmTessary::vsrTilt_Change);
}

}  // namespace tessary
