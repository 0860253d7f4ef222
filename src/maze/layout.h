// How many cells fit a drawing area: the one place the scenes and tools size a maze.
#pragma once

namespace tessary {

struct MazeLayout {
  int cols = 0;
  int rows = 0;
  int lastCol = 0;
  int lastRow = 0;
  int cellCount = 0;
};

// widthTw and heightTw are the drawing area in twips (inner size less the tilt bar's width and
// the prompt's height). A width or height of zero or less falls back to the minimum sizes.
MazeLayout SquareLayout(double widthTw, double heightTw);
MazeLayout HexLayout(double widthTw, double heightTw, double sqrt3);

// The columns alone, for tests of the column rule with a given row count.
int SquareColumns(double widthTw);
int SquareRows(int cols, double widthTw, double heightTw);
int HexColumns(double widthTw, double sqrt3);
int HexRows(int cols, double widthTw, double heightTw, double sqrt3);

}  // namespace tessary
