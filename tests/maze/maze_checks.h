// An independent check of a generated maze: a perfect maze with its route found by BFS.
#pragma once

#include <deque>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "maze/carving_generator.h"
#include "maze/grid.h"
#include "maze/maze.h"
#include "maze/maze_shape.h"

namespace tessary::testing_support {

using Pos = std::pair<int, int>;  // (row, column)

// The digits of the i-th of a run of seeds spread over all eight digits (d1 least significant).
inline SeedDigits SpreadSeed(long long i) {
  long long n = (i * 104729LL * 7919LL + 12345678LL) % 100000000LL;
  SeedDigits d{};
  for (auto& digit : d) {
    digit = static_cast<std::uint8_t>(n % 10);
    n /= 10;
  }
  return d;
}

// A grid of cols x rows cells of one shape, its sizes and its corners worked out here.
struct Geometry {
  const MazeShape* shape = nullptr;
  int cols = 0;
  int rows = 0;
  int lastCol = 0;
  int lastRow = 0;
  int cellCount = 0;
  Pos first, last, entrance, exit;
};

inline Geometry SquareGeometry(int cols, int rows) {
  Geometry g;
  g.shape = &SquareMazeShape();
  const MazeLayout sizes = CheckedSquareGrid(cols, rows);
  g.cols = cols;
  g.rows = rows;
  g.lastCol = sizes.lastCol;
  g.lastRow = sizes.lastRow;
  g.cellCount = sizes.cellCount;
  g.first = {1, 1};
  g.last = {g.lastRow - 1, g.lastCol - 1};
  g.entrance = {0, 1};
  g.exit = {g.lastRow, g.lastCol - 1};
  return g;
}

inline Geometry HexGeometry(int cols, int rows) {
  Geometry g;
  g.shape = &HexMazeShape();
  const MazeLayout sizes = CheckedHexGrid(cols, rows);
  g.cols = cols;
  g.rows = rows;
  g.lastCol = sizes.lastCol;
  g.lastRow = sizes.lastRow;
  g.cellCount = sizes.cellCount;
  g.first = {2, 3};
  g.last = {g.lastRow - 2, g.lastCol - 3};
  g.entrance = {0, 3};
  g.exit = {g.lastRow, g.lastCol - 3};
  return g;
}

inline bool IsHex(const Geometry& g) { return g.shape == &HexMazeShape(); }

// The geometry above of a grid of the shape; std::invalid_argument for a shape it has none of.
inline Geometry ShapeGeometry(const MazeShape& shape, int cols, int rows) {
  if (&shape == &SquareMazeShape()) return SquareGeometry(cols, rows);
  if (&shape == &HexMazeShape()) return HexGeometry(cols, rows);
  throw std::invalid_argument(std::string("no geometry for ") + shape.name);
}

// One unit step of each direction as (row step, column step).
inline std::vector<Pos> Steps(const Geometry& g) {
  if (IsHex(g)) return {{-1, -2}, {1, -2}, {-2, 0}, {2, 0}, {-1, 2}, {1, 2}};
  return {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
}

inline std::vector<Pos> Cells(const Geometry& g) {
  std::vector<Pos> cells;
  if (IsHex(g)) {
    for (int c = 0; c < g.cols; ++c) {
      const int n = c % 2 == 0 ? g.rows : g.rows - 1;
      for (int r = 0; r < n; ++r) cells.push_back({c % 2 == 0 ? 4 * r + 2 : 4 * r + 4, 4 * c + 3});
    }
  } else {
    for (int i = 0; i < g.rows; ++i)
      for (int j = 0; j < g.cols; ++j) cells.push_back({2 * i + 1, 2 * j + 1});
  }
  return cells;
}

// The hexagonal pattern before carving, written out from its table.
inline int HexFiller(const Geometry& g, int row, int col) {
  static const int kTable[4][8] = {{2, 2, 0, 0, 0, 2, 2, 0},
                                   {2, 0, 2, 2, 2, 0, 2, 2},
                                   {0, 2, 2, 0, 2, 2, 0, 0},
                                   {2, 0, 2, 2, 2, 0, 2, 2}};
  if ((row == 0 || row == g.lastRow) && col % 8 == 7) return 2;
  return kTable[row % 4][col % 8];
}

// The grid of either shape before carving: the hexagonal filler, or solid.
inline int UncarvedValue(const Geometry& g, int row, int col) {
  return IsHex(g) ? HexFiller(g, row, col) : 0;
}

struct MazeFacts {
  std::vector<Pos> route;  // cells from the first to the last
  int contacts = 0;
};

// Checks everything a generated (carved and scored) maze must be; returns the problems found,
// empty when there are none. facts receives the route and the contact count as computed here.
inline std::string CheckGeneratedMaze(const ByteGrid& grid, const Geometry& g, int pathLength,
                                      int contactCount, MazeFacts* factsOut = nullptr) {
  std::ostringstream problems;
  if (grid.LastRow() != g.lastRow || grid.LastCol() != g.lastCol) return "wrong grid size";
  const std::vector<Pos> steps = Steps(g);
  const std::vector<Pos> cells = Cells(g);
  const std::set<Pos> cellSet(cells.begin(), cells.end());
  auto at = [&](Pos p) { return grid(p.first, p.second); };

  // Walls between neighbouring cells, and every cell open.
  std::set<Pos> innerWalls;
  int open = 0;
  for (const Pos& c : cells) {
    if (at(c) == 0) problems << "cell (" << c.first << "," << c.second << ") solid; ";
    for (const Pos& s : steps) {
      const Pos n{c.first + 2 * s.first, c.second + 2 * s.second};
      if (!cellSet.count(n)) continue;
      const Pos w{c.first + s.first, c.second + s.second};
      if (innerWalls.insert(w).second && at(w) != 0) ++open;
    }
  }
  if (open != g.cellCount - 1) problems << open << " open walls for " << g.cellCount << " cells; ";

  // Breadth-first search over the cells through open walls, from the first cell.
  std::set<Pos> seen{g.first};
  std::vector<std::vector<Pos>> parent(g.lastRow + 1, std::vector<Pos>(g.lastCol + 1, {-1, -1}));
  std::deque<Pos> queue{g.first};
  while (!queue.empty()) {
    const Pos c = queue.front();
    queue.pop_front();
    for (const Pos& s : steps) {
      const Pos n{c.first + 2 * s.first, c.second + 2 * s.second};
      const Pos w{c.first + s.first, c.second + s.second};
      if (!cellSet.count(n) || at(w) == 0 || seen.count(n)) continue;
      seen.insert(n);
      parent[n.first][n.second] = c;
      queue.push_back(n);
    }
  }
  if (seen.size() != cells.size()) problems << "only " << seen.size() << " cells reachable; ";
  if (!seen.count(g.last)) return problems.str() + "last cell unreachable";

  MazeFacts facts;
  for (Pos c = g.last; c != Pos{-1, -1}; c = parent[c.first][c.second])
    facts.route.insert(facts.route.begin(), c);
  std::set<Pos> marked{g.entrance, g.exit};
  for (std::size_t i = 0; i < facts.route.size(); ++i) {
    marked.insert(facts.route[i]);
    if (i > 0) {
      marked.insert({(facts.route[i].first + facts.route[i - 1].first) / 2,
                     (facts.route[i].second + facts.route[i - 1].second) / 2});
    }
  }
  const std::set<Pos> routeCells(facts.route.begin(), facts.route.end());

  // Every position: 1 exactly on the route, entrance and exit; solid outside cells, inner walls
  // and filler; filler untouched.
  for (int r = 0; r <= g.lastRow; ++r) {
    for (int c = 0; c <= g.lastCol; ++c) {
      const Pos p{r, c};
      const int v = grid(r, c);
      const bool filler = UncarvedValue(g, r, c) == 2;
      if (marked.count(p)) {
        if (v != 1) problems << "route position (" << r << "," << c << ") holds " << v << "; ";
      } else if (v == 1) {
        problems << "(" << r << "," << c << ") marked off the route; ";
      } else if (filler) {
        if (v != 2) problems << "filler (" << r << "," << c << ") holds " << v << "; ";
      } else if (!cellSet.count(p) && !innerWalls.count(p) && v != 0) {
        problems << "(" << r << "," << c << ") should be solid; ";
      } else if (v != 0 && v != 2) {
        problems << "(" << r << "," << c << ") holds " << v << "; ";
      }
    }
  }

  // Closed sides of route cells with the outside or the route behind them.
  for (const Pos& cell : facts.route) {
    for (const Pos& s : steps) {
      const int sr = cell.first + s.first, sc = cell.second + s.second;
      if (grid(sr, sc) != 0) continue;
      const Pos behind{cell.first + 2 * s.first, cell.second + 2 * s.second};
      const bool outside = behind.first < 0 || behind.first > g.lastRow || behind.second < 0 ||
                           behind.second > g.lastCol;
      if (outside || routeCells.count(behind)) ++facts.contacts;
    }
  }
  if (pathLength != static_cast<int>(facts.route.size()))
    problems << "pathLength " << pathLength << ", route has " << facts.route.size() << " cells; ";
  if (contactCount != facts.contacts)
    problems << "contactCount " << contactCount << ", counted " << facts.contacts << "; ";
  if (factsOut) *factsOut = facts;
  return problems.str();
}

}  // namespace tessary::testing_support
