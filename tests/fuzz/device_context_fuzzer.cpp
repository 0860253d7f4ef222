// Drives the device context with any sequence of drawing calls: fills and lines with any 32-bit
// coordinates, any pen widths, palettes, object handles and frame sizes up to 4,096 a side.
// Every fill is checked pixel by pixel against the even-odd rule stated directly, every line
// against the segment it draws, every call against a model of the object table, and the dirty
// area against the pixels written since the last look.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "platform/gdi.h"
#include "platform/raster_reference.h"

namespace {

using namespace gdi;
using tessary::fuzz::Check;
using tessary::fuzz::Fail;
using tessary::fuzz::Input;

// Frames up to 4,096 a side, of at most 2^18 pixels, so that the pixel-by-pixel checks of every
// call stay fast enough for many runs a second.
constexpr int kMaxSide = 4096;
constexpr long long kMaxArea = 1 << 18;
// The checks' work in pixel tests (a fill's are times its corners) that one input may spend, so
// that every run takes about a second at most.
constexpr long long kWorkBudget = 32LL << 20;

// What the device context should hold: its objects, selections and the pixels it wrote.
struct Model {
  std::map<HGDIOBJ, COLORREF> brushes;
  std::map<HGDIOBJ, std::pair<COLORREF, int>> pens;  // colour, width
  std::map<HGDIOBJ, std::vector<PALETTEENTRY>> palettes;
  std::vector<HGDIOBJ> made;  // every handle ever given, deleted ones too
  HGDIOBJ stockPen = 0;
  HGDIOBJ stockBrush = 0;
  HGDIOBJ pen = 0;
  HGDIOBJ brush = 0;
  HPALETTE palette = 0;
  POINT position{};
  std::array<int, 4> failCounts{};
  std::vector<std::uint8_t> written;  // since the last look at the dirty area

  bool Fails(ObjectKind kind) {
    int& n = failCounts[static_cast<std::size_t>(kind)];
    if (n == 0) return false;
    if (n > 0) --n;
    return true;
  }

