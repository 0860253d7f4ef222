// How a benchmark gets a game of the shape it measures: through the Style menu, as a player does.
#pragma once

#include "app/headless_game.h"
#include "app/shapes.h"

namespace tessary {

// Chooses Style item `item` in a started game, unless the game started with it, and draws the
// new game that starts.
inline void ChooseStyle(HeadlessGame& game, int item) {
  if (item == game.form.Shapes().initial) return;
  game.host.PostStyleClick(item);
  game.host.RunUntilIdle();
}

}  // namespace tessary
