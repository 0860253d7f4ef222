// The game's window in a web page: a canvas, an HTML menu bar, the prompt line and the tilt bar.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "about/frm_about.h"
#include "app/frm_tessary.h"
#include "app/front_end.h"
#include "app/host_base.h"
#include "maze/maze.h"
#include "platform/clock.h"
#include "platform/gdi.h"

namespace tessary::web {

// The events the page's script queues for the game, in the order they happened. The script
// keeps the queue; the game takes from it at the top level and at every yield, as a desktop
// event loop delivers what has piled up while a drawing ran.
enum class PageEvent : int {
  None = 0,
  ResizeCheck = 1,  // a, b: the stage's size in device pixels when taken; coalesced
  TiltChange = 2,   // a: the bar's new value (a click, a key, the end of a drag)
  TiltScroll = 3,   // a: the thumb's value while it is dragged
  ActionClick = 4,  // a: Game menu item
  StyleClick = 5,   // a: Style menu item
  About = 6,
  Key = 7,      // a: key code, b: shift state
  AboutOk = 8,  // the About box's buttons
  AboutSysInfo = 9,
  Swipe = 10,        // a, b: the swipe in device pixels, once it has left the dead zone
  SwipeRepeat = 11,  // the finger is still down: the swipe's key again
};

// The host is also where the seed search goes: to the page's workers, while the game's chain
// waits without holding up the browser.
class WebHost final : public HostBase, public SearchElsewhere {
 public:
  WebHost(std::unique_ptr<Clock> clock, SearchLimit searchLimit);

  // Form_Load; the script then queues the first resize check, which shows the window.
  void Start();
  // The top-level event loop: delivers every queued event, then shows what was drawn.
  void RunEvents();
  // A key while the game is not inside a handler: true when the game consumed it.
  bool KeyNow(int keyCode, int shift);
  // The page is going away: Form_Unload, as closing the window. True when the game is closing.
  bool Unload();

  // --- Host ---
  // 15 / the device pixel ratio: a fraction on most dense screens.
  double TwipsPerPixel() const override { return twipsPerPixel_; }
  double DevicePixelRatio() const override { return devicePixelRatio_; }
  int InnerWidthPixels() const override { return dc_.Width(); }
  int InnerHeightPixels() const override { return dc_.Height(); }
  bool IsMinimized() const override;
  void SetCaption(const std::string& caption) override;
  void ClearWindow() override;
  void DoEvents() override;
  gdi::DeviceContext& Dc() override { return dc_; }
  std::string DecimalSeparator() const override { return decimalSeparator_; }

  void SetPromptText(const std::string& text) override;
  std::string PromptText() const override { return promptText_; }
  int PromptHeightTwips() const override;
  void SetPromptGeometry(int leftTw, int topTw, int widthTw) override;

  int TiltValue() const override { return tiltValue_; }
  int TiltWidthTwips() const override;
  void SetTiltGeometry(int leftTw, int topTw, int heightTw) override;

  void Beep() override;
  void EndProgram(int exitCode) override;

  void SetDecimalSeparator(std::string separator) { decimalSeparator_ = std::move(separator); }

  // --- SearchElsewhere: the page's workers ---
  std::optional<CandidateBest> Run(const SearchJob& job) override;

 private:
  // Delivers the queued events until none is left (those queued meanwhile included).
  void DeliverQueued();
  void Dispatch(PageEvent kind, int a, int b);
  void CheckResize(int widthPx, int heightPx);
  // --- The host base's toolkit parts ---
  void ShowActionItemEnabled(int index, bool enabled) override;
  void ShowStyleItemChecked(int index, bool checked) override;
  void ApplySize(SizeChange change, bool minimized, const SettledSize& size) override;
  void PresentBeforeDialog() override { ShowDrawn(true); }
  void ShowAboutBox() override;
  void ShowMessageBox(const std::string& text) override;
  // Collects what was drawn since the last call; shows it, with the prompt's and the menus'
  // changes, now when `now`, or when a display frame has passed since it was last shown and
  // the events have run for kFirstShowAfterMs.
  void ShowDrawn(bool now);
  void ReadPixelRatio();
  double CssPixelsOf(int twips) const;  // twips to CSS pixels on this screen
  int ControlThicknessPixels() const;   // the prompt's height and the bar's width

  // The yield goes back to the browser only when this much work has been done since the
  // browser last had a turn; otherwise it delivers the events already queued.
  static constexpr double kTurnAfterMs = 8.0;
  // What the events draw is shown once they have run this long (two display frames), and from
  // then on once a frame; a shorter drawing is shown whole when it ends.
  static constexpr double kFirstShowAfterMs = 2 * 1000.0 / 60;

  std::unique_ptr<Clock> clock_;
  gdi::DeviceContext dc_;
  std::unique_ptr<frmTessary> game_;
  std::unique_ptr<frmAbout> about_;  // while the About box is open
  double twipsPerPixel_ = 15.0;      // 1440 twips an inch, 96 CSS pixels an inch
  double devicePixelRatio_ = 1.0;
  std::string decimalSeparator_ = ".";
  std::string promptText_;
  int tiltValue_ = kTiltInitial;

  double lastTurnMs_ = 0.0;     // when the browser last had a turn
  double eventsBeganMs_ = 0.0;  // when the script last handed the game its events
  int swipeKey_ = 0;            // the walking key of the swipe under way, for its repeats

  // The part of the framebuffer drawn and not yet shown.
  int dirtyX0_ = 0, dirtyY0_ = 0, dirtyX1_ = 0, dirtyY1_ = 0;
};

}  // namespace tessary::web
