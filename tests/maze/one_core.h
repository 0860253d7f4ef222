// Runs the calling thread, and the threads it starts from then on, on one of the cores this
// process may use, for the life of a scope; the process's own mask comes back at its end.
#pragma once

#if defined(__linux__) && !TESSARY_NO_THREADS
#include <sched.h>

namespace tessary::testing_support {

class OneCore {
 public:
  OneCore() {
    if (sched_getaffinity(0, sizeof saved_, &saved_) != 0) return;
    int cpu = 0;
    while (!CPU_ISSET(cpu, &saved_)) ++cpu;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
  }
  ~OneCore() {
    if (pinned_) sched_setaffinity(0, sizeof saved_, &saved_);
  }
  OneCore(const OneCore&) = delete;
  OneCore& operator=(const OneCore&) = delete;

  bool Pinned() const { return pinned_; }
  // How many cores the process may use outside the scope.
  int CoresBefore() const { return CPU_COUNT(&saved_); }

 private:
  cpu_set_t saved_{};
  bool pinned_ = false;
};

}  // namespace tessary::testing_support
#endif
