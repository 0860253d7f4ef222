// The rasterizer covers exactly the pixels GDI's polygon and pen rules give, clipped and exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/raster.h"
#include "platform/raster_reference.h"

namespace gdi {
namespace {

using reference::InsideByRule;

constexpr Pixel kInk = 0xFF112233;
constexpr Pixel kPaper = 0xFF000000;
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct Canvas {
  int width;
  int height;
  std::vector<Pixel> pixels;
  Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), kPaper) {}
  Pixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  // One string per row, '#' for painted pixels.
  std::vector<std::string> Picture() const {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
      std::string row;
      for (int x = 0; x < width; ++x) row += At(x, y) == kPaper ? '.' : '#';
      rows.push_back(row);
    }
    return rows;
  }
};

std::vector<std::string> Fill(int w, int h, std::vector<POINT> points) {
  Canvas c(w, h);
  FillPolygon(c.pixels.data(), w, h, points.data(), static_cast<int>(points.size()), kInk);
  return c.Picture();
}

TEST(RasterPolygon, HandMadeShapes) {
  struct Case {
    const char* name;
    std::vector<POINT> points;
    std::vector<std::string> picture;
  };
  const std::vector<Case> cases = {
      {"3x3 square: left and top closed, right and bottom open",
       {{1, 1}, {4, 1}, {4, 4}, {1, 4}},
       {".....", ".###.", ".###.", ".###.", "....."}},
      {"same square, the other way round",
       {{1, 4}, {4, 4}, {4, 1}, {1, 1}},
       {".....", ".###.", ".###.", ".###.", "....."}},
      {"right triangle", {{0, 0}, {4, 0}, {0, 4}}, {"####.", "###..", "##...", "#....", "....."}},
      {"bow tie: two triangles meeting at (2, 2)",
       {{0, 0}, {4, 4}, {4, 0}, {0, 4}},
       {".....", "#..#.", "####.", "#..#.", "....."}},
      {"square with a hole by the even-odd rule",
       {{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 0}, {1, 1}, {4, 1}, {4, 4}, {1, 4}, {1, 1}},
       {"#####", "#...#", "#...#", "#...#", "#####"}},
      {"partly outside the framebuffer",
       {{-3, -2}, {3, -2}, {3, 2}, {-3, 2}},
       {"###..", "###..", ".....", ".....", "....."}},
      {"from the left side to the right side, corners on both",
       {{0, 1}, {5, 1}, {5, 3}, {0, 3}},
       {".....", "#####", "#####", ".....", "....."}},
      {"one pixel past the right side",
       {{0, 1}, {6, 1}, {6, 3}, {0, 3}},
       {".....", "#####", "#####", ".....", "....."}},
      {"collinear corners cover nothing", {{0, 0}, {2, 2}, {4, 4}, {1, 1}}, {}},
      {"a vertical sliver of zero width", {{2, 0}, {2, 4}, {2, 5}, {2, 1}}, {}},
      {"two points", {{0, 0}, {4, 4}}, {}},
      {"all corners the same", {{2, 2}, {2, 2}, {2, 2}}, {}},
      {"wholly below", {{0, 6}, {4, 6}, {4, 9}}, {}},
  };
  const std::vector<std::string> empty(5, ".....");
  for (const Case& c : cases) {
    EXPECT_EQ(Fill(5, 5, c.points), c.picture.empty() ? empty : c.picture) << c.name;
  }
}

