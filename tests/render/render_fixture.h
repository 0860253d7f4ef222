// A device context with the log on, the start-up tables and a surface to draw on.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "maze/tables.h"
#include "platform/gdi.h"
#include "render/colors.h"
#include "render/primitives.h"

namespace tessary {

struct Corner3 {
  double x, y, z;
};

class RenderTest : public ::testing::Test {
 protected:
  RenderTest() : dc(320, 320) {
    BuildStartupTables(tables);
    dc.SetLogging(true);
    surface.dc = &dc;
    BuildColorTable(colors);
    surface.colors = &colors;
    surface.base = 300;
    // Straight from above, 40 pixels per unit.
    view.mazeWidth = 6;
    view.mazeHeight = 6;
    view.shiftX = 0.5;
    view.scaleX = 40;
    view.scaleY = 40;
    view.cosTilt = 0;
    view.sinTilt = 1;
    view.viewDistance = 10;
  }

  // Draws through the game palette from here on; colours in the log then read as indices.
  void UseGamePalette() {
    surface.palette = dc.CreatePalette(BuildGamePalette(colors));
    ASSERT_NE(surface.palette, 0u);
    surface.usePalette = true;
  }

  std::vector<gdi::POINT> Projected(const std::vector<Corner3>& corners) const {
    std::vector<gdi::POINT> points;
    for (const Corner3& c : corners)
      points.push_back(ProjectPoint(c.x, c.y, c.z, view, surface.base));
    return points;
  }

  // A fill of the projected corners in colour index `color` (the palette surface's log form).
  static gdi::Operation FillOp(std::vector<gdi::POINT> points, int color) {
    gdi::Operation op;
    op.kind = gdi::Operation::Kind::Fill;
    op.points = std::move(points);
    op.color = gdi::PALETTEINDEX(color);
    return op;
  }
  // A mark line between floor points (z = 2) in colour index `color`.
  gdi::Operation LineOp(double x1, double y1, double x2, double y2, int color) const {
    gdi::Operation op;
    op.kind = gdi::Operation::Kind::Line;
    op.points = Projected({{x1, y1, 2}, {x2, y2, 2}});
    op.color = gdi::PALETTEINDEX(color);
    op.width = 2;
    return op;
  }

  // The log without the resolved pixels, to compare with operations built above.
  std::vector<gdi::Operation> Drawn() const {
    std::vector<gdi::Operation> ops = dc.Log();
    for (gdi::Operation& op : ops) op.pixel = 0;
    return ops;
  }

  StartupTables tables;
  ColorTable colors{};
  gdi::DeviceContext dc;
  Surface surface;
  Projection view;
};

}  // namespace tessary

namespace gdi {
inline bool operator==(const Operation& a, const Operation& b) {
  return a.kind == b.kind && a.points == b.points && a.color == b.color && a.pixel == b.pixel &&
         a.width == b.width;
}
inline void PrintTo(const Operation& op, std::ostream* os) {
  *os << (op.kind == Operation::Kind::Fill ? "Fill" : "Line") << " colour 0x" << std::hex
      << op.color << std::dec << " width " << op.width << " at";
  for (const POINT& p : op.points) *os << " (" << p.x << ", " << p.y << ")";
}
}  // namespace gdi
