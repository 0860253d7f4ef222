// The stack a program is given: a limit too small for it to run is said before any work, rather
// than ending by a fault in the middle of it.
#pragma once

#include <optional>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace tessary {

// Why the stack limit (`ulimit -s`) is too small for a program that needs `neededKiB` KiB on its
// main thread and on each thread it starts, which take that size by default; or nothing. On
// Windows the stack's size is the program's own, not a limit that the shell sets.
inline std::optional<std::string> StackLimitTooSmall(unsigned long neededKiB) {
#ifndef _WIN32
  rlimit limit{};
  if (::getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      limit.rlim_cur < static_cast<rlim_t>(neededKiB) * 1024) {
    return "the stack limit (ulimit -s) of " + std::to_string(limit.rlim_cur / 1024) +
           " KiB is too small: at least " + std::to_string(neededKiB) + " KiB is needed";
  }
#else
  (void)neededKiB;
#endif
  return std::nullopt;
}

}  // namespace tessary
