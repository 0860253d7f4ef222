// The local time of day in seconds, read from the wall clock against a cached local midnight.
#include <chrono>
#include <ctime>

#include "platform/clock.h"

namespace tessary {
namespace {

bool ToLocal(std::time_t t, std::tm& out) {
#if defined(_WIN32)
  return localtime_s(&out, &t) == 0;
#else
  return localtime_r(&t, &out) != nullptr;
#endif
}

}  // namespace

MonotonicClock& SteadyClock() {
  class Steady final : public MonotonicClock {
   public:
    double Seconds() override {
      return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
    }
  };
  static Steady clock;
  return clock;
}

SystemClock::SystemClock() = default;

double SystemClock::SecondsSinceMidnight() {
  using namespace std::chrono;
  const long long ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  long long sec = ns / 1'000'000'000;
  long long frac = ns % 1'000'000'000;
  if (frac < 0) {
    frac += 1'000'000'000;
    --sec;
  }
  // The local time is looked up only when a day begins (or the clock was set back), so that a
  // read costs no more than the wall clock itself.
  if (sec >= dayEnd_ || sec < dayStart_) {
    std::tm day{};
    bool found = false;
    if (ToLocal(static_cast<std::time_t>(sec), day)) {
      day.tm_hour = day.tm_min = day.tm_sec = 0;
      day.tm_isdst = -1;
      std::tm next = day;
      ++next.tm_mday;
      const std::time_t start = std::mktime(&day);
      const std::time_t end = std::mktime(&next);
      if (start != static_cast<std::time_t>(-1) && end != static_cast<std::time_t>(-1) &&
          start <= sec && sec < end) {
        dayStart_ = start;
        dayEnd_ = end;
        found = true;
      }
    }
    if (!found) {  // no local time to be had: count days in universal time
      dayStart_ = sec - ((sec % 86400) + 86400) % 86400;
      dayEnd_ = dayStart_ + 86400;
    }
  }
  return static_cast<double>(sec - dayStart_) + static_cast<double>(frac) * 1e-9;
}

}  // namespace tessary
