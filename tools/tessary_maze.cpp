// tessary-maze: carves, searches and lays out mazes on the command line, on the game's own code.
#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "app/shapes.h"
#include "maze/layout.h"
#include "maze/maze.h"
#include "platform/clock.h"
#include "platform/decimal.h"
#include "platform/stack_limit.h"
#include "tool_args.h"
#include "tool_output.h"

namespace {

using namespace tessary;
using tools::Needing;
using tools::OutOfMemory;
using tools::Quoted;
using tools::WriteOut;

constexpr const char* kUsage =
    "usage: tessary-maze grid --style square|hex --cols W --rows H --digits D\n"
    "       tessary-maze search --style square|hex --cols W --rows H --seed-text T\n"
    "                           (--candidates N | --budget S) [--threads N]\n"
    "       tessary-maze layout --style square|hex --width-tw X --height-tw Y\n"
    "  --candidates from 1 to 1000000, --budget from 0 to 60 seconds, --threads from 1 to 64\n"
    "  --width-tw, --height-tw: the drawing area in twips (15 a pixel), not the window: the\n"
    "    window's inner size less the tilt bar's width (240) and the prompt's height (240)\n"
    "  numbers are decimal digits, --budget with an optional fraction (0.25): no sign,\n"
    "  exponent or blanks; --digits is eight digits, --seed-text any text\n";

// A bad command line: the message goes to standard error and the tool exits with 2.
struct UsageError {
  std::string message;
};

using Options = std::map<std::string, std::string>;

// Asked for help after a command: the usage, and nothing else is done.
struct HelpAsked {};

Options ParseOptions(int argc, char** argv, const std::set<std::string>& allowed,
                     const std::string& command) {
  Options options;
  for (int i = 2; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--help" || name == "-h") throw HelpAsked{};
    if (name.rfind("--", 0) != 0) throw UsageError{"unexpected argument " + Quoted(name)};
    const std::string key = name.substr(2);
    if (!allowed.count(key)) {
      throw UsageError{"unknown option " + Quoted(name) + " for " + command};
    }
    if (i + 1 >= argc) throw UsageError{"missing value for " + name};
    if (options.count(key)) throw UsageError{"option " + name + " given twice"};
    options[key] = argv[++i];
  }
  return options;
}

const std::string& Required(const Options& options, const std::string& key) {
  const auto it = options.find(key);
  if (it == options.end()) throw UsageError{"missing option --" + key};
  return it->second;
}

long long ParseInteger(const std::string& text, const std::string& key) {
  const std::optional<long long> value = ParseWholeNumber(text);
  if (!value && tools::AllDigits(text)) {
    throw UsageError{"--" + key + " " + text + " is too large"};
  }
  if (!value) {
    throw UsageError{"--" + key + " needs a whole number in decimal digits, not " + Quoted(text)};
  }
  return *value;
}

double ParseSeconds(const std::string& text, const std::string& key) {
  const std::optional<double> value = ParseDecimalNumber(text);
  if (!value) {
    throw UsageError{"--" + key + " needs seconds in decimal digits (such as 0.25), not " +
                     Quoted(text)};
  }
  return *value;
}

// The shape of --style, by its name in the game's list.
const ShapeEntry& ParseStyle(const Options& options) {
  const std::string& style = Required(options, "style");
  if (const ShapeEntry* shape = DefaultShapes().Named(style)) return *shape;
  throw UsageError{"--style is square or hex, not " + Quoted(style)};
}

// The grid of W x H cells, checked against the minimum sizes and the size cap.
struct Shape : MazeLayout {
  const MazeShape* maze = nullptr;
};

Shape ParseShape(const Options& options) {
  Shape s;
  const ShapeEntry& style = ParseStyle(options);
  s.maze = style.maze;
  const long long cols = ParseInteger(Required(options, "cols"), "cols");
  const long long rows = ParseInteger(Required(options, "rows"), "rows");
  if (cols < s.maze->minCols || (s.maze->oddCols && cols % 2 == 0)) {
    throw UsageError{"--cols of a " + std::string(style.adjective) + " maze is " +
                     (s.maze->oddCols ? "an odd number of at least " : "at least ") +
                     std::to_string(s.maze->minCols) + ", not " + std::to_string(cols)};
  }
  if (rows < 2) throw UsageError{"--rows is at least 2, not " + std::to_string(rows)};
  if (!s.maze->grid(cols, rows, s)) {
    throw UsageError{"--cols " + std::to_string(cols) + " --rows " + std::to_string(rows) +
                     ": a grid of that many cells is too large (the limit is " +
                     std::to_string(kMaxGridPositions) + " grid positions)"};
  }
  return s;
}

// The grid and its work stack for a maze of this shape.
struct MazeBuffers {
  ByteGrid grid;
  StepStack stack;
};

MazeBuffers MakeBuffers(const Shape& s) {
  return Needing(
      "the grid of " + std::to_string(s.cols) + " x " + std::to_string(s.rows) + " cells", [&s] {
        return MazeBuffers{ByteGrid(s.lastRow, s.lastCol),
                           StepStack(static_cast<std::size_t>(s.cellCount) + 1)};
      });
}

void PrintGrid(const ByteGrid& grid, int pathLength, int contactCount) {
  // One row at a time: the text of a whole grid may be as large as the grid.
  std::string row;
  Needing("a row of the printed grid",
          [&] { row.resize(static_cast<std::size_t>(grid.Cols()) + 1); });
  for (int r = 0; r < grid.Rows(); ++r) {
    for (int c = 0; c < grid.Cols(); ++c) {
      row[static_cast<std::size_t>(c)] = static_cast<char>('0' + grid(r, c));
    }
    row.back() = '\n';
    WriteOut(row);
  }
  WriteOut("pathLength=" + std::to_string(pathLength) +
           " contactCount=" + std::to_string(contactCount) + "\n");
}

int RunGrid(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv, {"style", "cols", "rows", "digits"}, "grid");
  const Shape s = ParseShape(options);
  const std::string& text = Required(options, "digits");
  SeedDigits digits{};
  bool valid = text.size() == 8;
  for (std::size_t k = 0; valid && k < 8; ++k) {
    valid = text[k] >= '0' && text[k] <= '9';
    digits[k] = static_cast<std::uint8_t>(text[k] - '0');
  }
  if (!valid) throw UsageError{"--digits needs eight decimal digits d1..d8, not " + Quoted(text)};

