// The cell shapes the game offers, in the Style menu's order: each with its menu caption, its
// name on the tools' command lines, and its two sides, the game's and the maze layer's. The game
// is given a list; the Style menus, the tools and the tests read it.
#pragma once

#include <span>
#include <string_view>

#include "app/cell_shape.h"
#include "maze/maze_shape.h"

namespace tessary {

struct ShapeEntry {
  // The Style menu item's caption; `&` marks the access key.
  const char* caption;
  // The tools' --style value; for the game's shapes, their MazeShape's name.
  const char* toolName;
  // The shape in the tools' messages: "a hexagonal maze", "a square maze".
  const char* adjective;
  // The game's side: the scene, the marks, the start, the walking keys, the prompt, the swipe.
  const CellShape* cell;
  // The maze layer's side: the layout, the search, the carving, the steps, the first cell.
  const MazeShape* maze;
};

// Shapes in menu order, and the item checked when the game loads.
struct ShapeList {
  // The entries, one Style item each.
  std::span<const ShapeEntry> entries;
  // The index of the entry checked when the game loads.
  int initial = 0;

  int Count() const { return static_cast<int>(entries.size()); }
  // The entry of item `index`, or null for an index the menu does not have.
  const ShapeEntry* At(int index) const {
    return index >= 0 && index < Count() ? &entries[static_cast<std::size_t>(index)] : nullptr;
  }
  // The entry whose tool name is `name`, or null.
  const ShapeEntry* Named(std::string_view name) const {
    const int item = ItemNamed(name);
    return item < 0 ? nullptr : &entries[static_cast<std::size_t>(item)];
  }
  // The Style item of the entry whose tool name is `name`, or -1.
  int ItemNamed(std::string_view name) const {
    for (int item = 0; item < Count(); ++item) {
      if (name == entries[static_cast<std::size_t>(item)].toolName) return item;
    }
    return -1;
  }
};

// The game's two shapes: hexagon (kStyleHex), then square (kStyleSquare), which is checked first.
const ShapeList& DefaultShapes();

}  // namespace tessary
