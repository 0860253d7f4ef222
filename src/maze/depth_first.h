// The depth-first carving and the route trace shared by the square and hexagonal grids.
#pragma once

#include <cstddef>
#include <stdexcept>

#include "maze/carving_generator.h"
#include "maze/grid.h"
#include "maze/maze.h"
#include "maze/tables.h"

namespace tessary::detail {

// Shape supplies kDirections, StepCol/StepRow(tables, position, order) and DrawOrder(generator).
// Carves from the start cell (y, x), already set open, until every reachable cell is visited.
// The grid holds 0 for unvisited cells; a candidate is a target only inside the bounds.
template <class Shape>
void CarveFrom(ByteGrid& grid, int lastCol, int lastRow, StepStack& stack, CarvingGenerator& gen,
               int x, int y, const StartupTables& t) {
  constexpr int kDirs = Shape::kDirections;
  std::size_t depth = 0;  // entries on the stack
  for (;;) {
    // A cell just entered draws its own order of the directions.
    int order = Shape::DrawOrder(gen);
    int dirPos = 0;
    int nx = 0;
    int ny = 0;
    bool found = false;
    for (;;) {
      for (; dirPos < kDirs; ++dirPos) {
        nx = x + 2 * Shape::StepCol(t, dirPos, order);
        ny = y + 2 * Shape::StepRow(t, dirPos, order);
        if (nx > 0 && nx <= lastCol && ny > 0 && ny <= lastRow && grid(ny, nx) == 0) {
          found = true;
          break;
        }
      }
      if (found || depth == 0) break;
      // Back into the cell we came from; it resumes its own order after the step it took.
      const StepEntry e = stack[--depth];
      x -= 2 * Shape::StepCol(t, e.dirPos, e.order);
      y -= 2 * Shape::StepRow(t, e.dirPos, e.order);
      order = e.order;
      dirPos = e.dirPos + 1;
    }
    if (!found) return;
    if (depth >= stack.size()) throw std::logic_error("carving stack too small");
    stack[depth++] = StepEntry{static_cast<std::uint8_t>(dirPos), static_cast<std::int16_t>(order)};
    grid(ny, nx) = 2;
    grid((y + ny) / 2, (x + nx) / 2) = 2;
    x = nx;
    y = ny;
  }
}

// Traces the route from the first cell to the exit in the base order, marks it with 1, and
// measures it: pathLength cells, contactCount closed sides facing the outside or the route.
// Reads outside the grid see solid positions, so a grid that was not carved cannot lead the
// trace astray; such a grid yields the part of the route that was found.
template <class Shape>
void TraceAndMeasure(StepStack& stack, ByteGrid& grid, int& pathLength, int& contactCount,
                     int lastCol, int lastRow, int firstRow, int firstCol, int lastCellRow,
                     int lastCellCol, const StartupTables& t) {
  constexpr int kDirs = Shape::kDirections;
  if (grid.LastCol() != lastCol || grid.LastRow() != lastRow) {
    throw std::invalid_argument("grid does not have the given size");
  }
  pathLength = 1;
  contactCount = 0;
  int x = firstCol;
  int y = firstRow;
  grid(y, x) = 1;
  std::size_t depth = 0;
  int dirPos = 0;
  bool reachedExit = false;
  for (;;) {
    while (dirPos < kDirs &&
           grid.At(y + Shape::StepRow(t, dirPos, 0), x + Shape::StepCol(t, dirPos, 0)) != 2) {
      ++dirPos;
    }
    if (dirPos == kDirs) {
      if (depth == 0) break;  // no way on: only a grid that was not carved gets here
      const int d = stack[--depth].dirPos;
      const int dc = Shape::StepCol(t, d, 0);
      const int dr = Shape::StepRow(t, d, 0);
      grid(y, x) = 2;
      grid(y - dr, x - dc) = 2;
      x -= 2 * dc;
      y -= 2 * dr;
      dirPos = d + 1;
      continue;
    }
    const int dc = Shape::StepCol(t, dirPos, 0);
    const int dr = Shape::StepRow(t, dirPos, 0);
    grid(y + dr, x + dc) = 1;
    const int y2 = y + 2 * dr;
    const int x2 = x + 2 * dc;
    if (y2 <= lastRow) {
      if (!grid.Contains(y2, x2) || depth >= stack.size()) break;
      stack[depth++].dirPos = static_cast<std::uint8_t>(dirPos);
      grid(y2, x2) = 1;
      x = x2;
      y = y2;
    }
    if (y2 >= lastRow) {
      reachedExit = true;
      break;
    }
    dirPos = 0;
  }

  auto contacts = [&](int cy, int cx) {
    int n = 0;
    for (int d = 0; d < kDirs; ++d) {
      const int dc = Shape::StepCol(t, d, 0);
      const int dr = Shape::StepRow(t, d, 0);
      if (grid.At(cy + dr, cx + dc) != 0) continue;
      const int by = cy + 2 * dr;
      const int bx = cx + 2 * dc;
      if (!grid.Contains(by, bx) || grid(by, bx) == 1) ++n;
    }
    return n;
  };
  if (reachedExit) {
    x = lastCellCol;
    y = lastCellRow;
  }
  while (depth > 0) {
    contactCount += contacts(y, x);
    const int d = stack[--depth].dirPos;
    x -= 2 * Shape::StepCol(t, d, 0);
    y -= 2 * Shape::StepRow(t, d, 0);
    ++pathLength;
  }
  contactCount += contacts(y, x);
}

}  // namespace tessary::detail
