// What every window does alike, whatever its toolkit: the menu items' state, gathering resizes
// into one, pacing presents to the display, and the ending after which the game hears nothing.
#pragma once

#include <array>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/frm_tessary.h"
#include "app/front_end.h"
#include "app/host.h"

namespace tessary {

// A drawing under way shows its progress at most once per display frame. A drawing that begins
// on a cleared window shows nothing before it has run for a frame: one that ends sooner shows
// only its finished picture, and the old picture stays on the screen until then.
class PresentPacing {
 public:
  // Milliseconds on a clock that never goes back; tests give one of their own.
  using Now = std::function<double()>;
  PresentPacing();
  void SetClock(Now now) { now_ = std::move(now); }
  void SetFrameMs(double ms) { frameMs_ = ms; }
  // The display's refresh rate, where it tells one: a frame is one refresh. A rate below 20 Hz,
  // which no screen runs at (0 and 1 stand for a default on some systems), leaves it at 60 Hz.
  void SetDisplayRefresh(double hertz) {
    if (hertz >= 20) frameMs_ = 1000.0 / hertz;
  }
  // A frame's time has passed since the last present (or none was made yet), or, after the
  // clear a drawing began with, since that clear.
  bool FramePassed() const;
  // The drawing area was cleared; `drawing`: a drawing goes on from here.
  void Cleared(bool drawing);
  // A drawing began on a cleared window and has not yet run for a frame.
  bool Holding() const { return heldSince_.has_value() && !FramePassed(); }
  // The picture on the screen is new from now on.
  void Presented();

 private:
  Now now_;
  double frameMs_ = 1000.0 / 60;
  std::optional<double> last_;
  std::optional<double> heldSince_;
};

// The base of every front end's window. A front end adds what its toolkit needs: the window
// and its controls, its events turned into the game's, the pixels presented, the services.
class HostBase : public Host {
 public:
  HostBase() = default;
  HostBase(const HostBase&) = delete;
  HostBase& operator=(const HostBase&) = delete;

  // The game the window's events go to; the Style menu has an item for each of its shapes.
  void Attach(frmTessary& form);

  // --- Host: the menus' state is kept here; the toolkit's menus show it. ---
  void SetActionItemEnabled(int index, bool enabled) final;
  bool ActionItemEnabled(int index) const final;
  void SetStyleItemChecked(int index, bool checked) final;
  bool StyleItemChecked(int index) const final;

  // EndProgram was called or the window is closing: no more events reach the game.
  bool Ending() const { return ending_; }

  bool FramebufferFitsWindow() const final { return framebufferFits_; }
  // Raises Form_Paint. A drawing that begins with a new maze begins with a seed search, which
  // holds the window up: the window is painted first (PaintBeforeSearch).
  void Refresh() override;
  // The About box and the message box are modal and hold the game up: what it has drawn goes
  // to the screen first (PresentBeforeDialog), then the toolkit shows the box.
  void ShowAbout() final {
    PresentBeforeDialog();
    ShowAboutBox();
  }
  void ShowMessage(const std::string& text) final {
    PresentBeforeDialog();
    ShowMessageBox(text);
  }

