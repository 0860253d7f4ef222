// The one reading of numbers typed by a person: the tools' options and the page's address.
#include "platform/decimal.h"

#include <charconv>
#include <cmath>
#include <system_error>

#if !defined(__cpp_lib_to_chars)
#include <cstdlib>
#include <string>
#endif

namespace tessary {

bool IsDecimalDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::optional<long long> ParseWholeNumber(std::string_view text) {
  if (!IsDecimalDigits(text)) return std::nullopt;
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseDecimalNumber(std::string_view text) {
  const std::size_t point = text.find('.');
  if (!IsDecimalDigits(text.substr(0, point))) return std::nullopt;
  if (point != std::string_view::npos && !IsDecimalDigits(text.substr(point + 1))) {
    return std::nullopt;
  }
  double value = 0.0;
#if defined(__cpp_lib_to_chars)
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
#else
  // A standard library without floating-point from_chars (the page's): strtod reads the
  // same digits in the "C" locale, which the page never changes.
  const std::string copy(text);
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
#endif
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace tessary
