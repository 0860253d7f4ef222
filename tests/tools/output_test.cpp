// The tools when a resource runs short: too little memory, a file that may not grow, a full or
// closed standard output, a signal during the work, a target that is no regular file. Each
// failure is one line on standard error and exit code 1 (2 for a refused target), and an
// earlier file of the target's name stays exactly as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "run_tool.h"

namespace {

namespace fs = std::filesystem;
using tessary::tool_test::Outcome;
using tessary::tool_test::ReadAll;
using tessary::tool_test::RunConditions;
using tessary::tool_test::RunTool;
using tessary::tool_test::Scratch;

constexpr rlim_t kMiB = 1 << 20;
constexpr char kEarlier[] = "an earlier picture\n";

// The names in a folder, sorted.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void ExpectOneLine(const Outcome& o, const std::string& start) {
  EXPECT_EQ(o.err.rfind(start, 0), 0u) << o.err;
  EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "not one line: " << o.err;
}

// The picture's size from its PNG header, or 0 x 0.
std::pair<unsigned, unsigned> PngSize(const fs::path& file) {
  const std::string head = ReadAll(file).substr(0, 24);
  if (head.size() < 24 || head.substr(0, 8) != "\x89PNG\r\n\x1a\n") return {0, 0};
  const auto be32 = [&head](std::size_t at) {
    unsigned v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(head[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

#ifdef TESSARY_RENDER_TOOL

std::vector<std::string> Render(const std::string& style, const std::string& size,
                                const std::string& candidates, const fs::path& out) {
  return {"--style", style, "--size",       size,       "--tilt", "30",
          "--timer", "100", "--candidates", candidates, "--out",  out.string()};
}

// A folder in the scratch area with the output folder "shots", holding an earlier picture or
// (`earlier` false) nothing.
struct Target {
  fs::path dir = Scratch();
  fs::path shots = dir / "shots";
  fs::path file = shots / "maze.png";
  bool earlier;
  explicit Target(bool withEarlier = true) : earlier(withEarlier) {
    fs::create_directory(shots);
    if (earlier) std::ofstream(file, std::ios::binary) << kEarlier;
  }
  // The earlier picture as it was, or still no file at all; no temporary file left.
  void ExpectUntouched() const {
    if (!earlier) {
      EXPECT_EQ(Names(shots), std::vector<std::string>{});
      return;
    }
    EXPECT_EQ(Names(shots), std::vector<std::string>{"maze.png"});
    EXPECT_EQ(ReadAll(file), kEarlier);
  }
};

// Too little memory for the picture or the game at the size asked: one line naming what could
// not be had, never a smaller picture. Address-space limits need a build without sanitizers,
// whose shadow memory takes the whole address space.
TEST(ToolOutput, RenderWithTooLittleMemoryFailsWithoutAPicture) {
#if defined(TESSARY_SANITIZED_BUILD)
  GTEST_SKIP() << "address-space limits do not work in a sanitizer build";
#else
  struct Case {
    const char* style;
    rlim_t limitKiB;
    bool earlier;  // an earlier picture to keep, or no file to leave
  };
  // 8192 x 8192 needs a framebuffer of 256 MiB: below it and just above it.
  for (const Case& c :
       {Case{"square", 332800, true}, Case{"hex", 332800, false}, Case{"hex", 200000, true},
        Case{"square", 200000, false}, Case{"square", 100000, true}}) {
    SCOPED_TRACE(std::string(c.style) + " under " + std::to_string(c.limitKiB) + " KiB");
    const Target t(c.earlier);
    RunConditions when;
    when.addressSpaceBytes = c.limitKiB * 1024;
    const Outcome o =
        RunTool(TESSARY_RENDER_TOOL, Render(c.style, "8192x8192", "50", t.file), t.dir, when);
    EXPECT_EQ(o.code, 1) << o.err;
    EXPECT_EQ(o.out, "");
    ExpectOneLine(o, "tessary-render: not enough memory for ");
    t.ExpectUntouched();
  }
#endif
}

// A file that may not grow beyond 64 KiB: the write fails with the system's reason.
TEST(ToolOutput, RenderToAFileThatCannotGrowKeepsTheEarlierFile) {
  for (const bool earlier : {true, false}) {
    SCOPED_TRACE(earlier ? "over an earlier file" : "a new file");
    const Target t(earlier);
    RunConditions when;
    when.fileSizeBytes = 64 * 1024;
    const Outcome o =
        RunTool(TESSARY_RENDER_TOOL, Render("square", "2000x2000", "1", t.file), t.dir, when);
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.out, "");
    ExpectOneLine(o, "tessary-render: cannot write '" + t.file.string() +
                         "': " + std::strerror(EFBIG) + "\n");
    t.ExpectUntouched();
  }
}

// A full standard output, a closed one, and a pipe whose reader has gone (`tessary-render ... |
// true`): the tool is not killed by SIGPIPE, says so and leaves no temporary file.
TEST(ToolOutput, RenderStopsAtAFullOrClosedStandardOutput) {
  for (const char* out : {"/dev/full", "-", "|"}) {
    SCOPED_TRACE(out);
    const Target t;
    RunConditions when;
    when.stdoutPath = out;
    const Outcome o =
        RunTool(TESSARY_RENDER_TOOL, Render("square", "40x30", "1", t.file), t.dir, when);
    EXPECT_EQ(o.signal, 0);
    EXPECT_EQ(o.code, 1);
    const std::string reason = std::strerror(out[0] == '-'   ? EBADF
                                             : out[0] == '|' ? EPIPE
                                                             : ENOSPC);
    ExpectOneLine(o, "tessary-render: cannot write the standard output: " + reason + "\n");
    t.ExpectUntouched();
  }
}

// A signal whose default ends the process, while a large picture is made: the temporary file
// goes, the earlier file stays, and the tool ends by that signal (those that dump a core too).
TEST(ToolOutput, RenderEndedBySignalKeepsTheEarlierFile) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                           SIGPROF, SIGXCPU, SIGRTMIN, SIGRTMAX}) {
    SCOPED_TRACE(strsignal(signal));
    const Target t;
    bool sent = false;
    std::optional<std::chrono::steady_clock::time_point> made;
    RunConditions when;
    when.whileRunning = [&](pid_t pid) {
      // The temporary file is made before the work: the signal comes well into the work.
      if (!made && Names(t.shots).size() == 2) made = std::chrono::steady_clock::now();
      if (!made || std::chrono::steady_clock::now() - *made < std::chrono::milliseconds(300)) {
        return true;
      }
      ::kill(pid, signal);
      sent = true;
      return false;
    };
    const Outcome o =
        RunTool(TESSARY_RENDER_TOOL, Render("square", "8192x8192", "100000", t.file), t.dir, when);
    ASSERT_TRUE(sent);
    EXPECT_EQ(o.signal, signal) << o.err;
    t.ExpectUntouched();
  }
}

