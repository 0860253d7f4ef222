// A file that a tool writes as a whole or not at all: the data goes to a temporary file beside
// the target, which replaces the target only once everything is written and on the disk. On
// any failure, and on every signal that ends the process and can be caught (on Windows: the
// console's Ctrl+C, Ctrl+Break and close), the temporary file goes and an earlier file of that
// name stays as it was. SIGKILL may leave it.
// output_file.cpp is the POSIX implementation, output_file_win32.cpp the Windows one.
#pragma once

#include <string>
#include <string_view>

namespace tessary::tools {

class OutputFile {
 public:
  // Why a target was refused before any work: it exists and is not a regular file (a folder,
  // a FIFO, a device), it may not be written, or no file can be made beside it.
  struct Refused {
    std::string message;
  };

  // Makes the temporary file for `target` (the name's own bytes); throws Refused. One
  // OutputFile at a time: the signal handlers it installs serve that one.
  explicit OutputFile(const std::string& target);
  ~OutputFile();  // discards the temporary file unless committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Writes all of `data` to the temporary file; throws WriteError with the system's reason.
  void Write(std::string_view data);
  // Flushes the data to the disk, closes the temporary file and puts it in the target's place;
  // throws WriteError (the temporary file is then gone).
  void Commit();
  // Removes the temporary file; the target stays as it was.
  void Discard();

 private:
  [[noreturn]] void Fail(int error);

  std::string target_;  // the name as given, for messages
  std::string final_;   // the file replaced: the target, or the file a link names
  std::string temp_;
  int fd_ = -1;  // POSIX: the temporary file's descriptor (Windows keeps its handle apart)
};

}  // namespace tessary::tools
