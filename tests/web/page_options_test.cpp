// The page's query: timer, candidates and workers within their bounds, a timer only with a
// count, and a query with anything wrong refused as a whole with a reason that names it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "web/page_options.h"

namespace tessary::web {
namespace {

TEST(ReadPageOptions, TakesBoundedValuesAndRefusesTheWholeQueryOtherwise) {
  struct Case {
    QueryValue timer, candidates;
    std::optional<double> takenTimer;
    std::optional<long long> takenCandidates;
    const char* refusedFor;  // nullptr: taken; else a part of the reason
  };
  const std::string longDigits(kMaxValueLength + 1, '1');
  const Case cases[] = {
      {{}, {}, {}, {}, nullptr},
      {"36000.5", "20", 36000.5, 20, nullptr},
      {"0", "1", 0.0, 1, nullptr},
      {"86399.99", "20000", 86399.99, 20000, nullptr},  // the upper bounds
      {{}, "20000", {}, 20000, nullptr},                // a count with the real clock
      {{},
       "20001",
       {},
       {},
       "candidates=20001 refused: candidates is a whole number from 1 to 20000"},
      {"100", {}, {}, {}, "timer=100 refused: a timer needs candidates"},
      {"100", "0", {}, {}, "candidates=0 refused"},
      {"100", "-5", {}, {}, "candidates=-5 refused"},
      {"100", "abc", {}, {}, "candidates=abc refused"},
      {"100", "1000001", {}, {}, "timer=100&candidates=1000001 refused"},
      {"100", "", {}, {}, "candidates= refused"},
      {"100", "1.5", {}, {}, "refused"},
      {"86400", "5", {}, {}, "timer=86400&candidates=5 refused: timer is a number"},
      {"-1", "5", {}, {}, "refused"},
      {"nan", "5", {}, {}, "refused"},
      {"inf", "5", {}, {}, "refused"},
      {"12abc", "5", {}, {}, "refused"},
      {"", "5", {}, {}, "refused"},
      {"1e3", "5", {}, {}, "refused"},  // digits only, as tessary-render's --timer
      {"0x10", "5", {}, {}, "refused"},
      {" 5", "5", {}, {}, "refused"},  // blanks, as the address has them
      {"5", "+5", {}, {}, "refused"},
      {"5", longDigits, {}, {}, "candidates=11111111111111111111111111111111... refused"},
  };
  for (const Case& c : cases) {
    const PageOptions o = ReadPageOptions(c.timer, c.candidates);
    EXPECT_EQ(o.workers, std::nullopt);
    const std::string label =
        std::string(c.timer.value_or("-")) + " / " + std::string(c.candidates.value_or("-"));
    EXPECT_EQ(o.timer, c.takenTimer) << label;
    EXPECT_EQ(o.candidates, c.takenCandidates) << label;
    if (c.refusedFor == nullptr) {
      EXPECT_EQ(o.refused, "") << label;
    } else {
      EXPECT_NE(o.refused.find(c.refusedFor), std::string::npos) << label << ": " << o.refused;
    }
  }
}

TEST(ReadPageOptions, TakesOneToSixtyFourWorkersAndRefusesTheWholeQueryOtherwise) {
  struct Case {
    QueryValue timer, candidates, workers;
    std::optional<int> takenWorkers;
    std::optional<long long> takenCandidates;
    const char* refusedFor;  // nullptr: taken; else a part of the reason
  };
  const Case cases[] = {
      {{}, {}, "1", 1, {}, nullptr},
      {{}, {}, "64", 64, {}, nullptr},
      {"36000.5", "20", "4", 4, 20, nullptr},
      {{}, {}, "0", {}, {}, "workers=0 refused: workers is a whole number from 1 to 64"},
      {{}, {}, "65", {}, {}, "workers=65 refused"},
      {{}, "20", "1.5", {}, {}, "candidates=20&workers=1.5 refused"},  // the count goes too
      {{}, {}, "", {}, {}, "workers= refused"},
      {{}, {}, "+4", {}, {}, "refused"},
      {"100", {}, "4", {}, {}, "a timer needs candidates"},
  };
  for (const Case& c : cases) {
    const PageOptions o = ReadPageOptions(c.timer, c.candidates, c.workers);
    const std::string label = std::string(c.workers.value_or("-"));
    EXPECT_EQ(o.workers, c.takenWorkers) << label;
    EXPECT_EQ(o.candidates, c.takenCandidates) << label;
    if (c.refusedFor == nullptr) {
      EXPECT_EQ(o.refused, "") << label;
    } else {
      EXPECT_NE(o.refused.find(c.refusedFor), std::string::npos) << label << ": " << o.refused;
    }
  }
}

}  // namespace
}  // namespace tessary::web
