// The seed search's own carving: each candidate carved and scored in a bordered work copy.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "maze/grid.h"
#include "maze/maze.h"
#include "maze/tables.h"

namespace tessary {

// Gives for every seed exactly the maze, the route marks, pathLength and contactCount of
// CarveSquareMaze/CarveHexMaze followed by ScoreSquareMaze/ScoreHexMaze, but faster:
// - the grid is surrounded by a margin of positions holding 1, which carving sees as not free
//   and scoring sees as "outside or on the route", so no step needs a bounds test;
// - positions are single offsets into the buffer, and the steps of every order are kept as
//   position-of-direction tables, so a cell's free directions are found from one bit mask;
// - a candidate starts from a copy of the prepared empty grid.
// Everything is allocated by the constructor, once per layout; carving allocates nothing.
class CandidateCarver {
 public:
  CandidateCarver(bool hex, int cols, int rows, const StartupTables& tables);

  // Carves and scores the maze of these digits; stack needs one entry per cell.
  void CarveAndScore(const SeedDigits& seed, StepStack& stack, int& pathLength,
                     int& contactCount);
  // The last maze carved, into a grid of the same size.
  void CopyTo(ByteGrid& grid) const;

  int LastCol() const { return lastCol_; }
  int LastRow() const { return lastRow_; }
  int CellCount() const { return cellCount_; }

 private:
  template <int kDirs>
  void Carve(const SeedDigits& seed, StepEntry* stack);
  template <int kDirs>
  void Score(StepEntry* stack, int& pathLength, int& contactCount);

  static constexpr int kMargin = 2;  // a hexagonal cell looks two rows past its neighbour

  bool hex_;
  int cols_;
  int rows_;
  int lastCol_;
  int lastRow_;
  int cellCount_;
  std::ptrdiff_t stride_;
  std::ptrdiff_t origin_;  // offset of grid position (0, 0) in the buffers
  std::vector<std::uint8_t> empty_;
  std::vector<std::uint8_t> work_;
  std::array<std::ptrdiff_t, kHexDirections> step_{};  // one unit step of each base direction
  std::vector<std::uint8_t> positionOf_;   // [order * dirs + direction] -> position in the order
  std::vector<std::uint8_t> directionAt_;  // [order * dirs + position] -> base direction
};

}  // namespace tessary
