// What every window does alike, whatever its toolkit: the menu items' state, gathering resizes
// into one, pacing presents to the display, and the ending after which the game hears nothing.
#pragma once

#include <array>
#include <chrono>
#include <optional>

#include "app/frm_tessary.h"
#include "app/front_end.h"
#include "app/host.h"

namespace tessary {

// The handlers a window delivers its events to.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void Form_Resize() = 0;
  virtual void Form_Paint() = 0;
  virtual void Form_DensityChange() = 0;
  virtual void Form_Unload() = 0;
  virtual void vsrTilt_Change() = 0;
  virtual void vsrTilt_Scroll() = 0;
  virtual void Form_KeyDown(int& keyCode, int shift) = 0;
  virtual void mnuActionItem_Click(int index) = 0;
  virtual void mnuStyleItem_Click(int index) = 0;
  virtual void mnuAbout_Click() = 0;
};

// Passes a window's events on to the window logic.
class FormEvents final : public WindowEvents {
 public:
  explicit FormEvents(frmTessary& form) : form_(form) {}
  void Form_Resize() override { form_.Form_Resize(); }
  void Form_Paint() override { form_.Form_Paint(); }
  void Form_DensityChange() override { form_.Form_DensityChange(); }
  void Form_Unload() override { form_.Form_Unload(); }
  void vsrTilt_Change() override { form_.vsrTilt_Change(); }
  void vsrTilt_Scroll() override { form_.vsrTilt_Scroll(); }
  void Form_KeyDown(int& keyCode, int shift) override { form_.Form_KeyDown(keyCode, shift); }
  void mnuActionItem_Click(int index) override { form_.mnuActionItem_Click(index); }
  void mnuStyleItem_Click(int index) override { form_.mnuStyleItem_Click(index); }
  void mnuAbout_Click() override { form_.mnuAbout_Click(); }

 private:
  frmTessary& form_;
};

// A drawing under way shows its progress at most once per display frame.
class PresentPacing {
 public:
  void SetFrameMs(double ms) { frameMs_ = ms; }
  // A frame's time has passed since the last present (or none was made yet).
  bool FramePassed() const {
    if (!last_) return true;
    const std::chrono::duration<double, std::milli> since = Clock::now() - *last_;
    return since.count() >= frameMs_;
  }
  // The picture on the screen is new from now on.
  void Presented() { last_ = Clock::now(); }

 private:
  using Clock = std::chrono::steady_clock;
  double frameMs_ = 1000.0 / 60;
  std::optional<Clock::time_point> last_;
};

// The base of every front end's window. A front end adds what its toolkit needs: the window
// and its controls, its events turned into the game's, the pixels presented, the services.
class HostBase : public Host {
 public:
  HostBase() = default;
  HostBase(const HostBase&) = delete;
  HostBase& operator=(const HostBase&) = delete;

  // The game the window's events go to.
  void Attach(WindowEvents& events) { events_ = &events; }
  void Attach(frmTessary& form) { events_ = &formEvents_.emplace(form); }

  // --- Host: the menus' state is kept here; the toolkit's menus show it. ---
  void SetActionItemEnabled(int index, bool enabled) final;
  bool ActionItemEnabled(int index) const final;
  void SetStyleItemChecked(int index, bool checked) final;
  bool StyleItemChecked(int index) const final;

  // EndProgram was called or the window is closing: no more events reach the game.
  bool Ending() const { return ending_; }

  bool FramebufferFitsWindow() const final { return framebufferFits_; }

 protected:
  // --- What the toolkit does. ---
  virtual void ShowActionItemEnabled(int /*index*/, bool /*enabled*/) {}
  virtual void ShowStyleItemChecked(int /*index*/, bool /*checked*/) {}
  // A handler of the game has returned: what it drew goes to the screen.
  virtual void HandlerReturned() {}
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
  // unless it never draws.
  void ToGame(void (WindowEvents::*handler)(), bool draws = true);
  // A tilt bar whose value the window keeps: the new value, then the handler.
  void DeliverTilt(void (WindowEvents::*handler)(), int value, int& tiltValue);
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

  WindowEvents* Events() const { return events_; }
  PresentPacing pacing_;

 private:
  WindowEvents* events_ = nullptr;
  std::optional<FormEvents> formEvents_;
  bool ending_ = false;
  bool framebufferFits_ = true;
  bool resizeCheckPending_ = false;
  ResizeFilter resizeFilter_;
  // Hint and Clear wait for the first finished drawing; the game checks its style on loading.
  std::array<bool, 5> actionEnabled_{true, false, false, true, true};
  std::array<bool, 2> styleChecked_{false, false};
};

}  // namespace tessary
