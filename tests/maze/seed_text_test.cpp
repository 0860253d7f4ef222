// The seed text: the clock's seconds as a single-precision number, written with up to seven
// significant digits (correctly rounded, halves to even), the given decimal separator, never an
// exponent and no trailing zeros. Checked against texts written out by hand for a table of
// clock values, and over the clock's whole range against a reference that works the digits out
// from the number's exact binary value, without the C library's conversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "maze/maze.h"

namespace tessary {
namespace {

TEST(SeedTextFormatting, TextsWrittenOutByHand) {
  const struct {
    double seconds;
    const char* separator;
    std::string text;
  } cases[] = {
      {0.0, ".", "0"},
      {0.25, ".", "0.25"},
      {5.5, ".", "5.5"},
      {5.5, ",", "5,5"},
      {12.0, ".", "12"},
      {0.1, ".", "0.1"},             // 0.100000001490116... as a float
      {0.001, ".", "0.001"},         // 0.00100000004749745...
      {370.2, ".", "370.2"},         // 370.20001220703125
      {1234.5678, ".", "1234.568"},  // 1234.5677490234375: the seventh digit rounds up
      {3600.1, ".", "3600.1"},       // 3600.10009765625: 3600.100, the zeros dropped
      {36000.5, ".", "36000.5"},
      {43210.55, ".", "43210.55"},  // 43210.55078125
      {43210.55, ",", "43210,55"},
      {86399.5, ".", "86399.5"},
      {86399.99, ".", "86399.99"},    // 86399.9921875
      {86399.9999, ".", "86400"},     // the nearest float is 86400 itself
      {0.9999999, ".", "0.9999999"},  // 0.99999988079...: the seventh digit rounds up
      {12345678.0, ".", "12345680"},  // eight digits: the seventh rounded, a zero after
      {12345675.0, ".", "12345680"},  // an exact half, to the even 8
      {12345665.0, ".", "12345660"},  // an exact half, to the even 6
      {16777217.0, ".", "16777220"},  // the float is 16777216
      {-5.5, ".", "-5.5"},
      {1e-45, ".", "0." + std::string(44, '0') + "1401298"},  // 1.40129846e-45, the least float
      {FLT_MAX, ".", "3402823" + std::string(32, '0')},       // 3.40282347e38
      {-FLT_MAX, ".", "-3402823" + std::string(32, '0')},
      {1e300, ".", "0"},  // no float holds it: read as 0
      {std::nan(""), ".", "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SecondsToSeedText(c.seconds, c.separator), c.text) << c.seconds;
  }
}

// The reference. A finite float is m x 2^e exactly, with a whole m; its decimal digits are those
// of m x 2^e (e >= 0) or of m x 5^-e, the decimal point -e places from the right (e < 0).
// Digits are kept least significant first.
void MultiplyDigits(std::vector<int>& digits, int factor) {
  int carry = 0;
  for (int& d : digits) {
    const int v = d * factor + carry;
    d = v % 10;
    carry = v / 10;
  }
  for (; carry > 0; carry /= 10) digits.push_back(carry % 10);
}

std::string ReferenceSeedText(double seconds, const std::string& decimalSeparator) {
  const float value = (std::isfinite(seconds) && std::fabs(seconds) <= FLT_MAX)
                          ? static_cast<float>(seconds)
                          : 0.0f;
  if (value == 0.0f) return "0";
  int e = 0;
  const float fraction = std::frexp(std::fabs(value), &e);  // value = fraction x 2^e
  long long m = static_cast<long long>(std::ldexp(fraction, 24));
  e -= 24;
  while (m % 2 == 0) {  // the least exponent, so that no digit is made needlessly
    m /= 2;
    ++e;
  }
  std::vector<int> digits;
  for (; m > 0; m /= 10) digits.push_back(static_cast<int>(m % 10));
  for (int k = 0; k < std::abs(e); ++k) MultiplyDigits(digits, e > 0 ? 2 : 5);
  int scale = e < 0 ? -e : 0;  // the number is the digits times 10^-scale

  // Seven significant digits: the dropped ones decide, an exact half going to the even digit.
  std::vector<int> msd(digits.rbegin(), digits.rend());
  if (msd.size() > 7) {
    const int next = msd[7];
    const bool beyond = std::any_of(msd.begin() + 8, msd.end(), [](int d) { return d != 0; });
    const bool up = next > 5 || (next == 5 && (beyond || msd[6] % 2 == 1));
    scale -= static_cast<int>(msd.size()) - 7;
    msd.resize(7);
    for (int i = 6; up && i >= 0; --i) {
      if (++msd[static_cast<std::size_t>(i)] < 10) break;
      msd[static_cast<std::size_t>(i)] = 0;
      // 9999999 became 10000000 (no float comes so near a power of ten, but the rule holds).
      if (i == 0) msd.insert(msd.begin(), 1);
    }
  }
  std::string kept;
  for (int d : msd) kept += static_cast<char>('0' + d);
  std::string whole, after;
  if (scale <= 0) {
    whole = kept + std::string(static_cast<std::size_t>(-scale), '0');
  } else if (scale < static_cast<int>(kept.size())) {
    whole = kept.substr(0, kept.size() - static_cast<std::size_t>(scale));
    after = kept.substr(kept.size() - static_cast<std::size_t>(scale));
  } else {
    whole = "0";
    after = std::string(static_cast<std::size_t>(scale) - kept.size(), '0') + kept;
  }
  while (!after.empty() && after.back() == '0') after.pop_back();
  return (value < 0.0f ? "-" : "") + whole + (after.empty() ? "" : decimalSeparator + after);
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

TEST(SeedTextFormatting, TheReferenceWritesTheTextsWrittenOutByHand) {
  // The reference's own check: a few of the texts above, the hard ones.
  EXPECT_EQ(ReferenceSeedText(1234.5678, "."), "1234.568");
  EXPECT_EQ(ReferenceSeedText(0.9999999, "."), "0.9999999");
  EXPECT_EQ(ReferenceSeedText(12345675.0, "."), "12345680");
  EXPECT_EQ(ReferenceSeedText(12345665.0, "."), "12345660");
  EXPECT_EQ(ReferenceSeedText(43210.55, ","), "43210,55");
  EXPECT_EQ(ReferenceSeedText(1e-45, "."), "0." + std::string(44, '0') + "1401298");
  EXPECT_EQ(ReferenceSeedText(-FLT_MAX, "."), "-3402823" + std::string(32, '0'));
}

TEST(SeedTextFormatting, MatchesTheReferenceOnTheValuesTheTestsAndToolsUse) {
  std::vector<double> values = {
      0.0,    0.001,   0.25,     1.0,     5.5,      12.0,     1234.5678,    3600.1,
      9000.0, 36000.5, 43210.55, 86399.5, 86399.75, 86399.99, 86399.9999,   12345678.0,
      -5.5,   1e-40,   1e-45,    FLT_MAX, -FLT_MAX, 1e300,    std::nan(""),
  };
  for (int k = 0; k < 2000; ++k) values.push_back(500.0 + k);           // a clock stepping 1 s
  for (int k = 0; k < 2000; ++k) values.push_back(86399.5 + 0.25 * k);  // past midnight
  EXPECT_EQ(Mismatches(values, "."), 0);
  EXPECT_EQ(Mismatches(values, ","), 0);
}

TEST(SeedTextFormatting, MatchesTheReferenceOverTheClockRangeAndEveryMagnitude) {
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