// Fills random polygons of minCorners to maxCorners corners and checks every pixel against the
// rule and the box against the union of the pixels painted; the fill over a clear to the
// background (on a canvas holding something else) gives the same pixels and box.
void CheckRandomPolygons(unsigned seed, int rounds, int minCorners, int maxCorners) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> coord(-12, 40);
  std::uniform_int_distribution<int> corners(minCorners, maxCorners);
  for (int round = 0; round < rounds; ++round) {
    std::vector<POINT> poly(static_cast<std::size_t>(corners(rng)));
    for (POINT& p : poly) p = {coord(rng), coord(rng)};
    Canvas c(29, 23);
    const TouchedBox box = FillPolygonSpans(c.pixels.data(), c.width, c.height, poly.data(),
                                            static_cast<int>(poly.size()), kInk);
    Canvas over(29, 23);
    std::fill(over.pixels.begin(), over.pixels.end(), Pixel{0xFF777777});
    const TouchedBox overBox =
        FillPolygonOver(over.pixels.data(), over.width, over.height, poly.data(),
                        static_cast<int>(poly.size()), kInk, kPaper);
    ASSERT_EQ(over.pixels, c.pixels) << "round " << round;
    EXPECT_EQ(overBox.Empty(), box.Empty()) << "round " << round;
    if (!box.Empty()) {
      EXPECT_EQ(std::vector<int>({overBox.x0, overBox.y0, overBox.x1, overBox.y1}),
                std::vector<int>({box.x0, box.y0, box.x1, box.y1}))
          << "round " << round;
    }
    TouchedBox expected{c.width, c.height, 0, 0};
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const bool inside = InsideByRule(poly, x, y);
        ASSERT_EQ(c.At(x, y) == kInk, inside) << "round " << round << " pixel " << x << "," << y;
        if (inside) {
          expected = {std::min(expected.x0, x), std::min(expected.y0, y),
                      std::max(expected.x1, x + 1), std::max(expected.y1, y + 1)};
        }
      }
    }
    if (expected.Empty()) {
      EXPECT_TRUE(box.Empty()) << "round " << round;
    } else {
      EXPECT_EQ(box.x0, expected.x0) << "round " << round;
      EXPECT_EQ(box.y0, expected.y0) << "round " << round;
      EXPECT_EQ(box.x1, expected.x1) << "round " << round;
      EXPECT_EQ(box.y1, expected.y1) << "round " << round;
    }
  }
}

TEST(RasterPolygon, MatchesThePixelRuleOnRandomPolygons) {
  CheckRandomPolygons(7, 300, 3, 24);  // beyond the inline edge storage too
}

// Triangles and quads are mostly runs crossed by two edges, whose box is worked out a run at a
// time: thin slivers, corners where two edges meet, and spans off the sides must all be exact.
TEST(RasterPolygon, TrianglesAndQuadsHaveExactBoxes) { CheckRandomPolygons(13, 3000, 3, 4); }

// Quads on a jittered lattice that reaches past the framebuffer tile the plane: every pixel is
// painted by exactly one of them, whatever the direction each quad runs in.
TEST(RasterPolygon, QuadsSharingEdgesNeitherOverlapNorLeaveGaps) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> jitter(-4, 4);
  constexpr int kN = 9;
  constexpr int kStep = 10;
  POINT lattice[kN][kN];
  for (int i = 0; i < kN; ++i) {
    for (int j = 0; j < kN; ++j) {
      lattice[i][j] = {-15 + j * kStep + jitter(rng), -15 + i * kStep + jitter(rng)};
    }
  }
  // Border lattice points lie outside the 50 x 50 framebuffer, so the union covers all of it.
  constexpr int kSize = 50;
  std::vector<int> count(kSize * kSize, 0);
  for (int i = 0; i + 1 < kN; ++i) {
    for (int j = 0; j + 1 < kN; ++j) {
      std::vector<POINT> quad = {lattice[i][j], lattice[i][j + 1], lattice[i + 1][j + 1],
                                 lattice[i + 1][j]};
      if ((i + j) % 2 == 1) std::swap(quad[1], quad[3]);  // the other way round
      Canvas c(kSize, kSize);
      FillPolygon(c.pixels.data(), kSize, kSize, quad.data(), 4, kInk);
      for (int p = 0; p < kSize * kSize; ++p) count[p] += c.pixels[p] == kInk ? 1 : 0;
    }
  }
  for (int p = 0; p < kSize * kSize; ++p) {
    ASSERT_EQ(count[p], 1) << "pixel " << p % kSize << "," << p / kSize;
  }
}

// Spans are written in blocks of several sizes: every length and alignment fills exactly its
// pixels.
TEST(RasterPolygon, SpansOfEveryLengthAndAlignment) {
  constexpr int kW = 320;
  Canvas c(kW, 3);
  for (int x0 = 0; x0 < 9; ++x0) {
    for (int n = 0; n <= 300; ++n) {
      std::fill(c.pixels.begin(), c.pixels.end(), kPaper);
      const POINT rect[] = {{x0, 1}, {x0 + n, 1}, {x0 + n, 2}, {x0, 2}};
      FillPolygon(c.pixels.data(), kW, 3, rect, 4, kInk);
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < kW; ++x) {
          ASSERT_EQ(c.At(x, y) == kInk, y == 1 && x >= x0 && x < x0 + n)
              << "span " << x0 << "+" << n << " pixel " << x << "," << y;
        }
      }
    }
  }
}

