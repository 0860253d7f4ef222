// The device context's rasterizer: even-odd polygon spans and thick lines into a framebuffer.
#include "platform/raster.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace gdi {
namespace {

// Products of two coordinate differences need up to 65 bits.
__extension__ typedef __int128 Wide;

// Floor division for a positive divisor.
inline std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
  std::int64_t q = n / d;
  if ((n % d) != 0 && n < 0) --q;
  return q;
}

// One non-horizontal polygon edge, stepped down the scanlines. Its crossing with scanline y is
// xTop + (y - yTop) * dx / dy, held exactly as q + r / dy with 0 <= r < dy; the first pixel
// at or right of it is q when r == 0, q + 1 otherwise.
struct Edge {
  std::int64_t yStart;  // first scanline drawn (the top, or the framebuffer's top edge)
  std::int64_t yEnd;    // one past the last scanline (bottom edge open)
  std::int64_t q;
  std::int64_t r;
  std::int64_t qStep;
  std::int64_t rStep;
  std::int64_t dy;
};

constexpr int kInlineEdges = 16;

// First pixel at or right of the edge's crossing with the current scanline.
inline std::int64_t Crossing(const Edge& e) { return e.q + (e.r != 0 ? 1 : 0); }

// On to the next scanline. Without a branch: whether the remainder carries is as good as
// random for most slopes.
inline void Step(Edge& e) {
  e.r += e.rStep;
  const std::int64_t carry = e.r >= e.dy ? 1 : 0;
  e.r -= e.dy & -carry;
  e.q += e.qStep + carry;
}

// Long spans: 32-byte aligned stores of 128 bytes at a time, in AVX2 where the processor has it.
// The choice at run time needs the loader's indirect functions (ELF on x86-64); elsewhere
// (Windows, WebAssembly) the build's own instruction set serves. Both write the same pixels.
using Lane = std::uint32_t __attribute__((vector_size(32)));

#if defined(__x86_64__) && defined(__ELF__) && !defined(__EMSCRIPTEN__)
#define TESSARY_RASTER_DISPATCH __attribute__((target_clones("avx2", "default")))
#else
#define TESSARY_RASTER_DISPATCH
#endif

TESSARY_RASTER_DISPATCH void FillLongSpan(Pixel* p, std::int64_t n, Pixel color) {
  for (; (reinterpret_cast<std::uintptr_t>(p) & 31) != 0; --n) *p++ = color;
  const Lane lane = {color, color, color, color, color, color, color, color};
  Lane* q = reinterpret_cast<Lane*>(p);
  const std::int64_t blocks = n / 32;
  for (std::int64_t i = 0; i < blocks; ++i, q += 4) {
    q[0] = lane;
    q[1] = lane;
    q[2] = lane;
    q[3] = lane;
  }
  p += blocks * 32;
  for (n -= blocks * 32; n > 0; --n) *p++ = color;
}

// Writes n copies of color. Short spans, the usual case for wall faces, take two overlapping
// stores instead of a loop.
inline void FillSpan(Pixel* p, std::int64_t n, Pixel color) {
  const std::uint64_t pair = color * std::uint64_t{0x100000001};
  if (n < 4) {
    if (n >= 2) {
      std::memcpy(p, &pair, 8);
      std::memcpy(p + n - 2, &pair, 8);
    } else if (n == 1) {
      *p = color;
    }
    return;
  }
  const std::uint64_t block[4] = {pair, pair, pair, pair};
  if (n < 8) {
    std::memcpy(p, block, 16);
    std::memcpy(p + n - 4, block, 16);
    return;
  }
  if (n >= 128) {
    FillLongSpan(p, n, color);
    return;
  }
  Pixel* const end = p + n;
  for (; n > 8; n -= 8, p += 8) std::memcpy(p, block, 32);
  std::memcpy(end - 8, block, 32);
}

