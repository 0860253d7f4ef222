// The Qt key to game key translation: Qt's keys as the codes the game's handler knows.
#include "qt/qt_keys.h"

#include <array>
#include <utility>

#include "app/front_end.h"
#include "app/key_codes.h"

namespace tessary::qt {
namespace {

using KeyPair = std::pair<int, int>;  // Qt key, game code

// The navigation keys by the codes the game knows them by, and the keypad's Clear (its 5
// while NumLock is off), which the game takes only as a keypad digit.
constexpr std::array<KeyPair, 9> kNavigationKeys{{
    {Qt::Key_PageUp, kKeyPageUp},
    {Qt::Key_PageDown, kKeyPageDown},
    {Qt::Key_End, kKeyEnd},
    {Qt::Key_Home, kKeyHome},
    {Qt::Key_Left, kKeyLeft},
    {Qt::Key_Up, kKeyUp},
    {Qt::Key_Right, kKeyRight},
    {Qt::Key_Down, kKeyDown},
    {Qt::Key_Clear, kKeyClear},
}};

template <std::size_t N>
int Lookup(const std::array<KeyPair, N>& table, int qtKey) {
  for (const auto& [key, code] : table) {
    if (key == qtKey) return code;
  }
  return 0;
}

}  // namespace

int GameKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  if (keypad && qtKey >= Qt::Key_1 && qtKey <= Qt::Key_9) return kKeyPad1 + (qtKey - Qt::Key_1);
  // With NumLock off the keypad sends navigation keys; they are still keypad 1 to 9.
  return NavigationKeyCode(Lookup(kNavigationKeys, qtKey), keypad);
}

int GameShiftState(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers.testFlag(Qt::ShiftModifier)) shift |= 1;
  if (modifiers.testFlag(Qt::ControlModifier)) shift |= 2;
  if (modifiers.testFlag(Qt::AltModifier)) shift |= 4;
  return shift;
}

}  // namespace tessary::qt
