// The key codes the game's keyboard handler knows, from Qt's keys.
#include "qt/key_codes.h"

#include "app/frm_tessary.h"

namespace tessary::qt {

int GameKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (modifiers.testFlag(Qt::KeypadModifier)) {
    // Keypad digits, and the same keys with NumLock off, which arrive as navigation keys.
    if (qtKey >= Qt::Key_1 && qtKey <= Qt::Key_9) return kKeyPad1 + (qtKey - Qt::Key_1);
    switch (qtKey) {
      case Qt::Key_End: return kKeyPad1;           // 1
      case Qt::Key_Down: return kKeyPad1 + 1;      // 2
      case Qt::Key_PageDown: return kKeyPad1 + 2;  // 3
      case Qt::Key_Left: return kKeyPad1 + 3;      // 4
      case Qt::Key_Clear: return kKeyPad1 + 4;     // 5
      case Qt::Key_Right: return kKeyPad1 + 5;     // 6
      case Qt::Key_Home: return kKeyPad1 + 6;      // 7
      case Qt::Key_Up: return kKeyPad1 + 7;        // 8
      case Qt::Key_PageUp: return kKeyPad1 + 8;    // 9
      default: return 0;
    }
  }
  switch (qtKey) {
    case Qt::Key_PageUp: return kKeyPageUp;
    case Qt::Key_PageDown: return kKeyPageDown;
    case Qt::Key_End: return kKeyEnd;
    case Qt::Key_Home: return kKeyHome;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    default: return 0;
  }
}

int GameShiftState(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers.testFlag(Qt::ShiftModifier)) shift |= 1;
  if (modifiers.testFlag(Qt::ControlModifier)) shift |= 2;
  if (modifiers.testFlag(Qt::AltModifier)) shift |= 4;
  return shift;
}

}  // namespace tessary::qt
