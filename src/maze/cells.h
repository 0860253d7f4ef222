// What a grid or trail position holds and the step between the centres of two hexagonal cells:
// the vocabulary that carving, walking and the marks share.
#pragma once

#include <cstdint>

namespace tessary {

// The maze grid: walls, the solution route (with the entrance and the exit), open positions.
constexpr std::uint8_t kGridSolid = 0;
constexpr std::uint8_t kGridRoute = 1;
constexpr std::uint8_t kGridOpen = 2;

// The player's trail, shaped like the grid.
constexpr std::uint8_t kTrailSolid = 0;
constexpr std::uint8_t kTrailVisited = 1;
constexpr std::uint8_t kTrailOpen = 2;       // open and not visited
constexpr std::uint8_t kTrailAbandoned = 3;  // left by walking back

// From a hexagonal cell's centre to the centre of its neighbour `rowStep` grid rows further
// down (-4 straight up, -2 and 2 diagonally, 4 straight down); a diagonal neighbour lies to the
// right when `right`.
struct CentreStep {
  double dx = 0.0;
  double dy = 0.0;
};
constexpr CentreStep HexCentreStep(int rowStep, bool right, double sqrt3) {
  const double side = right ? 1.5 : -1.5;
  switch (rowStep) {
    case -4:
      return {0.0, -sqrt3};
    case -2:
      return {side, -(sqrt3 / 2)};
    case 2:
      return {side, sqrt3 / 2};
    default:
      return {0.0, sqrt3};
  }
}

}  // namespace tessary
