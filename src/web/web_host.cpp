// The page's host: the game's calls reach the page's script, its events come from the script's
// queue, and the framebuffer goes onto the canvas pixel for pixel.
#include "web/web_host.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "app/swipe.h"

#include "platform/registry.h"
#include "platform/system_services.h"

namespace {

// The page's script (index.html) keeps its side in Module.page.
EM_JS(double, web_device_pixel_ratio, (), { return Module.page.devicePixelRatio(); });
EM_JS(int, web_is_hidden, (), { return Module.page.hidden() ? 1 : 0; });
EM_JS(void, web_set_caption, (const char* text), { Module.page.setCaption(UTF8ToString(text)); });
EM_JS(void, web_set_prompt, (const char* text), { Module.page.setPrompt(UTF8ToString(text)); });
EM_JS(void, web_place_control, (int which, double left, double top, double width, double height),
      { Module.page.placeControl(which, left, top, width, height); });
EM_JS(void, web_set_action_enabled, (int index, int enabled),
      { Module.page.setActionEnabled(index, enabled != 0); });
EM_JS(void, web_set_style_checked, (int index, int checked),
      { Module.page.setStyleChecked(index, checked != 0); });
EM_JS(void, web_beep, (), { Module.page.beep(); });
EM_JS(void, web_resize_canvas, (int width, int height),
      { Module.page.resizeCanvas(width, height); });
// The framebuffer is in the canvas's byte order: the page puts the part (x, y, w, h) of it
// straight from the module's memory.
EM_JS(void, web_put, (const void* pixels, int fbWidth, int fbHeight, int x, int y, int w, int h),
      { Module.page.put(HEAPU8, pixels, fbWidth, fbHeight, x, y, w, h); });
EM_JS(void, web_set_swipe, (double deadZoneTwips, int delayMs, int intervalMs),
      { Module.page.setSwipe(deadZoneTwips, delayMs, intervalMs); });
EM_JS(void, web_key_passed, (int keyCode), { Module.page.keyPassed(keyCode); });
EM_JS(int, web_frame_due, (), { return Module.page.frameDue ? 1 : 0; });
EM_JS(int, web_take_event, (int* a, int* b), {
  const e = Module.page.take();
  if (!e) return 0;
  HEAP32[a >> 2] = e.a;
  HEAP32[b >> 2] = e.b;
  return e.kind;
});
EM_JS(void, web_show_about,
      (const char* caption, const char* title, const char* version, const char* description,
       const char* copyright0, const char* copyright1, const char* disclaimer, const char* ok,
       const char* sysInfo),
      {
        Module.page.showAbout({
          caption : UTF8ToString(caption),
          title : UTF8ToString(title),
          version : UTF8ToString(version),
          description : UTF8ToString(description),
          copyright : [ UTF8ToString(copyright0), UTF8ToString(copyright1) ],
          disclaimer : UTF8ToString(disclaimer),
          ok : UTF8ToString(ok),
          sysInfo : UTF8ToString(sysInfo)
        });
      });
EM_JS(int, web_dialog_open, (int which), { return Module.page.dialogOpen(which) ? 1 : 0; });
EM_JS(void, web_close_about, (), { Module.page.closeAbout(); });
EM_JS(void, web_show_message, (const char* text, const char* title),
      { Module.page.showMessage(UTF8ToString(text), UTF8ToString(title)); });
EM_JS(void, web_end, (const char* text), { Module.page.end(UTF8ToString(text)); });
// The yield: back to the browser's event loop (input, timers, a display frame) and on again.
// emscripten_sleep(0) would do the same through a zero timer, which the browser delays by 4 ms
// once timers nest: some 0.2 s to 0.7 s on a full-HD drawing of 48 to 152 steps.
EM_ASYNC_JS(void, web_yield, (), { await Module.page.nextTurn(); });
// Waits for the next queued event or for a dialog to close.
EM_ASYNC_JS(void, web_wait, (), { await Module.page.nextEvent(); });

constexpr int kPromptControl = 0;
constexpr int kTiltControl = 1;
constexpr int kAboutDialog = 0;
constexpr int kMessageDialog = 1;

constexpr char kEndedPrompt[] = "游戏已结束。重新载入页面可再玩一局。";

// The About box's services in a page: no files, no programs, a message box in the page.
class PageServices final : public tessary::SystemServices {
 public:
  bool FileExists(const std::string& /*path*/) override { return false; }
  bool StartProgram(const std::string& /*path*/) override { return false; }
  void MsgBox(const std::string& prompt, tessary::MsgBoxButtons /*buttons*/,
              const std::string& title) override {
    web_show_message(prompt.c_str(), title.c_str());
    while (web_dialog_open(kMessageDialog) != 0) web_wait();
  }
};

}  // namespace

