// The device context: framebuffer, capabilities, drawing objects, palettes, failures, log, dirty
// box.
#include <gtest/gtest.h>

#include "platform/gdi.h"

namespace gdi {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

const POINT kSquare[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};

LOGPALETTE ThreeColours() {
  LOGPALETTE p;
  p.palPalEntry = {{10, 20, 30, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}};
  return p;
}

// Fills a polygon with a brush of `color`, as the drawing primitives do.
void FillCorners(DeviceContext& dc, const POINT* corners, int count, COLORREF color) {
  const HBRUSH b = dc.CreateSolidBrush(color);
  const HRGN r = dc.CreatePolygonRgn(corners, count, ALTERNATE);
  dc.FillRgn(r, b);
  dc.DeleteObject(r);
  dc.DeleteObject(b);
}

// Fills kSquare with a brush of `color`; returns the pixel at (2, 2).
Pixel FillWith(DeviceContext& dc, COLORREF color) {
  const HBRUSH b = dc.CreateSolidBrush(color);
  const HRGN r = dc.CreatePolygonRgn(kSquare, 4, ALTERNATE);
  EXPECT_TRUE(dc.FillRgn(r, b));
  EXPECT_TRUE(dc.DeleteObject(r));
  EXPECT_TRUE(dc.DeleteObject(b));
  return dc.PixelAt(2, 2);
}

TEST(DeviceContext, FramebufferResizeKeepsWhatFitsAndClearUsesTheBackground) {
  DeviceContext dc(4, 3);
  EXPECT_EQ(dc.Width(), 4);
  EXPECT_EQ(dc.Height(), 3);
  EXPECT_EQ(dc.PixelAt(0, 0), ToPixel(RGB(240, 240, 240)));
  dc.Pixels()[1 * 4 + 2] = 0xFF123456;  // (2, 1)
  dc.SetBackground(RGB(1, 2, 3));
  dc.Resize(6, 2);
  EXPECT_EQ(dc.PixelAt(2, 1), 0xFF123456u);
  EXPECT_EQ(dc.PixelAt(5, 0), 0xFF010203u);
  EXPECT_EQ(dc.PixelAt(0, 0), ToPixel(RGB(240, 240, 240)));
  EXPECT_EQ(dc.PixelAt(6, 0), 0u);   // outside
  EXPECT_EQ(dc.PixelAt(-1, 0), 0u);  // outside
  dc.Clear();
  EXPECT_EQ(dc.PixelAt(2, 1), 0xFF010203u);
  dc.Resize(-5, 3);
  EXPECT_EQ(dc.Width(), 0);
  EXPECT_EQ(FillWith(dc, kRed), 0u);  // nothing to draw on, nothing breaks
}

TEST(DeviceContext, CapabilitiesDefaultToA32BitDisplayAndCanBeSet) {
  DeviceContext dc;
  EXPECT_EQ(dc.GetDeviceCaps(PLANES), 1);
  EXPECT_EQ(dc.GetDeviceCaps(BITSPIXEL), 32);
  EXPECT_EQ(dc.GetDeviceCaps(NUMCOLORS), -1);
  EXPECT_EQ(dc.GetDeviceCaps(99), 0);
  dc.SetDeviceCaps(BITSPIXEL, 8);
  dc.SetDeviceCaps(NUMCOLORS, 20);
  EXPECT_EQ(dc.GetDeviceCaps(BITSPIXEL), 8);
  EXPECT_EQ(dc.GetDeviceCaps(NUMCOLORS), 20);
}

TEST(DeviceContext, ObjectsAreCountedUntilDeletedAndStaleHandlesAreRefused) {
  DeviceContext dc(8, 8);
  const HBRUSH brush = dc.CreateSolidBrush(kRed);
  const HPEN pen = dc.CreatePen(PS_SOLID, 2, kRed);
  const HRGN region = dc.CreatePolygonRgn(kSquare, 4, ALTERNATE);
  ASSERT_NE(brush, 0u);
  ASSERT_NE(pen, 0u);
  ASSERT_NE(region, 0u);
  EXPECT_EQ(dc.LiveObjectCount(), 3);
  EXPECT_TRUE(dc.DeleteObject(brush));
  EXPECT_FALSE(dc.DeleteObject(brush));  // already gone
  // The freed slot is reused, but the old handle does not name the new brush.
  const HBRUSH again = dc.CreateSolidBrush(kRed);
  EXPECT_NE(again, brush);
  EXPECT_FALSE(dc.DeleteObject(brush));
  EXPECT_FALSE(dc.FillRgn(region, brush));
  EXPECT_FALSE(dc.FillRgn(brush, region));  // kinds checked
  EXPECT_TRUE(dc.DeleteObject(again));
  EXPECT_TRUE(dc.DeleteObject(pen));
  EXPECT_TRUE(dc.DeleteObject(region));
  EXPECT_EQ(dc.LiveObjectCount(), 0);
  EXPECT_FALSE(dc.DeleteObject(0));
  EXPECT_EQ(dc.CreatePolygonRgn(kSquare, 4, WINDING), 0u);
  EXPECT_EQ(dc.CreatePen(5, 2, kRed), 0u);
  EXPECT_EQ(dc.LiveObjectCount(), 0);
}

TEST(DeviceContext, SelectedPenIsReplacedAndRestoredAndCannotBeDeleted) {
  DeviceContext dc(8, 8);
  const HPEN pen = dc.CreatePen(PS_SOLID, 2, kRed);
  const HGDIOBJ stock = dc.SelectObject(pen);
  EXPECT_NE(stock, 0u);
  EXPECT_FALSE(dc.DeleteObject(pen));  // still selected
  EXPECT_EQ(dc.SelectObject(stock), pen);
  EXPECT_TRUE(dc.DeleteObject(pen));
  EXPECT_TRUE(dc.DeleteObject(stock));  // stock objects survive deletion
  EXPECT_EQ(dc.SelectObject(pen), 0u);  // a deleted pen cannot be selected
  EXPECT_EQ(dc.LiveObjectCount(), 0);
}

TEST(DeviceContext, CreationsFailOnRequest) {
  DeviceContext dc(8, 8);
  dc.FailCreations(ObjectKind::Brush, 1);
  EXPECT_EQ(dc.CreateSolidBrush(kRed), 0u);
  const HBRUSH ok = dc.CreateSolidBrush(kRed);
  EXPECT_NE(ok, 0u);
  dc.DeleteObject(ok);
  dc.FailCreations(ObjectKind::Region, -1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dc.CreatePolygonRgn(kSquare, 4, ALTERNATE), 0u);
  dc.FailCreations(ObjectKind::Region, 0);
  const HRGN r = dc.CreatePolygonRgn(kSquare, 4, ALTERNATE);
  EXPECT_NE(r, 0u);
  dc.DeleteObject(r);
  dc.FailCreations(ObjectKind::Pen, 1);
  EXPECT_EQ(dc.CreatePen(PS_SOLID, 2, kRed), 0u);
  dc.FailCreations(ObjectKind::Palette, 1);
  EXPECT_EQ(dc.CreatePalette(ThreeColours()), 0u);
  EXPECT_EQ(dc.LiveObjectCount(), 0);
  EXPECT_EQ(dc.LivePaletteCount(), 0);
}

TEST(DeviceContext, PaletteIndexColoursResolveThroughTheSelectedPalette) {
  DeviceContext dc(8, 8);
  LOGPALETTE bad = ThreeColours();
  bad.palVersion = 0x200;
  EXPECT_EQ(dc.CreatePalette(bad), 0u);
  EXPECT_EQ(dc.CreatePalette(LOGPALETTE{}), 0u);  // no entries
  const HPALETTE pal = dc.CreatePalette(ThreeColours());
  ASSERT_NE(pal, 0u);
  EXPECT_EQ(dc.LivePaletteCount(), 1);
  EXPECT_EQ(dc.LiveObjectCount(), 0);  // palettes are counted apart

  // The default palette: every index gives entry 0, black.
  EXPECT_EQ(dc.RealizePalette(), 0u);
  EXPECT_EQ(FillWith(dc, PALETTEINDEX(1)), ToPixel(RGB(0, 0, 0)));

  EXPECT_EQ(dc.SelectPalette(pal, false), 0u);  // 0: the default was selected
  EXPECT_EQ(dc.RealizePalette(), 3u);
  EXPECT_EQ(FillWith(dc, PALETTEINDEX(1)), ToPixel(RGB(0, 255, 0)));
  EXPECT_EQ(FillWith(dc, PALETTEINDEX(2)), ToPixel(RGB(0, 0, 255)));
  EXPECT_EQ(FillWith(dc, PALETTEINDEX(3)), ToPixel(RGB(10, 20, 30)));  // past the end: entry 0
  EXPECT_EQ(FillWith(dc, kRed), ToPixel(kRed));                        // RGB values as they are
  EXPECT_FALSE(dc.DeleteObject(pal));                                  // selected
  EXPECT_EQ(dc.SelectPalette(0, false), pal);
  EXPECT_EQ(FillWith(dc, PALETTEINDEX(1)), ToPixel(RGB(0, 0, 0)));
  EXPECT_TRUE(dc.DeleteObject(pal));
  EXPECT_EQ(dc.LivePaletteCount(), 0);
  EXPECT_EQ(dc.SelectPalette(pal, false), 0u);  // a deleted palette is not selected
  EXPECT_EQ(dc.RealizePalette(), 0u);
}

TEST(DeviceContext, LinesUseTheSelectedPenFromTheCurrentPosition) {
  DeviceContext dc(8, 8);
  dc.SetLogging(true);
  POINT previous{-1, -1};
  dc.MoveToEx(1, 3, &previous);
  EXPECT_EQ(previous, (POINT{0, 0}));
  const HPEN pen = dc.CreatePen(PS_SOLID, 2, kRed);
  const HGDIOBJ stock = dc.SelectObject(pen);
  dc.LineTo(5, 3);
  dc.LineTo(5, 6);  // from where the last line ended
  dc.SelectObject(stock);
  dc.DeleteObject(pen);
  dc.MoveToEx(0, 0, &previous);
  EXPECT_EQ(previous, (POINT{5, 6}));
  EXPECT_EQ(dc.PixelAt(3, 2), ToPixel(kRed));
  EXPECT_EQ(dc.PixelAt(3, 3), ToPixel(kRed));
  EXPECT_EQ(dc.PixelAt(4, 6), ToPixel(kRed));
  EXPECT_NE(dc.PixelAt(3, 4), ToPixel(kRed));
  ASSERT_EQ(dc.Log().size(), 2u);
  const Operation& first = dc.Log()[0];
  EXPECT_EQ(first.kind, Operation::Kind::Line);
  EXPECT_EQ(first.points, (std::vector<POINT>{{1, 3}, {5, 3}}));
  EXPECT_EQ(first.color, kRed);
  EXPECT_EQ(first.pixel, ToPixel(kRed));
  EXPECT_EQ(first.width, 2);
  EXPECT_EQ(dc.Log()[1].points, (std::vector<POINT>{{5, 3}, {5, 6}}));
}

TEST(DeviceContext, LogRecordsFillsOnlyWhileOn) {
  DeviceContext dc(8, 8);
  FillWith(dc, kRed);
  EXPECT_TRUE(dc.Log().empty());
  dc.SetLogging(true);
  FillWith(dc, PALETTEINDEX(4));
  ASSERT_EQ(dc.Log().size(), 1u);
  const Operation& op = dc.Log()[0];
  EXPECT_EQ(op.kind, Operation::Kind::Fill);
  EXPECT_EQ(op.points, (std::vector<POINT>(std::begin(kSquare), std::end(kSquare))));
  EXPECT_EQ(op.color, PALETTEINDEX(4));
  EXPECT_EQ(op.pixel, ToPixel(0));
  // A large polygon keeps all its corners.
  std::vector<POINT> many;
  for (int i = 0; i < 20; ++i) many.push_back({i % 2 == 0 ? 0 : 7, i});
  const HBRUSH b = dc.CreateSolidBrush(kRed);
  const HRGN r = dc.CreatePolygonRgn(many.data(), 20, ALTERNATE);
  dc.FillRgn(r, b);
  dc.DeleteObject(r);
  dc.DeleteObject(b);
  EXPECT_EQ(dc.Log().back().points, many);
  dc.ClearLog();
  EXPECT_TRUE(dc.Log().empty());
  dc.SetLogging(false);
  FillWith(dc, kRed);
  EXPECT_TRUE(dc.Log().empty());
}

TEST(DeviceContext, DirtyRectCoversWhatChangedSinceItWasLastTaken) {
  DeviceContext dc(10, 8);
  int x = -1, y = -1, w = -1, h = -1;
  ASSERT_TRUE(dc.TakeDirtyRect(x, y, w, h));  // the resize that made it
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 0, 10, 8}));
  EXPECT_FALSE(dc.TakeDirtyRect(x, y, w, h));

  FillWith(dc, kRed);                                  // pixels 1..3 x 1..3
  const POINT far[] = {{20, 20}, {30, 20}, {30, 30}};  // outside: touches nothing
  FillCorners(dc, far, 3, kRed);
  ASSERT_TRUE(dc.TakeDirtyRect(x, y, w, h));
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{1, 1, 3, 3}));

  const HPEN pen = dc.CreatePen(PS_SOLID, 2, kRed);
  const HGDIOBJ stock = dc.SelectObject(pen);
  dc.MoveToEx(6, 2, nullptr);
  dc.LineTo(8, 2);  // pixels 5..8 x 1..2
  dc.SelectObject(stock);
  dc.DeleteObject(pen);
  FillWith(dc, kRed);
  ASSERT_TRUE(dc.TakeDirtyRect(x, y, w, h));
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{1, 1, 8, 3}));

  dc.Clear();
  ASSERT_TRUE(dc.TakeDirtyRect(x, y, w, h));
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 0, 10, 8}));
  dc.Resize(10, 8);  // same size: nothing changes
  EXPECT_FALSE(dc.TakeDirtyRect(x, y, w, h));
  dc.Resize(12, 4);
  ASSERT_TRUE(dc.TakeDirtyRect(x, y, w, h));
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 0, 12, 4}));
}