  // The documented colour rule: RGB as it is, PALETTEINDEX through the selected palette, entry 0
  // past its end, black with the default palette.
  Pixel Resolve(COLORREF color) const {
    if ((color >> 24) != 0x01) return ToPixel(color);
    const auto it = palettes.find(palette);
    if (palette == 0 || it == palettes.end()) return ToPixel(RGB(0, 0, 0));
    std::size_t index = color & 0xFFFF;
    if (index >= it->second.size()) index = 0;
    const PALETTEENTRY& e = it->second[index];
    return ToPixel(RGB(e.peRed, e.peGreen, e.peBlue));
  }
};

std::int32_t Coordinate(Input& in, int side) {
  switch (in.Byte() % 4) {
    case 0:
      return in.Take<std::int32_t>();  // anywhere in the 32-bit range
    case 1:
      return std::numeric_limits<std::int32_t>::max() - in.Byte();
    case 2:
      return std::numeric_limits<std::int32_t>::min() + in.Byte();
    default:
      return in.Range(-16, side + 16);  // on and about the frame
  }
}

COLORREF Colour(Input& in) {
  if (in.Byte() % 2 == 0) return in.Take<std::uint32_t>() & 0x00FFFFFF;
  return PALETTEINDEX(in.Take<std::uint16_t>());
}

// Mostly small frames, so that runs are fast; now and then a side up to the most.
int Side(Input& in) {
  const std::uint8_t b = in.Byte();
  return b >= 224 ? in.Range(0, kMaxSide) : b % 72;
}

void Size(Input& in, int& width, int& height) {
  width = Side(in);
  height = Side(in);
  if (static_cast<long long>(width) * height > kMaxArea)
    height = static_cast<int>(kMaxArea / width);
}

HGDIOBJ PickHandle(Input& in, const Model& m) {
  const std::uint8_t b = in.Byte();
  if (b < 16) return in.Take<std::uint32_t>();
  if (b < 32) return b % 2 == 0 ? m.stockPen : m.stockBrush;
  if (m.made.empty()) return 0;
  return m.made[b % m.made.size()];
}

std::vector<Pixel> Snapshot(const DeviceContext& dc) {
  const std::size_t n = static_cast<std::size_t>(dc.Width()) * dc.Height();
  return {dc.Pixels(), dc.Pixels() + n};
}

// Every pixel written since the last look lies in one of the dirty boxes the device context
// reports, and the boxes lie inside the frame.
void CheckDirtyArea(DeviceContext& dc, Model& m) {
  const std::vector<BOX> boxes = dc.TakeDirtyBoxes();
  for (const BOX& b : boxes) {
    Check(b.x >= 0 && b.y >= 0 && b.w > 0 && b.h > 0 && b.x + b.w <= dc.Width() &&
              b.y + b.h <= dc.Height(),
          "dirty box outside the frame or empty");
  }
  for (int py = 0; py < dc.Height(); ++py) {
    for (int px = 0; px < dc.Width(); ++px) {
      if (!m.written[static_cast<std::size_t>(py) * dc.Width() + px]) continue;
      const bool inside = std::any_of(boxes.begin(), boxes.end(), [&](const BOX& b) {
        return px >= b.x && py >= b.y && px < b.x + b.w && py < b.y + b.h;
      });
      if (!inside) {
        Fail("pixel " + std::to_string(px) + "," + std::to_string(py) +
             " written outside the dirty boxes");
      }
    }
  }
  std::fill(m.written.begin(), m.written.end(), 0);
}

void Fill(Input& in, DeviceContext& dc, Model& m) {
  std::vector<POINT> points(in.Byte() % 17);
  const int side = std::max(dc.Width(), dc.Height());
  for (POINT& p : points) p = {Coordinate(in, side), Coordinate(in, side)};
  const int mode = in.Byte() % 16 == 0 ? WINDING : ALTERNATE;
  const HBRUSH brush = PickHandle(in, m);
  const bool regionMade = mode == ALTERNATE && !m.Fails(ObjectKind::Region);
  const HRGN region = dc.CreatePolygonRgn(points.data(), static_cast<int>(points.size()), mode);
  Check((region != 0) == regionMade, "CreatePolygonRgn");
  const std::vector<Pixel> before = Snapshot(dc);
  const auto b = m.brushes.find(brush);
  const bool filled = dc.FillRgn(region, brush);
  Check(filled == (region != 0 && b != m.brushes.end()), "FillRgn's result");

  // Outside the corners' box the even-odd rule covers nothing.
  std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (filled && !points.empty()) {
    x0 = x1 = points[0].x;
    y0 = y1 = points[0].y;
    for (const POINT& p : points) {
      x0 = std::min<std::int64_t>(x0, p.x);
      x1 = std::max<std::int64_t>(x1, p.x);
      y0 = std::min<std::int64_t>(y0, p.y);
      y1 = std::max<std::int64_t>(y1, p.y);
    }
  }
  const Pixel color = filled ? m.Resolve(b->second) : 0;
  const int w = dc.Width();
  for (int y = 0; y < dc.Height(); ++y) {
    const bool rowIn = points.size() >= 3 && y >= y0 && y < y1;
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      const bool inside = rowIn && x >= x0 && x < x1 && reference::InsideByRule(points, x, y);
      const Pixel expected = inside ? color : before[i];
      if (dc.Pixels()[i] != expected) {
        Fail("fill: pixel " + std::to_string(x) + "," + std::to_string(y) +
             (inside ? " left out" : " painted outside the polygon"));
      }
      if (inside) m.written[i] = 1;
    }
  }
  if (region != 0) Check(dc.DeleteObject(region), "DeleteObject of a region");
}

// The pixels of a line by the pen rule, stated step by step: step i of 0..n (a thin pen leaves
// out step n) lies i pixels along the major axis and, across it, on the pixel nearest the ideal
// line, halves rounded up; a thin pen paints that pixel, a pen of width w >= 2 the w x w square
// from w / 2 before it. Only the steps near the frame are visited.
std::vector<std::uint8_t> LinePixels(POINT a, POINT b, int penWidth, int width, int height) {
  __extension__ using Wide = __int128;
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * height, 0);
  // Wider pens draw as 64 pixels wide, which bounds a line's cost by its visible length.
  const int w = std::clamp(penWidth, 1, 64);
  const std::int64_t before = w >= 2 ? w / 2 : 0;
  const std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const std::int64_t n = xMajor ? std::abs(dx) : std::abs(dy);
  const std::int64_t lastStep = w == 1 ? n - 1 : n;
  const std::int64_t majorStart = xMajor ? a.x : a.y, minorStart = xMajor ? a.y : a.x;
  const std::int64_t along = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const std::int64_t across = xMajor ? dy : dx;
  const int majorSide = xMajor ? width : height;
  for (std::int64_t major = -w; major <= majorSide + w; ++major) {
    const std::int64_t i = (major - majorStart) * along;
    if (i < 0 || i > lastStep) continue;
    std::int64_t minor = minorStart;
    if (n > 0) {  // floor(i * across / n + 1/2)
      const Wide num = Wide{2} * i * across + n, den = Wide{2} * n;
      minor += static_cast<std::int64_t>(num >= 0 ? num / den : -((-num + den - 1) / den));
    }
    const std::int64_t px = xMajor ? major : minor, py = xMajor ? minor : major;
    for (std::int64_t y = std::max<std::int64_t>(py - before, 0);
         y < std::min<std::int64_t>(py - before + w, height); ++y) {
      for (std::int64_t x = std::max<std::int64_t>(px - before, 0);
           x < std::min<std::int64_t>(px - before + w, width); ++x) {
        mask[static_cast<std::size_t>(y) * width + x] = 1;
      }
    }
  }
  return mask;
}

