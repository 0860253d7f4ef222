// The game's main window on Windows: a top-level window of class "Tessary" that is the core's host.
#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <type_traits>

// Ours first: <windows.h> defines several of our constant names as macros.
#include "app/frm_tessary.h"
#include "app/front_end.h"
#include "app/host.h"
#include "platform/clock.h"
#include "platform/gdi.h"

#include <windows.h>

namespace tessary::win32 {

// Twips per pixel as the host interface has it.
using TwipsScale = std::invoke_result_t<decltype(&Host::TwipsPerPixel), const Host&>;

class MainWindow final : public Host {
 public:
  explicit MainWindow(HINSTANCE instance);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window, loads the game and shows the window: the first resize and paint start
  // the first maze. False when the window could not be made.
  bool Start(int showCommand);
  // The message loop; returns the program's exit code.
  int Run();
  // For tests: the game and the window.
  const frmTessary& Game() const { return *game_; }
  HWND Window() const { return window_; }

  // --- Host ---
  TwipsScale TwipsPerPixel() const override { return twipsPerPixel_; }
  double DevicePixelRatio() const override { return dpi_ / 96.0; }
  int InnerWidthPixels() const override { return dc_.Width(); }
  int InnerHeightPixels() const override { return dc_.Height(); }
  bool IsMinimized() const override;
  void SetCaption(const std::string& caption) override;
  void ClearWindow() override;
  void Refresh() override;
  void DoEvents() override;
  gdi::DeviceContext& Dc() override { return dc_; }
  std::string DecimalSeparator() const override;

  void SetPromptText(const std::string& text) override;
  std::string PromptText() const override;
  int PromptHeightTwips() const override;
  void SetPromptGeometry(int leftTw, int topTw, int widthTw) override;

  int TiltValue() const override;
  int TiltWidthTwips() const override;
  void SetTiltGeometry(int leftTw, int topTw, int heightTw) override;

  void SetActionItemEnabled(int index, bool enabled) override;
  bool ActionItemEnabled(int index) const override;
  void SetStyleItemChecked(int index, bool checked) override;
  bool StyleItemChecked(int index) const override;

  void Beep() override;
  void ShowAbout() override;
  void ShowMessage(const std::string& text) override;
  void EndProgram(int exitCode) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  void CreateMenus();
  void CreateControls();
  void ApplyDpi(UINT dpi);
  // Sizes the window so that its inner area, below the menu bar, is width x height pixels;
  // moves it to topLeft too unless that is null.
  void SetInnerSize(int width, int height, const POINT* topLeft);
  // Handles one message of a loop: the key preview first, then the window it is for.
  void Deliver(MSG& message);
  // The key preview: true when the game consumed the key.
  bool PreviewKey(const MSG& message);
  // Resizes and window-state changes are gathered and reach Form_Resize once, after the
  // window has settled its new size and state.
  void ScheduleResizeCheck();
  void CheckResize();
  // Shows what the game has drawn since the last time: at once, or at the next paint.
  void ShowDrawn(bool now);
  void Paint();
  void Scroll(WPARAM wParam);
  void Command(int id);
  int ToPixels(int twips) const;
  int ToTwips(int pixels) const;

  HINSTANCE instance_;
  std::unique_ptr<SystemClock> clock_;
  gdi::DeviceContext dc_;
  std::unique_ptr<frmTessary> game_;
  TwipsScale twipsPerPixel_ = 15;
  UINT dpi_ = 96;

  HWND window_ = nullptr;
  HWND txtPrompt_ = nullptr;
  HWND vsrTilt_ = nullptr;
  HWND focus_ = nullptr;  // the control that had the focus when the window was deactivated
  HFONT font_ = nullptr;
  HBRUSH promptBrush_ = nullptr;
  HMENU menuBar_ = nullptr;
  HMENU mnuAction_ = nullptr;
  HMENU mnuStyle_ = nullptr;
  HMENU mnuHelp_ = nullptr;
  std::array<bool, 2> styleChecked_{false, false};  // as the game set them
  bool tracking_ = false;                           // the tilt thumb is being dragged
  int trackValue_ = 0;

  // What a drawing has drawn is shown at most once per display frame.
  std::chrono::steady_clock::duration frame_ = std::chrono::microseconds(16667);
  std::chrono::steady_clock::time_point lastShown_{};

  ResizeFilter resizeFilter_;
  bool resizeCheckPending_ = false;
  bool ending_ = false;  // EndProgram or the window closed: no more events reach the game
  int exitCode_ = 0;
};

}  // namespace tessary::win32
