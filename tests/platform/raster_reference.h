// The polygon fill rule stated directly, for the rasterizer's tests and its fuzz target.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/gdi.h"

namespace gdi::reference {

// Products of two 32-bit differences need 65 bits with their sign.
__extension__ using Wide = __int128;

// The rule stated directly, pixel by pixel: the pixel at (x, y) is inside when an odd number of
// edges cross its scanline (top end included, bottom end not) at or left of x.
inline bool InsideByRule(const std::vector<POINT>& poly, std::int64_t x, std::int64_t y) {
  bool inside = false;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    POINT a = poly[i];
    POINT b = poly[(i + 1) % poly.size()];
    if (a.y == b.y) continue;
    if (a.y > b.y) std::swap(a, b);
    if (y < a.y || y >= b.y) continue;
    // crossing = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y) <= x
    const Wide lhs = Wide{y - a.y} * (Wide{b.x} - a.x);
    const Wide rhs = Wide{x - a.x} * (Wide{b.y} - a.y);
    if (lhs <= rhs) inside = !inside;
  }
  return inside;
}

}  // namespace gdi::reference
