// Our device context: a persistent 32-bit framebuffer with the drawing calls the game uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/pixels.h"

namespace gdi {

// A colour reference as the drawing calls take it: 0x00BBGGRR for an RGB value, or
// 0x01000000 | index for an entry of the palette selected at fill time.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr COLORREF PALETTEINDEX(int index) {
  return 0x01000000u + static_cast<COLORREF>(index & 0xFFFF);
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

constexpr Pixel ToPixel(COLORREF rgb) {
#if defined(TESSARY_PIXELS_RGBA)
  return 0xFF000000u | (rgb & 0x00FFFFFFu);
#else
  return 0xFF000000u | (static_cast<Pixel>(GetRValue(rgb)) << 16) |
         (static_cast<Pixel>(GetGValue(rgb)) << 8) | static_cast<Pixel>(GetBValue(rgb));
#endif
}

// A box of pixels: its top-left corner and its size.
struct BOX {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const BOX&, const BOX&) = default;
};

// Device capability indices.
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;

// Polygon fill modes, pen styles, palette entry flags.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;
constexpr int PS_SOLID = 0;
constexpr std::uint8_t PC_NOCOLLAPSE = 4;

struct PALETTEENTRY {
  std::uint8_t peRed = 0;
  std::uint8_t peGreen = 0;
  std::uint8_t peBlue = 0;
  std::uint8_t peFlags = 0;
};

struct LOGPALETTE {
  std::uint16_t palVersion = 0x300;
  std::vector<PALETTEENTRY> palPalEntry;  // palNumEntries is its size
};

// Handles to drawing objects. 0 is the null handle; every creation can fail and give it.
using HGDIOBJ = std::uint32_t;
using HBRUSH = HGDIOBJ;
using HPEN = HGDIOBJ;
using HRGN = HGDIOBJ;
using HPALETTE = HGDIOBJ;

// What a drawing did, for tests that check the exact sequence of faces and segments.
struct Operation {
  enum class Kind { Fill, Line };
  Kind kind = Kind::Fill;
  std::vector<POINT> points;  // a fill's polygon corners, or a line's two end points
  COLORREF color = 0;         // as handed to the brush or pen (RGB or PALETTEINDEX)
  Pixel pixel = 0;            // the colour that reached the framebuffer
  int width = 0;              // pen width of a line
};

// Which creations a test makes fail.
enum class ObjectKind { Brush, Pen, Region, Palette };