 protected:
  // --- What the toolkit does. ---
  virtual void ShowActionItemEnabled(int /*index*/, bool /*enabled*/) {}
  virtual void ShowStyleItemChecked(int /*index*/, bool /*checked*/) {}
  // A handler of the game has returned: what it drew goes to the screen.
  virtual void HandlerReturned() {}
  // The whole window, controls and picture, goes to the screen now: a seed search follows.
  virtual void PaintBeforeSearch() {}
  // What the game has drawn goes to the screen now: a modal box follows.
  virtual void PresentBeforeDialog() {}
  // The toolkit's modal boxes; each returns when its box is closed.
  virtual void ShowAboutBox() = 0;
  virtual void ShowMessageBox(const std::string& text) = 0;
  // The tilt bar's value changed (a click, a key, the end of a drag). The drawing this starts
  // runs its own event handling, so the game hears of it only after the bar's own handler has
  // returned (a scroll bar that saw its mouse release inside it would start its auto-repeat):
  // posted through QueueTiltChange, or at once where nothing can be posted.
  void TiltChanged();
  // Queues one call of TiltChangeArrived for after the pending events; false when it cannot.
  virtual bool QueueTiltChange() { return false; }
  void TiltChangeArrived() { ToGame(&frmTessary::vsrTilt_Change); }
  // Queues one call of ResizeCheckArrived for after the pending events; false when it cannot.
  virtual bool PostResizeCheck() { return false; }
  // The window as it has settled, or false while the game is not to hear of it yet.
  virtual bool MeasureSettled(bool& /*minimized*/, SettledSize& /*size*/) { return false; }
  // The framebuffer and controls made ready for a change the game is about to hear of.
  virtual void ApplySize(SizeChange /*change*/, bool /*minimized*/, const SettledSize& /*size*/) {}

  // --- What every window does alike. ---
  // Resizes, state changes and moves between screens come in bursts: each schedules a check,
  // and the first one still pending covers the rest.
  void ScheduleResizeCheck();
  void ResizeCheckArrived();
  // The window has settled at this size and state: the game hears of it if it has changed.
  void CheckSize(bool minimized, const SettledSize& size);

  // The game's handlers, as long as the window is not ending; each ends in HandlerReturned
  // unless it never draws. True when the game heard it.
  bool ToGame(void (frmTessary::*handler)(), bool draws = true);
  // A tilt bar whose value the window keeps: the new value, then the handler.
  void DeliverTilt(void (frmTessary::*handler)(), int value, int& tiltValue);
  // A chosen menu item: an item out of the menu, or a disabled one, is none.
  void DeliverActionClick(int index);
  void DeliverStyleClick(int index);
  // The key preview: true when the game consumed the key (it is then 0).
  bool DeliverKey(int& keyCode, int shift);
  // The window is closing: the game hears it once, before anything else ends.
  void Close();
  // From here on the game hears nothing; false when that was so already.
  bool BeginEnding();
  // The framebuffer was resized to the window's size (had: its memory was had), or was not.
  void FramebufferResized(bool had) { framebufferFits_ = had; }

  // --- Presents: when what the game drew goes to the screen. ---
  // A drawing of the game is under way.
  bool Drawing() const { return form_ != nullptr && form_->mRunning; }
  // The game cleared its drawing area (ClearWindow). A clear that a drawing follows waits for
  // that drawing (see PresentPacing); one that no drawing follows (minimised, too small, a
  // drawing stopped) is shown at once.
  void WindowCleared() { pacing_.Cleared(Drawing()); }
  // Whether what the game has drawn is to be shown now: at once while no drawing runs, during
  // one at most once per frame, and not before a drawing on a cleared window has run a frame.
  bool PresentDue() const { return !Drawing() || pacing_.FramePassed(); }
  // A drawing on a cleared window has not yet run a frame: the screen keeps what it shows.
  bool PresentHeld() const { return Drawing() && pacing_.Holding(); }

  // A game was attached.
  bool Attached() const { return form_ != nullptr; }
  PresentPacing pacing_;

 private:
  frmTessary* form_ = nullptr;
  bool ending_ = false;
  bool framebufferFits_ = true;
  bool resizeCheckPending_ = false;
  ResizeFilter resizeFilter_;
  // Hint and Clear wait for the first finished drawing; the game checks its style on loading.
  std::array<bool, std::size(kActionItemCaptions)> actionEnabled_{true, false, false, true, true};
  // One item for each of the game's shapes; the game's own list until one is attached.
  std::vector<bool> styleChecked_ = std::vector<bool>(DefaultShapes().entries.size(), false);
};

}  // namespace tessary
