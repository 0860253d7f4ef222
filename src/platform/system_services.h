// The file test, the program start and the message box that the About box asks of the system.
#pragma once

#include <string>

namespace tessary {

// The buttons a message box offers.
enum class MsgBoxButtons { kOkOnly };

class SystemServices {
 public:
  virtual ~SystemServices() = default;

  // True when `path` names an existing regular file (links followed).
  virtual bool FileExists(const std::string& path) = 0;
  // Starts the program `path` on its own, in a normal window with the focus, and returns at
  // once without waiting for it. The whole path is the program: it is not split at spaces,
  // searched for, expanded or handed to a shell, and it is the program's only argument
  // (argv[0]). Only an absolute path is started (on Windows a fully qualified one: a drive
  // and a separator, or a share): a relative one would depend on the current folder. False
  // when the program could not be started.
  virtual bool StartProgram(const std::string& path) = 0;
  // Shows `prompt` in a modal message box captioned `title`; returns when it is closed.
  virtual void MsgBox(const std::string& prompt, MsgBoxButtons buttons,
                      const std::string& title) = 0;
};

// The file test and the program start of this operating system. The message box belongs to
// the window system, so the front end supplies it.
class DesktopServices : public SystemServices {
 public:
  bool FileExists(const std::string& path) override;
  bool StartProgram(const std::string& path) override;
};

// The same services as free functions, for code that has no SystemServices at hand.
bool FileExistsOnDisk(const std::string& path);
// On POSIX systems the program runs detached: it is started from a short-lived intermediate
// process that waits only until the program's image has replaced the worker and is reaped
// before this returns, so no child of ours is left behind; the program gets a session of its
// own. A program that cannot be executed (missing, a folder, not executable, not a valid
// image) gives false.
bool StartProgramDetached(const std::string& path);

}  // namespace tessary
