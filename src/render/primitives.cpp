// Projection of maze space to window pixels, filled faces and mark lines.
#include "render/primitives.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tessary {
namespace {

// A whole-numbered double to a pixel coordinate: clamped to the 32-bit range, NaN as 0.
std::int32_t ClampToPixel(double v) {
  if (std::isnan(v)) return 0;
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  if (v <= kMin) return std::numeric_limits<std::int32_t>::min();
  if (v >= kMax) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}

// A double's bits: a kept row matches only the very same value (-0 is not 0).
std::uint64_t Bits(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// Rounds to the nearest whole number, halves to the even one, whatever the rounding mode.
double RoundHalfEven(double v) {
  const double down = std::floor(v);
  const double rest = v - down;
  if (rest > 0.5) return down + 1.0;
  if (rest < 0.5) return down;
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

[[noreturn]] void ColorIndexOutOfRange(int colorIndex) {
  std::fprintf(stderr, "tessary: colour index %d is not in the colour table (0 to %d)\n",
               colorIndex, kColorCount - 1);
  std::abort();
}

template <int N>
void FillPolygonFace(const Surface& surface, const gdi::POINT (&points)[N], int colorIndex) {
  const gdi::COLORREF color = ColorFor(surface, colorIndex);
  if (surface.dc == nullptr) return;
  gdi::DeviceContext& dc = *surface.dc;
  const gdi::HBRUSH brush = dc.CreateSolidBrush(color);
  if (brush == 0) return;
  const gdi::HRGN region = dc.CreatePolygonRgn(points, N, gdi::ALTERNATE);
  if (region != 0) {
    dc.FillRgn(region, brush);
    dc.DeleteObject(region);
  }
  dc.DeleteObject(brush);
}

}  // namespace

gdi::COLORREF ColorFor(const Surface& surface, int colorIndex) {
  if (surface.usePalette) return gdi::PALETTEINDEX(colorIndex);
  if (colorIndex < 0 || colorIndex >= kColorCount || surface.colors == nullptr) {
    ColorIndexOutOfRange(colorIndex);
  }
  return (*surface.colors)[static_cast<std::size_t>(colorIndex)];
}

double ProjectedHeight(double y, double z, const Projection& view) {
  const double H = view.mazeHeight;
  const double D = view.viewDistance;
  const double depth = (H - y) * view.cosTilt - view.sinTilt * z;
  const double up = (H - y) * view.sinTilt + z * view.cosTilt;
  const double factor = D / (depth + D);
  const double Y = (up - H / 2) * factor + H / 2;
  return Y + view.shiftY;
}

namespace {

// The projection's arithmetic, compiled once for each instruction set below; the only
// difference is how the floors are taken (a library call, or roundsd with SSE4.1). The file is
// built without contracting multiply-adds, so every variant rounds every step alike, and a row
// kept in `rows` holds the very values that working it out again would give.
[[gnu::always_inline]] inline gdi::POINT ProjectPointBody(double x, double y, double z,
                                                          const Projection& view, double base,
                                                          ProjectionRows* rows) {
  const double W = view.mazeWidth;
  const std::uint64_t yBits = Bits(y);
  const std::uint64_t zBits = Bits(z);
  const ProjectionRows::Row* kept = nullptr;
  if (rows != nullptr) {
    for (int i = 0; i < rows->count; ++i) {
      if (rows->rows[i].y == yBits && rows->rows[i].z == zBits) {
        kept = &rows->rows[i];
        break;
      }
    }
  }
  double factor;
  std::int32_t pixelY;
  if (kept != nullptr) {
    factor = kept->factor;
    pixelY = kept->pixelY;
  } else {
    const double H = view.mazeHeight;
    const double D = view.viewDistance;
    // Turn the maze about the near floor line y = H, then scale about the floor's centre as
    // seen from the eye at distance D.
    const double depth = (H - y) * view.cosTilt - view.sinTilt * z;
    const double up = (H - y) * view.sinTilt + z * view.cosTilt;
    factor = D / (depth + D);
    double Y = (up - H / 2) * factor + H / 2;
    Y = Y + view.shiftY;
    // up = 0 lands on the base line; larger values go up the window.
    pixelY = ClampToPixel(RoundHalfEven(base - std::floor(Y * view.scaleY)));
    if (rows != nullptr) {
      rows->rows[rows->next] = {yBits, zBits, factor, pixelY};
      rows->next = (rows->next + 1) % ProjectionRows::kRows;
      rows->count = std::min(rows->count + 1, ProjectionRows::kRows);
    }
  }
  double X = (x - W / 2) * factor + W / 2;
  X = X + view.shiftX;
  gdi::POINT p;
  p.x = ClampToPixel(std::floor(X * view.scaleX));
  p.y = pixelY;
  return p;
}

gdi::POINT ProjectPointBaseline(double x, double y, double z, const Projection& view, double base,
                                ProjectionRows* rows) {
  return ProjectPointBody(x, y, z, view, base, rows);
}

// x86 processors with SSE4.1 are chosen by a CPU check at the first projection, the same way on
// Linux and on Windows; other builds (the page among them) use their own instruction set.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__EMSCRIPTEN__) && \
    (defined(__GNUC__) || defined(__clang__)) && !defined(__SSE4_1__)
#define TESSARY_PROJECT_DISPATCH 1

[[gnu::target("sse4.1")]] gdi::POINT ProjectPointSse41(double x, double y, double z,
                                                       const Projection& view, double base,
                                                       ProjectionRows* rows) {
  return ProjectPointBody(x, y, z, view, base, rows);
}

gdi::POINT ProjectPointFirst(double x, double y, double z, const Projection& view, double base,
                             ProjectionRows* rows);

std::atomic<ProjectPointFn> gProjectPoint{ProjectPointFirst};

gdi::POINT ProjectPointFirst(double x, double y, double z, const Projection& view, double base,
                             ProjectionRows* rows) {
  __builtin_cpu_init();
  const ProjectPointFn chosen =
      __builtin_cpu_supports("sse4.1") ? ProjectPointSse41 : ProjectPointBaseline;
  gProjectPoint.store(chosen, std::memory_order_relaxed);
  return chosen(x, y, z, view, base, rows);
}
#endif

gdi::POINT Project(double x, double y, double z, const Projection& view, double base,
                   ProjectionRows* rows) {
#ifdef TESSARY_PROJECT_DISPATCH
  return gProjectPoint.load(std::memory_order_relaxed)(x, y, z, view, base, rows);
#else
  return ProjectPointBaseline(x, y, z, view, base, rows);
#endif
}

// The rows, when they were kept for this view and base line; else none.
ProjectionRows* RowsFor(ProjectionRows* rows, const Projection& view, double base) {
  return rows != nullptr && rows->view == &view && Bits(rows->base) == Bits(base) ? rows : nullptr;
}

// A point of a surface's drawing, through the step's rows when it keeps them.
gdi::POINT Project(const Surface& surface, double x, double y, double z, const Projection& view) {
  return Project(x, y, z, view, surface.base, RowsFor(surface.rows, view, surface.base));
}

}  // namespace

std::vector<ProjectPointVariant> ProjectPointVariants() {
  std::vector<ProjectPointVariant> variants{{"baseline", ProjectPointBaseline}};
#ifdef TESSARY_PROJECT_DISPATCH
  __builtin_cpu_init();
  if (__builtin_cpu_supports("sse4.1")) variants.push_back({"sse4.1", ProjectPointSse41});
#endif
  return variants;
}

gdi::POINT ProjectPoint(double x, double y, double z, const Projection& view, double base) {
  return Project(x, y, z, view, base, nullptr);
}

gdi::POINT ProjectPoint(double x, double y, double z, const Projection& view, double base,
                        ProjectionRows& rows) {
  return Project(x, y, z, view, base, RowsFor(&rows, view, base));
}

void FillQuad(const Surface& surface, const gdi::POINT (&points)[4], int colorIndex) {
  FillPolygonFace(surface, points, colorIndex);
}

void FillTriangle(const Surface& surface, const gdi::POINT (&points)[3], int colorIndex) {
  FillPolygonFace(surface, points, colorIndex);
}

void DrawQuad(const Surface& surface, const Projection& view, double x1, double y1, double z1,
              double x2, double y2, double z2, double x3, double y3, double z3, double x4,
              double y4, double z4, int colorIndex) {
  const gdi::POINT points[4] = {
      Project(surface, x1, y1, z1, view), Project(surface, x2, y2, z2, view),
      Project(surface, x3, y3, z3, view), Project(surface, x4, y4, z4, view)};
  FillQuad(surface, points, colorIndex);
}

void DrawTriangle(const Surface& surface, const Projection& view, double x1, double y1, double z1,
                  double x2, double y2, double z2, double x3, double y3, double z3,
                  int colorIndex) {
  const gdi::POINT points[3] = {Project(surface, x1, y1, z1, view),
                                Project(surface, x2, y2, z2, view),
                                Project(surface, x3, y3, z3, view)};
  FillTriangle(surface, points, colorIndex);
}

void DrawMarkLine(const Surface& surface, double x1, double y1, double x2, double y2,
                  const Projection& view, int penColor) {
  // Marks lie on the wall tops.
  const gdi::POINT p1 = Project(surface, x1, y1, 2, view);
  const gdi::POINT p2 = Project(surface, x2, y2, 2, view);
  const gdi::COLORREF color = ColorFor(surface, penColor);
  if (surface.dc == nullptr) return;
  gdi::DeviceContext& dc = *surface.dc;
  const gdi::HPEN pen = dc.CreatePen(gdi::PS_SOLID, surface.penWidth, color);
  if (pen == 0) return;
  const gdi::HGDIOBJ kept = dc.SelectObject(pen);
  dc.MoveToEx(p1.x, p1.y, nullptr);
  dc.LineTo(p2.x, p2.y);
  dc.SelectObject(kept);
  dc.DeleteObject(pen);
}

PaletteScope::PaletteScope(const Surface& surface) : surface_(surface) {
  if (surface_.usePalette && surface_.dc != nullptr) {
    mOldPalette = surface_.dc->SelectPalette(surface_.palette, false);
    surface_.dc->RealizePalette();
  }
}

PaletteScope::~PaletteScope() {
  if (surface_.usePalette && surface_.dc != nullptr) {
    surface_.dc->SelectPalette(mOldPalette, false);
  }
}

}  // namespace tessary
