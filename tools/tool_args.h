// What the command-line tools share: the search's bounds, how a number too large is told, and
// how an argument is echoed.
#pragma once

#include <string>
#include <string_view>

#include "maze/maze.h"

namespace tessary::tools {

// The most candidates a seed search may be asked for, and the longest budget.
inline constexpr long long kMaxCandidates = kMaxCountedCandidates;
inline constexpr double kMaxBudgetSeconds = 60.0;

// Whether `text` is decimal digits only, one or more: a number, if perhaps too large for one.
inline bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The length of the well-formed UTF-8 sequence at the start of `s` (code points up to U+10FFFF,
// no surrogates, no overlong forms), or 0 when it does not start with one.
inline std::size_t Utf8SequenceLength(std::string_view s) {
  const auto byte = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(0);
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (b0 < 0x80) return 1;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < n || byte(1) < lo || byte(1) > hi) return 0;
  for (std::size_t i = 2; i < n; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return n;
}

// An argument as a message shows it: in single quotes, on one line, with C-style escapes for
// the quote, the backslash, control characters (C0, DEL and C1) and bytes that are not UTF-8.
inline std::string Quoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "'";
  const auto escapeByte = [&out](unsigned char b) {
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 15];
  };
  while (!text.empty()) {
    const auto b = static_cast<unsigned char>(text[0]);
    const std::size_t n = Utf8SequenceLength(text);
    const bool c1 = n == 2 && b == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0;
    if (n == 0) {
      escapeByte(b);
      text.remove_prefix(1);
      continue;
    }
    if (c1) {
      escapeByte(b);
      escapeByte(static_cast<unsigned char>(text[1]));
    } else if (b == '\n') {
      out += "\\n";
    } else if (b == '\r') {
      out += "\\r";
    } else if (b == '\t') {
      out += "\\t";
    } else if (b == '\\' || b == '\'') {
      out += '\\';
      out += static_cast<char>(b);
    } else if (b < 0x20 || b == 0x7F) {
      escapeByte(b);
    } else {
      out.append(text.substr(0, n));
    }
    text.remove_prefix(n);
  }
  out += '\'';
  return out;
}

}  // namespace tessary::tools