namespace tessary::web {

#ifndef TESSARY_PIXELS_RGBA
#error "the page shows the framebuffer as it is: build it in the canvas's byte order"
#endif

WebHost::WebHost(std::unique_ptr<Clock> clock, SearchLimit searchLimit) : clock_(std::move(clock)) {
  game_ = std::make_unique<frmTessary>(*this, *clock_, searchLimit);
  ReadPixelRatio();
  web_set_swipe(kSwipeDeadZoneTwips, kSwipeRepeatDelayMs, kSwipeRepeatIntervalMs);
}

void WebHost::ReadPixelRatio() {
  // Zooming the page or moving it to another screen changes it.
  double ratio = web_device_pixel_ratio();
  if (!(ratio > 0.0)) ratio = 1.0;
  devicePixelRatio_ = ratio;
  // 15 twips a pixel at 96 dpi, fewer on a denser screen.
  twipsPerPixel_ = 15.0 / devicePixelRatio_;
}

void WebHost::Start() {
  game_->Form_Load();
  SetCaption(kAppTitle);
}

void WebHost::RunEvents() {
  if (ending_) return;
  lastTurnMs_ = emscripten_get_now();  // the browser has just had its turn
  shownMs_ = lastTurnMs_;
  DeliverQueued();
  ShowDrawn(true);
}

bool WebHost::KeyNow(int keyCode, int shift) {
  if (ending_) return false;
  int code = keyCode;
  game_->Form_KeyDown(code, shift);
  ShowDrawn(true);
  return code == 0;
}

bool WebHost::Unload() {
  if (ending_) return false;
  game_->Form_Unload();
  return game_->mPhase == kPhaseClosing;
}

void WebHost::DeliverQueued() {
  int a = 0, b = 0;
  while (!ending_) {
    const auto kind = static_cast<PageEvent>(web_take_event(&a, &b));
    if (kind == PageEvent::None) break;
    Deliver(kind, a, b);
  }
}

void WebHost::Deliver(PageEvent kind, int a, int b) {
  switch (kind) {
    case PageEvent::ResizeCheck:
      CheckResize(a, b);
      break;
    case PageEvent::TiltChange:
      tiltValue_ = std::clamp(a, kTiltMin, kTiltMax);
      game_->vsrTilt_Change();
      break;
    case PageEvent::TiltScroll:
      tiltValue_ = std::clamp(a, kTiltMin, kTiltMax);
      game_->vsrTilt_Scroll();
      break;
    case PageEvent::ActionClick:
      // A disabled item cannot be chosen; the separator is no item.
      if (ActionItemEnabled(a) && a != kActionSeparator) game_->mnuActionItem_Click(a);
      break;
    case PageEvent::StyleClick:
      if (a == kStyleHex || a == kStyleSquare) game_->mnuStyleItem_Click(a);
      break;
    case PageEvent::About:
      game_->mnuAbout_Click();
      break;
    case PageEvent::Key: {
      int code = a;
      game_->Form_KeyDown(code, b);
      if (code != 0 && !ending_) web_key_passed(code);  // on to the focused control
      break;
    }
    case PageEvent::AboutOk:
      if (about_) {
        about_->cmdOK_Click();
        if (about_->mUnloaded) web_close_about();
      }
      break;
    case PageEvent::AboutSysInfo:
      if (about_) about_->cmdSysInfo_Click();
      break;
    case PageEvent::Swipe:
    case PageEvent::SwipeRepeat: {
      // A swipe is a walking key that is never passed on: the canvas has no control to move.
      if (kind == PageEvent::Swipe) swipeKey_ = SwipeWalkingKey(*game_, a, b, TwipsPerPixel());
      int code = swipeKey_;
      if (code != 0) game_->Form_KeyDown(code, 0);
      break;
    }
    case PageEvent::None:
      break;
  }
}

void WebHost::CheckResize(int widthPx, int heightPx) {
  // Resizes and visibility changes are gathered by the script and reach Form_Resize once, when
  // the size or the state has really changed: a hidden page is a minimised window.
  const bool minimized = IsMinimized();
  ReadPixelRatio();
  widthPx = std::max(0, widthPx);
  heightPx = std::max(0, heightPx);
  const SizeChange change =
      resizeFilter_.Changed(minimized, SettledSize::OfPixels(widthPx, heightPx, twipsPerPixel_));
  if (change == SizeChange::kNone) return;
  if (!minimized) {
    ShowDrawn(true);  // what was drawn at the old size
    dc_.Resize(widthPx, heightPx);
    web_resize_canvas(widthPx, heightPx);
    dirtyX0_ = dirtyY0_ = 0;
    dirtyX1_ = widthPx;
    dirtyY1_ = heightPx;
  }
  // A move to a screen of another density keeps the page's size in twips, and the game.
  if (change == SizeChange::kRedraw) {
    game_->Form_DensityChange();
  } else {
    game_->Form_Resize();
  }
}

// --- The window ---

bool WebHost::IsMinimized() const { return web_is_hidden() != 0; }

void WebHost::SetCaption(const std::string& caption) { web_set_caption(caption.c_str()); }

void WebHost::ClearWindow() { dc_.Clear(); }

void WebHost::Refresh() {
  if (ending_) return;
  game_->Form_Paint();
}

void WebHost::DoEvents() {
  if (ending_) return;
  // A turn of the browser costs a round trip through its event loop: take one only when 8 ms
  // of work have passed since the last, so that new input waits at most about that long. The
  // browser shows a picture only in its turns: what was drawn goes onto the canvas just before
  // one, if a display frame has passed since it last did.
  if (emscripten_get_now() - lastTurnMs_ >= kTurnAfterMs) {
    ShowDrawn(false);
    web_yield();
    lastTurnMs_ = emscripten_get_now();
  }
  DeliverQueued();
}

void WebHost::ShowDrawn(bool now) {
  if (ending_) return;  // the canvas has been cleared for good
  int x = 0, y = 0, w = 0, h = 0;
  if (dc_.TakeDirtyRect(x, y, w, h) && w > 0 && h > 0) {
    if (dirtyX1_ <= dirtyX0_ || dirtyY1_ <= dirtyY0_) {
      dirtyX0_ = x, dirtyY0_ = y, dirtyX1_ = x + w, dirtyY1_ = y + h;
    } else {
      dirtyX0_ = std::min(dirtyX0_, x), dirtyY0_ = std::min(dirtyY0_, y);
      dirtyX1_ = std::max(dirtyX1_, x + w), dirtyY1_ = std::max(dirtyY1_, y + h);
    }
  }
  dirtyX0_ = std::max(dirtyX0_, 0), dirtyY0_ = std::max(dirtyY0_, 0);
  dirtyX1_ = std::min(dirtyX1_, dc_.Width()), dirtyY1_ = std::min(dirtyY1_, dc_.Height());
  if (dirtyX1_ <= dirtyX0_ || dirtyY1_ <= dirtyY0_) return;
  // During a drawing: once a display frame, and not before the drawing has run a frame's time
  // (a whole redraw of 20 ms shows once, at its end, instead of once half-drawn as well).
  if (!now && (web_frame_due() == 0 || emscripten_get_now() - shownMs_ < kFrameMs)) return;

  web_put(dc_.Pixels(), dc_.Width(), dc_.Height(), dirtyX0_, dirtyY0_, dirtyX1_ - dirtyX0_,
          dirtyY1_ - dirtyY0_);
  shownMs_ = emscripten_get_now();
  dirtyX0_ = dirtyY0_ = dirtyX1_ = dirtyY1_ = 0;
}

// --- Controls: twips to CSS pixels through the device pixels they stand for ---

double WebHost::CssPixelsOf(int twips) const {
  return static_cast<double>(twips) / TwipsPerPixel() / devicePixelRatio_;
}

int WebHost::ControlThicknessPixels() const {
  // 16 CSS pixels: 240 twips at 96 dpi.
  return static_cast<int>(std::lround(kControlThicknessTwips / 15.0 * devicePixelRatio_));
}

void WebHost::SetPromptText(const std::string& text) {
  promptText_ = text;
  web_set_prompt(text.c_str());
}

int WebHost::PromptHeightTwips() const {
  return static_cast<int>(std::lround(ControlThicknessPixels() * TwipsPerPixel()));
}

void WebHost::SetPromptGeometry(int leftTw, int topTw, int widthTw) {
  web_place_control(kPromptControl, CssPixelsOf(leftTw), CssPixelsOf(topTw),
                    std::max(0.0, CssPixelsOf(widthTw)),
                    ControlThicknessPixels() / devicePixelRatio_);
}

int WebHost::TiltWidthTwips() const {
  return static_cast<int>(std::lround(ControlThicknessPixels() * TwipsPerPixel()));
}

void WebHost::SetTiltGeometry(int leftTw, int topTw, int heightTw) {
  web_place_control(kTiltControl, CssPixelsOf(leftTw), CssPixelsOf(topTw),
                    ControlThicknessPixels() / devicePixelRatio_,
                    std::max(0.0, CssPixelsOf(heightTw)));
}

// --- Menus ---

void WebHost::SetActionItemEnabled(int index, bool enabled) {
  if (index < 0 || index >= static_cast<int>(actionEnabled_.size())) return;
  actionEnabled_[static_cast<std::size_t>(index)] = enabled;
  web_set_action_enabled(index, enabled ? 1 : 0);
}

bool WebHost::ActionItemEnabled(int index) const {
  return index >= 0 && index < static_cast<int>(actionEnabled_.size()) &&
         actionEnabled_[static_cast<std::size_t>(index)];
}

void WebHost::SetStyleItemChecked(int index, bool checked) {
  if (index < 0 || index >= static_cast<int>(styleChecked_.size())) return;
  styleChecked_[static_cast<std::size_t>(index)] = checked;
  web_set_style_checked(index, checked ? 1 : 0);
}

bool WebHost::StyleItemChecked(int index) const {
  return index >= 0 && index < static_cast<int>(styleChecked_.size()) &&
         styleChecked_[static_cast<std::size_t>(index)];
}

// --- Services ---

void WebHost::Beep() { web_beep(); }

void WebHost::ShowAbout() {
  // Modal: the events that come while the box is open are delivered from here, as a desktop
  // dialog's own event loop would.
  if (about_) return;
  ShowDrawn(true);
  auto registry = std::make_unique<reg::MemoryRegistry>();  // a page has no system tools
  PageServices services;
  about_ = std::make_unique<frmAbout>(*registry, services);
  about_->Form_Load();
  web_show_about(about_->Caption.c_str(), about_->lblTitle.c_str(), about_->lblVersion.c_str(),
                 about_->lblDescription.c_str(), about_->lblCopyright[0].c_str(),
                 about_->lblCopyright[1].c_str(), about_->lblDisclaimer.c_str(),
                 about_->cmdOK.c_str(), about_->cmdSysInfo.c_str());
  while (true) {
    DeliverQueued();
    ShowDrawn(false);
    if (ending_ || web_dialog_open(kAboutDialog) == 0) break;
    web_wait();  // nothing is queued now, so the next event or the box's closing wakes it
  }
  web_close_about();
  about_.reset();
}

void WebHost::ShowMessage(const std::string& text) {
  ShowDrawn(true);
  PageServices services;
  services.MsgBox(text, MsgBoxButtons::kOkOnly, kAppTitle);
}

void WebHost::EndProgram(int /*exitCode: a page has none; it shows that the game ended*/) {
  // From here on the game hears nothing: a drawing under way finds phase 6 and returns.
  ending_ = true;
  for (int i = 0; i < static_cast<int>(actionEnabled_.size()); ++i) SetActionItemEnabled(i, false);
  promptText_ = kEndedPrompt;
  web_end(kEndedPrompt);
}

}  // namespace tessary::web
