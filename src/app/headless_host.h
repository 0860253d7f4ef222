// A window without a screen: controls as plain fields, a device context, scripted events.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/host_base.h"
#include "platform/gdi.h"

namespace tessary {

// One event of the script.
struct WindowEvent {
  enum class Kind {
    Resize,  // a, b: the new inner size in pixels (also un-minimises, like maximise)
    Minimize,
    Restore,      // back from minimised at the size the window had
    Paint,        // an exposure
    TiltChange,   // a: the bar's new value (a click, a key, the end of a drag)
    TiltScroll,   // a: the thumb's value while it is dragged
    ActionClick,  // a: Game menu item; a disabled item is not delivered, as on a real menu
    StyleClick,   // a: Style menu item
    About,
    Key,  // a: key code; not consumed keys go on to the focused control
    Close,
  };
  Kind kind = Kind::Paint;
  int a = 0;
  int b = 0;
};

// What happened to one delivered key.
struct KeyRecord {
  int keyCode = 0;
  bool consumed = false;
};

class HeadlessHost final : public HostBase {
 public:
  // Starts at the game's initial inner size (8220 x 4875 twips).
  HeadlessHost();
  HeadlessHost(int widthPx, int heightPx);

  // --- Host ---
  double TwipsPerPixel() const override { return twipsPerPixel; }
  double DevicePixelRatio() const override { return devicePixelRatio; }
  // The framebuffer's size: a window beyond its largest side, or one whose memory could not be
  // had, is measured as the framebuffer it got.
  int InnerWidthPixels() const override { return dc_.Width(); }
  int InnerHeightPixels() const override { return dc_.Height(); }
  bool IsMinimized() const override { return minimized_; }
  void SetCaption(const std::string& text) override { caption = text; }
  void ClearWindow() override;
  void Refresh() override;
  void DoEvents() override;
  gdi::DeviceContext& Dc() override { return dc_; }
  const gdi::DeviceContext& Dc() const { return dc_; }
  std::string DecimalSeparator() const override { return decimalSeparator; }

  void SetPromptText(const std::string& text) override { promptText = text; }
  std::string PromptText() const override { return promptText; }
  int PromptHeightTwips() const override { return promptHeightTw; }
  void SetPromptGeometry(int leftTw, int topTw, int widthTw) override;

  int TiltValue() const override { return tiltValue; }
  int TiltWidthTwips() const override { return tiltWidthTw; }
  void SetTiltGeometry(int leftTw, int topTw, int heightTw) override;

  void Beep() override { ++beepCount; }
  void ShowAboutBox() override { ++aboutCount; }
  void ShowMessageBox(const std::string& text) override { messages.push_back(text); }
  void EndProgram(int exitCode) override;

  // --- The window's size, set without an event (before the first show, or by a test). ---
  void SetInnerSize(int widthPx, int heightPx);

  // --- The script. ---
  void Post(const WindowEvent& event);
  void PostResize(int widthPx, int heightPx) {
    Post({WindowEvent::Kind::Resize, widthPx, heightPx});
  }
  void PostMinimize() { Post({WindowEvent::Kind::Minimize}); }
  void PostRestore() { Post({WindowEvent::Kind::Restore}); }
  void PostPaint() { Post({WindowEvent::Kind::Paint}); }
  void PostTiltChange(int value) { Post({WindowEvent::Kind::TiltChange, value}); }
  void PostTiltScroll(int value) { Post({WindowEvent::Kind::TiltScroll, value}); }
  void PostActionClick(int index) { Post({WindowEvent::Kind::ActionClick, index}); }
  void PostStyleClick(int index) { Post({WindowEvent::Kind::StyleClick, index}); }
  void PostAbout() { Post({WindowEvent::Kind::About}); }
  void PostKey(int keyCode) { Post({WindowEvent::Kind::Key, keyCode}); }
  void PostClose() { Post({WindowEvent::Kind::Close}); }
  std::size_t PendingCount() const { return queue_.size(); }

  // The top-level event loop: delivers pending events until none is left (events posted by
  // handlers and hooks meanwhile included) or the program has ended.
  void RunUntilIdle();
  // Delivers one event now, as the event loop would.
  void Deliver(const WindowEvent& event);

  // Called at the start of every DoEvents with the yield's number (0 for the first yield ever)
  // before the pending events are delivered; a hook may look at the game and post events.
  using YieldHook = std::function<void(int yieldIndex, HeadlessHost& host)>;
  void SetYieldHook(YieldHook hook) { hook_ = std::move(hook); }
  int YieldCount() const { return yieldCount_; }
  // Deepest nesting of event delivery seen: 1 is an event delivered by the top-level loop,
  // 2 an event delivered inside a yield of the drawing it started, and so on.
  int DeliveryDepth() const { return deliveryDepth_; }
  int MaxDeliveryDepth() const { return maxDeliveryDepth_; }

  bool Ended() const { return ended_; }       // EndProgram was called
  int ExitCode() const { return exitCode_; }  // as EndProgram gave it
  bool Closed() const { return closed_; }     // the window was closed

  // --- Controls and counters, plain fields. ---
  double twipsPerPixel = 15;
  double devicePixelRatio = 1;
  std::string decimalSeparator = ".";
  std::string caption;
  std::string promptText;
  int promptHeightTw = kControlThicknessTwips;
  int promptLeftTw = 0, promptTopTw = 0, promptWidthTw = 0;
  int tiltValue = kTiltInitial;
  int tiltWidthTw = kControlThicknessTwips;
  int tiltLeftTw = 0, tiltTopTw = 0, tiltHeightTw = 0;
  bool tiltFocused = false;  // not consumed keys move the tilt bar as a focused scroll bar
  int beepCount = 0;
  int aboutCount = 0;
  int clearCount = 0;
  int refreshCount = 0;
  std::vector<std::string> messages;  // every message box, in order
  std::vector<KeyRecord> keys;        // every delivered key, in order

 private:
  void PressKey(int keyCode);
  void MoveTiltBy(int delta);

  bool minimized_ = false;
  bool ended_ = false;
  int exitCode_ = 0;
  bool closed_ = false;
  gdi::DeviceContext dc_;
  std::deque<WindowEvent> queue_;
  YieldHook hook_;
  int yieldCount_ = 0;
  int deliveryDepth_ = 0;
  int maxDeliveryDepth_ = 0;
};

}  // namespace tessary