// Writes the spans of one polygon and keeps the box of what it wrote. With kOver, every pixel
// of the framebuffer outside the polygon gets the background colour as well, in the same pass:
// the spans come in increasing order (scanline by scanline, left to right), so the gaps between
// them, wrapped across the scanline ends, are one stretch of memory each.
template <bool kOver, bool kClip = true>
class SpanWriter {
 public:
  SpanWriter(Pixel* pixels, int width, Pixel color, Pixel background = 0)
      : pixels_(pixels), width_(width), color_(color), background_(background) {}

  // Pixels xs to xe - 1 of scanline y, clipped to the framebuffer's width; true when any was
  // written. The box is left to the caller (Include).
  bool Fill(std::int64_t y, std::int64_t xs, std::int64_t xe) {
    if constexpr (kClip) {
      xs = std::max<std::int64_t>(xs, 0);
      xe = std::min<std::int64_t>(xe, width_);
    }
    if (xs >= xe) return false;
    const std::int64_t start = y * width_ + xs;
    if constexpr (kOver) {
      FillSpan(pixels_ + next_, start - next_, background_);
      next_ = start + (xe - xs);
    }
    FillSpan(pixels_ + start, xe - xs, color_);
    return true;
  }

  // The background over whatever follows the last span, up to pixel `end` (the framebuffer's
  // size).
  void Finish(std::int64_t end) {
    if constexpr (kOver) {
      FillSpan(pixels_ + next_, end - next_, background_);
      next_ = end;
    }
  }

  // Fill, with the span taken into the box.
  void Span(std::int64_t y, std::int64_t xs, std::int64_t xe) {
    if (Fill(y, xs, xe)) Include(y, y + 1, xs, xe);
  }

  // Scanlines y0 to y1 - 1 from xs to xe - 1, clipped to the width, into the box.
  void Include(std::int64_t y0, std::int64_t y1, std::int64_t xs, std::int64_t xe) {
    if constexpr (kClip) {
      xs = std::max<std::int64_t>(xs, 0);
      xe = std::min<std::int64_t>(xe, width_);
    }
    xMin_ = std::min(xMin_, xs);
    xMax_ = std::max(xMax_, xe);
    if (yMin_ < 0) yMin_ = y0;
    yMax_ = y1;
  }

  // Whether span xs to xe - 1 has a pixel inside the framebuffer's width.
  bool Shows(std::int64_t xs, std::int64_t xe) const {
    if constexpr (kClip) return std::max<std::int64_t>(xs, 0) < std::min<std::int64_t>(xe, width_);
    return xs < xe;
  }

  TouchedBox Box() const {
    if (yMin_ < 0) return {};
    return {static_cast<int>(xMin_), static_cast<int>(yMin_), static_cast<int>(xMax_),
            static_cast<int>(yMax_)};
  }

 private:
  Pixel* pixels_;
  std::int64_t width_;
  Pixel color_;
  Pixel background_;
  std::int64_t next_ = 0;  // with kOver: the first pixel not yet written
  std::int64_t xMin_ = std::numeric_limits<std::int64_t>::max();
  std::int64_t xMax_ = std::numeric_limits<std::int64_t>::min();
  std::int64_t yMin_ = -1;
  std::int64_t yMax_ = -1;
};

// An edge within a pair run, held by its crossing's pixel itself: c = Crossing(e), and
// w = c * dy - (the exact crossing) * dy, so 0 <= w < dy. Stepping needs no more than Step does,
// and the crossing of every scanline is there without working it out.
struct PairEdge {
  std::int64_t c;
  std::int64_t w;
  std::int64_t qStep;
  std::int64_t rStep;
  std::int64_t dy;

  explicit PairEdge(const Edge& e)
      : c(Crossing(e)), w(e.r != 0 ? e.dy - e.r : 0), qStep(e.qStep), rStep(e.rStep), dy(e.dy) {}

  // The same edge as q + r / dy again.
  void Store(Edge& e) const {
    e.q = c - (w != 0 ? 1 : 0);
    e.r = w != 0 ? dy - w : 0;
  }

