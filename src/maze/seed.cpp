// Seed digits: mixing, advancing, reading them from the seed text, and the seed text itself.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "maze/maze.h"

namespace tessary {

void MixSeedDigits(SeedDigits& d, const StartupTables& tables) {
  const auto& a = tables.mMixTableA;
  const auto& b = tables.mMixTableB;
  for (int pass = 0; pass < 8; ++pass) {
    const int i1 = 10 * d[1] + d[0];
    const int i2 = 10 * d[3] + d[2];
    const int i3 = 10 * d[5] + d[4];
    const int i4 = 10 * d[7] + d[6];
    // All eight digits are replaced at once, from the indices formed above.
    d[6] = a[i1];
    d[3] = b[i1];
    d[4] = a[i2];
    d[0] = b[i2];
    d[1] = a[i3];
    d[2] = b[i3];
    d[7] = a[i4];
    d[5] = b[i4];
  }
}

void AdvanceSeed(SeedDigits& d) {
  // d1 is the least significant digit; a carry out of d8 is dropped.
  for (auto& digit : d) {
    if (++digit <= 9) return;
    digit = 0;
  }
}

namespace {

// Reads one character of UTF-8 text and returns its code; a byte that does not start a valid
// sequence counts as a character of its own.
char32_t NextCharacter(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  int extra = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead < 0xE0) {
    extra = 1;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    extra = 2;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    extra = 3;
    code = lead & 0x07u;
  } else {
    return lead;
  }
  if (i + extra > text.size()) return lead;
  for (int k = 0; k < extra; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return lead;
    code = (code << 6) | (next & 0x3F);
  }
  i += extra;
  return code;
}

}  // namespace

SeedDigits SeedDigitsFromText(const std::string& seedText) {
  // The first eight characters, right-aligned; places in front of them hold 8.
  int values[8];
  int n = 0;
  std::size_t i = 0;
  while (n < 8 && i < seedText.size()) {
    values[n++] = static_cast<int>(NextCharacter(seedText, i) % 10);
  }
  SeedDigits d;
  d.fill(8);
  for (int k = 0; k < n; ++k) d[8 - n + k] = static_cast<std::uint8_t>(values[k]);
  return d;
}

std::string SecondsToSeedText(double seconds, const std::string& decimalSeparator) {
  // The clock is read as a single-precision number; anything it could not hold reads as 0.
  const float value = (std::isfinite(seconds) && std::fabs(seconds) <= FLT_MAX)
                          ? static_cast<float>(seconds)
                          : 0.0f;
  if (value == 0.0f) return "0";
  // Seven significant digits, correctly rounded: d.dddddde±x. The float widens to a double
  // exactly, and printf rounds the exact value as the C library's conversions all do; only
  // the digits are taken, so the decimal point of whatever locale is set does not matter.
  char buf[64];
  const int length = std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(std::fabs(value)));
  const std::string_view sci(buf, length > 0 ? static_cast<std::size_t>(length) : 0);
  const std::size_t ePos = sci.find_first_of("eE");
  std::string digits;
  for (char c : sci.substr(0, ePos)) {
    if (c >= '0' && c <= '9') digits += c;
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

}  // namespace tessary