// Fills the box [x0, x1) x [y0, y1) with red.
void FillBox(DeviceContext& dc, int x0, int y0, int x1, int y1) {
  const POINT corners[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  FillCorners(dc, corners, 4, kRed);
}

TEST(DeviceContext, DirtyBoxesKeepFarApartPiecesApart) {
  DeviceContext dc(400, 300);
  dc.TakeDirtyBoxes();
  // A top piece and its mirrored bottom piece: two boxes, not the height between them.
  FillBox(dc, 10, 0, 390, 20);
  FillBox(dc, 10, 280, 390, 300);
  EXPECT_EQ(dc.TakeDirtyBoxes(), (std::vector<BOX>{{10, 0, 380, 20}, {10, 280, 380, 20}}));
  EXPECT_TRUE(dc.TakeDirtyBoxes().empty());

  // Bands drawn one below the other grow one box; a piece that bridges two boxes joins them.
  FillBox(dc, 0, 100, 400, 110);
  FillBox(dc, 0, 110, 400, 120);
  FillBox(dc, 0, 200, 50, 210);
  FillBox(dc, 0, 120, 400, 200);
  EXPECT_EQ(dc.TakeDirtyBoxes(), (std::vector<BOX>{{0, 100, 400, 110}}));

  // Past the limit the two boxes whose union adds least are joined; nothing is lost.
  for (int i = 0; i < DeviceContext::kDirtyBoxLimit + 1; ++i) {
    FillBox(dc, 40 * i, 30 * i, 40 * i + 4, 30 * i + 4);
  }
  const std::vector<BOX> boxes = dc.TakeDirtyBoxes();
  EXPECT_EQ(boxes.size(), static_cast<std::size_t>(DeviceContext::kDirtyBoxLimit));
  for (int i = 0; i < DeviceContext::kDirtyBoxLimit + 1; ++i) {
    bool covered = false;
    for (const BOX& b : boxes) {
      covered |=
          b.x <= 40 * i && b.y <= 30 * i && b.x + b.w >= 40 * i + 4 && b.y + b.h >= 30 * i + 4;
    }
    EXPECT_TRUE(covered) << i;
  }

  // With a limit of one the list is the bounding box, as TakeDirtyRect gives it.
  dc.SetDirtyBoxLimit(1);
  FillBox(dc, 10, 0, 390, 20);
  FillBox(dc, 10, 280, 390, 300);
  EXPECT_EQ(dc.TakeDirtyBoxes(), (std::vector<BOX>{{10, 0, 380, 300}}));
}

// A clear is put off until the pixels are next used; whatever comes next sees the picture of the
// clear (in the background colour it was made with) and then its own drawing, and the clear's
// whole framebuffer in the dirty boxes.
TEST(DeviceContext, AClearPutOffLooksDoneToWhateverComesNext) {
  struct Case {
    const char* name;
    void (*next)(DeviceContext&);
  };
  const Case cases[] = {
      {"nothing but a read", [](DeviceContext&) {}},
      {"a fill", [](DeviceContext& dc) { FillWith(dc, kRed); }},
      {"a fill of a ring reaching past the edges",
       [](DeviceContext& dc) {
         const POINT ring[] = {{-3, -2}, {12, -2}, {12, 9}, {-3, 9}, {-3, -2},
                               {2, 2},   {6, 2},   {6, 5},  {2, 5},  {2, 2}};
         FillCorners(dc, ring, 10, kRed);
       }},
      {"a fill that covers nothing",
       [](DeviceContext& dc) {
         const POINT far[] = {{20, 20}, {30, 20}, {30, 30}};
         FillCorners(dc, far, 3, kRed);
       }},
      {"a line",
       [](DeviceContext& dc) {
         const HPEN pen = dc.CreatePen(PS_SOLID, 2, kRed);
         const HGDIOBJ stock = dc.SelectObject(pen);
         dc.MoveToEx(1, 1, nullptr);
         dc.LineTo(7, 5);
         dc.SelectObject(stock);
         dc.DeleteObject(pen);
       }},
      {"a resize", [](DeviceContext& dc) { dc.Resize(12, 5); }},
      {"a write through Pixels()", [](DeviceContext& dc) { dc.Pixels()[3] = 0xFF445566; }},
      {"a read of part of it, then a fill",
       [](DeviceContext& dc) {
         const Pixel* part = dc.PixelsIn(-2, 6, 3, 20);  // clipped: (0, 6) to (3, 8)
         EXPECT_EQ(part[7 * 10 + 2], ToPixel(RGB(1, 2, 3)));
         FillWith(dc, kRed);
       }},
  };
  for (const Case& c : cases) {
    // The same step on a framebuffer cleared by hand.
    DeviceContext expected(10, 8);
    expected.SetBackground(RGB(9, 9, 9));
    for (int i = 0; i < 80; ++i) expected.Pixels()[i] = ToPixel(RGB(1, 2, 3));
    c.next(expected);

    DeviceContext dc(10, 8);
    FillBox(dc, 0, 0, 10, 8);
    dc.SetBackground(RGB(1, 2, 3));
    std::vector<BOX> boxes = dc.TakeDirtyBoxes();
    dc.Clear();
    dc.SetBackground(RGB(9, 9, 9));  // after the clear: only what is new gets it
    c.next(dc);
    boxes = dc.TakeDirtyBoxes();
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ((std::vector<int>{boxes[0].x, boxes[0].y, boxes[0].w, boxes[0].h}),
              (std::vector<int>{0, 0, dc.Width(), dc.Height()}))
        << c.name;
    ASSERT_EQ(dc.Width(), expected.Width()) << c.name;
    ASSERT_EQ(dc.Height(), expected.Height()) << c.name;
    const DeviceContext& seen = dc;
    const std::vector<Pixel> got(seen.Pixels(), seen.Pixels() + dc.Width() * dc.Height());
    const std::vector<Pixel> want(expected.Pixels(), expected.Pixels() + dc.Width() * dc.Height());
    EXPECT_EQ(got, want) << c.name;
  }
  // A read of one pixel, and a take of the boxes before the next fill, see it done as well.
  DeviceContext dc(10, 8);
  FillBox(dc, 0, 0, 10, 8);
  dc.Clear();
  EXPECT_EQ(dc.PixelAt(5, 5), ToPixel(RGB(240, 240, 240)));
  dc.Clear();
  EXPECT_EQ(dc.TakeDirtyBoxes().size(), 1u);
  FillWith(dc, kRed);
  const DeviceContext& seen = dc;
  EXPECT_EQ(seen.Pixels()[0], ToPixel(RGB(240, 240, 240)));
  EXPECT_EQ(seen.Pixels()[2 * 10 + 2], ToPixel(kRed));
  const std::vector<BOX> boxes = dc.TakeDirtyBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ((std::vector<int>{boxes[0].x, boxes[0].y, boxes[0].w, boxes[0].h}),
            (std::vector<int>{1, 1, 3, 3}));
}

}  // namespace
}  // namespace gdi