  // The exact crossing moves right by qStep + rStep / dy: the crossing's pixel by qStep, and by
  // one more when that moves it past the pixel's left edge.
  void Step() {
    w -= rStep;
    const std::int64_t borrow = w < 0 ? 1 : 0;
    w += dy & -borrow;
    c += qStep + borrow;
  }

  // Step undone.
  void StepBack() {
    w += rStep;
    const std::int64_t carry = w >= dy ? 1 : 0;
    w -= dy & -carry;
    c -= qStep + carry;
  }
};

// A run of scanlines y to runEnd - 1 crossed by the same two edges: one span a scanline.
//
// The box is worked out once for the run. Scanlines at either end that show nothing (where the
// two edges meet in a corner, or a span wholly off the framebuffer's side) are passed over, so
// that the first and the last scanline left both show pixels. Each edge's crossing is monotonic
// over the run, so the least left end and the greatest right end of the spans between come at
// those two: the box from the first to the last with those ends is exactly the union of the
// spans. Empty scanlines in between change nothing.
template <class Writer>
void FillPairRun(Writer& out, Edge& edgeA, Edge& edgeB, std::int64_t y, std::int64_t runEnd) {
  // Local copies stay in registers: the pixel stores could otherwise alias the edges.
  PairEdge a(edgeA);
  PairEdge b(edgeB);
  std::int64_t firstL = 0, firstR = 0;
  for (; y < runEnd; ++y) {
    firstL = std::min(a.c, b.c);
    firstR = std::max(a.c, b.c);
    if (out.Shows(firstL, firstR)) break;
    a.Step();
    b.Step();
  }
  const std::int64_t yFirst = y;
  std::int64_t lastL = firstL, lastR = firstR;
  for (; y < runEnd; ++y) {
    lastL = std::min(a.c, b.c);
    lastR = std::max(a.c, b.c);
    out.Fill(y, lastL, lastR);
    a.Step();
    b.Step();
  }
  a.Store(edgeA);
  b.Store(edgeB);
  if (yFirst == runEnd) return;  // nothing shown
  std::int64_t yLast = runEnd - 1;
  if (!out.Shows(lastL, lastR)) {
    // Back from the end to the last scanline that shows; the first one does.
    a.StepBack();
    b.StepBack();
    do {
      a.StepBack();
      b.StepBack();
      --yLast;
      lastL = std::min(a.c, b.c);
      lastR = std::max(a.c, b.c);
    } while (!out.Shows(lastL, lastR));
  }
  out.Include(yFirst, yLast + 1, std::min(firstL, lastL), std::max(firstR, lastR));
}

// Scanline by scanline, in runs over which the set of edges crossing the scanline stays the
// same. The usual run has two edges and one span per scanline; any other count is sorted and
// filled by the even-odd rule: between the first and second crossing, the third and fourth...
template <class Writer>
void FillEdges(Writer& out, Edge* edges, int edgeCount, std::int64_t yFirst, std::int64_t yLast,
               Edge** active, std::int64_t* crossings) {
  std::int64_t y = yFirst;
  while (y < yLast) {
    int n = 0;
    std::int64_t runEnd = yLast;
    for (int i = 0; i < edgeCount; ++i) {
      Edge& e = edges[i];
      if (e.yStart > y) {
        runEnd = std::min(runEnd, e.yStart);
      } else if (e.yEnd > y) {
        active[n++] = &e;
        runEnd = std::min(runEnd, e.yEnd);
      }
    }
    if (n == 2) {
      FillPairRun(out, *active[0], *active[1], y, runEnd);
      y = runEnd;
      continue;
    }
    for (; y < runEnd; ++y) {
      for (int i = 0; i < n; ++i) {
        const std::int64_t c = Crossing(*active[i]);
        int k = i;
        while (k > 0 && crossings[k - 1] > c) {
          crossings[k] = crossings[k - 1];
          --k;
        }
        crossings[k] = c;
        Step(*active[i]);
      }
      for (int k = 0; k + 1 < n; k += 2) out.Span(y, crossings[k], crossings[k + 1]);
    }
  }
}

