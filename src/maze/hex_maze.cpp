// Hexagonal maze carving and route scoring on the game's grid, with its lattice pattern.
#include <stdexcept>

#include "maze/cells.h"
#include "maze/depth_first.h"
#include "maze/maze.h"
#include "maze/maze_shape.h"

namespace tessary {
namespace {

struct HexShape {
  static constexpr int kDirections = kHexDirections;
  static int StepCol(const StartupTables& t, int p, int r) { return t.mHexStepCol[p][r]; }
  static int StepRow(const StartupTables& t, int p, int r) { return t.mHexStepRow[p][r]; }
  static int DrawOrder(CarvingGenerator& gen) { return gen.HexOrder(); }
};

// Row mod 4 by column mod 8: cells, walls and corners start solid, the insides of the hexagons
// are open filler.
constexpr std::uint8_t kLattice[4][8] = {
    {2, 2, 0, 0, 0, 2, 2, 0},
    {2, 0, 2, 2, 2, 0, 2, 2},
    {0, 2, 2, 0, 2, 2, 0, 0},
    {2, 0, 2, 2, 2, 0, 2, 2},
};

}  // namespace

std::uint8_t HexLatticeValue(int row, int col, int lastRow) {
  // Where a cell of an odd column would stand above the first or below the last row.
  if ((row == 0 || row == lastRow) && (col & 7) == 7) return 2;
  return kLattice[row & 3][col & 7];
}

void FillHexLattice(std::uint8_t* origin, std::ptrdiff_t stride, int lastCol, int lastRow) {
  for (int row = 0; row <= lastRow; ++row) {
    std::uint8_t* line = origin + row * stride;
    for (int col = 0; col <= lastCol; ++col) line[col] = HexLatticeValue(row, col, lastRow);
  }
}

MazeLayout CheckedHexGrid(int cols, int rows) {
  MazeLayout sizes;
  if (cols < 3 || cols % 2 == 0 || rows < 2 || !HexGrid(cols, rows, sizes)) {
    throw std::invalid_argument(
        "hexagonal grids need an odd column count of at least 3 and 2 rows");
  }
  return sizes;
}

void CheckHexGrid(const ByteGrid& grid, int lastCol, int lastRow, const StepStack& stack, int cols,
                  int rows) {
  const MazeLayout sizes = CheckedHexGrid(cols, rows);
  if (lastCol != sizes.lastCol || lastRow != sizes.lastRow || grid.LastCol() != lastCol ||
      grid.LastRow() != lastRow) {
    throw std::invalid_argument("hexagonal grid does not match its columns and rows");
  }
  if (stack.size() < static_cast<std::size_t>(sizes.cellCount))
    throw std::invalid_argument("step stack smaller than the number of cells");
}

void CarveHexMaze(ByteGrid& grid, int lastCol, int lastRow, StepStack& stack, int cols, int rows,
                  const SeedDigits& seed, const StartupTables& tables) {
  CheckHexGrid(grid, lastCol, lastRow, stack, cols, rows);
  FillHexLattice(grid.Data(), grid.Cols(), lastCol, lastRow);
  CarvingGenerator gen(seed);
  const int c = gen.HexIndex(cols);
  const int x = 4 * c + 3;
  const int draw = gen.DrawNext(CarvingGenerator::kHexModulus);
  const int y = (c % 2 == 1) ? 4 * (draw % (rows - 1)) + 4 : 4 * (draw % rows) + 2;
  grid(y, x) = kGridOpen;
  detail::CarveFrom<HexShape>(grid, lastCol, lastRow, stack, gen, x, y, tables);
  grid(0, 3) = kGridRoute;
  grid(lastRow, lastCol - 3) = kGridOpen;
}

void ScoreHexMaze(StepStack& stack, ByteGrid& grid, int& pathLength, int& contactCount, int lastCol,
                  int lastRow, const StartupTables& tables) {
  detail::TraceAndMeasure<HexShape>(stack, grid, pathLength, contactCount, lastCol, lastRow, 2, 3,
                                    lastRow - 2, lastCol - 3, tables);
}

const MazeShape& HexMazeShape() {
  static constexpr MazeShape kShape = {
      .name = "hex",
      .layout = HexLayout,
      .generate = GenerateHexMaze,
      .grid = HexGrid,
      .minCols = 3,
      .oddCols = true,
      .checkedGrid = CheckedHexGrid,
      .checkGrid = CheckHexGrid,
      .carve = CarveHexMaze,
      .score = ScoreHexMaze,
      .contactBoundPerCell = 4,
      .directions = kHexDirections,
      .orders = kHexOrders,
      .stepCol = [](const StartupTables& t) -> const std::int16_t* { return &t.mHexStepCol[0][0]; },
      .stepRow = [](const StartupTables& t) -> const std::int16_t* { return &t.mHexStepRow[0][0]; },
      .firstRow = 2,
      .firstCol = 3,
      .fillUncarved = FillHexLattice,
      .carving = &CandidateCarver::kHexRoutines,
  };
  return kShape;
}

}  // namespace tessary
