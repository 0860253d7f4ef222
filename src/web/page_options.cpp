// The page's query: timer and candidates, bounded, refused as a whole when either is wrong.
#include "web/page_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tessary::web {

std::optional<double> ParseTimerValue(std::string_view text) {
  // What tessary-render's --timer takes: the whole text as strtod reads it, finite, in range.
  if (text.empty() || text.size() > kMaxValueLength) return {};
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return {};
  if (value < 0.0 || value >= kMaxTimerSeconds) return {};
  return value;
}

std::optional<long long> ParseCandidatesValue(std::string_view text) {
  if (text.empty() || text.size() > kMaxValueLength) return {};
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return {};
  if (value < 1 || value > kMaxPageCandidates) return {};
  return value;
}

namespace {

std::string Shown(std::string_view name, std::string_view value) {
  std::string out(name);
  out += '=';
  if (value.size() > kMaxValueLength) {
    out.append(value.substr(0, kMaxValueLength));
    out += "...";
  } else {
    out.append(value);
  }
  return out;
}

}  // namespace

PageOptions ReadPageOptions(QueryValue timer, QueryValue candidates) {
  PageOptions options;
  std::string given;
  if (timer) given = Shown("timer", *timer);
  if (candidates) given += (given.empty() ? "" : "&") + Shown("candidates", *candidates);

  std::string why;
  const std::optional<double> t = timer ? ParseTimerValue(*timer) : std::nullopt;
  const std::optional<long long> n = candidates ? ParseCandidatesValue(*candidates) : std::nullopt;
  if (timer && !t) {
    why = "timer is a number of seconds from 0 up to 86400 (not included)";
  } else if (candidates && !n) {
    why = "candidates is a whole number from 1 to " + std::to_string(kMaxPageCandidates);
  } else if (timer && !candidates) {
    why = "a timer needs candidates (a whole number from 1 to " +
          std::to_string(kMaxPageCandidates) + ")";
  }
  if (!why.empty()) {
    options.refused = "query " + given + " refused: " + why;
    return options;
  }
  options.timer = t;
  options.candidates = n;
  return options;
}

}  // namespace tessary::web
