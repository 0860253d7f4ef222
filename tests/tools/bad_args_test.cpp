// The tools run with bad arguments that a shell script cannot pass easily (newlines, control
// bytes, names that are not UTF-8): each is refused with exit code 2 and exactly one line on
// standard error, nothing on standard output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of its own for each test, emptied first.
fs::path Scratch() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir =
      fs::path(TESSARY_TEST_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Runs the program with these arguments, without a shell; its output goes to files in `dir`.
Outcome RunTool(const std::string& program, const std::vector<std::string>& args,
                const fs::path& dir) {
  const std::string outPath = (dir / "stdout.txt").string();
  const std::string errPath = (dir / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  Outcome o;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return o;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) o.code = WEXITSTATUS(status);
  o.out = ReadAll(outPath);
  o.err = ReadAll(errPath);
  return o;
}

struct BadCase {
  const char* label;
  std::vector<std::string> args;
  std::string echoed;  // what the message must show of the bad argument ("" to skip)
};

void ExpectRefused(const std::string& tool, const std::string& prefix, const BadCase& c) {
  SCOPED_TRACE(c.label);
  const Outcome o = RunTool(tool, c.args, Scratch());
  EXPECT_EQ(o.code, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err.rfind(prefix, 0), 0u) << o.err;
  EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "not one line: " << o.err;
  for (const char ch : o.err.substr(0, o.err.size() - 1)) {
    const auto b = static_cast<unsigned char>(ch);
    EXPECT_TRUE(b >= 0x20 && b != 0x7F) << "control byte " << int{b} << " in " << o.err;
  }
  if (!c.echoed.empty()) {
    EXPECT_NE(o.err.find(c.echoed), std::string::npos) << o.err;
  }
}

TEST(ToolArguments, MazeRefusesBadArgumentsOnOneLine) {
  const std::vector<std::string> grid{"grid", "--style", "square", "--cols", "2", "--rows", "2"};
  auto gridWith = [&grid](std::vector<std::string> more) {
    std::vector<std::string> args = grid;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  auto search = [](std::vector<std::string> limit) {
    std::vector<std::string> args{"search", "--style", "hex",         "--cols", "3",
                                  "--rows", "2",       "--seed-text", "1.5"};
    args.insert(args.end(), limit.begin(), limit.end());
    return args;
  };
  const BadCase cases[] = {
      {"newline in a value", gridWith({"--digits", "0000\n0000"}), R"('0000\n0000')"},
      {"control bytes in a value",
       {"grid", "--style", "sq\x1b[2J\r\t\x7f", "--cols", "2", "--rows", "2", "--digits",
        "00000000"},
       R"('sq\x1b[2J\r\t\x7f')"},
      {"quote and backslash", gridWith({"--digits", "it's\\"}), R"('it\'s\\')"},
      {"bytes that are not UTF-8", {"\xff\xfe\xc3", "--x"}, R"('\xff\xfe\xc3')"},
      {"an overlong form and a C1 control", {"\xc0\xaf\xc2\x85"}, R"('\xc0\xaf\xc2\x85')"},
      {"newline in an option name", gridWith({"--dig\nits", "0"}), R"('--dig\nits')"},
      {"a stray argument with a newline", gridWith({"\n"}), R"('\n')"},
      {"a number with a newline", search({"--budget", "1\n"}), R"('1\n')"},
      {"a repeated flag", gridWith({"--rows", "3", "--digits", "00000000"}), "--rows"},
      {"candidates past the limit", search({"--candidates", "1000001"}), "1000000"},
      {"candidates past 32 bits", search({"--candidates", "2147483648"}), ""},
      {"a budget past a minute", search({"--budget", "60.001"}), "60"},
      {"a budget of a day", search({"--budget", "86400"}), ""},
  };
  for (const BadCase& c : cases) ExpectRefused(TESSARY_MAZE_TOOL, "tessary-maze: ", c);
}

#ifdef TESSARY_RENDER_TOOL

std::vector<std::string> RenderArgs(std::vector<std::string> more) {
  std::vector<std::string> args{"--style", "square",  "--size", "40x30",        "--tilt",
                                "0",       "--timer", "0",      "--candidates", "1"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(ToolArguments, RenderRefusesBadArgumentsOnOneLine) {
  const std::string outDir = std::string(TESSARY_TEST_SCRATCH);
  const std::string out = outDir + "/refused.png";
  const BadCase cases[] = {
      {"newline in a key list", RenderArgs({"--keys", "down\nup", "--out", out}), R"('down\nup')"},
      {"control bytes in an argument", RenderArgs({"--\x01\x02", "--out", out}), R"('--\x01\x02')"},
      {"bytes that are not UTF-8", RenderArgs({"--keys", "\xe4\xb8", "--out", out}),
       R"('\xe4\xb8')"},
      {"a repeated value", RenderArgs({"--tilt", "5", "--out", out}), "--tilt"},
      {"a repeated key list", RenderArgs({"--keys", "up", "--keys", "down", "--out", out}),
       "--keys"},
      {"a repeated out", RenderArgs({"--out", out, "--out", out}), "--out"},
      {"an out in a missing folder", RenderArgs({"--out", outDir + "/no/such/folder/a.png"}),
       "a.png'"},
      {"an out that is a folder", RenderArgs({"--out", outDir}), ""},
      {"an out with too long a name", RenderArgs({"--out", outDir + "/" + std::string(300, 'n')}),
       ""},
      {"an unwritable out with a newline", RenderArgs({"--out", outDir + "/no\nfolder/a.png"}),
       R"(no\nfolder)"},
  };
  for (const BadCase& c : cases) ExpectRefused(TESSARY_RENDER_TOOL, "tessary-render: ", c);
}

// A file name that is not UTF-8 is used as the bytes given: exactly that file is made.
TEST(ToolArguments, RenderWritesTheOutNameAsGiven) {
  const fs::path dir = Scratch();
  const std::string name = "picture \xff\xfe\x80.png";
  const fs::path target = dir / "shots";
  fs::create_directory(target);
  const Outcome o =
      RunTool(TESSARY_RENDER_TOOL, RenderArgs({"--out", (target / name).string()}), dir);
  ASSERT_EQ(o.code, 0) << o.err;
  std::vector<std::string> made;
  for (const auto& entry : fs::directory_iterator(target)) {
    made.push_back(entry.path().filename().string());
  }
  ASSERT_EQ(made, std::vector<std::string>{name});
  EXPECT_EQ(ReadAll(target / name).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

#endif

}  // namespace
