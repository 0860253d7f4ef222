// Square maze carving and route scoring on the game's grid.
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "maze/cells.h"
#include "maze/depth_first.h"
#include "maze/maze.h"
#include "maze/maze_shape.h"

namespace tessary {
namespace {

struct SquareShape {
  static constexpr int kDirections = kSquareDirections;
  static int StepCol(const StartupTables& t, int p, int r) { return t.mSquareStepCol[p][r]; }
  static int StepRow(const StartupTables& t, int p, int r) { return t.mSquareStepRow[p][r]; }
  static int DrawOrder(CarvingGenerator& gen) { return gen.SquareOrder(); }
};

}  // namespace

MazeLayout CheckedSquareGrid(int cols, int rows) {
  MazeLayout sizes;
  if (cols < 2 || rows < 2 || !SquareGrid(cols, rows, sizes)) {
    throw std::invalid_argument("square grids need at least 2 columns and 2 rows");
  }
  return sizes;
}

void CheckSquareGrid(const ByteGrid& grid, int lastCol, int lastRow, const StepStack& stack,
                     int cols, int rows) {
  const MazeLayout sizes = CheckedSquareGrid(cols, rows);
  if (lastCol != sizes.lastCol || lastRow != sizes.lastRow || grid.LastCol() != lastCol ||
      grid.LastRow() != lastRow) {
    throw std::invalid_argument("square grid does not match its columns and rows");
  }
  if (stack.size() < static_cast<std::size_t>(sizes.cellCount)) {
    throw std::invalid_argument("step stack smaller than the number of cells");
  }
}

void CarveSquareMaze(ByteGrid& grid, int lastCol, int lastRow, StepStack& stack, int cols, int rows,
                     const SeedDigits& seed, const StartupTables& tables) {
  CheckSquareGrid(grid, lastCol, lastRow, stack, cols, rows);
  std::fill_n(grid.Data(), static_cast<std::size_t>(grid.Rows()) * grid.Cols(), kGridSolid);
  CarvingGenerator gen(seed);
  const int x = 2 * gen.SquareIndex(cols) + 1;  // the column is drawn first
  const int y = 2 * gen.SquareIndex(rows) + 1;
  grid(y, x) = kGridOpen;
  detail::CarveFrom<SquareShape>(grid, lastCol, lastRow, stack, gen, x, y, tables);
  grid(0, 1) = kGridRoute;
  grid(lastRow, lastCol - 1) = kGridOpen;
}

void ScoreSquareMaze(StepStack& stack, ByteGrid& grid, int& pathLength, int& contactCount,
                     int lastCol, int lastRow, const StartupTables& tables) {
  detail::TraceAndMeasure<SquareShape>(stack, grid, pathLength, contactCount, lastCol, lastRow, 1,
                                       1, lastRow - 1, lastCol - 1, tables);
}

const MazeShape& SquareMazeShape() {
  static constexpr MazeShape kShape = {
      .name = "square",
      .layout = [](double widthTw, double heightTw,
                   double /*sqrt3*/) { return SquareLayout(widthTw, heightTw); },
      .generate = GenerateSquareMaze,
      .grid = SquareGrid,
      .minCols = 2,
      .oddCols = false,
      .checkedGrid = CheckedSquareGrid,
      .checkGrid = CheckSquareGrid,
      .carve = CarveSquareMaze,
      .score = ScoreSquareMaze,
      .contactBoundPerCell = 2,
      .directions = kSquareDirections,
      .orders = kSquareOrders,
      .stepCol = [](const StartupTables& t) -> const std::int16_t* {
        return &t.mSquareStepCol[0][0];
      },
      .stepRow = [](const StartupTables& t) -> const std::int16_t* {
        return &t.mSquareStepRow[0][0];
      },
      .firstRow = 1,
      .firstCol = 1,
      .fillUncarved =
          [](std::uint8_t* origin, std::ptrdiff_t stride, int lastCol, int lastRow) {
            for (int row = 0; row <= lastRow; ++row) {
              std::memset(origin + row * stride, 0, static_cast<std::size_t>(lastCol) + 1);
            }
          },
      .carving = &CandidateCarver::kSquareRoutines,
  };
  return kShape;
}

}  // namespace tessary
