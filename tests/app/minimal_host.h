// The smallest window a new front end needs on the host base: a toolkit of its own that only
// queues events, keeps its controls as plain values and "presents" by counting pixels.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/frm_tessary.h"
#include "app/host_base.h"
#include "platform/clock.h"
#include "platform/gdi.h"

namespace tessary {

class MinimalHost final : public HostBase {
 public:
  // The Style menu has an item for each of `shapes`, which must outlive the window.
  explicit MinimalHost(const ShapeList& shapes = DefaultShapes())
      : game_(*this, clock_, SearchLimit::Candidates(1), shapes) {
    Attach(game_);
  }

  // Program start: the game loads, the window is shown at its size, and the loop runs.
  void Start(int widthPx, int heightPx) {
    game_.Form_Load();
    Resize(widthPx, heightPx);
    Run();
  }
  // The toolkit's events, turned into the game's when the loop delivers them.
  void Resize(int widthPx, int heightPx) {
    Post([this, widthPx, heightPx] {
      windowW_ = widthPx;
      windowH_ = heightPx;
      ScheduleResizeCheck();
    });
  }
  void Minimize(bool minimized) {
    Post([this, minimized] {
      minimized_ = minimized;
      ScheduleResizeCheck();
    });
  }
  void Key(int keyCode) {
    Post([this, keyCode] {
      int code = keyCode;
      DeliverKey(code, 0);
    });
  }
  void Choose(int item) {
    Post([this, item] { DeliverActionClick(item); });
  }
  void ChooseStyle(int item) {
    Post([this, item] { DeliverStyleClick(item); });
  }
  void CloseWindow() {
    Post([this] { Close(); });
  }
  // The event loop: everything queued, and queued meanwhile, until none is left.
  void Run() {
    while (!queue_.empty() && !Ending()) {
      const std::function<void()> event = std::move(queue_.front());
      queue_.pop_front();
      event();
    }
  }

  frmTessary& Game() { return game_; }
  // The presents' clock from here on: each reading is `stepMs` milliseconds after the last one
  // (0: time stands still), starting from a day's worth so that any first present is due.
  void TickPresentClock(double stepMs) {
    pacing_.SetClock([this, stepMs] { return presentMs += stepMs; });
  }
  double presentMs = 86400000.0;
  bool keepPictures = false;  // every present's picture goes to `pictures`
  std::vector<std::vector<gdi::Pixel>> pictures;
  int presents = 0;     // pictures sent to the screen
  int formResizes = 0;  // sizes the game heard of
  int checks = 0;       // settled sizes looked at
  int exitCode = -1;
  std::string caption;
  std::string prompt;
  std::vector<std::string> messages;

  // --- Host: the window and its controls ---
  double TwipsPerPixel() const override { return 15; }
  int InnerWidthPixels() const override { return dc_.Width(); }
  int InnerHeightPixels() const override { return dc_.Height(); }
  bool IsMinimized() const override { return minimized_; }
  void SetCaption(const std::string& text) override { caption = text; }
  void ClearWindow() override {
    dc_.Clear();
    WindowCleared();
    if (PresentDue()) Present();
  }
  void DoEvents() override {
    if (PresentDue()) Present();
    Run();
  }
  gdi::DeviceContext& Dc() override { return dc_; }
  std::string DecimalSeparator() const override { return "."; }
  void SetPromptText(const std::string& text) override { prompt = text; }
  std::string PromptText() const override { return prompt; }
  int PromptHeightTwips() const override { return kControlThicknessTwips; }
  void SetPromptGeometry(int, int, int) override {}
  int TiltValue() const override { return kTiltInitial; }
  int TiltWidthTwips() const override { return kControlThicknessTwips; }
  void SetTiltGeometry(int, int, int) override {}
  // --- Host: the services ---
  void Beep() override {}
  void ShowAboutBox() override {}
  void ShowMessageBox(const std::string& text) override { messages.push_back(text); }
  void EndProgram(int code) override {
    BeginEnding();
    exitCode = code;
  }

 private:
  // --- The host base's toolkit parts ---
  void HandlerReturned() override {
    if (PresentDue()) Present();
  }
  bool PostResizeCheck() override {
    Post([this] { ResizeCheckArrived(); });
    return true;
  }
  bool MeasureSettled(bool& minimized, SettledSize& size) override {
    ++checks;
    minimized = minimized_;
    size = SettledSize::OfPixels(windowW_, windowH_, TwipsPerPixel());
    return true;
  }
  void ApplySize(SizeChange, bool minimized, const SettledSize& size) override {
    if (!minimized) FramebufferResized(dc_.Resize(size.widthPx, size.heightPx));
    ++formResizes;
  }

  void Post(std::function<void()> event) { queue_.push_back(std::move(event)); }
  void Present() {
    int x = 0, y = 0, w = 0, h = 0;
    if (!dc_.TakeDirtyRect(x, y, w, h) || w <= 0 || h <= 0) return;
    ++presents;
    if (keepPictures) {
      pictures.emplace_back(dc_.Pixels(),
                            dc_.Pixels() + static_cast<std::size_t>(dc_.Width()) *
                                               static_cast<std::size_t>(dc_.Height()));
    }
    pacing_.Presented();
  }

  FakeClock clock_{36000.5};
  gdi::DeviceContext dc_;
  frmTessary game_;
  std::deque<std::function<void()>> queue_;
  int windowW_ = 0, windowH_ = 0;
  bool minimized_ = false;
};

}  // namespace tessary