// Whether every corner's x lies from 0 to width. Every span's ends then do too (a crossing's
// pixel lies between its edge's ends), so the spans need no clipping to the framebuffer's sides.
inline bool WithinWidth(const POINT* points, int count, int width) {
  if (points == nullptr) return false;
  for (int i = 0; i < count; ++i) {
    if (points[i].x < 0 || points[i].x > width) return false;
  }
  return true;
}

template <class Writer>
TouchedBox FillPolygonWith(Writer& out, int width, int height, const POINT* points, int count) {
  const std::int64_t size = static_cast<std::int64_t>(width) * height;
  if (points == nullptr || count < 3) {
    out.Finish(size);
    return {};
  }
  Edge inlineEdges[kInlineEdges];
  Edge* inlineActive[kInlineEdges];
  std::int64_t inlineCrossings[kInlineEdges];
  std::vector<Edge> heapEdges;
  std::vector<Edge*> heapActive;
  std::vector<std::int64_t> heapCrossings;
  Edge* edges = inlineEdges;
  Edge** active = inlineActive;
  std::int64_t* crossings = inlineCrossings;
  if (count > kInlineEdges) {
    heapEdges.resize(static_cast<std::size_t>(count));
    heapActive.resize(static_cast<std::size_t>(count));
    heapCrossings.resize(static_cast<std::size_t>(count));
    edges = heapEdges.data();
    active = heapActive.data();
    crossings = heapCrossings.data();
  }

  // Each edge runs from its upper end down, whatever the polygon's direction, so that an edge
  // shared by two polygons gives both the same crossings: no gap and no pixel painted twice.
  int edgeCount = 0;
  std::int64_t yFirst = height;
  std::int64_t yLast = 0;
  for (int i = 0; i < count; ++i) {
    POINT a = points[i];
    POINT b = points[i + 1 < count ? i + 1 : 0];
    if (a.y == b.y) continue;  // horizontal edges cross no scanline
    if (a.y > b.y) std::swap(a, b);
    const std::int64_t yStart = std::max<std::int64_t>(a.y, 0);
    const std::int64_t yEnd = std::min<std::int64_t>(b.y, height);
    if (yStart >= yEnd) continue;  // wholly above or below the framebuffer
    Edge& e = edges[edgeCount++];
    const std::int64_t dx = static_cast<std::int64_t>(b.x) - a.x;
    e.dy = static_cast<std::int64_t>(b.y) - a.y;
    e.yStart = yStart;
    e.yEnd = yEnd;
    // Steep edges, most of a scene's, step by less than a pixel: no division needed.
    if (dx >= 0 && dx < e.dy) {
      e.qStep = 0;
    } else if (dx < 0 && -dx <= e.dy) {
      e.qStep = -1;
    } else {
      e.qStep = FloorDiv(dx, e.dy);
    }
    e.rStep = dx - e.qStep * e.dy;
    e.q = a.x;
    e.r = 0;
    if (yStart > a.y) {
      // Enter the edge at the framebuffer's top: (yStart - a.y) * dx may need 65 bits.
      const Wide num = static_cast<Wide>(yStart - a.y) * dx;
      Wide q = num / e.dy;
      Wide r = num - q * e.dy;
      if (r < 0) {
        --q;
        r += e.dy;
      }
      e.q += static_cast<std::int64_t>(q);
      e.r = static_cast<std::int64_t>(r);
    }
    yFirst = std::min(yFirst, yStart);
    yLast = std::max(yLast, yEnd);
  }
  if (edgeCount >= 2) FillEdges(out, edges, edgeCount, yFirst, yLast, active, crossings);
  out.Finish(size);
  return out.Box();
}

}  // namespace

TouchedBox FillPolygonSpans(Pixel* pixels, int width, int height, const POINT* points, int count,
                            Pixel color) {
  if (pixels == nullptr || width <= 0 || height <= 0) return {};
  if (WithinWidth(points, count, width)) {
    SpanWriter<false, false> out(pixels, width, color);
    return FillPolygonWith(out, width, height, points, count);
  }
  SpanWriter<false> out(pixels, width, color);
  return FillPolygonWith(out, width, height, points, count);
}

