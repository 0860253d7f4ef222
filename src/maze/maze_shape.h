// What the maze layer knows of a cell shape, in one value per shape: its name, the grid for a
// drawing area, the grid of cols x rows cells, the seed search, the game's carving and scoring,
// the direction steps, the first cell, the grid before carving and the candidate carver's own
// routines; and the maze layer's shapes, found by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "maze/candidate_carver.h"
#include "maze/grid.h"
#include "maze/layout.h"
#include "maze/maze.h"
#include "maze/tables.h"
#include "platform/clock.h"

namespace tessary {

struct MazeShape {
  // The shape's name on the tools' command lines and in the page's search jobs ("square", "hex").
  const char* name;
  // The grid for a drawing area of widthTw x heightTw twips (SquareLayout, HexLayout).
  MazeLayout (*layout)(double widthTw, double heightTw, double sqrt3);
  // The seed search that carves the game's maze (GenerateSquareMaze, GenerateHexMaze).
  SearchResult (*generate)(const std::string& seedText, ByteGrid& grid, int lastCol, int lastRow,
                           StepStack& stack, int cellCount, int cols, int rows, SearchLimit limit,
                           const StartupTables& tables, Clock& clock);
  // The grid of cols x rows cells, false when it is larger than kMaxGridPositions.
  bool (*grid)(long long cols, long long rows, MazeLayout& layout);
  // The fewest columns a grid has; odd: only an odd number of columns makes one.
  int minCols;
  bool oddCols;
  // The grid of cols x rows cells, throwing std::invalid_argument for one the shape cannot have.
  MazeLayout (*checkedGrid)(int cols, int rows);
  // Throws std::invalid_argument unless the arrays fit a grid of cols x rows cells.
  void (*checkGrid)(const ByteGrid& grid, int lastCol, int lastRow, const StepStack& stack,
                    int cols, int rows);
  // The game's carving of one candidate from its seed digits.
  void (*carve)(ByteGrid& grid, int lastCol, int lastRow, StepStack& stack, int cols, int rows,
                const SeedDigits& seed, const StartupTables& tables);
  // The route of a carved maze marked, its length and its contacts counted.
  void (*score)(StepStack& stack, ByteGrid& grid, int& pathLength, int& contactCount, int lastCol,
                int lastRow, const StartupTables& tables);
  // More contacts than any maze of the shape has, per cell.
  int contactBoundPerCell;

  // The step of base direction `direction` in direction order `order` is
  // stepCol(tables)[direction * orders + order]: the number of base directions,
  int directions;
  // the number of direction orders,
  int orders;
  // and the column and row steps in the start-up tables.
  const std::int16_t* (*stepCol)(const StartupTables& tables);
  const std::int16_t* (*stepRow)(const StartupTables& tables);
  // The first cell's grid row; the entrance is above it in row 0, and the last cell and the exit
  // mirror the first cell from the grid's far corner.
  int firstRow;
  // The first cell's grid column.
  int firstCol;
  // Writes the grid before carving into rows 0..lastRow, columns 0..lastCol of a buffer whose
  // (0, 0) is at origin and whose rows are stride bytes apart.
  void (*fillUncarved)(std::uint8_t* origin, std::ptrdiff_t stride, int lastCol, int lastRow);
  // The candidate carver's hot loop and measures for the shape.
  const CandidateCarver::Routines* carving;
};

const MazeShape& SquareMazeShape();
const MazeShape& HexMazeShape();

// The maze layer's shapes, and the one named `name` (null for a name none of them has).
std::span<const MazeShape* const> MazeShapes();
const MazeShape* MazeShapeNamed(std::string_view name);

}  // namespace tessary