void Line(Input& in, DeviceContext& dc, Model& m) {
  const int side = std::max(dc.Width(), dc.Height());
  const POINT from = m.position;
  const POINT to{Coordinate(in, side), Coordinate(in, side)};
  const std::vector<Pixel> before = Snapshot(dc);
  Check(dc.LineTo(to.x, to.y), "LineTo");
  m.position = to;
  const auto pen = m.pens.find(m.pen);
  const COLORREF penColor = pen == m.pens.end() ? RGB(0, 0, 0) : pen->second.first;
  const int penWidth = pen == m.pens.end() ? 1 : pen->second.second;
  const Pixel color = m.Resolve(penColor);
  const int w = dc.Width();
  const std::vector<std::uint8_t> painted = LinePixels(from, to, penWidth, w, dc.Height());
  for (int y = 0; y < dc.Height(); ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      if (dc.Pixels()[i] != (painted[i] ? color : before[i])) {
        Fail("line: pixel " + std::to_string(x) + "," + std::to_string(y) +
             (painted[i] ? " left out" : " painted off the line"));
      }
      if (painted[i]) m.written[i] = 1;
    }
  }
}

void Resize(Input& in, DeviceContext& dc, Model& m) {
  int width = 0, height = 0;
  Size(in, width, height);
  const int oldW = dc.Width(), oldH = dc.Height();
  const std::vector<Pixel> before = Snapshot(dc);
  dc.Resize(width, height);
  Check(dc.Width() == width && dc.Height() == height, "Resize: size");
  const Pixel background = ToPixel(dc.Background());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Pixel expected =
          x < oldW && y < oldH ? before[static_cast<std::size_t>(y) * oldW + x] : background;
      Check(dc.Pixels()[static_cast<std::size_t>(y) * width + x] == expected,
            "Resize: a pixel neither kept nor background");
    }
  }
  if (width != oldW || height != oldH) {
    m.written.assign(static_cast<std::size_t>(width) * height, 1);
  }
}

void Clear(Input& in, DeviceContext& dc, Model& m) {
  dc.SetBackground(in.Take<std::uint32_t>() & 0x00FFFFFF);
  dc.Clear();
  const Pixel background = ToPixel(dc.Background());
  const std::size_t n = static_cast<std::size_t>(dc.Width()) * dc.Height();
  for (std::size_t i = 0; i < n; ++i) Check(dc.Pixels()[i] == background, "Clear");
  std::fill(m.written.begin(), m.written.end(), 1);
}

void MakePalette(Input& in, DeviceContext& dc, Model& m) {
  LOGPALETTE palette;
  if (in.Byte() % 16 == 0) palette.palVersion = in.Take<std::uint16_t>();
  palette.palPalEntry.resize(in.Take<std::uint16_t>() % 258);
  for (PALETTEENTRY& e : palette.palPalEntry) {
    e = {in.Byte(), in.Byte(), in.Byte(), PC_NOCOLLAPSE};
  }
  const bool valid = palette.palVersion == 0x300 && !palette.palPalEntry.empty() &&
                     palette.palPalEntry.size() <= 256;
  const bool made = valid && !m.Fails(ObjectKind::Palette);
  const HPALETTE h = dc.CreatePalette(palette);
  Check((h != 0) == made, "CreatePalette");
  if (h == 0) return;
  Check(!m.palettes.count(h) && !m.brushes.count(h) && !m.pens.count(h), "a live handle reused");
  m.palettes[h] = palette.palPalEntry;
  m.made.push_back(h);
}

void SelectPalette(Input& in, DeviceContext& dc, Model& m) {
  const HPALETTE h = in.Byte() % 4 == 0 ? 0 : PickHandle(in, m);
  const bool known = h == 0 || m.palettes.count(h);
  const HPALETTE previous = dc.SelectPalette(h, false);
  Check(previous == (known ? m.palette : 0), "SelectPalette's result");
  if (known) m.palette = h;
  const auto it = m.palettes.find(m.palette);
  Check(dc.RealizePalette() == (m.palette == 0 ? 0u : it->second.size()), "RealizePalette");
}

void MakeBrush(Input& in, DeviceContext& dc, Model& m) {
  const COLORREF color = Colour(in);
  const bool made = !m.Fails(ObjectKind::Brush);
  const HBRUSH h = dc.CreateSolidBrush(color);
  Check((h != 0) == made, "CreateSolidBrush");
  if (h == 0) return;
  m.brushes[h] = color;
  m.made.push_back(h);
}

