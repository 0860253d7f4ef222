// What every front end does the same way: which size changes reach the game, and the keypad.
#pragma once

#include <cmath>

#include "app/key_codes.h"

namespace tessary {

// The menus' captions; `&` marks the access key. Game item 3 is the separator. The Style items'
// captions are their shapes' (app/shapes.h).
inline constexpr const char* kGameMenuCaption = "游戏(&G)";
inline constexpr const char* kStyleMenuCaption = "风格(&S)";
inline constexpr const char* kHelpMenuCaption = "帮助(&H)";
inline constexpr const char* kActionItemCaptions[] = {"新局(&N)", "提示(&S)", "清理(&C)", "",
                                                      "退出(&e)"};
inline constexpr const char* kAboutItemCaption = "关于(&A)";

// While NumLock is off the keypad's digits 1 to 9 send these navigation keys (End for 1, ...,
// the Clear key 12 for 5, ..., Page Up for 9). KeypadDigitOfNavigationKey gives the game's code
// of the digit a keypad key stands for, or 0 when the key is none of them.
constexpr int kKeyClear = 12;
inline constexpr int kKeypadNavigationKeys[9] = {
    kKeyEnd, kKeyDown, kKeyPageDown, kKeyLeft, kKeyClear, kKeyRight, kKeyHome, kKeyUp, kKeyPageUp};
constexpr int KeypadDigitOfNavigationKey(int keyCode) {
  for (int digit = 0; digit < 9; ++digit) {
    if (kKeypadNavigationKeys[digit] == keyCode) return kKeyPad1 + digit;
  }
  return 0;
}
// The game's code for a navigation key or the keypad's Clear, by its code here: from the keypad
// (NumLock off), the digit it stands for; otherwise the key itself, or 0 for Clear, which the
// game takes only as keypad 5. 0 for any other key: the game takes no other, so it need not see
// them.
constexpr int NavigationKeyCode(int keyCode, bool fromKeypad) {
  if (fromKeypad) return KeypadDigitOfNavigationKey(keyCode);
  return keyCode >= kKeyPageUp && keyCode <= kKeyDown ? keyCode : 0;
}

// The inner size of the window as a front end measures it once the window has settled: device
// pixels, twips per device pixel, and the size in twips by the front end's own measure (the
// pixels times the twips per pixel, unless it measures its widgets more finely than that).
struct SettledSize {
  int widthPx = 0;
  int heightPx = 0;
  double twipsPerPixel = 15.0;
  double widthTw = 0.0;
  double heightTw = 0.0;

  static SettledSize OfPixels(int widthPx, int heightPx, double twipsPerPixel) {
    return {widthPx, heightPx, twipsPerPixel, widthPx * twipsPerPixel, heightPx * twipsPerPixel};
  }
};

// What the game is to hear of a settled size or state.
enum class SizeChange {
  kNone,    // nothing that the game sees has changed
  kRedraw,  // another density, the same size in twips: the same game, drawn again
  kResize,  // Form_Resize: a new size, or into or out of the minimised state
};

// Resizes, window-state changes and moves between screens arrive in bursts (a maximise brings
// a state change and a resize, a restore from minimised only the state). A front end gathers
// them and asks this filter once the window has settled.
//
// A move to a screen of another density keeps the window's size in twips: its sides are then
// the same to within half a device pixel of the new screen (a window of 325 pixels at 96 dpi is
// 487.5 pixels at 144 dpi, so 487 or 488). That redraws the same game at the new resolution.
// Any other change of size, density included, is a resize.
class ResizeFilter {
 public:
  SizeChange Changed(bool minimized, const SettledSize& size) {
    if (reported_ && minimized == minimized_) {
      if (minimized) return SizeChange::kNone;
      if (size.twipsPerPixel == drawn_.twipsPerPixel) {
        if (size.widthPx == drawn_.widthPx && size.heightPx == drawn_.heightPx) {
          return SizeChange::kNone;
        }
      } else if (SameInTwips(size)) {
        drawn_ = size;  // the size in twips that the game laid out for stays the reference
        return SizeChange::kRedraw;
      }
    }
    reported_ = true;
    minimized_ = minimized;
    if (!minimized) laidOut_ = drawn_ = size;
    return SizeChange::kResize;
  }

 private:
  bool SameInTwips(const SettledSize& size) const {
    const double slack = size.twipsPerPixel / 2;
    return std::abs(size.widthTw - laidOut_.widthTw) <= slack &&
           std::abs(size.heightTw - laidOut_.heightTw) <= slack;
  }

  bool reported_ = false;
  bool minimized_ = false;
  SettledSize laidOut_;  // the last size that reached Form_Resize
  SettledSize drawn_;    // the last size the game drew at
};

}  // namespace tessary
