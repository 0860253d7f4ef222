// The whole-or-nothing output file of tessary-render (POSIX).
#include "output_file.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <vector>

#ifdef __linux__
#include <linux/fs.h>
#endif

#include "tool_args.h"
#include "tool_output.h"

namespace tessary::tools {
namespace {

// Whether a signal's default action ends the process (with a core dump or without); the
// others stop, continue or are ignored. SIGKILL and SIGSTOP cannot be caught.
bool EndsTheProcess(int signal) {
  switch (signal) {
    case SIGKILL:
    case SIGSTOP:
    case SIGCHLD:
    case SIGCONT:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
    case SIGURG:
    case SIGWINCH:
      return false;
    default:
      return true;
  }
}

// The signals that the temporary file is cleaned up on: every one whose default ends the
// process and that still has its default action (not ignored, as SIGPIPE and SIGXFSZ are and
// SIGHUP under nohup, nor handled already, as a sanitizer handles faults). Found once, before
// the temporary file is made.
const sigset_t& CleanupSignals() {
  static const sigset_t set = [] {
    sigset_t s;
    sigemptyset(&s);
    for (int signal = 1; signal < NSIG; ++signal) {
      struct sigaction current {};
      if (!EndsTheProcess(signal) || sigaction(signal, nullptr, &current) != 0) continue;
      if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
      sigaddset(&s, signal);
    }
    return s;
  }();
  return set;
}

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
  SignalsHeld() { sigprocmask(SIG_BLOCK, &CleanupSignals(), &saved_); }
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

// Whether a file or folder is append-only or immutable (where the system has such flags).
bool Unchangeable(const char* path, bool folder) {
#ifdef FS_IOC_GETFLAGS
  const int fd =
      ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (fd < 0) return false;
  int flags = 0;
  const bool known = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  ::close(fd);
  return known && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
#else
  (void)path;
  (void)folder;
  return false;
#endif
}

// Whether the file is mounted on a place of its own (a bind mount), which a rename cannot replace.
bool MountedOnItsOwn(const char* file, const char* folder, const struct stat& info,
                     const struct stat& folderInfo) {
  if (info.st_dev != folderInfo.st_dev) return true;
#ifdef STATX_MNT_ID
  struct statx fileX {
  }, folderX{};
  if (::statx(AT_FDCWD, file, 0, STATX_MNT_ID, &fileX) == 0 &&
      ::statx(AT_FDCWD, folder, 0, STATX_MNT_ID, &folderX) == 0 &&
      (fileX.stx_mask & folderX.stx_mask & STATX_MNT_ID) != 0) {
    return fileX.stx_mnt_id != folderX.stx_mnt_id;
  }
#endif
  return false;
}

// Why a file that may be written still could not be replaced by the rename at the end, where
// the system tells so beforehand: it or its folder is append-only or immutable, it is a mount
// point of its own, or it lies in a sticky folder (as /tmp) and belongs to someone else. Empty
// when nothing stands in the way.
std::string NotReplaceable(const std::string& file, bool exists) {
  const std::string folder = Folder(file);
  const char* dir = folder.empty() ? "." : folder.c_str();
  struct stat folderInfo {};
  if (::stat(dir, &folderInfo) != 0) return {};  // making the temporary file says why
  if (Unchangeable(dir, true)) return SystemReason(EPERM);
  struct stat info {};
  if (!exists || ::stat(file.c_str(), &info) != 0) return {};
  if (Unchangeable(file.c_str(), false)) return SystemReason(EPERM);
  if (MountedOnItsOwn(file.c_str(), dir, info, folderInfo)) return SystemReason(EBUSY);
  const uid_t me = ::geteuid();
  if ((folderInfo.st_mode & S_ISVTX) != 0 && me != 0 && me != info.st_uid &&
      me != folderInfo.st_uid) {
    return SystemReason(EPERM);
  }
  return {};
}

}  // namespace

OutputFile::OutputFile(const std::string& target) : target_(target), final_(target) {
  const auto refuse = [this](const std::string& why) {
    throw Refused{"cannot write --out " + Quoted(target_) + ": " + why};
  };
  mode_t mode = 0;
  mode_t existing = 0;  // the mode of a file there is, or 0
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    existing = info.st_mode;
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

  const std::string why = NotReplaceable(final_, mode_t{0} != existing);
  if (!why.empty()) refuse(why);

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
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&CleanupSignals(), signal) == 1) sigaction(signal, &action, nullptr);
  }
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
