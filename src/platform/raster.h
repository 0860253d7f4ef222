// The device context's rasterizer: even-odd polygon spans and thick lines into a framebuffer.
#pragma once

#include <cstdint>

#include "platform/pixels.h"

namespace gdi {

// The pixels a drawing call wrote, as an inclusive-exclusive box; empty when x0 >= x1.
struct TouchedBox {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// FillPolygon with the box of the pixels it wrote.
TouchedBox FillPolygonSpans(Pixel* pixels, int width, int height, const POINT* points, int count,
                            Pixel color);

// FillPolygonSpans, with every other pixel of the framebuffer set to `background` in the same
// pass: the picture of a clear to the background followed by the fill, written once.
TouchedBox FillPolygonOver(Pixel* pixels, int width, int height, const POINT* points, int count,
                           Pixel color, Pixel background);

// A solid line from a to b, `penWidth` pixels thick (at most 64). Width 1 or less is a one-pixel
// line that leaves out its last pixel; a wider line stamps a penWidth x penWidth square centred on
// the pixel corner of every step of the line, both ends included, so a width-2 line is two pixels
// wide across its major axis. Clipped to the framebuffer; cost bounded by its size.
TouchedBox DrawLinePixels(Pixel* pixels, int width, int height, POINT a, POINT b, int penWidth,
                          Pixel color);

}  // namespace gdi
