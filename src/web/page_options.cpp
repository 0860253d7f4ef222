// The page's query: timer, candidates and workers, bounded, refused as a whole when one is wrong.
#include "web/page_options.h"

#include <string>

#include "platform/decimal.h"

namespace tessary::web {

std::optional<double> ParseTimerValue(std::string_view text) {
  // tessary-render's --timer grammar: decimal digits with an optional fraction, in range.
  if (text.size() > kMaxValueLength) return {};
  const std::optional<double> value = ParseDecimalNumber(text);
  if (!value || *value < 0.0 || *value >= kMaxTimerSeconds) return {};
  return value;
}

std::optional<long long> ParseCandidatesValue(std::string_view text) {
  if (text.size() > kMaxValueLength) return {};
  const std::optional<long long> value = ParseWholeNumber(text);
  if (!value || *value < 1 || *value > kMaxPageCandidates) return {};
  return value;
}

std::optional<int> ParseWorkersValue(std::string_view text) {
  if (text.size() > kMaxValueLength) return {};
  const std::optional<long long> value = ParseWholeNumber(text);
  if (!value || *value < 1 || *value > kMaxPageWorkers) return {};
  return static_cast<int>(*value);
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

PageOptions ReadPageOptions(QueryValue timer, QueryValue candidates, QueryValue workers) {
  PageOptions options;
  std::string given;
  if (timer) given = Shown("timer", *timer);
  if (candidates) given += (given.empty() ? "" : "&") + Shown("candidates", *candidates);
  if (workers) given += (given.empty() ? "" : "&") + Shown("workers", *workers);

  std::string why;
  const std::optional<double> t = timer ? ParseTimerValue(*timer) : std::nullopt;
  const std::optional<long long> n = candidates ? ParseCandidatesValue(*candidates) : std::nullopt;
  const std::optional<int> w = workers ? ParseWorkersValue(*workers) : std::nullopt;
  if (timer && !t) {
    why = "timer is a number of seconds from 0 up to 86400 (not included)";
  } else if (candidates && !n) {
    why = "candidates is a whole number from 1 to " + std::to_string(kMaxPageCandidates);
  } else if (workers && !w) {
    why = "workers is a whole number from 1 to " + std::to_string(kMaxPageWorkers);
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
  options.workers = w;
  return options;
}

}  // namespace tessary::web
