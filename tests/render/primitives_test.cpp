// Projection to pixels, and the fill and line primitives' colours, objects and failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "render/marks.h"
#include "render/primitives.h"
#include "render_fixture.h"

namespace tessary {
namespace {

using gdi::POINT;

Projection WorkedView(double scaleX, double cosTilt, double sinTilt) {
  Projection v;
  v.mazeWidth = 4;
  v.shiftX = 0;
  v.mazeHeight = 4;
  v.scaleX = scaleX;
  v.scaleY = 10;
  v.cosTilt = cosTilt;
  v.sinTilt = sinTilt;
  v.viewDistance = 4;
  return v;
}

TEST(ProjectPoint, WorkedValues) {
  const double rad = 45 * (std::atan(1.0) / 45);
  const Projection above = WorkedView(10, 0, 1);
  const Projection tilted = WorkedView(10, std::cos(rad), std::sin(rad));
  struct Case {
    double x, y, z;
    Projection view;
    POINT expected;
  };
  const Case cases[] = {
      {1, 1, 2, above, {0, 260}},
      {0.5, 4, 2, WorkedView(2.5, 0, 1), {-3, 320}},  // x = -2.5 rounds down to -3
      {0, 0, 0, above, {0, 260}},                     // far edge, 40 pixels above the base
      {4, 4, 0, above, {40, 300}},                    // near edge on the base line
      {2, 2, 0, tilted, {20, 285}},
      {2, 0, 0, tilted, {20, 276}},
      {2, 4, 2, tilted, {20, 290}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProjectPoint(c.x, c.y, c.z, c.view, 300), c.expected)
        << "(" << c.x << ", " << c.y << ", " << c.z << ")";
  }
}

TEST(ProjectPoint, FollowsTheBaseLineAndRoundsHalvesToEven) {
  const Projection v = WorkedView(10, 0, 1);
  // (1, 1, 2) has floor(Y * scaleY) = 40.
  struct Case {
    double base;
    int y;
  };
  const Case cases[] = {{300, 260},    {312, 272},    {300.5, 260}, {301.5, 262},
                        {300.25, 260}, {300.75, 261}, {-0.5, -40},  {-1.5, -42}};
  for (const Case& c : cases) {
    EXPECT_EQ(ProjectPoint(1, 1, 2, v, c.base).y, c.y) << "base " << c.base;
  }
}

TEST(ProjectPoint, ClampsToThe32BitRangeAndNeverConvertsANonNumber) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  Projection huge = WorkedView(1e300, 0, 1);
  huge.scaleY = 1e300;
  EXPECT_EQ(ProjectPoint(4, 0, 0, huge, 300), (POINT{kMax, kMin}));
  EXPECT_EQ(ProjectPoint(0, 4, 0, huge, 300), (POINT{0, 300}));
  huge.shiftX = -10;
  EXPECT_EQ(ProjectPoint(0, 4, 0, huge, 300).x, kMin);
  // Just past the range on either side.
  Projection edge = WorkedView(1, 0, 1);
  edge.shiftX = 2147483648.0;
  EXPECT_EQ(ProjectPoint(0, 4, 0, edge, 300).x, kMax);
  edge.shiftX = -2147483649.0;
  EXPECT_EQ(ProjectPoint(0, 4, 0, edge, 300).x, kMin);
  edge.shiftX = -2147483648.0;
  EXPECT_EQ(ProjectPoint(0, 4, 0, edge, 300).x, kMin);
  // A zero denominator: 0 / 0 is not a number, 4 / 0 infinite.
  Projection flat = WorkedView(10, 0, 1);
  flat.viewDistance = 0;
  EXPECT_EQ(ProjectPoint(1, 4, 0, flat, 300), (POINT{0, 0}));
  Projection edgeOn = WorkedView(10, 0, 1);  // depth + D = 0 at z = 2
  edgeOn.viewDistance = 2;
  EXPECT_EQ(ProjectPoint(2, 1, 2, edgeOn, 300), (POINT{0, kMin}));  // x: 0 * inf
  EXPECT_EQ(ProjectPoint(3, 1, 2, edgeOn, 300).x, kMax);
  EXPECT_EQ(ProjectPoint(1, 1, 2, edgeOn, std::nan("")), (POINT{kMin, 0}));
}

// Each instruction set's build of the projection gives the baseline's points: scene-like views
// and points, halves for the rounding, and values past the 32-bit range or not numbers at all.
TEST(ProjectPoint, EveryInstructionSetGivesTheSamePoints) {
  const std::vector<ProjectPointVariant> variants = ProjectPointVariants();
  std::string names;
  for (const ProjectPointVariant& v : variants) names += std::string(" ") + v.name;
  std::printf("projection builds on this processor:%s\n", names.c_str());
  std::mt19937_64 rng(29);
  std::uniform_real_distribution<double> unit(0, 1);
  const double special[] = {0.0,
                            -0.0,
                            0.5,
                            -0.5,
                            2.5,
                            1e300,
                            -1e300,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::nan(""),
                            4503599627370495.5,
                            2147483647.5};
  for (int i = 0; i < 2000000; ++i) {
    const double degrees = 30 + 60 * unit(rng);
    const double rad = degrees * (std::atan(1.0) / 45);
    Projection view;
    view.mazeWidth = 1 + 200 * unit(rng);
    view.mazeHeight = 1 + 100 * unit(rng);
    view.shiftX = unit(rng) < 0.5 ? 0 : 10 * unit(rng) - 5;
    view.shiftY = unit(rng) < 0.5 ? 0 : 10 * unit(rng) - 5;
    view.scaleX = 1 + 40 * unit(rng);
    view.scaleY = 1 + 40 * unit(rng);
    view.cosTilt = std::cos(rad);
    view.sinTilt = std::sin(rad);
    view.viewDistance = 4 * view.mazeHeight * (0.5 + unit(rng));
    double x = view.mazeWidth * unit(rng);
    double y = view.mazeHeight * unit(rng);
    double z = unit(rng) < 0.5 ? 0 : 2;
    double base = 100 + 1000 * unit(rng);
    if (i % 4 == 1) base = std::floor(base) + 0.5;  // a half after the base subtraction
    if (i % 16 == 3) {
      // One value of the view or the point out of the ordinary.
      double* slots[] = {&x,          &y, &z, &base, &view.scaleX, &view.scaleY, &view.viewDistance,
                         &view.shiftX};
      *slots[rng() % 8] = special[rng() % std::size(special)];
    }
    const POINT want = variants[0].project(x, y, z, view, base, nullptr);
    for (const ProjectPointVariant& v : variants) {
      // Worked out whole (the baseline's whole is `want` itself), then through kept rows: made
      // there, then taken from there.
      ProjectionRows rows(view, base);
      for (ProjectionRows* through : {static_cast<ProjectionRows*>(nullptr), &rows, &rows}) {
        if (through == nullptr && &v == &variants[0]) continue;
        const POINT got = v.project(x, y, z, view, base, through);
        ASSERT_EQ(got, want) << v.name << " at (" << x << ", " << y << ", " << z << ") base "
                             << base << " round " << i << (through ? " with rows" : "");
      }
    }
    if (i < 1000) {
      ASSERT_EQ(ProjectPoint(x, y, z, view, base), want);
    }
  }
}

// Kept rows serve only their own view and base line, tell -0 from 0, and make way for new ones
// when full.
TEST(ProjectPoint, KeptRowsGiveTheWholeWorkingsPoints) {
  const double rad = 45 * (std::atan(1.0) / 45);
  const Projection view = WorkedView(10, std::cos(rad), std::sin(rad));
  Projection other = view;
  other.scaleY = 7;
  ProjectionRows rows(view, 300);
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 2 * ProjectionRows::kRows; ++i) {
      const double y = 0.25 * i;
      for (const double z : {0.0, -0.0, 2.0}) {
        const double x = 0.5 * round;
        ASSERT_EQ(ProjectPoint(x, y, z, view, 300, rows), ProjectPoint(x, y, z, view, 300));
        ASSERT_EQ(ProjectPoint(x, y, z, other, 300, rows), ProjectPoint(x, y, z, other, 300));
        ASSERT_EQ(ProjectPoint(x, y, z, view, 301.5, rows), ProjectPoint(x, y, z, view, 301.5));
      }
    }
  }
  EXPECT_EQ(rows.count, ProjectionRows::kRows);
}

