// The whole-or-nothing output file of tessary-render (POSIX).
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "tool_args.h"
#include "tool_output.h"

namespace tessary::tools {
namespace {

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The temporary file's name while it exists, for the signal handler.
const char* volatile gTempName = nullptr;

extern "C" void RemoveTempAndEnd(int signal) {
  if (const char* name = gTempName) ::unlink(name);
  // The handler was reset on entry: the signal ends the process once this returns.
  ::raise(signal);
}

// Holds the cleanup signals back for the life of a scope.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kCleanupSignals) sigaddset(&set, s);
    sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

OutputFile::OutputFile(const std::string& target) : target_(target), final_(target) {
  const auto refuse = [this](const std::string& why) {
    throw Refused{"cannot write --out " + Quoted(target_) + ": " + why};
  };
  mode_t mode = 0;
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) {
      throw Refused{"--out " + Quoted(target_) + " is not a regular file"};
    }
    if (::access(target.c_str(), W_OK) != 0) refuse(SystemReason(errno));
    mode = info.st_mode & 07777;
    // A link is followed: the file it names is replaced, the link stays.
    if (::lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
      char* real = ::realpath(target.c_str(), nullptr);
      if (real == nullptr) refuse(SystemReason(errno));
      final_ = real;
      std::free(real);
    }
  } else if (errno != ENOENT) {
    refuse(SystemReason(errno));
  } else if (::lstat(target.c_str(), &info) == 0) {
    refuse("a link to a file that does not exist");
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }

  std::string name = Folder(final_) + ".tessary-render-XXXXXX";
  std::vector<char> pattern(name.begin(), name.end());
  pattern.push_back('\0');
  const SignalsHeld held;
  fd_ = ::mkstemp(pattern.data());
  if (fd_ < 0) refuse(SystemReason(errno));
  temp_ = pattern.data();
  gTempName = temp_.c_str();
  if (::fchmod(fd_, mode) != 0) {
    const int error = errno;
    Discard();
    refuse(SystemReason(error));
  }
  struct sigaction action {};
  action.sa_handler = RemoveTempAndEnd;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int s : kCleanupSignals) sigaction(s, &action, nullptr);
}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Fail(int error) {
  Discard();
  throw WriteError{"cannot write " + Quoted(target_) + ": " + SystemReason(error)};
}

void OutputFile::Write(std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd_, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
}

void OutputFile::Commit() {
  if (::fsync(fd_) != 0) Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail(errno);
  {
    const SignalsHeld held;
    if (::rename(temp_.c_str(), final_.c_str()) != 0) {
      const int error = errno;
      Fail(error);
    }
    gTempName = nullptr;
    temp_.clear();
  }
  // The new name on the disk too; a folder that cannot be synced changes nothing of the result.
  const std::string folder = Folder(final_);
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

void OutputFile::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (temp_.empty()) return;
  const SignalsHeld held;
  ::unlink(temp_.c_str());
  gTempName = nullptr;
  temp_.clear();
}

}  // namespace tessary::tools
