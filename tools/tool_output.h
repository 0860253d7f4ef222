// What the command-line tools share about their output: a standard output that is closed or
// cannot be written is an error, and a write that fails says why.
#pragma once

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#ifndef _WIN32
#include <fcntl.h>
#endif

namespace tessary::tools {

// The least stack (`ulimit -s`) the tools run with: their searches and drawings need some
// 40 KiB on the main thread and on each search thread.
inline constexpr unsigned long kMinStackKiB = 64;

// The system's reason for the last failure, as a message ends with it.
inline std::string SystemReason(int error) { return std::strerror(error); }

// Memory that could not be had; `what` names what it was for. The tools exit with 1.
struct OutOfMemory {
  std::string what;
};

// Runs `work`, naming what its memory was for if it cannot be had.
template <typename Work>
auto Needing(const std::string& what, Work&& work) -> decltype(work()) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    throw OutOfMemory{what};
  }
}

// A write that failed, with the system's reason.
struct WriteError {
  std::string message;
};

// Before any work: a file that may not grow further makes writes fail with the reason ("File
// too large") instead of killing the process, so the tools can clean up and say so.
inline void KeepFileSizeLimitAnError() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

// Before any work: a pipe whose reader has gone makes writes fail with the reason ("Broken
// pipe") instead of killing the process.
inline void KeepBrokenPipeAnError() {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

// Before any work, on Windows: Ctrl+C and Ctrl+Break end the tool with the exit code
// STATUS_CONTROL_C_EXIT (0xC000013A), as they end console programs, not with success.
#ifdef _WIN32
void EndOnConsoleInterrupt();  // interrupt_win32.cpp
#else
inline void EndOnConsoleInterrupt() {}
#endif

// Why standard output cannot be used at all (it is closed), or nothing. Checked before any
// work, and before anything else is opened, which would otherwise be given its number.
inline std::optional<std::string> StandardOutputUnusable() {
#ifndef _WIN32
  if (::fcntl(1, F_GETFD) == -1) return "cannot write the standard output: " + SystemReason(errno);
#endif
  return std::nullopt;
}

// Writes all of `text` to standard output, or throws WriteError.
inline void WriteOut(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
    throw WriteError{"cannot write the standard output: " + SystemReason(errno)};
  }
}

// At the end: everything written reached standard output, or throws WriteError.
inline void FlushStandardOutput() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    throw WriteError{"cannot write the standard output: " + SystemReason(errno)};
  }
}

}  // namespace tessary::tools
