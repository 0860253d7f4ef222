// The key codes the game's keyboard handler knows, from Qt's keys.
#include "qt/key_codes.h"

#include <array>
#include <utility>

#include "app/key_codes.h"

namespace tessary::qt {
namespace {

using KeyPair = std::pair<int, int>;  // Qt key, game code

// Keys without the keypad modifier. Clear is absent here, so it gives a code only when it comes
// from the keypad.
constexpr std::array<KeyPair, 8> kNavigationKeys{{
    {Qt::Key_PageUp, kKeyPageUp},
    {Qt::Key_PageDown, kKeyPageDown},
    {Qt::Key_End, kKeyEnd},
    {Qt::Key_Home, kKeyHome},
    {Qt::Key_Left, kKeyLeft},
    {Qt::Key_Up, kKeyUp},
    {Qt::Key_Right, kKeyRight},
    {Qt::Key_Down, kKeyDown},
}};

// With NumLock off the keypad sends navigation keys; they are still keypad 1 to 9.
constexpr std::array<KeyPair, 9> kKeypadNavigationKeys{{
    {Qt::Key_End, kKeyPad1 + 0},
    {Qt::Key_Down, kKeyPad1 + 1},
    {Qt::Key_PageDown, kKeyPad1 + 2},
    {Qt::Key_Left, kKeyPad1 + 3},
    {Qt::Key_Clear, kKeyPad1 + 4},
    {Qt::Key_Right, kKeyPad1 + 5},
    {Qt::Key_Home, kKeyPad1 + 6},
    {Qt::Key_Up, kKeyPad1 + 7},
    {Qt::Key_PageUp, kKeyPad1 + 8},
}};

// Returns the code of the first matching entry, or 0 when the table lacks the key, so 0 must not
// be the code of a real key.
template <std::size_t N>
int Lookup(const std::array<KeyPair, N>& table, int qtKey) {
  for (const auto& [key, code] : table) {
    if (key == qtKey) return code;
  }
  return 0;
}

}  // namespace

int GameKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (modifiers.testFlag(Qt::KeypadModifier)) {
    // Relies on Qt numbering its digit keys consecutively: keypad 4 gives kKeyPad1 + 3, the same
    // code as keypad Left. Keypad 0 falls through to the table and gives 0.
    if (qtKey >= Qt::Key_1 && qtKey <= Qt::Key_9) return kKeyPad1 + (qtKey - Qt::Key_1);
    return Lookup(kKeypadNavigationKeys, qtKey);
  }
  return Lookup(kNavigationKeys, qtKey);
}

// Packs the modifiers into independent bits, so Shift with Alt gives 1 | 4 = 5; other modifiers,
// the keypad's included, leave no trace.
int GameShiftState(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers.testFlag(Qt::ShiftModifier)) shift |= 1;
  if (modifiers.testFlag(Qt::ControlModifier)) shift |= 2;
  if (modifiers.testFlag(Qt::AltModifier)) shift |= 4;
  return shift;
}

}  // namespace tessary::qt
