// The framebuffer's pixel and a pixel position: what the rasterizer and the device context share.
#pragma once

#include <cstdint>

namespace gdi {

// One framebuffer pixel: 0xFFRRGGBB, the layout of QImage::Format_RGB32. A build for a web page
// (TESSARY_PIXELS_RGBA) keeps 0xFFBBGGRR instead, whose bytes in memory are the R, G, B, A
// that a canvas takes, so that the page shows the framebuffer without converting it.
using Pixel = std::uint32_t;

// A pixel position in the framebuffer.
struct POINT {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};

}  // namespace gdi
