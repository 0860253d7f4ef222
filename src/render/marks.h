// The solution path and the walked trail, drawn as lines at the height of the wall tops.
#pragma once

#include <cstdint>

#include "maze/grid.h"
#include "maze/tables.h"
#include "render/primitives.h"

namespace tessary {

// Each selects the game palette itself when the surface uses it, and leaves penColor at the
// last colour used. A hint walk that finds no way on from a cell ends there.
void DrawSquareHint(const Surface& surface, int rowLimit, const ByteGrid& grid,
                    const Projection& view, const StartupTables& tables, int& penColor);
void DrawSquareTrail(const Surface& surface, int colLimit, int rowLimit, const ByteGrid& trail,
                     const Projection& view, const StartupTables& tables, bool arrived,
                     int& penColor);
void DrawHexHint(const Surface& surface, int rowLimit, const ByteGrid& grid, const Projection& view,
                 const StartupTables& tables, int& penColor);
void DrawHexTrail(const Surface& surface, int colLimit, int rowLimit, const ByteGrid& trail,
                  const Projection& view, const StartupTables& tables, bool arrived, int& penColor);

}  // namespace tessary