TEST(RasterPolygon, ExtremeCoordinatesAreExact) {
  // Everything covered.
  EXPECT_EQ(Fill(4, 3, {{kMin, kMin}, {kMax, kMin}, {kMax, kMax}, {kMin, kMax}}),
            (std::vector<std::string>{"####", "####", "####"}));
  // The diagonal x = y through the whole 32-bit range: pixels on it are on the closed left edge.
  EXPECT_EQ(Fill(4, 4, {{kMin, kMin}, {kMax, kMax}, {kMax, kMin}}),
            (std::vector<std::string>{"####", ".###", "..##", "...#"}));
  // A far-off polygon draws nothing and returns an empty box.
  Canvas c(4, 4);
  const POINT far[] = {{kMax - 10, kMax - 10}, {kMax, kMax - 10}, {kMax, kMax}};
  EXPECT_TRUE(FillPolygonSpans(c.pixels.data(), 4, 4, far, 3, kInk).Empty());
}

std::vector<std::string> Line(int w, int h, POINT a, POINT b, int width,
                              TouchedBox* box = nullptr) {
  Canvas c(w, h);
  const TouchedBox t = DrawLinePixels(c.pixels.data(), w, h, a, b, width, kInk);
  if (box != nullptr) *box = t;
  return c.Picture();
}

TEST(RasterLine, WidthTwoIsTwoPixelsAcrossBothEndsIncluded) {
  TouchedBox box;
  EXPECT_EQ(Line(7, 5, {1, 2}, {5, 2}, 2, &box),
            (std::vector<std::string>{".......", "######.", "######.", ".......", "......."}));
  EXPECT_EQ(box.x0, 0);
  EXPECT_EQ(box.x1, 6);
  EXPECT_EQ(box.y0, 1);
  EXPECT_EQ(box.y1, 3);
  EXPECT_EQ(Line(5, 6, {2, 4}, {2, 1}, 2),
            (std::vector<std::string>{".##..", ".##..", ".##..", ".##..", ".##..", "....."}));
  // A diagonal: two or three pixels in every row, about two pixels measured across the line.
  EXPECT_EQ(Line(6, 6, {1, 1}, {4, 4}, 2),
            (std::vector<std::string>{"##....", "###...", ".###..", "..###.", "...##.", "......"}));
  // A zero-length wide line is a dot.
  EXPECT_EQ(Line(4, 4, {2, 2}, {2, 2}, 2),
            (std::vector<std::string>{"....", ".##.", ".##.", "...."}));
}

TEST(RasterLine, WidthOneLeavesOutTheEndPixel) {
  EXPECT_EQ(Line(5, 3, {0, 0}, {4, 2}, 1), (std::vector<std::string>{"#....", ".##..", "...#."}));
  EXPECT_EQ(Line(3, 3, {1, 1}, {1, 1}, 1), (std::vector<std::string>{"...", "...", "..."}));
}

TEST(RasterLine, FarEndpointsAreClippedAndStayOnTheLine) {
  // From the far corners of the 32-bit range: the visible part is the diagonal, and the work
  // is bounded by the framebuffer, not by the line's length.
  EXPECT_EQ(Line(4, 4, {-1000000000, -1000000000}, {1000000000, 1000000000}, 2),
            (std::vector<std::string>{"##..", "###.", ".###", "..##"}));
  EXPECT_EQ(Line(4, 3, {kMin, 1}, {kMax, 1}, 2),
            (std::vector<std::string>{"####", "####", "...."}));
  EXPECT_EQ(Line(4, 3, {kMax, 1}, {kMin, 1}, 1),
            (std::vector<std::string>{"....", "####", "...."}));
  TouchedBox box;
  EXPECT_EQ(Line(4, 4, {kMin, kMin}, {kMin + 5, kMax}, 2, &box),
            std::vector<std::string>(4, "...."));
  EXPECT_TRUE(box.Empty());
}

}  // namespace
}  // namespace gdi
