// The Qt key to game key translation: Qt's keys as the codes the game's handler knows.
#pragma once

#include <Qt>

namespace tessary::qt {

// The game's code for a key press: the navigation keys 33 to 40 and the keypad digits 97 to
// 105 (also when NumLock is off and the keypad sends navigation keys). 0 for any other key:
// the game takes no other key, so it need not see them.
int GameKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

// The shift state as the game's handler takes it: 1 Shift, 2 Ctrl, 4 Alt.
int GameShiftState(Qt::KeyboardModifiers modifiers);

}  // namespace tessary::qt
