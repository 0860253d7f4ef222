// The real file test and program start: exact paths, no shell, no child left behind.
#include "platform/system_services.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tessary {
namespace {

namespace fs = std::filesystem;

constexpr char kProbeLogVariable[] = "TESSARY_PROBE_LOG";

// When this test program is itself the program started, it appends its command line (each
// argument followed by a zero byte) to the log named in the environment and leaves before any
// test runs.
[[maybe_unused]] const bool kIsProbe = [] {
  const char* log = std::getenv(kProbeLogVariable);
  if (log == nullptr) return false;
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT, 0600);
  if (fd >= 0) {
    if (::write(fd, cmdline.data(), cmdline.size()) < 0) {
    }
    ::close(fd);
  }
  ::_exit(0);
}();

// True when this process has no child left, running or zombie.
bool NoChildren() {
  int status = 0;
  return ::waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD;
}

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tessary-start-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    saved_cwd_ = fs::current_path();
    fs::current_path(root_);  // where a shell would leave its traces
  }
  void TearDown() override {
    ::unsetenv(kProbeLogVariable);
    fs::current_path(saved_cwd_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  std::string Make(const fs::path& file, const std::string& text, fs::perms perms) {
    std::ofstream(file) << text;
    fs::permissions(file, perms);
    return file.string();
  }

  fs::path root_;
  fs::path saved_cwd_;
};

TEST_F(ServicesTest, StartsExactlyThePathGivenAsOneProgram) {
  const fs::path folder = root_ / "my tools; touch injected1; $(touch injected2) `touch injected3`";
  fs::create_directories(folder);
  const fs::path program = folder / "probe & 'q' \"w\" | touch injected4 > out";
  fs::create_symlink(fs::read_symlink("/proc/self/exe"), program);
  const fs::path log = root_ / "log";
  ::setenv(kProbeLogVariable, log.c_str(), 1);

  ASSERT_TRUE(StartProgramDetached(program.string()));
  EXPECT_TRUE(NoChildren());

  // The program is not waited for: give it time to leave its line.
  std::string written;
  for (int i = 0; i < 2000 && written.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(log, std::ios::binary);
    written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::ifstream in(log, std::ios::binary);
  written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());

  // One run, whose only argument is the whole path.
  EXPECT_EQ(written, program.string() + '\0');
  for (const auto& entry : fs::recursive_directory_iterator(root_)) {
    EXPECT_EQ(entry.path().filename().string().rfind("injected", 0), std::string::npos)
        << entry.path();
    EXPECT_NE(entry.path().filename(), "out") << entry.path();
  }
}

TEST_F(ServicesTest, ProgramsThatCannotRunFailWithoutAShell) {
  const fs::path folder = root_ / "with space";
  fs::create_directories(folder);
  const std::string notExecutable =
      Make(folder / "plain.sh", "#!/bin/sh\ntouch ran\n", fs::perms::owner_read);
  // Executable but no interpreter line: a shell would run it, execve refuses it.
  const std::string noInterpreter = Make(folder / "bare", "touch ran\n", fs::perms::owner_all);

  // A program of that name in the current folder (the test's root): a relative path would
  // start it.
  fs::create_symlink(fs::read_symlink("/proc/self/exe"), root_ / "probe");
  fs::create_symlink(fs::read_symlink("/proc/self/exe"), folder / "probe");
  ::setenv(kProbeLogVariable, (root_ / "ran").c_str(), 1);

  for (const std::string& path :
       {std::string(), (root_ / "missing").string(), folder.string(), notExecutable, noInterpreter,
        std::string("true"), std::string("/bin/true --help"), std::string("probe"),
        std::string("./probe"), std::string("with space/probe")}) {
    EXPECT_FALSE(StartProgramDetached(path)) << path;
    EXPECT_TRUE(NoChildren()) << path;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(root_ / "ran"));
}

class DiskServices final : public DesktopServices {
 public:
  void MsgBox(const std::string&, MsgBoxButtons, const std::string&) override {}
};

TEST_F(ServicesTest, FileExistsOnlyForFiles) {
  const std::string file = Make(root_ / "MSINFO32.EXE", "x", fs::perms::owner_read);
  fs::create_symlink(file, root_ / "link");
  fs::create_symlink(root_ / "gone", root_ / "dangling");
  fs::create_directories(root_ / "folder");
  DiskServices services;

  EXPECT_TRUE(services.FileExists(file));
  EXPECT_TRUE(services.FileExists((root_ / "link").string()));
  EXPECT_FALSE(services.FileExists((root_ / "dangling").string()));
  EXPECT_FALSE(services.FileExists((root_ / "folder").string()));
  EXPECT_FALSE(services.FileExists((root_ / "msinfo32.exe").string()));
  EXPECT_FALSE(services.FileExists(""));
}

}  // namespace
}  // namespace tessary

#endif
