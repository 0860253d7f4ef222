// The maze layer's shapes, for those that name a shape rather than hold it (the page's search
// workers).
#include "maze/maze_shape.h"

namespace tessary {

std::span<const MazeShape* const> MazeShapes() {
  static const MazeShape* const kShapes[] = {&SquareMazeShape(), &HexMazeShape()};
  return kShapes;
}

const MazeShape* MazeShapeNamed(std::string_view name) {
  for (const MazeShape* shape : MazeShapes()) {
    if (name == shape->name) return shape;
  }
  return nullptr;
}

}  // namespace tessary
