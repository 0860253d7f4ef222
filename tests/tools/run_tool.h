// Running a tool from a test without a shell: its exit, its two output streams, and the
// conditions it runs under (a memory or file size limit, a standard output that is full or
// closed).
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tessary::tool_test {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;    // the exit code, or -1 when the tool did not exit by itself
  int signal = 0;   // the signal that ended it
  std::string out;  // standard output, when it went to a file
  std::string err;
};

inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of its own for each test, emptied first.
inline fs::path Scratch() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir =
      fs::path(TESSARY_TEST_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

struct RunConditions {
  std::optional<rlim_t> addressSpaceBytes;  // RLIMIT_AS
  std::optional<rlim_t> fileSizeBytes;      // RLIMIT_FSIZE
  std::optional<rlim_t> stackBytes;         // RLIMIT_STACK, as `ulimit -s` sets it
  // "" for a file in the folder; "-" for closed; "|" for a pipe whose reader has gone
  std::string stdoutPath;
  // Called with the running tool's process id until it returns false or the tool ends.
  std::function<bool(pid_t)> whileRunning;
};

// Runs the program with these arguments, without a shell; standard error (and standard
// output, unless told otherwise) go to files in `dir`. The tool is given 120 s.
inline Outcome RunTool(const std::string& program, const std::vector<std::string>& args,
                       const fs::path& dir, const RunConditions& when = {}) {
  const std::string outPath =
      when.stdoutPath.empty() ? (dir / "stdout.txt").string() : when.stdoutPath;
  int pipeEnds[2] = {-1, -1};
  if (outPath == "|" && ::pipe(pipeEnds) != 0) return {};
  const std::string errPath = (dir / "stderr.txt").string();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const auto limit = [](int resource, rlim_t bytes) {
      const rlimit l{bytes, bytes};
      if (::setrlimit(resource, &l) != 0) ::_exit(120);
    };
    if (when.addressSpaceBytes) limit(RLIMIT_AS, *when.addressSpaceBytes);
    if (when.fileSizeBytes) limit(RLIMIT_FSIZE, *when.fileSizeBytes);
    if (when.stackBytes) limit(RLIMIT_STACK, *when.stackBytes);
    limit(RLIMIT_CORE, 0);  // signals that dump a core leave none in the tests' folder
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || ::dup2(err, 2) < 0) ::_exit(121);
    if (outPath == "-") {
      ::close(1);
    } else if (outPath == "|") {
      ::close(pipeEnds[0]);
      if (::dup2(pipeEnds[1], 1) < 0) ::_exit(122);
      ::close(pipeEnds[1]);
      // The reader goes before the tool writes; what the test runs under does not leak in.
      ::signal(SIGPIPE, SIG_DFL);
    } else {
      const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || ::dup2(out, 1) < 0) ::_exit(122);
    }
    ::execve(argv[0], argv.data(), environ);
    ::_exit(123);
  }
  // The reader goes at once: every write of the tool's to the pipe fails.
  if (pipeEnds[0] >= 0) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
  }
  Outcome o;
  if (pid < 0) return o;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  bool watching = static_cast<bool>(when.whileRunning);
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << program << " still runs after 120 s";
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    if (watching) watching = when.whileRunning(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) o.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
  if (when.stdoutPath.empty()) o.out = ReadAll(outPath);
  o.err = ReadAll(errPath);
  return o;
}

}  // namespace tessary::tool_test
