// The game's main window on Windows: a top-level window of class "Tessary" that is the core's host.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

// Ours first: <windows.h> defines several of our constant names as macros.
#include "app/frm_tessary.h"
#include "app/front_end.h"
#include "app/host_base.h"
#include "platform/clock.h"
#include "platform/gdi.h"

#include <windows.h>

namespace tessary::win32 {

// Twips per pixel as the host interface has it.
using TwipsScale = std::invoke_result_t<decltype(&Host::TwipsPerPixel), const Host&>;

class MainWindow final : public HostBase {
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

  void Beep() override;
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
  // --- The host base's toolkit parts ---
  void ShowActionItemEnabled(int index, bool enabled) override;
  void ShowStyleItemChecked(int index, bool checked) override;
  void HandlerReturned() override {
    if (!PresentHeld()) ShowDrawn(false);
  }
  // Resizes and window-state changes reach Form_Resize once the window has settled its new
  // size and state.
  bool PostResizeCheck() override;
  bool QueueTiltChange() override;
  // A modal box holds the game up: what is drawn so far is shown first.
  void PresentBeforeDialog() override { ShowDrawn(true); }
  void ShowAboutBox() override;
  void ShowMessageBox(const std::string& text) override;
  bool MeasureSettled(bool& minimized, SettledSize& size) override;
  void ApplySize(SizeChange change, bool minimized, const SettledSize& size) override;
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
  bool tracking_ = false;  // the tilt thumb is being dragged
  int trackValue_ = 0;
  int exitCode_ = 0;
};

}  // namespace tessary::win32
