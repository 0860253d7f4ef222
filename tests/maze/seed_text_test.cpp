// The seed text is written the same way on every standard library: the portable formatting
// agrees with std::to_chars, the conversion it replaced, over the clock's whole range.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "maze/maze.h"

namespace tessary {
namespace {

// The seed text as the game first wrote it, through the floating-point std::to_chars.
std::string ReferenceSeedText(double seconds, const std::string& decimalSeparator) {
  const float value = (std::isfinite(seconds) && std::fabs(seconds) <= FLT_MAX)
                          ? static_cast<float>(seconds)
                          : 0.0f;
  if (value == 0.0f) return "0";
  char buf[32];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 6);
  const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t ePos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, ePos)) {
    if (c != '.') digits += c;
  }
  const int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());
  std::string whole;
  std::string fraction;
  if (exponent >= 6) {
    whole = digits + std::string(static_cast<std::size_t>(exponent - 6), '0');
  } else if (exponent >= 0) {
    whole = digits.substr(0, static_cast<std::size_t>(exponent) + 1);
    fraction = digits.substr(static_cast<std::size_t>(exponent) + 1);
  } else {
    whole = "0";
    fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string text = value < 0.0f ? "-" : "";
  text += whole;
  if (!fraction.empty()) text += decimalSeparator + fraction;
  return text;
}

// Counts the values on which the two disagree and reports the first few.
int Mismatches(const std::vector<double>& values, const std::string& separator) {
  int count = 0;
  for (const double v : values) {
    const std::string got = SecondsToSeedText(v, separator);
    const std::string want = ReferenceSeedText(v, separator);
    if (got != want && ++count <= 5) {
      ADD_FAILURE() << "seconds " << v << ": " << got << " instead of " << want;
    }
  }
  return count;
}

TEST(SeedTextFormatting, MatchesToCharsOnTheValuesTheTestsAndToolsUse) {
  std::vector<double> values = {
      0.0,     0.001,    0.25,     1.0,       5.5,       12.0,      1234.5678,  3600.1,
      9000.0,  36000.5,  43210.55, 86399.5,   86399.75,  86399.99,  86399.9999, 12345678.0,
      -5.5,    1e-40,    1e-45,    FLT_MAX,   -FLT_MAX,  1e300,     std::nan(""),
  };
  for (int k = 0; k < 2000; ++k) values.push_back(500.0 + k);           // a clock stepping 1 s
  for (int k = 0; k < 2000; ++k) values.push_back(86399.5 + 0.25 * k);  // past midnight
  EXPECT_EQ(Mismatches(values, "."), 0);
  EXPECT_EQ(Mismatches(values, ","), 0);
}

TEST(SeedTextFormatting, MatchesToCharsOverTheClockRangeAndEveryMagnitude) {
  std::vector<double> values;
  // Every 0.3 s of the day, as a real clock reads (a tenth's every digit at its place).
  for (int k = 0; k < 288000; ++k) values.push_back(k * 0.3);
  // Eight-digit whole numbers, where the seventh digit is rounded, halves included.
  for (int k = 10000000; k <= 16777216; k += 29) values.push_back(k);
  // Single-precision values of every exponent, drawn from their bit patterns.
  std::mt19937 random(20261218);
  for (int k = 0; k < 200000; ++k) {
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(f)) values.push_back(f);
  }
  EXPECT_EQ(Mismatches(values, "."), 0);
}

}  // namespace
}  // namespace tessary
