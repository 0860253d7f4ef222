// The page's query: timer and candidates, bounded, everything else ignored.
#include "web/page_options.h"

#include "platform/decimal.h"

namespace tessary::web {
namespace {

std::optional<double> ParseTimer(std::string_view text) {
  // The tools' number grammar: digits with an optional fraction, in range.
  const std::optional<double> value = ParseDecimalNumber(text);
  if (!value || *value < 0.0 || *value >= kMaxTimerSeconds) return {};
  return value;
}

std::optional<long long> ParseCandidates(std::string_view text) {
  const std::optional<long long> value = ParseWholeNumber(text);
  if (!value || *value < 1 || *value > kMaxCandidates) return {};
  return value;
}

}  // namespace

PageOptions ParsePageQuery(std::string_view query) {
  PageOptions options;
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    const std::size_t eq = pair.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view name = pair.substr(0, eq);
    const std::string_view value = pair.substr(eq + 1);
    if (name == "timer") {
      if (const auto v = ParseTimer(value)) options.timer = v;
    } else if (name == "candidates") {
      if (const auto v = ParseCandidates(value)) options.candidates = v;
    }
  }
  return options;
}

}  // namespace tessary::web