TouchedBox FillPolygonOver(Pixel* pixels, int width, int height, const POINT* points, int count,
                           Pixel color, Pixel background) {
  if (pixels == nullptr || width <= 0 || height <= 0) return {};
  SpanWriter<true> out(pixels, width, color, background);
  return FillPolygonWith(out, width, height, points, count);
}

void FillPolygon(Pixel* pixels, int width, int height, const POINT* points, int count,
                 Pixel color) {
  FillPolygonSpans(pixels, width, height, points, count, color);
}

TouchedBox DrawLinePixels(Pixel* pixels, int width, int height, POINT a, POINT b, int penWidth,
                          Pixel color) {
  if (pixels == nullptr || width <= 0 || height <= 0) return {};
  const int w = std::clamp(penWidth, 1, 64);
  const int off = w >= 2 ? w / 2 : 0;  // the square runs from p - off to p - off + w - 1

  const std::int64_t dx = static_cast<std::int64_t>(b.x) - a.x;
  const std::int64_t dy = static_cast<std::int64_t>(b.y) - a.y;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const std::int64_t length = xMajor ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
  // Steps 0 to length; a thin line leaves out its end point, as GDI does, and a zero-length
  // thin line draws nothing.
  std::int64_t lastStep = w == 1 ? length - 1 : length;
  if (lastStep < 0) return {};

  const std::int64_t majorStart = xMajor ? a.x : a.y;
  const std::int64_t majorDir = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const std::int64_t minorStart = xMajor ? a.y : a.x;
  const std::int64_t minorDelta = xMajor ? dy : dx;
  const std::int64_t majorSize = xMajor ? width : height;
  const std::int64_t minorSize = xMajor ? height : width;

  // Only the steps whose square can reach the framebuffer along the major axis are visited.
  const std::int64_t lo = off - (w - 1);        // lowest major coordinate still visible
  const std::int64_t hi = majorSize - 1 + off;  // highest
  std::int64_t first = 0;
  std::int64_t last = lastStep;
  if (majorDir > 0) {
    first = std::max(first, lo - majorStart);
    last = std::min(last, hi - majorStart);
  } else {
    first = std::max(first, majorStart - hi);
    last = std::min(last, majorStart - lo);
  }

  TouchedBox box{width, height, 0, 0};
  for (std::int64_t i = first; i <= last; ++i) {
    const std::int64_t major = majorStart + majorDir * i;
    std::int64_t minor = minorStart;
    if (length > 0) {
      // Nearest pixel to the ideal line, halves rounded up.
      const Wide num = static_cast<Wide>(2 * i) * minorDelta + length;
      Wide q = num / (2 * length);
      if (num % (2 * length) != 0 && num < 0) --q;
      minor += static_cast<std::int64_t>(q);
    }
    if (minor - off + w <= 0 || minor - off >= minorSize) continue;
    const std::int64_t px = xMajor ? major : minor;
    const std::int64_t py = xMajor ? minor : major;
    const int x0 = static_cast<int>(std::max<std::int64_t>(px - off, 0));
    const int x1 = static_cast<int>(std::min<std::int64_t>(px - off + w, width));
    const int y0 = static_cast<int>(std::max<std::int64_t>(py - off, 0));
    const int y1 = static_cast<int>(std::min<std::int64_t>(py - off + w, height));
    if (x0 >= x1 || y0 >= y1) continue;
    for (int y = y0; y < y1; ++y) {
      std::fill(pixels + static_cast<std::ptrdiff_t>(y) * width + x0,
                pixels + static_cast<std::ptrdiff_t>(y) * width + x1, color);
    }
    box.x0 = std::min(box.x0, x0);
    box.x1 = std::max(box.x1, x1);
    box.y0 = std::min(box.y0, y0);
    box.y1 = std::max(box.y1, y1);
  }
  return box.Empty() ? TouchedBox{} : box;
}

}  // namespace gdi
