// Prints the colours the game paints its floor, its wall tops and its trail in, from its own
// colour table, as RRGGBB on one line: the shell tests look for them in screenshots.
#include <cstddef>
#include <cstdio>

#include "render/colors.h"

int main() {
  tessary::ColorTable colors{};
  tessary::BuildColorTable(colors);
  for (const int role : {tessary::kFloorColor, tessary::kTopColor, tessary::kPenTrail}) {
    const gdi::COLORREF c = colors[static_cast<std::size_t>(role)];
    std::printf("%02X%02X%02X%s", gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c),
                role == tessary::kPenTrail ? "\n" : " ");
  }
  return 0;
}
