// Maze generation: seed digits, the carving generator, square and hexagonal carving and
// scoring, and the timed seed search.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "maze/grid.h"
#include "maze/tables.h"
#include "platform/clock.h"

namespace tessary {

// Eight seed digits d1..d8, element k holding d(k+1), each 0..9.
using SeedDigits = std::array<std::uint8_t, 8>;

struct StepEntry {
  std::uint8_t dirPos = 0;
  std::int16_t order = 0;
};
using StepStack = std::vector<StepEntry>;  // allocated by the caller with mCellCount + 1 entries

// Random source.
void MixSeedDigits(SeedDigits& digits, const StartupTables& tables);
void AdvanceSeed(SeedDigits& digits);

// Square grids: cols, rows >= 2; lastCol = 2 * cols, lastRow = 2 * rows.
void CarveSquareMaze(ByteGrid& grid, int lastCol, int lastRow, StepStack& stack, int cols,
                     int rows, const SeedDigits& seed, const StartupTables& tables);
void ScoreSquareMaze(StepStack& stack, ByteGrid& grid, int& pathLength, int& contactCount,
                     int lastCol, int lastRow, const StartupTables& tables);

// Hexagonal grids: cols odd and >= 3, rows >= 2; lastCol = 8 * (cols / 2) + 6,
// lastRow = 4 * rows.
void CarveHexMaze(ByteGrid& grid, int lastCol, int lastRow, StepStack& stack, int cols,
                  int rows, const SeedDigits& seed, const StartupTables& tables);
void ScoreHexMaze(StepStack& stack, ByteGrid& grid, int& pathLength, int& contactCount,
                  int lastCol, int lastRow, const StartupTables& tables);

// The seed text's first eight characters as digits, right-aligned, padded in front with 8s.
SeedDigits SeedDigitsFromText(const std::string& seedText);

// How long the seed search runs: a time budget read on the clock, or (for tools and tests)
// an exact number of candidates.
struct SearchLimit {
  double budgetSeconds = 0.25;
  long long candidates = 0;  // > 0: exactly this many candidates, the clock is not read
  static SearchLimit Budget(double seconds) { return {seconds, 0}; }
  static SearchLimit Candidates(long long n) { return {0.0, n}; }
};

// What a search chose, for tools, tests and benchmarks; the game uses only the grid.
struct SearchResult {
  SeedDigits digits{};       // the chosen candidate's digits
  long long candidates = 0;  // how many candidates were examined
  int pathLength = 0;
  int contactCount = 0;
};

SearchResult GenerateSquareMaze(const std::string& seedText, ByteGrid& grid, int lastCol,
                                int lastRow, StepStack& stack, int cellCount, int cols,
                                int rows, SearchLimit limit, const StartupTables& tables,
                                Clock& clock);
SearchResult GenerateHexMaze(const std::string& seedText, ByteGrid& grid, int lastCol,
                             int lastRow, StepStack& stack, int cellCount, int cols, int rows,
                             SearchLimit limit, const StartupTables& tables, Clock& clock);

// The seed text from the clock: the seconds as a single-precision number written with up to
// seven significant digits, the given decimal separator and no trailing zeros.
std::string SecondsToSeedText(double seconds, const std::string& decimalSeparator);

}  // namespace tessary
