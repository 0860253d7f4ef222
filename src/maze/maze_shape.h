// What the seed search and its carvers ask of a cell shape, in one value per shape: the grid of
// cols x rows cells, the game's carving and scoring, the direction steps, the first cell, the
// grid before carving and the candidate carver's own routines for the shape.
#pragma once

#include <cstddef>
#include <cstdint>

#include "maze/candidate_carver.h"
#include "maze/grid.h"
#include "maze/layout.h"
#include "maze/maze.h"
#include "maze/tables.h"

namespace tessary {

struct MazeShape {
  MazeLayout (*checkedGrid)(int cols, int rows);
  void (*checkGrid)(const ByteGrid& grid, int lastCol, int lastRow, const StepStack& stack,
                    int cols, int rows);
  void (*carve)(ByteGrid& grid, int lastCol, int lastRow, StepStack& stack, int cols, int rows,
                const SeedDigits& seed, const StartupTables& tables);
  void (*score)(StepStack& stack, ByteGrid& grid, int& pathLength, int& contactCount, int lastCol,
                int lastRow, const StartupTables& tables);
  // More contacts than any maze of the shape has, per cell.
  int contactBoundPerCell;

  // The step of base direction `direction` in direction order `order`:
  // stepCol(tables)[direction * orders + order].
  int directions;
  int orders;
  const std::int16_t* (*stepCol)(const StartupTables& tables);
  const std::int16_t* (*stepRow)(const StartupTables& tables);
  // The first cell's grid position; the entrance is above it in row 0, and the last cell and
  // the exit mirror them from the grid's far corner.
  int firstRow;
  int firstCol;
  // Writes the grid before carving into rows 0..lastRow, columns 0..lastCol of a buffer whose
  // (0, 0) is at origin and whose rows are stride bytes apart.
  void (*fillUncarved)(std::uint8_t* origin, std::ptrdiff_t stride, int lastCol, int lastRow);
  const CandidateCarver::Routines* carving;
};

const MazeShape& SquareMazeShape();
const MazeShape& HexMazeShape();

}  // namespace tessary
