// The page's query: timer and candidates within tessary-render's bounds, everything else ignored.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "web/page_options.h"

namespace tessary::web {
namespace {

TEST(ParsePageQuery, TakesBoundedTimerAndCandidatesAndIgnoresTheRest) {
  struct Case {
    std::string query;
    std::optional<double> timer;
    std::optional<long long> candidates;
  };
  const Case cases[] = {
      {"", {}, {}},
      {"?", {}, {}},
      {"?timer=36000.5&candidates=20", 36000.5, 20},
      {"timer=0&candidates=1", 0.0, 1},                       // the '?' is optional
      {"?candidates=1000000&timer=86399.99", 86399.99, 1000000},  // the upper bounds
      {"?timer=86400&candidates=1000001", {}, {}},            // just past them
      {"?timer=-1&candidates=0", {}, {}},
      {"?timer=nan&candidates=1.5", {}, {}},
      {"?timer=inf&candidates=-3", {}, {}},
      {"?timer=12abc&candidates=7x", {}, {}},                 // trailing text
      {"?timer=&candidates=", {}, {}},
      {"?timer=1e3&candidates=5", {}, 5},                     // digits only, as the tools
      {"?timer=0x10&candidates=+5", {}, {}},
      {"?timer=%205&candidates=5%20", {}, {}},                // blanks, as the address has them
      {"?Timer=5&candidate=5&x=1&timer", {}, {}},             // other names, no value
      {"?timer=5&timer=oops&timer=7", 7.0, {}},               // the last valid one counts
      {"?&&timer=5&&", 5.0, {}},
  };
  for (const Case& c : cases) {
    const PageOptions options = ParsePageQuery(c.query);
    EXPECT_EQ(options.timer, c.timer) << c.query;
    EXPECT_EQ(options.candidates, c.candidates) << c.query;
  }
}

}  // namespace
}  // namespace tessary::web
