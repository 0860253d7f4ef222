// The file test and the detached program start on POSIX systems (Windows has its own in win32.cpp).
#include "platform/system_services.h"

#ifndef _WIN32
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace tessary {

bool DesktopServices::FileExists(const std::string& path) { return FileExistsOnDisk(path); }

bool DesktopServices::StartProgram(const std::string& path) { return StartProgramDetached(path); }

#ifndef _WIN32

namespace {

bool MakePipe(int fds[2]) {
#ifdef __linux__
  return ::pipe2(fds, O_CLOEXEC) == 0;
#else
  if (::pipe(fds) != 0) return false;
  ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
  return true;
#endif
}

// Tells the waiting intermediate that the start failed; async-signal-safe calls only.
[[noreturn]] void ReportAndExit(int fd, int error) {
  if (::write(fd, &error, sizeof error) < 0) {
    // Four bytes into an empty pipe do not fail in practice.
  }
  ::_exit(127);
}

}  // namespace

bool FileExistsOnDisk(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool StartProgramDetached(const std::string& path) {
  // A relative path would start whatever program of that name the current folder holds.
  if (path.empty() || path.front() != '/') return false;
  // Everything the children use is made here: after fork a child may only make
  // async-signal-safe calls, and this process may have other threads.
  std::string program = path;
  char* const argv[] = {program.data(), nullptr};
  int report[2];
  if (!MakePipe(report)) return false;

  const pid_t intermediate = ::fork();
  if (intermediate == 0) {
    // The intermediate starts the program and leaves as soon as it knows whether the start
    // worked, so the program is adopted by the system and never becomes our zombie.
    const pid_t worker = ::fork();
    if (worker == 0) {
      ::close(report[0]);
      ::setsid();
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      ::signal(SIGPIPE, SIG_DFL);
      ::signal(SIGCHLD, SIG_DFL);
      // The path itself: no search, no shell. The report pipe closes when this succeeds.
      ::execve(argv[0], argv, environ);
      ReportAndExit(report[1], errno);
    }
    ::close(report[1]);
    if (worker < 0) ::_exit(1);
    int error = 0;
    ssize_t got = 0;
    do {
      got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    if (got == 0) ::_exit(0);  // end of file without a report: the program is running
    int status = 0;
    while (::waitpid(worker, &status, 0) < 0 && errno == EINTR) {
    }
    ::_exit(1);
  }
  ::close(report[0]);
  ::close(report[1]);
  if (intermediate < 0) return false;

  int status = 0;
  pid_t waited = 0;
  do {
    waited = ::waitpid(intermediate, &status, 0);
  } while (waited < 0 && errno == EINTR);
  return waited == intermediate && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

#endif

}  // namespace tessary
