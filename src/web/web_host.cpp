// The page's host: the game's calls reach the page's script, its events come from the script's
// queue, and the framebuffer goes onto the canvas pixel for pixel.
#include "web/web_host.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "app/swipe.h"
#include "maze/maze_shape.h"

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
EM_JS(void, web_add_style_item, (const char* caption),
      { Module.page.addStyleItem(UTF8ToString(caption)); });
EM_JS(void, web_set_style_checked, (int index, int checked),
      { Module.page.setStyleChecked(index, checked != 0); });
EM_JS(void, web_beep, (), { Module.page.beep(); });
EM_JS(void, web_resize_canvas, (int width, int height),
      { Module.page.resizeCanvas(width, height); });
// The framebuffer is in the canvas's byte order: the page puts the part (x, y, w, h) of it
// straight from the module's memory.
EM_JS(void, web_put, (const void* pixels, int fbWidth, int fbHeight, int x, int y, int w, int h),
      { Module.page.put(HEAPU8, pixels, fbWidth, fbHeight, x, y, w, h); });
// The prompt's text and the menu items' states set since the last call go onto the page.
EM_JS(void, web_show_controls, (), { Module.page.showControls(); });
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

// The seed search on the page's workers (search_workers.js), for the shape of that name: the
// chain waits here, unwound, and the browser goes on meanwhile; no event is delivered. Writes each
// worker's best as four numbers (contacts, route length, index, candidates examined) and returns
// how many workers answered; 0 when none can search, -1 when the page went away first.
// (clang-format would split the script's === and !==.)
// clang-format off
EM_ASYNC_JS(int, web_search,
            (const char* shape, int cols, int rows, const char* seedText, double candidates,
             double budget, double* bests, int capacity),
            {
              const search = typeof tessarySearch === "object" ? tessarySearch : null;
              if (!search) return 0;
              const answer = await search.run({
                shape : UTF8ToString(shape),
                cols : cols,
                rows : rows,
                seedText : UTF8ToString(seedText),
                candidates : candidates,
                budget : budget
              });
              if (answer === "dropped") return -1;
              if (!Array.isArray(answer) || answer.length === 0) return 0;
              const n = Math.min(answer.length, capacity);
              for (let k = 0; k < n; k++) {
                const at = (bests >> 3) + 4 * k, a = answer[k];
                HEAPF64[at] = a.contacts;
                HEAPF64[at + 1] = a.length;
                HEAPF64[at + 2] = a.index;
                HEAPF64[at + 3] = a.examined;
              }
              return n;
            });
// clang-format on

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
  searchLimit.elsewhere = this;
  game_ = std::make_unique<frmTessary>(*this, *clock_, searchLimit);
  Attach(*game_);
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
  for (const ShapeEntry& shape : game_->Shapes().entries) web_add_style_item(shape.caption);
  game_->Form_Load();
  SetCaption(kAppTitle);
  ShowDrawn(true);  // the prompt and the menus as the game set them up
}

void WebHost::RunEvents() {
  if (Ending()) return;
  lastTurnMs_ = eventsBeganMs_ = emscripten_get_now();  // the browser has just had its turn
  DeliverQueued();
  ShowDrawn(true);
}

bool WebHost::KeyNow(int keyCode, int shift) {
  eventsBeganMs_ = emscripten_get_now();
  int code = keyCode;
  const bool consumed = DeliverKey(code, shift);
  ShowDrawn(true);
  return consumed;
}

bool WebHost::Unload() {
  // The game, having heard it, is closing.
  return ToGame(&frmTessary::Form_Unload);
}

void WebHost::DeliverQueued() {
  int a = 0, b = 0;
  while (!Ending()) {
    const auto kind = static_cast<PageEvent>(web_take_event(&a, &b));
    if (kind == PageEvent::None) break;
    Dispatch(kind, a, b);
  }
}

