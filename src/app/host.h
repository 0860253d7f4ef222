// The window as the game core sees it: inner size, controls, menus, drawing, the event loop.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/gdi.h"

namespace tessary {

// Game menu items (mnuActionItem) and style items (mnuStyleItem).
constexpr int kActionNew = 0;
constexpr int kActionHint = 1;
constexpr int kActionClear = 2;
constexpr int kActionSeparator = 3;
constexpr int kActionExit = 4;
constexpr int kStyleHex = 0;
constexpr int kStyleSquare = 1;

// The tilt bar's design values.
constexpr int kTiltMin = 0;
constexpr int kTiltMax = 60;
constexpr int kTiltInitial = 45;
constexpr int kTiltSmallStep = 5;
constexpr int kTiltLargeStep = 30;
constexpr int kControlThicknessTwips = 240;  // prompt height, tilt bar width

// The window's initial inner size in twips.
constexpr int kInitialWidthTwips = 8220;
constexpr int kInitialHeightTwips = 4875;

// The marks' pen at a device pixel ratio: two device pixels at 1x; at ratio r, 2r rounded to the
// nearest whole pixel, halves up (3 at 1.25 and 1.5, 4 at 1.75 and 2), never thinner than 2.
// A ratio that is no number, or beyond any screen's, is held to the pen's range.
inline int MarkPenWidthAt(double ratio) {
  if (!(ratio > 1.0)) return 2;
  return static_cast<int>(std::floor(std::min(2.0 * ratio, 64.0) + 0.5));
}

// Everything frmTessary asks of its window goes through this interface; the Qt main window
// implements it for the player, the headless host for tests and tools. Sizes in twips are
// pixels times TwipsPerPixel(), rounded to whole twips. Pixels are device pixels, so on a
// high-density screen TwipsPerPixel() is a fraction (7.5 at a device pixel ratio of 2).
class Host {
 public:
  virtual ~Host() = default;

  // Pixels to twips, rounded to the nearest and held to the int range, so that no window size
  // (nor a twips-per-pixel that is no number) can overflow.
  int ToTwips(long long pixels) const {
    const double twips = static_cast<double>(pixels) * TwipsPerPixel();
    if (std::isnan(twips)) return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::llround(std::clamp(twips, lo, hi)));
  }

  // The window.
  virtual double TwipsPerPixel() const = 0;  // 15 at 96 dpi and a device pixel ratio of 1
  virtual int InnerWidthPixels() const = 0;
  virtual int InnerHeightPixels() const = 0;
  // A host whose pixels are finer than its measure of widgets (a high-density screen) gives the
  // size it measures, so that a window of a given size in twips has it at every density.
  virtual int InnerWidthTwips() const { return ToTwips(InnerWidthPixels()); }
  virtual int InnerHeightTwips() const { return ToTwips(InnerHeightPixels()); }
  // Device pixels per pixel of 96 dpi: 1, or more on a high-density screen.
  virtual double DevicePixelRatio() const { return 1.0; }
  // False when the framebuffer's memory for the window's size could not be had at the last
  // resize: the framebuffer kept its old size, and no new game can be had at this one.
  virtual bool FramebufferFitsWindow() const { return true; }
  // The width of the marks' pen in device pixels, by the one rule of every front end.
  int MarkPenWidth() const { return MarkPenWidthAt(DevicePixelRatio()); }
  virtual bool IsMinimized() const = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void ClearWindow() = 0;  // fills the device context with the background colour
  // Forces an immediate repaint of the whole window: raises Form_Paint before returning.
  virtual void Refresh() = 0;
  // Shows what has been drawn so far, then handles every pending event and returns.
  virtual void DoEvents() = 0;
  virtual gdi::DeviceContext& Dc() = 0;
  virtual std::string DecimalSeparator() const = 0;  // the locale's, for the seed text

  // txtPrompt: a read-only one-line text box; geometry in twips.
  virtual void SetPromptText(const std::string& text) = 0;
  virtual std::string PromptText() const = 0;
  virtual int PromptHeightTwips() const = 0;
  virtual void SetPromptGeometry(int leftTw, int topTw, int widthTw) = 0;

  // vsrTilt: a vertical scroll bar, 0 to 60; geometry in twips.
  virtual int TiltValue() const = 0;
  virtual int TiltWidthTwips() const = 0;
  virtual void SetTiltGeometry(int leftTw, int topTw, int heightTw) = 0;

  // Menus.
  virtual void SetActionItemEnabled(int index, bool enabled) = 0;
  virtual bool ActionItemEnabled(int index) const = 0;
  virtual void SetStyleItemChecked(int index, bool checked) = 0;
  virtual bool StyleItemChecked(int index) const = 0;

  // Services.
  virtual void Beep() = 0;
  virtual void ShowAbout() = 0;  // modal; returns when the dialog is closed
  // The message box, with an OK button and the application's title: modal, like the About box.
  virtual void ShowMessage(const std::string& text) = 0;
  // Ends the program at once, without further window events, with this exit code.
  virtual void EndProgram(int exitCode) = 0;
};

}  // namespace tessary
