// The seed search's own carving: each candidate carved and measured in a bordered work copy.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "maze/grid.h"
#include "maze/maze.h"
#include "maze/tables.h"

namespace tessary {

// Gives for every seed exactly the pathLength and contactCount of CarveSquareMaze/CarveHexMaze
// followed by ScoreSquareMaze/ScoreHexMaze, and the same maze, but faster, because the search
// needs only the two measures of each candidate:
// - the grid is surrounded by a margin that carving sees as taken and measuring as "outside",
//   so no step needs a bounds test; positions are single offsets into the buffer;
// - the direction orders of all cells are drawn in one branch-free run before carving;
// - a cell's next direction comes from the mask of its free neighbours: through a table of
//   every order, start position and mask for squares, through the steps of its order for
//   hexagons; a cell with no direction left to try is not put back on the stack;
// - every carved cell keeps the direction it was entered from and its depth in the carving
//   tree, so the route from the first to the last cell is read off the tree (climbing to their
//   nearest common ancestor) instead of being searched for: in a perfect maze it is the same
//   route. The contacts are counted on the way, a closed wall between two route cells counting
//   twice when its second cell is reached.
// Everything is allocated by the constructor, once per layout; carving allocates nothing.
class CandidateCarver {
 public:
  CandidateCarver(bool hex, int cols, int rows, const StartupTables& tables);

  // Carves the maze of these digits and measures its route.
  void CarveAndScore(const SeedDigits& seed, int& pathLength, int& contactCount);
  // The last maze carved as the game's procedures leave it (0 solid, 2 open, 1 the route), into
  // a grid of the same size.
  void CopyTo(ByteGrid& grid) const;

  int LastCol() const { return lastCol_; }
  int LastRow() const { return lastRow_; }
  int CellCount() const { return cellCount_; }

 private:
  // A cell to come back to: its position, its order and the next position of it to try.
  struct Frame {
    std::int32_t pos;
    std::uint16_t order;
    std::uint16_t from;
  };

  void CarveSquare();
  void CarveHex();
  template <int kDirs>
  void Measure(int& pathLength, int& contactCount);

  // Work grid values besides 0 (solid, or a cell not yet visited) and 2 (an open wall, filler).
  static constexpr std::uint8_t kOutside = 0x10;    // the margin
  static constexpr std::uint8_t kCell = 0x20;       // | the base direction it was entered by
  static constexpr std::uint8_t kRoot = kCell | 7;  // the start cell
  static constexpr std::uint8_t kRoute = 0x40;      // | a cell on the route
  static constexpr int kMargin = 2;  // a hexagonal cell looks two rows past its neighbour

  bool hex_;
  int cols_;
  int rows_;
  int lastCol_;
  int lastRow_;
  int cellCount_;
  std::int32_t stride_;
  std::int32_t origin_;  // offset of grid position (0, 0) in the buffers
  std::int32_t first_;
  std::int32_t last_;
  std::int32_t start_ = 0;  // the start cell of the last carving
  std::vector<std::uint8_t> empty_;
  std::vector<std::uint8_t> work_;
  std::vector<std::int32_t> level_;  // depth of each carved cell in the carving tree
  std::array<std::int32_t, kHexDirections> step_{};  // one unit step of each base direction
  std::array<int, kHexDirections> baseRow_{};
  std::array<int, kHexDirections> baseCol_{};
  std::vector<std::int32_t> stepAt_;       // [order * dirs + position] -> one unit step
  std::vector<std::uint8_t> directionAt_;  // [order * dirs + position] -> base direction
  // Squares: [(order * 5 + from) * 16 + mask of free base directions] -> the move, packed as
  // two unit steps << 8 | base direction << 4 | another position free << 3 | position + 1
  // (0: no move).
  std::vector<std::int32_t> squareMoves_;
  std::vector<std::uint16_t> orders_;  // the order of every cell, in the order of entry
  std::vector<Frame> frames_;
};

}  // namespace tessary
