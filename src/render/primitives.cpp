// Projection of maze space to window pixels, filled faces and mark lines.
#include "render/primitives.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
// built without contracting multiply-adds, so every variant rounds every step alike.
[[gnu::always_inline]] inline gdi::POINT ProjectPointBody(double x, double y, double z,
                                                          const Projection& view, double base) {
  const double W = view.mazeWidth;
  const double H = view.mazeHeight;
  const double D = view.viewDistance;
  // Turn the maze about the near floor line y = H, then scale about the floor's centre as
  // seen from the eye at distance D.
  const double depth = (H - y) * view.cosTilt - view.sinTilt * z;
  const double up = (H - y) * view.sinTilt + z * view.cosTilt;
  const double factor = D / (depth + D);
  double Y = (up - H / 2) * factor + H / 2;
  Y = Y + view.shiftY;
  double X = (x - W / 2) * factor + W / 2;
  X = X + view.shiftX;
  gdi::POINT p;
  p.x = ClampToPixel(std::floor(X * view.scaleX));
  // up = 0 lands on the base line; larger values go up the window.
  p.y = ClampToPixel(RoundHalfEven(base - std::floor(Y * view.scaleY)));
  return p;
}

gdi::POINT ProjectPointBaseline(double x, double y, double z, const Projection& view, double base) {
  return ProjectPointBody(x, y, z, view, base);
}

// x86 processors with SSE4.1 are chosen by a CPU check at the first projection, the same way on
// Linux and on Windows; other builds (the page among them) use their own instruction set.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__EMSCRIPTEN__) && \
    (defined(__GNUC__) || defined(__clang__)) && !defined(__SSE4_1__)
#define TESSARY_PROJECT_DISPATCH 1

[[gnu::target("sse4.1")]] gdi::POINT ProjectPointSse41(double x, double y, double z,
                                                       const Projection& view, double base) {
  return ProjectPointBody(x, y, z, view, base);
}

gdi::POINT ProjectPointFirst(double x, double y, double z, const Projection& view, double base);

std::atomic<ProjectPointFn> gProjectPoint{ProjectPointFirst};

gdi::POINT ProjectPointFirst(double x, double y, double z, const Projection& view, double base) {
  __builtin_cpu_init();
  const ProjectPointFn chosen =
      __builtin_cpu_supports("sse4.1") ? ProjectPointSse41 : ProjectPointBaseline;
  gProjectPoint.store(chosen, std::memory_order_relaxed);
  return chosen(x, y, z, view, base);
}
#endif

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
#ifdef TESSARY_PROJECT_DISPATCH
  return gProjectPoint.load(std::memory_order_relaxed)(x, y, z, view, base);
#else
  return ProjectPointBaseline(x, y, z, view, base);
#endif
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
      ProjectPoint(x1, y1, z1, view, surface.base), ProjectPoint(x2, y2, z2, view, surface.base),
      ProjectPoint(x3, y3, z3, view, surface.base), ProjectPoint(x4, y4, z4, view, surface.base)};
  FillQuad(surface, points, colorIndex);
}

void DrawTriangle(const Surface& surface, const Projection& view, double x1, double y1, double z1,
                  double x2, double y2, double z2, double x3, double y3, double z3,
                  int colorIndex) {
  const gdi::POINT points[3] = {ProjectPoint(x1, y1, z1, view, surface.base),
                                ProjectPoint(x2, y2, z2, view, surface.base),
                                ProjectPoint(x3, y3, z3, view, surface.base)};
  FillTriangle(surface, points, colorIndex);
}

void DrawMarkLine(const Surface& surface, double x1, double y1, double x2, double y2,
                  const Projection& view, int penColor) {
  // Marks lie on the wall tops.
  const gdi::POINT p1 = ProjectPoint(x1, y1, 2, view, surface.base);
  const gdi::POINT p2 = ProjectPoint(x2, y2, 2, view, surface.base);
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
