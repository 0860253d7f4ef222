// What every front end does the same way: which size changes reach Form_Resize, and the keypad.
#pragma once

#include "app/key_codes.h"

namespace tessary {

// The menus' captions; `&` marks the access key. Game item 3 is the separator.
inline constexpr const char* kGameMenuCaption = "游戏(&G)";
inline constexpr const char* kStyleMenuCaption = "风格(&S)";
inline constexpr const char* kHelpMenuCaption = "帮助(&H)";
inline constexpr const char* kActionItemCaptions[] = {"新局(&N)", "提示(&S)", "清理(&C)", "",
                                                      "退出(&e)"};
inline constexpr const char* kStyleItemCaptions[] = {"六边形(&H)", "正方形(&R)"};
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

// Resizes and window-state changes arrive in bursts (a maximise brings a state change and a
// resize, a restore from minimised only the state). A front end gathers them and asks this
// filter once the window has settled: true when the game is to hear of it through Form_Resize.
class ResizeFilter {
 public:
  bool Changed(bool minimized, int width, int height) {
    if (reported_ && minimized == minimized_ &&
        (minimized || (width == width_ && height == height_))) {
      return false;
    }
    reported_ = true;
    minimized_ = minimized;
    if (!minimized) {
      width_ = width;
      height_ = height;
    }
    return true;
  }

 private:
  bool reported_ = false;
  bool minimized_ = false;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace tessary
