// Feeds any doubles (infinities, not-a-numbers, subnormals, the largest ones) to the projection,
// the layouts and the seed text: nothing undefined happens and every result is in its range.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "fuzz_input.h"
#include "maze/layout.h"
#include "maze/maze.h"
#include "render/primitives.h"

namespace {

using namespace tessary;
using fuzz::Check;
using fuzz::Fail;
using fuzz::Input;

// Any double, with the special ones and round numbers often.
double Number(Input& in) {
  static constexpr double kSpecial[] = {0.0,
                                        -0.0,
                                        1.0,
                                        -1.0,
                                        0.5,
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity(),
                                        std::numeric_limits<double>::quiet_NaN(),
                                        std::numeric_limits<double>::max(),
                                        std::numeric_limits<double>::lowest(),
                                        std::numeric_limits<double>::denorm_min(),
                                        std::numeric_limits<double>::min(),
                                        2147483647.0,
                                        -2147483648.0,
                                        2147483648.0,
                                        FLT_MAX,
                                        86400.0,
                                        1e300};
  const std::uint8_t b = in.Byte();
  if (b < 64) return kSpecial[b % std::size(kSpecial)];
  if (b < 128) return static_cast<double>(in.Take<std::int32_t>()) / (1 << (b % 24));
  return in.Take<double>();
}

void CheckProjection(Input& in) {
  Projection view;
  view.mazeWidth = Number(in);
  view.shiftX = Number(in);
  view.mazeHeight = Number(in);
  view.scaleX = Number(in);
  view.scaleY = Number(in);
  view.cosTilt = Number(in);
  view.sinTilt = Number(in);
  view.viewDistance = Number(in);
  const double x = Number(in), y = Number(in), z = Number(in), base = Number(in);
  const gdi::POINT p = ProjectPoint(x, y, z, view, base);
  // The same point twice gives the same pixel.
  Check(p == ProjectPoint(x, y, z, view, base), "ProjectPoint is not repeatable");

  // The pixel is the one computed in extended precision, give or take the rounding of values
  // near a whole number and what the double computation can lose: its rounding errors, bounded
  // to first order from the magnitudes it adds and multiplies, grow as the depth and the view
  // distance cancel. A value past the 32-bit range is held at its end.
  const double all[] = {view.mazeWidth,
                        view.shiftX,
                        view.mazeHeight,
                        view.scaleX,
                        view.scaleY,
                        view.cosTilt,
                        view.sinTilt,
                        view.viewDistance,
                        x,
                        y,
                        z,
                        base};
  for (const double v : all) {
    if (!(std::fabs(v) <= 1e6)) return;
  }
  using Long = long double;
  const Long W = view.mazeWidth, H = view.mazeHeight, D = view.viewDistance;
  const Long cosT = view.cosTilt, sinT = view.sinTilt;
  const Long depth = (H - y) * cosT - sinT * z;
  const Long up = (H - y) * sinT + Long{z} * cosT;
  if (std::fabs(depth + D) < 1e-3L * (std::fabs(D) + 1)) return;
  const Long factor = D / (depth + D);
  const Long X = ((x - W / 2) * factor + W / 2 + view.shiftX) * view.scaleX;
  const Long Y = base - ((up - H / 2) * factor + H / 2) * view.scaleY;

  constexpr Long e = std::numeric_limits<double>::epsilon();
  const Long hy = std::fabs(H) + std::fabs(Long{y});  // what H - y is made of
  const Long F = std::fabs(factor);
  // The factor's relative error: the depth's, and the sum's, over what is left of the sum.
  const Long depthTerms = hy * std::fabs(cosT) + std::fabs(sinT * z);
  const Long factorError = 5 * e * (depthTerms + std::fabs(D)) / std::fabs(depth + D) + e;
  const Long ax = std::fabs(Long{x}) + std::fabs(W / 2);
  const Long xError = std::fabs(Long{view.scaleX}) *
                      (ax * F * (factorError + 3 * e) +
                       2 * e * (ax * F + std::fabs(W / 2) + std::fabs(Long{view.shiftX})));
  const Long upTerms = hy * std::fabs(sinT) + std::fabs(Long{z} * cosT);
  const Long ay = std::fabs(up) + std::fabs(H / 2);
  const Long yError =
      std::fabs(Long{view.scaleY}) * ((3 * e * upTerms + e * ay) * F + ay * F * factorError +
                                      2 * e * (ay * F + std::fabs(H / 2))) +
      e * (std::fabs(Long{base}) + std::fabs(Y));
  const auto expect = [](Long v, Long error, std::int32_t got, const char* what) {
    constexpr Long kMin = std::numeric_limits<std::int32_t>::min();
    constexpr Long kMax = std::numeric_limits<std::int32_t>::max();
    const Long slack = 2 + 4 * error;
    if (v > kMax + slack) {
      Check(got == std::numeric_limits<std::int32_t>::max(), what);
    } else if (v < kMin - slack) {
      Check(got == std::numeric_limits<std::int32_t>::min(), what);
    } else if (v > kMin + slack && v < kMax - slack && std::fabs(got - v) > slack) {
      Fail(std::string(what) + ": " + std::to_string(got) + " for " +
           std::to_string(static_cast<double>(v)) + " (allowed error " +
           std::to_string(static_cast<double>(slack)) + ")");
    }
  };
  expect(X, xError, p.x, "ProjectPoint's x");
  expect(Y, yError, p.y, "ProjectPoint's y");
}

void CheckLayouts(Input& in) {
  const double width = Number(in), height = Number(in);
  const double sqrt3 = in.Byte() % 4 == 0 ? Number(in) : std::sqrt(3.0);
  const MazeLayout s = SquareLayout(width, height);
  MazeLayout grid;
  Check(s.cols >= 2 && s.rows >= 2 && s.cols <= kMaxLayoutCols, "square layout: cells");
  Check(SquareGrid(s.cols, s.rows, grid), "square layout: not a grid");
  Check(grid.lastCol == s.lastCol && grid.lastRow == s.lastRow && grid.cellCount == s.cellCount,
        "square layout: sizes that differ from the grid's");
  Check(static_cast<long long>(s.lastCol + 1) * (s.lastRow + 1) <= kMaxGridPositions,
        "square layout: too many positions");

  const MazeLayout h = HexLayout(width, height, sqrt3);
  Check(h.cols >= 3 && h.cols % 2 == 1 && h.rows >= 2 && h.cols <= kMaxLayoutCols,
        "hexagonal layout: cells");
  Check(HexGrid(h.cols, h.rows, grid), "hexagonal layout: not a grid");
  Check(grid.lastCol == h.lastCol && grid.lastRow == h.lastRow && grid.cellCount == h.cellCount,
        "hexagonal layout: sizes that differ from the grid's");
  Check(static_cast<long long>(h.lastCol + 1) * (h.lastRow + 1) <= kMaxGridPositions,
        "hexagonal layout: too many positions");

  // The row rules with any column count a layout can have give a grid within the cap.
  const int cols = in.Range(2, kMaxLayoutCols);
  const int squareRows = SquareRows(cols, width, height);
  Check(squareRows >= 2 && SquareGrid(cols, squareRows, grid), "square rows");
  const int hexCols = cols | 1;
  const int hexRows = HexRows(hexCols, width, height, sqrt3);
  Check(hexRows >= 2 && HexGrid(hexCols, hexRows, grid), "hexagonal rows");
}

void CheckSeedText(Input& in) {
  const double seconds = Number(in);
  // The locale's separator: any text without digits.
  std::string separator = in.Byte() % 2 == 0 ? "." : in.Text(4);
  if (separator.find_first_of("0123456789") != std::string::npos) separator = ",";
  const std::string text = SecondsToSeedText(seconds, separator);
  // An optional minus, digits, then the separator and digits that do not end in 0; at most
  // seven significant digits.
  std::size_t i = text.rfind('-', 0) == 0 ? 1 : 0;
  const std::size_t wholeStart = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  Check(i > wholeStart, "seed text without digits");
  std::string digits = text.substr(wholeStart, i - wholeStart);
  if (i < text.size()) {
    Check(!separator.empty() && text.compare(i, separator.size(), separator) == 0,
          "seed text: something else than the separator after the whole part");
    const std::string fraction = text.substr(i + separator.size());
    Check(!fraction.empty() && fraction.back() != '0', "seed text: an empty or padded fraction");
    for (const char c : fraction) Check(c >= '0' && c <= '9', "seed text: not a digit");
    digits += fraction;
  }
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    Check(text == "0", "seed text of zero");
  } else {
    std::size_t last = digits.find_last_not_of('0');
    Check(last - first < 7, "seed text with more than seven significant digits");
  }
  // Read back, the text is the clock's single-precision value to seven digits.
  if (separator == ".") {
    const float value = std::isfinite(seconds) && std::fabs(seconds) <= FLT_MAX
                            ? static_cast<float>(seconds)
                            : 0.0f;
    const double back = std::strtod(text.c_str(), nullptr);
    if (std::fabs(value) >= FLT_MIN) {  // 1e-38 and below have fewer digits to show
      Check(std::fabs(back - value) <= 5.000001e-7 * std::fabs(value), "seed text: wrong value");
    }
  }
  // The seed digits of any text are decimal digits.
  for (const std::uint8_t d : SeedDigitsFromText(in.Byte() % 2 == 0 ? text : in.Text(40))) {
    Check(d <= 9, "a seed digit past 9");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  while (!in.Empty()) {
    switch (in.Byte() % 3) {
      case 0:
        CheckProjection(in);
        break;
      case 1:
        CheckLayouts(in);
        break;
      default:
        CheckSeedText(in);
        break;
    }
  }
  return 0;
}