  StartupTables tables;
  BuildStartupTables(tables);
  MazeBuffers buffers = MakeBuffers(s);
  ByteGrid& grid = buffers.grid;
  StepStack& stack = buffers.stack;
  int pathLength = 0;
  int contactCount = 0;
  s.maze->carve(grid, s.lastCol, s.lastRow, stack, s.cols, s.rows, digits, tables);
  s.maze->score(stack, grid, pathLength, contactCount, s.lastCol, s.lastRow, tables);
  PrintGrid(grid, pathLength, contactCount);
  return 0;
}

int RunSearch(int argc, char** argv) {
  const Options options = ParseOptions(
      argc, argv, {"style", "cols", "rows", "seed-text", "candidates", "budget", "threads"},
      "search");
  const Shape s = ParseShape(options);
  const std::string& seedText = Required(options, "seed-text");
  const bool counted = options.count("candidates") > 0;
  if (counted == (options.count("budget") > 0)) {
    throw UsageError{"search needs exactly one of --candidates N and --budget S"};
  }
  SearchLimit limit;
  if (counted) {
    const long long n = ParseInteger(options.at("candidates"), "candidates");
    if (n < 1 || n > tools::kMaxCandidates) {
      throw UsageError{"--candidates needs 1 to " + std::to_string(tools::kMaxCandidates) +
                       ", not " + std::to_string(n)};
    }
    limit = SearchLimit::Candidates(n);
  } else {
    const double seconds = ParseSeconds(options.at("budget"), "budget");
    if (seconds < 0.0 || seconds > tools::kMaxBudgetSeconds) {
      throw UsageError{"--budget needs seconds from 0 to 60, not " + Quoted(options.at("budget"))};
    }
    limit = SearchLimit::Budget(seconds);
  }
  // Every core this process may run on unless told otherwise, as the game.
  if (options.count("threads")) {
    const long long threads = ParseInteger(options.at("threads"), "threads");
    if (threads < 1 || threads > kMaxSearchThreads) {
      throw UsageError{"--threads needs 1 to " + std::to_string(kMaxSearchThreads) + ", not " +
                       Quoted(options.at("threads"))};
    }
    limit.threads = static_cast<int>(threads);
  }

  StartupTables tables;
  BuildStartupTables(tables);
  MazeBuffers buffers = MakeBuffers(s);
  ByteGrid& grid = buffers.grid;
  StepStack& stack = buffers.stack;
  SystemClock clock;
  const SearchResult r = Needing("the search's work on its threads", [&] {
    return s.maze->generate(seedText, grid, s.lastCol, s.lastRow, stack, s.cellCount, s.cols,
                            s.rows, limit, tables, clock);
  });
  std::string head = "digits=";
  for (auto d : r.digits) head += static_cast<char>('0' + d);
  head += "\ncandidates=" + std::to_string(r.candidates) + "\n";
  WriteOut(head);
  PrintGrid(grid, r.pathLength, r.contactCount);
  return 0;
}

