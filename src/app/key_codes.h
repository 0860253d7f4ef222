// The key codes of the keys the game walks with, as the window hands them to Form_KeyDown.
#pragma once

namespace tessary {

constexpr int kKeyPageUp = 33;
constexpr int kKeyPageDown = 34;
constexpr int kKeyEnd = 35;
constexpr int kKeyHome = 36;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyPad1 = 97;  // keypad 1 to 9 are 97 to 105

}  // namespace tessary
