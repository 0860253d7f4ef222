// Projection of maze space to window pixels, filled faces and mark lines.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi.h"
#include "render/colors.h"

namespace tessary {

// A point of the floor plan, maze units.
struct MazePoint {
  double x = 0.0;
  double y = 0.0;
};

// The projection values of the current drawing. shiftY is added to the perspective height Y
// as shiftX is to X; it stays 0 unless the picture had to be shrunk or moved to fit the
// drawing area.
struct Projection {
  double mazeWidth = 0.0;
  double shiftX = 0.0;
  double mazeHeight = 0.0;
  double scaleX = 0.0;
  double scaleY = 0.0;
  double cosTilt = 0.0;
  double sinTilt = 0.0;
  double viewDistance = 0.0;
  double shiftY = 0.0;
};

// The perspective height of a point of maze space above the base line, in maze units before
// scaling (shiftY included). It does not depend on x.
double ProjectedHeight(double y, double z, const Projection& view);

// The part of the projection that depends only on a point's y and z, its perspective factor and
// its pixel row, kept for the few such rows that the pieces of one drawing step share:
// neighbouring pieces share their corners. Made by a step for its view and base line, and
// alive while the step draws; a point of another view or base line is worked out whole.
struct ProjectionRows {
  ProjectionRows(const Projection& forView, double forBase) : view(&forView), base(forBase) {}
  struct Row {
    std::uint64_t y;  // the bits of y and z, so that only the very same values match
    std::uint64_t z;
    double factor;
    std::int32_t pixelY;
  };
  static constexpr int kRows = 16;  // a step's pieces lie on fewer; the oldest row goes first
  const Projection* view;
  double base;
  Row rows[kRows] = {};
  int count = 0;
  int next = 0;
};

// Where the primitives draw: the window's device context, the colour choice of the game state
// (palette or colour table) and the base line, the bottom edge of the drawing area in pixels
// (inner height less the prompt's height), read from the window when the surface is made.
struct Surface {
  gdi::DeviceContext* dc = nullptr;
  bool usePalette = false;
  gdi::HPALETTE palette = 0;  // the game palette, selected by the mark routines themselves
  const ColorTable* colors = nullptr;
  double base = 0.0;
  int penWidth = 2;  // the marks' pen in device pixels: 2 at 1x, more on high-density screens
  ProjectionRows* rows = nullptr;  // the drawing step's rows, when it keeps them
};

// The colour handed to GDI for a colour index: PALETTEINDEX with the palette (no range check),
// the colour table entry otherwise. An index outside 0..16 without the palette (or a surface
// without a colour table) is a programming error: it stops the program with a message, in
// every build, and never reads outside the table.
gdi::COLORREF ColorFor(const Surface& surface, int colorIndex);

// A point of maze space to a window pixel, perspective and tilt as the scenes set them up; base
// is the bottom edge of the drawing area in pixels. Pixel x is rounded down, pixel y (after
// the base subtraction) to the nearest, ties to even. A result outside the 32-bit range is
// clamped to it, and a result that is not a number (a view the scenes never set up) gives 0.
gdi::POINT ProjectPoint(double x, double y, double z, const Projection& view, double base);
// The same point, with its row taken from `rows` when they were made for this view and base
// line, and kept there when it is new.
gdi::POINT ProjectPoint(double x, double y, double z, const Projection& view, double base,
                        ProjectionRows& rows);

// The builds of ProjectPoint for the instruction sets this program has, those the processor runs
// (the baseline first; ProjectPoint uses the last), for the tests: all give the same points.
// (rows may be null).
using ProjectPointFn = gdi::POINT (*)(double, double, double, const Projection&, double,
                                      ProjectionRows* rows);
struct ProjectPointVariant {
  const char* name;
  ProjectPointFn project;
};
std::vector<ProjectPointVariant> ProjectPointVariants();

void FillQuad(const Surface& surface, const gdi::POINT (&points)[4], int colorIndex);
void FillTriangle(const Surface& surface, const gdi::POINT (&points)[3], int colorIndex);

void DrawQuad(const Surface& surface, const Projection& view, double x1, double y1, double z1,
              double x2, double y2, double z2, double x3, double y3, double z3, double x4,
              double y4, double z4, int colorIndex);
void DrawTriangle(const Surface& surface, const Projection& view, double x1, double y1, double z1,
                  double x2, double y2, double z2, double x3, double y3, double z3, int colorIndex);

// A line two pixels wide between two floor points lifted to z = 2, in colour penColor.
void DrawMarkLine(const Surface& surface, double x1, double y1, double x2, double y2,
                  const Projection& view, int penColor);

// Selects the game palette into the surface's device context and realizes it, when the surface
// uses it; restores the previous one when it goes. One covers a whole drawing step.
class PaletteScope {
 public:
  explicit PaletteScope(const Surface& surface);
  ~PaletteScope();
  PaletteScope(const PaletteScope&) = delete;
  PaletteScope& operator=(const PaletteScope&) = delete;

 private:
  const Surface& surface_;
  gdi::HPALETTE mOldPalette = 0;  // the palette the scope replaced
};

}  // namespace tessary
