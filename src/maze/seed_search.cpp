// The seed search: consecutive candidate seeds for a time budget, the best one carved last.
#include <cmath>
#include <stdexcept>

#include "maze/candidate_carver.h"
#include "maze/maze.h"

namespace tessary {
namespace {

SearchResult Generate(bool hex, const std::string& seedText, ByteGrid& grid, int lastCol,
                      int lastRow, StepStack& stack, int cellCount, int cols, int rows,
                      SearchLimit limit, const StartupTables& tables, Clock& clock) {
  if (hex) {
    CheckHexGrid(grid, lastCol, lastRow, stack, cols, rows);
  } else {
    CheckSquareGrid(grid, lastCol, lastRow, stack, cols, rows);
  }
  CandidateCarver carver(hex, cols, rows, tables);
  if (cellCount != carver.CellCount()) {
    throw std::invalid_argument("cell count does not match the columns and rows");
  }

  SeedDigits digits = SeedDigitsFromText(seedText);
  MixSeedDigits(digits, tables);  // once: the candidates are its successors

  // Wider than the grid's own counts, so that no grid size can overflow the rule.
  long long bestLength = 0;
  long long contactBound = (hex ? 4LL : 2LL) * cellCount + 1;
  SearchResult result;
  result.digits = digits;

  const bool counted = limit.candidates > 0;
  // A budget that is no number of seconds at all examines one candidate, like a budget of 0.
  const double budget =
      std::isnan(limit.budgetSeconds) || limit.budgetSeconds < 0.0 ? 0.0 : limit.budgetSeconds;
  const double start = counted ? 0.0 : clock.SecondsSinceMidnight();
  for (;;) {
    int pathLength = 0;
    int contactCount = 0;
    carver.CarveAndScore(digits, pathLength, contactCount);
    ++result.candidates;
    if (3LL * pathLength >= cellCount &&
        (contactCount < contactBound ||
         (contactCount == contactBound && pathLength > bestLength))) {
      contactBound = contactCount;
      bestLength = pathLength;
      result.digits = digits;
    }
    AdvanceSeed(digits);
    if (counted) {
      if (result.candidates >= limit.candidates) break;
    } else {
      // A negative time means the clock passed midnight and started again from 0.
      const double elapsed = clock.SecondsSinceMidnight() - start;
      if (elapsed >= budget || elapsed < 0.0) break;
    }
  }

  if (hex) {
    CarveHexMaze(grid, lastCol, lastRow, stack, cols, rows, result.digits, tables);
    ScoreHexMaze(stack, grid, result.pathLength, result.contactCount, lastCol, lastRow, tables);
  } else {
    CarveSquareMaze(grid, lastCol, lastRow, stack, cols, rows, result.digits, tables);
    ScoreSquareMaze(stack, grid, result.pathLength, result.contactCount, lastCol, lastRow, tables);
  }
  return result;
}

}  // namespace

SearchResult GenerateSquareMaze(const std::string& seedText, ByteGrid& grid, int lastCol,
                                int lastRow, StepStack& stack, int cellCount, int cols, int rows,
                                SearchLimit limit, const StartupTables& tables, Clock& clock) {
  return Generate(false, seedText, grid, lastCol, lastRow, stack, cellCount, cols, rows, limit,
                  tables, clock);
}

SearchResult GenerateHexMaze(const std::string& seedText, ByteGrid& grid, int lastCol, int lastRow,
                             StepStack& stack, int cellCount, int cols, int rows, SearchLimit limit,
                             const StartupTables& tables, Clock& clock) {
  return Generate(true, seedText, grid, lastCol, lastRow, stack, cellCount, cols, rows, limit,
                  tables, clock);
}

}  // namespace tessary
