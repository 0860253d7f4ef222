// How many cells fit a drawing area: the one place the scenes and tools size a maze.
#pragma once

namespace tessary {

// The largest grid (rows times columns of grid positions) a layout makes: a drawing area far
// beyond any screen gets this many positions instead of exhausting memory. Tools refuse larger
// grids. Real windows stay far below it (a 3840 x 2160 window: 179 x 319 positions).
constexpr long long kMaxGridPositions = 20'000'000;
// The most cells across a layout makes, odd so that it also serves hexagonal grids.
constexpr int kMaxLayoutCols = 4095;

struct MazeLayout {
  int cols = 0;
  int rows = 0;
  int lastCol = 0;
  int lastRow = 0;
  int cellCount = 0;
};

// The grid of a maze of cols x rows cells (square: 2 x cols + 1 by 2 x rows + 1 positions;
// hexagonal, cols odd: 8 x (cols / 2) + 7 by 4 x rows + 1). Returns false, leaving `grid` as it
// was, when the sizes are negative or the grid would hold more than kMaxGridPositions positions.
bool SquareGrid(long long cols, long long rows, MazeLayout& grid);
bool HexGrid(long long cols, long long rows, MazeLayout& grid);

// widthTw and heightTw are the drawing area in twips (inner size less the tilt bar's width and
// the prompt's height). A width or height of zero or less (or not a number) falls back to the
// minimum sizes; a huge one is held to kMaxLayoutCols and kMaxGridPositions.
MazeLayout SquareLayout(double widthTw, double heightTw);
MazeLayout HexLayout(double widthTw, double heightTw, double sqrt3);

// The columns alone, for tests of the column rule with a given row count.
int SquareColumns(double widthTw);
int SquareRows(int cols, double widthTw, double heightTw);
int HexColumns(double widthTw, double sqrt3);
int HexRows(int cols, double widthTw, double heightTw, double sqrt3);

}  // namespace tessary
