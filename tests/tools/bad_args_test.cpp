// The tools run with bad arguments that a shell script cannot pass easily (newlines, control
// bytes, names that are not UTF-8): each is refused with exit code 2 and exactly one line on
// standard error, nothing on standard output.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_tool.h"

namespace {

namespace fs = std::filesystem;
using tessary::tool_test::Outcome;
using tessary::tool_test::ReadAll;
using tessary::tool_test::RunTool;
using tessary::tool_test::Scratch;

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
      // Each refusal names the option it refuses.
      {"an unknown style",
       {"grid", "--style", "round", "--cols", "2", "--rows", "2", "--digits", "00000000"},
       "--style is square or hex, not 'round'"},
      {"one square column",
       {"grid", "--style", "square", "--cols", "1", "--rows", "2", "--digits", "00000000"},
       "--cols"},
      {"an even hexagonal column count",
       {"grid", "--style", "hex", "--cols", "4", "--rows", "2", "--digits", "00000000"},
       "--cols"},
      {"one row",
       {"grid", "--style", "square", "--cols", "2", "--rows", "1", "--digits", "1"},
       "--rows"},
      {"a grid too large",
       {"grid", "--style", "square", "--cols", "5000", "--rows", "5000", "--digits", "00000000"},
       "--cols 5000 --rows 5000: a grid of that many cells is too large"},
      {"more digits than a number holds",
       {"grid", "--style", "square", "--cols", "99999999999999999999", "--rows", "2", "--digits",
        "00000000"},
       "--cols 99999999999999999999 is too large"},
  };
  for (const BadCase& c : cases) ExpectRefused(TESSARY_MAZE_TOOL, "tessary-maze: ", c);
}

// Every number option takes decimal digits and nothing else, a fraction only where it is
// seconds: a sign, an exponent, another base or a blank anywhere is refused like a word.
struct NumberOption {
  const char* tool;
  const char* prefix;
  std::vector<std::string> args;  // a valid command line
  std::size_t at;                 // the index of the option's value in args
  bool fraction;                  // the option takes seconds with a fraction
};

std::vector<NumberOption> NumberOptions() {
  const std::vector<std::string> grid{"grid",   "--style", "square",   "--cols",  "3",
                                      "--rows", "2",       "--digits", "12345678"};
  const std::vector<std::string> search{
      "search",      "--style", "square",       "--cols", "3",         "--rows", "2",
      "--seed-text", "5.5",     "--candidates", "2",      "--threads", "2"};
  const std::vector<std::string> budget{"search", "--style",  "square", "--cols",
                                        "3",      "--rows",   "2",      "--seed-text",
                                        "5.5",    "--budget", "0"};
  const std::vector<std::string> layout{"layout", "--style",     "square", "--width-tw",
                                        "3600",   "--height-tw", "4500"};
  std::vector<NumberOption> options{
      {TESSARY_MAZE_TOOL, "tessary-maze: ", grid, 4, false},
      {TESSARY_MAZE_TOOL, "tessary-maze: ", grid, 6, false},
      {TESSARY_MAZE_TOOL, "tessary-maze: ", grid, 8, false},
      {TESSARY_MAZE_TOOL, "tessary-maze: ", search, 10, false},
      {TESSARY_MAZE_TOOL, "tessary-maze: ", search, 12, false},
      {TESSARY_MAZE_TOOL, "tessary-maze: ", budget, 10, true},
      {TESSARY_MAZE_TOOL, "tessary-maze: ", layout, 4, false},
      {TESSARY_MAZE_TOOL, "tessary-maze: ", layout, 6, false},
  };
#ifdef TESSARY_RENDER_TOOL
  const std::vector<std::string> render{
      "--style", "square", "--size",       "40x30", "--tilt", "5",
      "--timer", "7",      "--candidates", "1",     "--out",  TESSARY_TEST_SCRATCH "/unused.png"};
  for (const std::size_t at : {3, 5, 7, 9}) {
    options.push_back({TESSARY_RENDER_TOOL, "tessary-render: ", render, at, at == 7});
  }
#endif
  return options;
}

TEST(ToolArguments, NumbersAreDecimalDigitsOnly) {
  for (const NumberOption& option : NumberOptions()) {
    const std::string valid = option.args[option.at];
    std::vector<std::string> bad{"",           "+" + valid,  "-" + valid,  " " + valid, valid + " ",
                                 valid + "\t", valid + "e0", "0x" + valid, valid + "x", "\xd9\xa5"};
    if (option.fraction) {
      bad.insert(bad.end(), {valid + ".", "." + valid, valid + ".5.5", valid + ",5"});
    } else {
      bad.push_back(valid + ".0");
    }
    if (valid == "40x30") {  // --size: each of its numbers
      bad.insert(bad.end(), {"40x+30", "40x 30", "40 x30", "40x30.0", "0x28x30", "40x3e1"});
    }
    for (const std::string& value : bad) {
      std::vector<std::string> args = option.args;
      args[option.at] = value;
      ExpectRefused(option.tool, option.prefix,
                    {(option.args[option.at - 1] + " '" + value + "'").c_str(), args, ""});
    }
  }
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
      {"a size with more digits than a number holds",
       {"--style", "square", "--size", "99999999999999999999999x100", "--tilt", "0", "--timer", "0",
        "--candidates", "1", "--out", out},
       "--size 99999999999999999999999x100 is too large"},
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