void WebHost::Dispatch(PageEvent kind, int a, int b) {
  switch (kind) {
    case PageEvent::ResizeCheck:
      CheckResize(a, b);
      break;
    case PageEvent::TiltChange:
      DeliverTilt(&frmTessary::vsrTilt_Change, a, tiltValue_);
      break;
    case PageEvent::TiltScroll:
      DeliverTilt(&frmTessary::vsrTilt_Scroll, a, tiltValue_);
      break;
    case PageEvent::ActionClick:
      DeliverActionClick(a);
      break;
    case PageEvent::StyleClick:
      DeliverStyleClick(a);
      break;
    case PageEvent::About:
      ToGame(&frmTessary::mnuAbout_Click);
      break;
    case PageEvent::Key: {
      // A key the game did not consume goes on to the focused control.
      int code = a;
      if (!DeliverKey(code, b) && code != 0 && !Ending()) web_key_passed(code);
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
      if (kind == PageEvent::Swipe) swipeKey_ = game_->SwipeKey(a, b, TwipsPerPixel());
      int code = swipeKey_;
      if (code != 0) DeliverKey(code, 0);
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
  CheckSize(minimized,
            SettledSize::OfPixels(std::max(0, widthPx), std::max(0, heightPx), twipsPerPixel_));
}

void WebHost::ApplySize(SizeChange /*change*/, bool minimized, const SettledSize& size) {
  if (minimized) return;
  ShowDrawn(true);  // what was drawn at the old size
  FramebufferResized(dc_.Resize(size.widthPx, size.heightPx));
  web_resize_canvas(size.widthPx, size.heightPx);
  dirtyX0_ = dirtyY0_ = 0;
  dirtyX1_ = size.widthPx;
  dirtyY1_ = size.heightPx;
}

// --- The window ---

bool WebHost::IsMinimized() const { return web_is_hidden() != 0; }

void WebHost::SetCaption(const std::string& caption) { web_set_caption(caption.c_str()); }

void WebHost::ClearWindow() { dc_.Clear(); }

void WebHost::DoEvents() {
  if (Ending()) return;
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
  if (Ending()) return;  // the canvas has been cleared for good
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
  // During a drawing: once a display frame, and not before the events have run for two (a
  // whole redraw of 30 ms, as when the tilt bar is dragged, shows once, at its end, instead of
  // half-drawn as well). The prompt and the menus change with the picture.
  if (!now && (emscripten_get_now() - eventsBeganMs_ < kFirstShowAfterMs || web_frame_due() == 0 ||
               !pacing_.FramePassed())) {
    return;
  }
  if (dirtyX0_ < dirtyX1_ && dirtyY0_ < dirtyY1_) {
    web_put(dc_.Pixels(), dc_.Width(), dc_.Height(), dirtyX0_, dirtyY0_, dirtyX1_ - dirtyX0_,
            dirtyY1_ - dirtyY0_);
    pacing_.Presented();
    dirtyX0_ = dirtyY0_ = dirtyX1_ = dirtyY1_ = 0;
  }
  web_show_controls();
}

// --- The seed search ---

namespace {

// A count a worker sent back, when it is a whole number from `low` up to 2^53.
bool ReadCount(double value, long long low, long long& out) {
  if (!(value >= static_cast<double>(low) && value <= 9007199254740992.0)) return false;
  out = static_cast<long long>(value);
  return static_cast<double>(out) == value;
}

}  // namespace

std::optional<CandidateBest> WebHost::Run(const SearchJob& job) {
  if (Ending()) return CandidateBest{};  // the page is going away: no search
  double bests[4 * kMaxSearchThreads];
  const int answered =
      web_search(job.shape->name, job.cols, job.rows, job.seedText->c_str(),
                 static_cast<double>(job.candidates), job.budgetSeconds, bests, kMaxSearchThreads);
  // Form_Unload came during the search: what the workers found is dropped.
  if (answered < 0 || Ending()) return CandidateBest{};
  if (answered == 0) return std::nullopt;  // no worker: the search runs here
  CandidateBest best;
  for (int k = 0; k < answered; ++k) {
    CandidateBest share;
    long long examined = 0;
    const double* b = bests + 4 * k;
    if (!ReadCount(b[0], 0, share.contacts) || !ReadCount(b[1], 0, share.length) ||
        !ReadCount(b[2], -1, share.index) || !ReadCount(b[3], 0, examined)) {
      return std::nullopt;
    }
    best.examined += examined;
    if (BetterCandidate(share, best)) {
      best.contacts = share.contacts;
      best.length = share.length;
      best.index = share.index;
    }
  }
  return best;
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

void WebHost::ShowActionItemEnabled(int index, bool enabled) {
  web_set_action_enabled(index, enabled ? 1 : 0);
}

void WebHost::ShowStyleItemChecked(int index, bool checked) {
  web_set_style_checked(index, checked ? 1 : 0);
}

// --- Services ---

void WebHost::Beep() { web_beep(); }

void WebHost::ShowAboutBox() {
  // Modal: the events that come while the box is open are delivered from here, as a desktop
  // dialog's own event loop would.
  if (about_) return;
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
    ShowDrawn(true);  // all of it before waiting, which may be long
    if (Ending() || web_dialog_open(kAboutDialog) == 0) break;
    web_wait();  // nothing is queued now, so the next event or the box's closing wakes it
  }
  web_close_about();
  about_.reset();
}

void WebHost::ShowMessageBox(const std::string& text) {
  PageServices services;
  services.MsgBox(text, MsgBoxButtons::kOkOnly, kAppTitle);
}

void WebHost::EndProgram(int /*exitCode: a page has none; it shows that the game ended*/) {
  // From here on the game hears nothing: a drawing under way finds phase 6 and returns.
  BeginEnding();
  for (int i = 0; i < static_cast<int>(std::size(kActionItemCaptions)); ++i) {
    SetActionItemEnabled(i, false);
  }
  promptText_ = kEndedPrompt;
  web_end(kEndedPrompt);
}

}  // namespace tessary::web