// Flags a file or folder append-only for the life of the object, where the test may (as root,
// on a file system with such flags).
class AppendOnly {
 public:
  explicit AppendOnly(const fs::path& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    int flags = 0;
    if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_APPEND_FL;
      set_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }
  }
  ~AppendOnly() {
    int flags = 0;
    if (set_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_APPEND_FL;
      ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
    }
    if (fd_ >= 0) ::close(fd_);
  }
  AppendOnly(const AppendOnly&) = delete;
  AppendOnly& operator=(const AppendOnly&) = delete;
  bool Set() const { return set_; }

 private:
  fs::path path_;
  int fd_ = -1;
  bool set_ = false;
};

// A file bind-mounted over the target for the life of the object, where the test may.
class BindMount {
 public:
  BindMount(const fs::path& source, const fs::path& target) : target_(target) {
    mounted_ = ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
  }
  ~BindMount() {
    if (mounted_) ::umount(target_.c_str());
  }
  BindMount(const BindMount&) = delete;
  BindMount& operator=(const BindMount&) = delete;
  bool Set() const { return mounted_; }

 private:
  fs::path target_;
  bool mounted_ = false;
};

// A target that may be written but that a rename at the end could not replace, or a folder
// whose temporary file could not be renamed or removed again: refused before the work, as an
// unwritable one is, with the system's reason, leaving nothing behind.
TEST(ToolOutput, RenderRefusesATargetThatCannotBeReplaced) {
  enum class Guard { kAppendOnlyFile, kAppendOnlyFolder, kMount };
  struct Case {
    const char* label;
    bool earlier;
    int reason;
    Guard guard;  // what stands in the way
  };
  int tried = 0;
  for (const Case& c :
       {Case{"an append-only file", true, EPERM, Guard::kAppendOnlyFile},
        Case{"an append-only folder, a file there", true, EPERM, Guard::kAppendOnlyFolder},
        Case{"an append-only folder, no file", false, EPERM, Guard::kAppendOnlyFolder},
        Case{"a file mounted on the target", true, EBUSY, Guard::kMount}}) {
    SCOPED_TRACE(c.label);
    const Target t(c.earlier);
    std::optional<AppendOnly> appendOnly;
    std::optional<BindMount> mount;
    const fs::path source = t.dir / "source.png";
    if (c.guard == Guard::kMount) {
      std::ofstream(source, std::ios::binary) << kEarlier;
      mount.emplace(source, t.file);
      if (!mount->Set()) continue;
    } else {
      appendOnly.emplace(c.guard == Guard::kAppendOnlyFolder ? t.shots : t.file);
      if (!appendOnly->Set()) continue;
    }
    ++tried;
    const Outcome o = RunTool(TESSARY_RENDER_TOOL, Render("square", "40x30", "1", t.file), t.dir);
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(o.out, "");
    ExpectOneLine(o, "tessary-render: cannot write --out '" + t.file.string() +
                         "': " + std::strerror(c.reason) + "\n");
    t.ExpectUntouched();
  }
  if (tried == 0) GTEST_SKIP() << "needs the rights to set file flags and to mount";
}

