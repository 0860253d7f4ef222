// Our device context fills polygons pixel for pixel as the system's GDI does: random polygons
// (corners partly outside the frame, bow ties, slivers) through CreatePolygonRgn(ALTERNATE) and
// FillRgn on both, compared over the whole frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Ours first: <windows.h> defines several of our constant names as macros.
#include "platform/gdi.h"

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 90;
constexpr std::uint32_t kBackground = 0x00F0F0F0;  // 0x00RRGGBB in both frames
constexpr std::uint32_t kFill = 0x00336699;

using Polygon = std::vector<gdi::POINT>;

// Our frame after one fill, as 0x00RRGGBB per pixel.
std::vector<std::uint32_t> FillOurs(const Polygon& polygon) {
  gdi::DeviceContext dc(kWidth, kHeight);
  dc.SetBackground(gdi::RGB(0xF0, 0xF0, 0xF0));
  dc.Clear();
  const gdi::HBRUSH brush = dc.CreateSolidBrush(gdi::RGB(0x33, 0x66, 0x99));
  const gdi::HRGN region =
      dc.CreatePolygonRgn(polygon.data(), static_cast<int>(polygon.size()), gdi::ALTERNATE);
  dc.FillRgn(region, brush);
  dc.DeleteObject(region);
  dc.DeleteObject(brush);
  std::vector<std::uint32_t> out(dc.Pixels(), dc.Pixels() + kWidth * kHeight);
  for (auto& p : out) p &= 0x00FFFFFF;
  return out;
}

// Bow ties, slivers and plain random polygons, their corners up to a third of the frame outside.
std::vector<Polygon> MakePolygons(int count) {
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> x(-kWidth / 3, kWidth + kWidth / 3);
  std::uniform_int_distribution<int> y(-kHeight / 3, kHeight + kHeight / 3);
  std::uniform_int_distribution<int> corners(3, 9);
  std::uniform_int_distribution<int> offset(-2, 2);
  std::vector<Polygon> polygons;
  for (int i = 0; i < count; ++i) {
    Polygon p;
    switch (i % 3) {
      case 0: {  // any shape, self-intersections included
        const int n = corners(rng);
        for (int k = 0; k < n; ++k) p.push_back({x(rng), y(rng)});
        break;
      }
      case 1: {  // a bow tie: a box's corners in crossing order
        const int x0 = x(rng), x1 = x(rng), y0 = y(rng), y1 = y(rng);
        p = {{x0, y0}, {x1, y1}, {x1, y0}, {x0, y1}};
        break;
      }
      default: {  // a sliver: a long triangle at most two pixels wide
        const gdi::POINT a{x(rng), y(rng)}, b{x(rng), y(rng)};
        p = {a, b, {(a.x + b.x) / 2 + offset(rng), (a.y + b.y) / 2 + offset(rng)}};
        break;
      }
    }
    polygons.push_back(p);
  }
  return polygons;
}

std::string Describe(const Polygon& polygon) {
  std::ostringstream text;
  for (const auto& p : polygon) text << "(" << p.x << "," << p.y << ") ";
  return text.str();
}

}  // namespace

#include <windows.h>

#include "dib_section.h"

namespace {

// The system's frame after the same fill: a 32-bit top-down DIB section.
std::vector<std::uint32_t> FillSystem(const Polygon& polygon) {
  BITMAPINFO info = tessary::win32_test::TopDownRgb32(kWidth, kHeight);
  void* bits = nullptr;
  HDC dc = ::CreateCompatibleDC(nullptr);
  HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<std::uint32_t> out;
  if (dc == nullptr || bitmap == nullptr || bits == nullptr) {
    if (bitmap != nullptr) ::DeleteObject(bitmap);
    if (dc != nullptr) ::DeleteDC(dc);
    return out;
  }
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  std::fill(pixels, pixels + kWidth * kHeight, kBackground);  // DIB pixels are 0x00RRGGBB
  std::vector<::POINT> points;
  for (const auto& p : polygon) points.push_back({p.x, p.y});
  HRGN region = ::CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE);
  HBRUSH brush = ::CreateSolidBrush(RGB(0x33, 0x66, 0x99));
  if (region != nullptr) ::FillRgn(dc, region, brush);
  ::GdiFlush();
  out.assign(pixels, pixels + kWidth * kHeight);
  for (auto& p : out) p &= 0x00FFFFFF;
  ::DeleteObject(brush);
  if (region != nullptr) ::DeleteObject(region);
  ::SelectObject(dc, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  return out;
}

TEST(GdiConformance, RandomPolygonsFillTheSamePixelsAsTheSystem) {
  const std::vector<Polygon> polygons = MakePolygons(303);
  int agreeing = 0, filling = 0;
  for (const Polygon& polygon : polygons) {
    const std::vector<std::uint32_t> ours = FillOurs(polygon);
    const std::vector<std::uint32_t> system = FillSystem(polygon);
    ASSERT_EQ(system.size(), ours.size()) << "the system's frame could not be made";
    int differing = 0, first = -1;
    for (std::size_t i = 0; i < ours.size(); ++i) {
      if (ours[i] != system[i]) {
        if (first < 0) first = static_cast<int>(i);
        ++differing;
      }
    }
    if (std::count(system.begin(), system.end(), kFill) > 0) ++filling;
    if (differing == 0) {
      ++agreeing;
    } else {
      ADD_FAILURE() << differing << " pixels differ, the first at (" << first % kWidth << ","
                    << first / kWidth << "), ours " << std::hex << ours[first] << " system "
                    << system[first] << std::dec << ", for " << Describe(polygon);
    }
  }
  EXPECT_EQ(agreeing, static_cast<int>(polygons.size()));
  // Most of them fill something inside the frame, so the agreement says something.
  EXPECT_GT(filling, static_cast<int>(polygons.size()) * 2 / 3);
  std::printf("%d of %zu polygons agree\n", agreeing, polygons.size());
}

}  // namespace