class DeviceContext {
 public:
  DeviceContext();
  DeviceContext(int width, int height);
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  // Framebuffer: width x height pixels, row-major, stride == width, each side held to
  // 0..kMaxSide. Resizing keeps what still fits and fills the new area with the background
  // colour. When the memory cannot be had it keeps the framebuffer as it was and returns false.
  static constexpr int kMaxSide = 16384;
  bool Resize(int width, int height);
  // The next `count` resizes that need new memory fail as if none could be had.
  void FailAllocations(int count) { failAllocations_ = count; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Pixel* Pixels() {
    Settle();
    return pixels_.data();
  }
  const Pixel* Pixels() const {
    Settle();
    return pixels_.data();
  }
  // The framebuffer's memory with only the pixels of box [x0, x1) x [y0, y1) sure to be as
  // drawn, for a reader of part of the picture: a clear put off stays put off elsewhere. (An
  // empty box gives the memory as it is, to be read later through one of these.)
  const Pixel* PixelsIn(int x0, int y0, int x1, int y1) const;
  Pixel PixelAt(int x, int y) const;  // 0 outside the framebuffer
  void SetBackground(COLORREF rgb) { background_ = rgb; }
  COLORREF Background() const { return background_; }
  // Fills the whole framebuffer with the background colour. The fill is put off until the
  // pixels are next used: when that is a FillRgn, the two are written in one pass, the
  // background only where the region does not cover (a new drawing's floor, most of the
  // window). Whoever reads the pixels (Pixels, PixelsIn, PixelAt) sees the clear done; the
  // dirty boxes are those of a clear done at once.
  void Clear();

  // The pixels changed since the last take (fills, lines, clears, resizes) are kept as a short
  // list of boxes: a change that overlaps a box, or lies so close that joining them adds little,
  // grows that box; one far from all gets a box of its own; past the limit the two boxes whose
  // union adds least are joined. So two far-apart pieces do not take in what lies between them.
  // TakeDirtyBoxes gives the list (empty when nothing changed) and starts it again empty;
  // TakeDirtyRect gives the bounding box of all of them, false when nothing changed.
  std::vector<BOX> TakeDirtyBoxes();
  bool TakeDirtyRect(int& x, int& y, int& w, int& h);
  static constexpr int kDirtyBoxLimit = 8;
  void SetDirtyBoxLimit(int limit);  // 1 to kDirtyBoxLimit; 1 keeps a single bounding box

  // Device capabilities; the default is a 32-bit display (1 plane, 32 bits, -1 colours).
  int GetDeviceCaps(int index) const;
  void SetDeviceCaps(int index, int value);

  // Drawing objects. A creation that fails gives 0.
  //
  // Palettes: a LOGPALETTE of version 0x300 with 1 to 256 entries. Handle 0 stands for the
  // device context's default palette, which is selected at first; SelectPalette returns the one
  // it replaces (0 for the default) and SelectPalette(0, ...) puts the default back; an
  // unknown or deleted handle selects nothing and gives 0.
  // Colours: an RGB value is drawn as it is, on every display. PALETTEINDEX(i) is resolved at
  // fill or line time through the palette selected then; with the default palette, or an index
  // past the selected palette's entries, it gives entry 0 (black for the default palette).
  HPALETTE CreatePalette(const LOGPALETTE& palette);
  HPALETTE SelectPalette(HPALETTE palette, bool forceBackground);  // returns the one replaced
  unsigned RealizePalette();  // entries of the selected palette (0 for the default)
  HBRUSH CreateSolidBrush(COLORREF color);
  // Any number of points (fewer than 3 give an empty region); the fill mode must be ALTERNATE,
  // the even-odd rule (anything else fails).
  HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
  bool FillRgn(HRGN region, HBRUSH brush);
  // PS_SOLID; a width below 1 is 1, and lines are drawn at most 64 pixels wide.
  HPEN CreatePen(int style, int width, COLORREF color);
  // Pens and brushes; returns the one replaced (at first the stock black pen of width 1 and
  // the stock white brush), 0 for anything else.
  HGDIOBJ SelectObject(HGDIOBJ object);
  bool MoveToEx(int x, int y, POINT* previous);
  // Draws with the selected pen from the current position, which then moves to (x, y). A pen
  // of width 1 leaves out the end pixel; a wider pen stamps a width x width square centred on
  // the pixel corner at every step of the line, both ends included.
  bool LineTo(int x, int y);
  // Frees a brush, pen, region or palette; false for an unknown handle and for the pen, brush
  // or palette selected now (deselect first). Stock objects are never freed.
  bool DeleteObject(HGDIOBJ object);

  // Brushes, pens and regions alive now (palettes are counted apart: the game keeps its own).
  int LiveObjectCount() const;
  int LivePaletteCount() const;
  // The next `count` creations of that kind fail (count < 0: all of them, until reset with 0).
  void FailCreations(ObjectKind kind, int count);

  // The operation log, off by default.
  void SetLogging(bool on);
  const std::vector<Operation>& Log() const;
  void ClearLog();

 private:
  struct Impl;  // object table, palettes, pen state, log

  // Does a clear that was put off.
  void Settle() const {
    if (clearPending_) ApplyClear();
  }
  void ApplyClear() const;

  int width_ = 0;
  int height_ = 0;
  COLORREF background_ = RGB(240, 240, 240);
  int failAllocations_ = 0;
  // Mutable for the clear put off, which a reader of the pixels does first.
  mutable std::vector<Pixel> pixels_;
  mutable bool clearPending_ = false;
  Pixel clearPixel_ = 0;  // the background of the clear put off
  std::unique_ptr<Impl> impl_;
};

// Fills the pixels of a polygon into a framebuffer by GDI's rules: the pixels whose centres lie
// inside by the even-odd rule, closed on the left and top, open on the right and bottom, clipped
// to the framebuffer. Used by FillRgn; exposed for the rasterizer's own tests and benchmark.
void FillPolygon(Pixel* pixels, int width, int height, const POINT* points, int count, Pixel color);

}  // namespace gdi