int RunLayout(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv, {"style", "width-tw", "height-tw"}, "layout");
  const MazeShape& maze = *ParseStyle(options).maze;
  const auto width = static_cast<double>(ParseInteger(Required(options, "width-tw"), "width-tw"));
  const auto height =
      static_cast<double>(ParseInteger(Required(options, "height-tw"), "height-tw"));
  const MazeLayout l = maze.layout(width, height, std::sqrt(3.0));
  WriteOut("cols=" + std::to_string(l.cols) + " rows=" + std::to_string(l.rows) +
           " lastCol=" + std::to_string(l.lastCol) + " lastRow=" + std::to_string(l.lastRow) +
           " cellCount=" + std::to_string(l.cellCount) + "\n");
  return 0;
}

int Run(int argc, char** argv) {
  if (argc < 2) throw UsageError{"missing command (grid, search or layout)"};
  const std::string command = argv[1];
  if (command == "grid") return RunGrid(argc, argv);
  if (command == "search") return RunSearch(argc, argv);
  if (command == "layout") return RunLayout(argc, argv);
  if (command == "--help" || command == "-h") throw HelpAsked{};
  throw UsageError{"unknown command " + Quoted(command) + " (grid, search or layout)"};
}

// The help asked for, on standard output; a help that cannot be written is a failed write.
int PrintHelp() {
  try {
    WriteOut(kUsage);
    tools::FlushStandardOutput();
    return 0;
  } catch (const tools::WriteError& e) {
    std::cerr << "tessary-maze: " << e.message << "\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto reason = StackLimitTooSmall(tools::kMinStackKiB)) {
    std::fprintf(stderr, "tessary-maze: %s\n", reason->c_str());
    return 1;
  }
  tools::KeepFileSizeLimitAnError();
  tools::EndOnConsoleInterrupt();
  if (const auto reason = tools::StandardOutputUnusable()) {
    std::cerr << "tessary-maze: " << *reason << "\n";
    return 1;
  }
  try {
    const int code = Run(argc, argv);
    tools::FlushStandardOutput();
    return code;
  } catch (const HelpAsked&) {
    return PrintHelp();
  } catch (const UsageError& e) {
    std::cerr << "tessary-maze: " << e.message << "\n";
    return 2;
  } catch (const OutOfMemory& e) {
    std::cerr << "tessary-maze: not enough memory for " << e.what << "\n";
    return 1;
  } catch (const tools::WriteError& e) {
    std::cerr << "tessary-maze: " << e.message << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    std::cerr << "tessary-maze: not enough memory\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "tessary-maze: " << e.what() << "\n";
    return 1;
  }
}
