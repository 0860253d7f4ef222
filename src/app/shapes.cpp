// The game's own list of cell shapes, in the Style menu's order.
#include "app/shapes.h"

#include "app/host.h"

namespace tessary {

const ShapeList& DefaultShapes() {
  static const ShapeEntry kEntries[] = {
      {.caption = "六边形(&H)",
       .toolName = HexMazeShape().name,
       .adjective = "hexagonal",
       .cell = &HexShape(),
       .maze = &HexMazeShape()},
      {.caption = "正方形(&R)",
       .toolName = SquareMazeShape().name,
       .adjective = "square",
       .cell = &SquareShape(),
       .maze = &SquareMazeShape()},
  };
  static_assert(kStyleHex == 0 && kStyleSquare == 1, "the items' indices are the list's order");
  static const ShapeList kList{.entries = kEntries, .initial = kStyleSquare};
  return kList;
}

}  // namespace tessary