void MakePen(Input& in, DeviceContext& dc, Model& m) {
  const int style = in.Byte() % 16 == 0 ? 1 : PS_SOLID;
  const int width = in.Byte() % 2 == 0 ? in.Range(-2, 12) : in.Take<std::int32_t>();
  const COLORREF color = Colour(in);
  const bool made = style == PS_SOLID && !m.Fails(ObjectKind::Pen);
  const HPEN h = dc.CreatePen(style, width, color);
  Check((h != 0) == made, "CreatePen");
  if (h == 0) return;
  m.pens[h] = {color, width};
  m.made.push_back(h);
  Check(dc.SelectObject(h) == m.pen, "SelectObject of a new pen");
  m.pen = h;
}

void Select(Input& in, DeviceContext& dc, Model& m) {
  const HGDIOBJ h = PickHandle(in, m);
  const HGDIOBJ previous = dc.SelectObject(h);
  if (h == m.stockPen || m.pens.count(h)) {
    Check(previous == m.pen, "SelectObject of a pen");
    m.pen = h;
  } else if (h == m.stockBrush || m.brushes.count(h)) {
    Check(previous == m.brush, "SelectObject of a brush");
    m.brush = h;
  } else {
    Check(previous == 0, "SelectObject of something else");
  }
}

void Delete(Input& in, DeviceContext& dc, Model& m) {
  const HGDIOBJ h = PickHandle(in, m);
  bool expected = h == m.stockPen || h == m.stockBrush;
  if (!expected && h != m.pen && h != m.brush && h != m.palette) {
    expected = m.brushes.erase(h) + m.pens.erase(h) + m.palettes.erase(h) > 0;
  }
  Check(dc.DeleteObject(h) == expected, "DeleteObject's result");
}

void Run(Input& in) {
  DeviceContext dc;
  Model m;
  int width = 0, height = 0;
  Size(in, width, height);
  dc.SetBackground(in.Take<std::uint32_t>() & 0x00FFFFFF);
  dc.Resize(width, height);
  m.written.assign(static_cast<std::size_t>(width) * height, 1);

  // Learn the stock objects' handles by replacing them once.
  const HPEN pen = dc.CreatePen(PS_SOLID, 1, 0);
  const HBRUSH brush = dc.CreateSolidBrush(0);
  m.stockPen = dc.SelectObject(pen);
  m.stockBrush = dc.SelectObject(brush);
  Check(m.stockPen != 0 && m.stockBrush != 0, "stock objects");
  Check(dc.SelectObject(m.stockPen) == pen && dc.SelectObject(m.stockBrush) == brush, "stock");
  Check(dc.DeleteObject(pen) && dc.DeleteObject(brush), "DeleteObject");
  m.pen = m.stockPen;
  m.brush = m.stockBrush;

  long long work = kWorkBudget;
  for (int step = 0; step < 64 && !in.Empty() && work > 0; ++step) {
    const std::uint8_t call = in.Byte() % 13;
    const long long area = static_cast<long long>(dc.Width()) * dc.Height();
    work -= call == 9 ? area * 16 : area;
    switch (call) {
      case 0:
        Resize(in, dc, m);
        break;
      case 1:
        Clear(in, dc, m);
        break;
      case 2:
        MakePalette(in, dc, m);
        break;
      case 3:
        SelectPalette(in, dc, m);
        break;
      case 4:
        MakeBrush(in, dc, m);
        break;
      case 5:
        MakePen(in, dc, m);
        break;
      case 6:
        Select(in, dc, m);
        break;
      case 7: {
        POINT previous{1, 1};
        const POINT to{Coordinate(in, width), Coordinate(in, height)};
        Check(dc.MoveToEx(to.x, to.y, &previous) && previous == m.position, "MoveToEx");
        m.position = to;
        break;
      }
      case 8:
        Line(in, dc, m);
        break;
      case 9:
        Fill(in, dc, m);
        break;
      case 10:
        Delete(in, dc, m);
        break;
      case 11: {
        const int kind = in.Byte() % 4;
        const int count = in.Range(-1, 3);
        dc.FailCreations(static_cast<ObjectKind>(kind), count);
        m.failCounts[static_cast<std::size_t>(kind)] = count;
        break;
      }
      default:
        CheckDirtyArea(dc, m);
        break;
    }
    Check(dc.LiveObjectCount() == static_cast<int>(m.brushes.size() + m.pens.size()),
          "live objects");
    Check(dc.LivePaletteCount() == static_cast<int>(m.palettes.size()), "live palettes");
  }
  CheckDirtyArea(dc, m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  Run(in);
  return 0;
}
