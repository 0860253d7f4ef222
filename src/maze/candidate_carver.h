// The seed search's own carving: each candidate carved and measured in a bordered work copy.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "maze/grid.h"
#include "maze/maze.h"
#include "maze/tables.h"

namespace tessary {

class CarvingGenerator;
struct MazeShape;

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
// Everything is allocated by the constructors, once per layout; carving allocates nothing. Each
// carver has cache lines of its own, so that carvers side by side on several threads never
// share one.
class alignas(64) CandidateCarver {
 private:
  struct Plan;

 public:
  CandidateCarver(const MazeShape& shape, int cols, int rows, const StartupTables& tables);

  // A carver of the same grid for another thread: it shares this one's tables and the empty
  // grid, which stay as they are, and has work memory of its own, allocated here but first
  // written by the thread that carves with it. So a search can make every carver on the thread
  // that starts it, and its workers allocate nothing.
  CandidateCarver Sibling() const;

  // What a carve looks at now and then (every few thousand steps back) to learn whether to give
  // up the candidate: due(context) is true when it is no longer wanted.
  struct Abandon {
    bool (*due)(const void* context) = nullptr;
    const void* context = nullptr;
  };

  // Carves the maze of these digits and measures its route.
  void CarveAndScore(const SeedDigits& seed, int& pathLength, int& contactCount);
  // The same, unless abandon becomes due first: then the carve stops, nothing is measured and
  // the result is false.
  bool CarveAndScore(const SeedDigits& seed, int& pathLength, int& contactCount,
                     const Abandon& abandon);
  // The last maze carved as the game's procedures leave it (0 solid, 2 open, 1 the route), into
  // a grid of the same size.
  void CopyTo(ByteGrid& grid) const;

  // The carver's own routines for one cell shape: what it adds to the plan, and a candidate's
  // carve and measure, whole or looking at abandon (false when abandoned).
  struct Routines {
    void (*completePlan)(Plan& plan);
    bool (CandidateCarver::*carveWhole)(const SeedDigits& seed, int& pathLength, int& contactCount,
                                        const Abandon* abandon);
    bool (CandidateCarver::*carveAbandonable)(const SeedDigits& seed, int& pathLength,
                                              int& contactCount, const Abandon* abandon);
  };
  static const Routines kSquareRoutines;
  static const Routines kHexRoutines;

  int LastCol() const { return plan_->lastCol; }
  int LastRow() const { return plan_->lastRow; }
  int CellCount() const { return plan_->cellCount; }

 private:
  // A cell to come back to: its position, its order and the next position of it to try.
  struct Frame {
    std::int32_t pos;
    std::uint16_t order;
    std::uint16_t from;
  };

  // What every carver of one grid shares, read only once made.
  struct Plan {
    const Routines* routines;
    int directions;
    int cols;
    int rows;
    int lastCol;
    int lastRow;
    int cellCount;
    std::int32_t stride;
    std::int32_t origin;  // offset of grid position (0, 0) in the buffers
    std::int32_t first;
    std::int32_t last;
    std::size_t size;                                 // positions in a buffer, margin included
    std::vector<std::uint8_t> empty;                  // the grid before carving, with its margin
    std::array<std::int32_t, kHexDirections> step{};  // one unit step of each base direction
    std::array<int, kHexDirections> baseRow{};
    std::array<int, kHexDirections> baseCol{};
    std::vector<std::int32_t> stepAt;       // [order * dirs + position] -> one unit step
    std::vector<std::uint8_t> directionAt;  // [order * dirs + position] -> base direction
    // Squares: [(order * 5 + from) * 16 + mask of free base directions] -> the move, packed as
    // two unit steps << 8 | base direction << 4 | another position free << 3 | position + 1
    // (0: no move).
    std::vector<std::int32_t> squareMoves;
  };

  static void AddSquareMoves(Plan& p);
  static std::shared_ptr<const Plan> MakePlan(const MazeShape& shape, int cols, int rows,
                                              const StartupTables& tables);
  explicit CandidateCarver(std::shared_ptr<const Plan> plan);
  // What the two shapes' carves do differently besides their loops: the start cell, the
  // direction orders, the loop itself and the directions measured.
  struct SquareCarving;
  struct HexCarving;
  template <typename Shape, bool kAbandonable>
  bool CarveAndMeasure(const SeedDigits& seed, int& pathLength, int& contactCount,
                       const Abandon* abandon);
  template <typename Shape, bool kAbandonable>
  bool Begin(const SeedDigits& seed, const Abandon* abandon);
  template <bool kAbandonable>
  bool CarveSquare(const Abandon* abandon);
  template <bool kAbandonable>
  bool CarveHex(const Abandon* abandon);
  template <int kDirs>
  void Measure(int& pathLength, int& contactCount);

  // Work grid values besides 0 (solid, or a cell not yet visited) and 2 (an open wall, filler).
  static constexpr std::uint8_t kOutside = 0x10;    // the margin
  static constexpr std::uint8_t kCell = 0x20;       // | the base direction it was entered by
  static constexpr std::uint8_t kRoot = kCell | 7;  // the start cell
  static constexpr std::uint8_t kRoute = 0x40;      // | a cell on the route
  static constexpr int kMargin = 2;  // a hexagonal cell looks two rows past its neighbour
  // Steps back between two looks at the abandon test.
  static constexpr unsigned kAbandonInterval = 4096;

  std::shared_ptr<const Plan> plan_;
  std::int32_t start_ = 0;  // the start cell of the last carving
  // Work memory, each written before it is read.
  std::unique_ptr<std::uint8_t[]> work_;
  std::unique_ptr<std::int32_t[]> level_;    // depth of each carved cell in the carving tree
  std::unique_ptr<std::uint16_t[]> orders_;  // the order of every cell, in the order of entry
  std::unique_ptr<Frame[]> frames_;
};

}  // namespace tessary