using PrimitiveTest = RenderTest;

TEST_F(PrimitiveTest, ColoursComeFromTheColourTableWithoutThePalette) {
  const POINT quad[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
  FillQuad(surface, quad, 13);
  ASSERT_EQ(dc.Log().size(), 1u);
  EXPECT_EQ(dc.Log()[0].color, colors[13]);
  EXPECT_EQ(dc.PixelAt(15, 15), gdi::ToPixel(colors[13]));
  const POINT tri[3] = {{30, 10}, {40, 10}, {30, 20}};
  FillTriangle(surface, tri, 7);
  EXPECT_EQ(dc.Log()[1].color, colors[7]);
  EXPECT_EQ(dc.PixelAt(31, 11), gdi::ToPixel(colors[7]));
  FillTriangle(surface, tri, 16);
  EXPECT_EQ(dc.PixelAt(31, 11), gdi::ToPixel(colors[16]));
  EXPECT_EQ(ColorFor(surface, 15), colors[15]);
}

TEST_F(PrimitiveTest, ColourIndexOutsideTheTableFailsLoudlyWithoutThePalette) {
  const POINT tri[3] = {{30, 10}, {40, 10}, {30, 20}};
  EXPECT_DEATH(FillTriangle(surface, tri, 17), "colour index 17");
  EXPECT_DEATH(DrawMarkLine(surface, 0, 0, 1, 1, view, -1), "colour index -1");
  surface.colors = nullptr;
  EXPECT_DEATH(ColorFor(surface, 3), "colour index 3");
}

// A simulated 8-bit display decides for the palette; pixels then take its entries, and only
// while it is selected.
TEST_F(PrimitiveTest, PaletteDisplayDrawsThroughTheGamePalette) {
  dc.SetDeviceCaps(gdi::BITSPIXEL, 8);
  dc.SetDeviceCaps(gdi::NUMCOLORS, 20);
  ASSERT_TRUE(DecideUsePalette(dc.GetDeviceCaps(gdi::PLANES), dc.GetDeviceCaps(gdi::BITSPIXEL),
                               dc.GetDeviceCaps(gdi::NUMCOLORS)));
  UseGamePalette();
  EXPECT_EQ(ColorFor(surface, 17), gdi::PALETTEINDEX(17));  // no range check
  const POINT quad[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
  {
    const PaletteScope scope(surface);
    for (int index : {14, 9, 17}) {
      FillQuad(surface, quad, index);
      EXPECT_EQ(dc.Log().back().color, gdi::PALETTEINDEX(index));
      // 17 is past the palette's 16 entries and gives entry 0.
      EXPECT_EQ(dc.PixelAt(12, 12), gdi::ToPixel(colors[index == 17 ? 0 : index]));
    }
  }
  FillQuad(surface, quad, 14);  // the default palette is back: entry 0, black
  EXPECT_EQ(dc.PixelAt(12, 12), 0xFF000000u);
  EXPECT_EQ(dc.SelectPalette(0, false), 0u);
}

TEST_F(PrimitiveTest, DrawQuadAndTriangleFillTheProjectedCornersInOrder) {
  UseGamePalette();
  DrawQuad(surface, view, 1, 1, 0, 2, 1, 2, 2, 2, 2, 1, 2, 0, 7);
  DrawTriangle(surface, view, 3, 1, 2, 4, 1, 2, 3, 2, 0, 9);
  const std::vector<gdi::Operation> expected = {
      FillOp(Projected({{1, 1, 0}, {2, 1, 2}, {2, 2, 2}, {1, 2, 0}}), 7),
      FillOp(Projected({{3, 1, 2}, {4, 1, 2}, {3, 2, 0}}), 9)};
  EXPECT_EQ(Drawn(), expected);
}

TEST_F(PrimitiveTest, CollinearCornersFillNothing) {
  int x, y, w, h;
  dc.TakeDirtyRect(x, y, w, h);
  DrawQuad(surface, view, 1, 1, 2, 2, 1, 2, 3, 1, 2, 4, 1, 2, 7);  // one line of the top plane
  EXPECT_EQ(dc.Log().size(), 1u);
  EXPECT_FALSE(dc.TakeDirtyRect(x, y, w, h));
  EXPECT_EQ(dc.LiveObjectCount(), 0);
}

TEST_F(PrimitiveTest, MarkLineIsTwoPixelsWideAtWallTopHeightWithThePenRestored) {
  UseGamePalette();
  const gdi::HPEN mine = dc.CreatePen(gdi::PS_SOLID, 1, 0);
  const gdi::HGDIOBJ stock = dc.SelectObject(mine);
  DrawMarkLine(surface, 1, 1, 3, 1, view, 14);
  EXPECT_EQ(dc.SelectObject(stock), mine);  // the caller's pen is selected again
  dc.DeleteObject(mine);
  ASSERT_EQ(Drawn(), (std::vector<gdi::Operation>{LineOp(1, 1, 3, 1, 14)}));
  // At z = 2, not on the floor.
  EXPECT_NE(dc.Log()[0].points[0], ProjectPoint(1, 1, 0, view, surface.base));
  EXPECT_EQ(dc.LiveObjectCount(), 0);
}

// Every primitive deletes what it creates, and draws nothing when a creation fails.
TEST_F(PrimitiveTest, ObjectsAreDeletedAndFailedCreationsDrawNothing) {
  const POINT quad[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
  const POINT tri[3] = {{30, 10}, {40, 10}, {30, 20}};
  const std::vector<std::pair<std::string, std::function<void()>>> primitives = {
      {"FillQuad", [&] { FillQuad(surface, quad, 5); }},
      {"FillTriangle", [&] { FillTriangle(surface, tri, 5); }},
      {"DrawQuad", [&] { DrawQuad(surface, view, 1, 1, 0, 2, 1, 0, 2, 2, 0, 1, 2, 0, 5); }},
      {"DrawTriangle", [&] { DrawTriangle(surface, view, 1, 1, 0, 2, 1, 0, 2, 2, 0, 5); }},
      {"DrawMarkLine", [&] { DrawMarkLine(surface, 1, 1, 2, 2, view, 5); }},
  };
  int x, y, w, h;
  for (const auto& [name, draw] : primitives) {
    dc.ClearLog();
    dc.TakeDirtyRect(x, y, w, h);
    draw();
    EXPECT_EQ(dc.Log().size(), 1u) << name;
    EXPECT_TRUE(dc.TakeDirtyRect(x, y, w, h)) << name;
    EXPECT_EQ(dc.LiveObjectCount(), 0) << name;
    for (gdi::ObjectKind kind :
         {gdi::ObjectKind::Brush, gdi::ObjectKind::Region, gdi::ObjectKind::Pen}) {
      dc.ClearLog();
      dc.FailCreations(kind, -1);
      draw();
      dc.FailCreations(kind, 0);
      const bool needsIt = (name == "DrawMarkLine") == (kind == gdi::ObjectKind::Pen);
      EXPECT_EQ(dc.Log().empty(), needsIt) << name << " kind " << static_cast<int>(kind);
      EXPECT_EQ(dc.TakeDirtyRect(x, y, w, h), !needsIt) << name;
      EXPECT_EQ(dc.LiveObjectCount(), 0) << name;
    }
  }
}

}  // namespace
}  // namespace tessary
