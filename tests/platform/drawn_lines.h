// The lines a device context drew since its log was last cleared, as the tests look at them.
#pragma once

#include <vector>

#include "platform/gdi.h"

namespace tessary::testing_support {

// Every line's pen width, in the order drawn.
inline std::vector<int> LineWidths(const gdi::DeviceContext& dc) {
  std::vector<int> widths;
  for (const gdi::Operation& op : dc.Log()) {
    if (op.kind == gdi::Operation::Kind::Line) widths.push_back(op.width);
  }
  return widths;
}

// The pen width that every line shares: 0 when there are none, -1 when they differ.
inline int CommonLineWidth(const gdi::DeviceContext& dc) {
  int width = 0;
  for (const int w : LineWidths(dc)) {
    if (width != 0 && w != width) return -1;
    width = w;
  }
  return width;
}

}  // namespace tessary::testing_support
