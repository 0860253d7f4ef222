// How a benchmark gets a game of the shape it measures: through the Style menu, as a player does.
#pragma once

#include <string_view>

#include "app/headless_game.h"
#include "app/shapes.h"

namespace tessary {

// The Style item of the shape the tools call `toolName`, or -1 when `shapes` has none.
inline int StyleItemNamed(const ShapeList& shapes, std::string_view toolName) {
  const ShapeEntry* shape = shapes.Named(toolName);
  return shape == nullptr ? -1 : static_cast<int>(shape - shapes.entries.data());
}

// Chooses Style item `item` in a started game, unless the game started with it, and draws the
// new game that starts.
inline void ChooseStyle(HeadlessGame& game, int item) {
  if (item == game.form.Shapes().initial) return;
  game.host.PostStyleClick(item);
  game.host.RunUntilIdle();
}

}  // namespace tessary
