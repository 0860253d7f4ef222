// The clock of seconds since midnight, with a fractional part; it restarts at 0 at midnight.
#pragma once

namespace tessary {

// A clock reads from 0 up to this, not included.
constexpr double kSecondsPerDay = 86400.0;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double SecondsSinceMidnight() = 0;
};

// The local time of day, cheap enough to read once per seed-search candidate.
class SystemClock final : public Clock {
 public:
  SystemClock();
  double SecondsSinceMidnight() override;

 private:
  long long dayStart_ = 0;  // local midnight of the current day, in the wall clock's seconds
  long long dayEnd_ = 0;    // the next local midnight
};

// A clock that never goes back, in seconds from a start of its own: what a deadline is set and
// checked on. It may be read from any thread.
class MonotonicClock {
 public:
  virtual ~MonotonicClock() = default;
  virtual double Seconds() = 0;
};

// The system's steady clock; one for the whole program.
MonotonicClock& SteadyClock();

// A clock that reads what a test sets, optionally advancing by a step at every read.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(double start = 0.0, double stepPerRead = 0.0)
      : now_(start), step_(stepPerRead) {}
  double SecondsSinceMidnight() override {
    const double t = now_;
    now_ += step_;
    if (wrapAt_ > 0.0 && now_ >= wrapAt_) now_ -= wrapAt_;
    return t;
  }
  void Set(double seconds) { now_ = seconds; }
  void SetStep(double step) { step_ = step; }
  void WrapAt(double seconds) { wrapAt_ = seconds; }  // e.g. 86400: passes midnight
  double Now() const { return now_; }

 private:
  double now_;
  double step_;
  double wrapAt_ = 0.0;
};

}  // namespace tessary