// A target that exists and is not a regular file is refused before any work (a FIFO would
// block the tool for ever, a device would get the picture).
TEST(ToolOutput, RenderRefusesATargetThatIsNoRegularFile) {
  const fs::path dir = Scratch();
  ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0644), 0);
  fs::create_directory(dir / "folder.png");
  fs::create_symlink(dir / "fifo.png", dir / "link.png");
  for (const fs::path& target :
       {dir / "fifo.png", dir / "folder.png", dir / "link.png", fs::path("/dev/null")}) {
    SCOPED_TRACE(target);
    const auto start = std::chrono::steady_clock::now();
    const Outcome o =
        RunTool(TESSARY_RENDER_TOOL, Render("square", "8192x8192", "1000000", target), dir);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(o.code, 2);
    ExpectOneLine(o, "tessary-render: --out '" + target.string() + "' is not a regular file\n");
  }
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"fifo.png", "folder.png", "link.png",
                                                  "stderr.txt", "stdout.txt"}));
  EXPECT_TRUE(fs::is_fifo(dir / "fifo.png"));
}

// A picture replaces the earlier file whole, at the size asked for, keeping the file's mode;
// through a link the file it names is replaced and the link stays.
TEST(ToolOutput, RenderReplacesTheEarlierFileWhole) {
  for (const bool throughLink : {false, true}) {
    SCOPED_TRACE(throughLink ? "through a link" : "the file itself");
    const Target t;
    fs::permissions(t.file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path target = throughLink ? t.dir / "link.png" : t.file;
    if (throughLink) fs::create_symlink(t.file, target);
    const Outcome o = RunTool(TESSARY_RENDER_TOOL, Render("hex", "301x203", "2", target), t.dir);
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(PngSize(t.file), std::make_pair(301u, 203u));
    EXPECT_EQ(fs::status(t.file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names(t.shots), std::vector<std::string>{"maze.png"});
    EXPECT_EQ(fs::is_symlink(target), throughLink);
  }
}

#endif

// A stack limit too small for the tools (`ulimit -s 32`) is said before any work, with exit code
// 1; the least limit they accept is enough for a search on several threads and a drawing.
TEST(ToolOutput, ToolsRefuseTooSmallAStack) {
#if defined(TESSARY_SANITIZED_BUILD)
  GTEST_SKIP() << "the sanitizers need stacks of their own";
#else
  const fs::path dir = Scratch();
  struct Case {
    const char* tool;
    const char* prefix;
    std::vector<std::string> args;
  };
  std::vector<Case> cases{{TESSARY_MAZE_TOOL,
                           "tessary-maze: ",
                           {"search", "--style", "hex", "--cols", "101", "--rows", "60",
                            "--seed-text", "1", "--candidates", "500", "--threads", "4"}}};
#ifdef TESSARY_RENDER_TOOL
  cases.push_back({TESSARY_RENDER_TOOL,
                   "tessary-render: ", Render("hex", "1600x1200", "500", dir / "stack.png")});
  cases.back().args.push_back("--hint");
#endif
  for (const Case& c : cases) {
    for (const rlim_t kib : {32, 40, 63}) {
      SCOPED_TRACE(std::string(c.prefix) + std::to_string(kib) + " KiB");
      RunConditions when;
      when.stackBytes = kib * 1024;
      const Outcome o = RunTool(c.tool, c.args, dir, when);
      EXPECT_EQ(o.code, 1);
      EXPECT_EQ(o.out, "");
      ExpectOneLine(o, std::string(c.prefix) + "the stack limit (ulimit -s) of " +
                           std::to_string(kib) + " KiB is too small: at least 64 KiB is needed\n");
    }
    SCOPED_TRACE(std::string(c.prefix) + "64 KiB");
    RunConditions when;
    when.stackBytes = 64 * 1024;
    const Outcome o = RunTool(c.tool, c.args, dir, when);
    EXPECT_EQ(o.code, 0) << o.err;
  }
#endif
}

// The help, asked for alone or after a command, to a full standard output: a failed write like
// any other, never an abort.
TEST(ToolOutput, HelpToAFullOutputFails) {
  std::vector<std::pair<std::string, std::vector<std::string>>> cases;
  for (const char* command : {"grid", "search", "layout"}) {
    cases.push_back({TESSARY_MAZE_TOOL, {command, "--help"}});
  }
  cases.push_back({TESSARY_MAZE_TOOL, {"--help"}});
#ifdef TESSARY_RENDER_TOOL
  cases.push_back({TESSARY_RENDER_TOOL, {"--help"}});
#endif
  for (const auto& [tool, args] : cases) {
    SCOPED_TRACE(tool + " " + args[0]);
    RunConditions when;
    when.stdoutPath = "/dev/full";
    const Outcome o = RunTool(tool, args, Scratch(), when);
    EXPECT_EQ(o.signal, 0);
    EXPECT_EQ(o.code, 1);
    ExpectOneLine(o, fs::path(tool).filename().string() +
                         ": cannot write the standard output: " + std::strerror(ENOSPC) + "\n");
  }
}

// tessary-maze: a grid that does not fit in memory, a full or closed standard output, and an
// output file that may not grow.
TEST(ToolOutput, MazeReportsMemoryAndOutputFailures) {
  const std::vector<std::string> big{"grid",   "--style", "square",   "--cols",  "4000",
                                     "--rows", "1249",    "--digits", "12345678"};
  struct Case {
    const char* label;
    RunConditions when;
    std::string message;
  };
  std::vector<Case> cases;
#if !defined(TESSARY_SANITIZED_BUILD)
  cases.push_back({"too little memory", {}, "not enough memory for the grid of 4000 x 1249 cells"});
  cases.back().when.addressSpaceBytes = 24 * kMiB;
#endif
  cases.push_back({"a full standard output",
                   {},
                   std::string("cannot write the standard output: ") + std::strerror(ENOSPC)});
  cases.back().when.stdoutPath = "/dev/full";
  cases.push_back({"a closed standard output",
                   {},
                   std::string("cannot write the standard output: ") + std::strerror(EBADF)});
  cases.back().when.stdoutPath = "-";
  cases.push_back({"a file that cannot grow",
                   {},
                   std::string("cannot write the standard output: ") + std::strerror(EFBIG)});
  cases.back().when.fileSizeBytes = 64 * 1024;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Outcome o = RunTool(TESSARY_MAZE_TOOL, big, Scratch(), c.when);
    EXPECT_EQ(o.code, 1);
    ExpectOneLine(o, "tessary-maze: " + c.message + "\n");
  }
}

}  // namespace
