// What the game asks of a cell shape, in one value per shape: the grid for a drawing area, the
// search, the scene's size and steps, the marks, the player's start, the walking keys and their
// steps, the prompt and the swipe. The game holds a pointer to the shape of the style checked
// and to that of the maze on hand, and calls through them; only the two shapes' own files know
// which shape they are.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "maze/cells.h"
#include "maze/grid.h"
#include "maze/layout.h"
#include "maze/maze.h"
#include "maze/maze_shape.h"
#include "maze/tables.h"
#include "platform/clock.h"
#include "render/primitives.h"
#include "render/scene.h"

namespace tessary {

class frmTessary;

// The walking keys of both shapes, in this order, each with its keypad twin: Left, Right, Up,
// Down, Home, End, Page Up, Page Down.
constexpr int kWalkingKeyCount = 8;
// A shape's direction for a walking key that is the other shape's: the game beeps.
constexpr int kNoDirection = -1;
// Not a walking key at all: the key passes on.
constexpr int kNotOurKey = -2;
// The base direction `shape` walks in for a key: kNoDirection or kNotOurKey otherwise.
struct CellShape;
int KeyDirection(const CellShape& shape, int keyCode);

struct CellShape {
  // The chain's step of this style: the game's RunSquareScene or RunHexScene.
  bool (frmTessary::*runScene)();
  // The maze layer's side of the shape: its grid, search, steps and first cell.
  const MazeShape& (*maze)();
  // Whether the scene draws in `phase` (1 to 4); in the others a step only yields.
  bool (*drawsInPhase)(std::uint8_t phase);

  // The grid for a drawing area of widthTw x heightTw twips, and the search that carves it.
  MazeLayout (*layout)(double widthTw, double heightTw, double sqrt3);
  SearchResult (*generate)(const std::string& seedText, ByteGrid& grid, int lastCol, int lastRow,
                           StepStack& stack, int cellCount, int cols, int rows, SearchLimit limit,
                           const StartupTables& tables, Clock& clock);

  // The maze's width and height in maze units for cols x rows cells.
  MazeExtent (*extent)(int cols, int rows, double sqrt3);
  std::uint8_t (*sceneStep)(std::uint8_t phase, SceneCursor& cursor, const ByteGrid& grid,
                            const Surface& surface, const Projection& view,
                            const StartupTables& tables);
  void (*drawTrail)(const Surface& surface, int colLimit, int rowLimit, const ByteGrid& trail,
                    const Projection& view, const StartupTables& tables, bool arrived,
                    int& penColor);
  void (*drawHint)(const Surface& surface, int rowLimit, const ByteGrid& grid,
                   const Projection& view, const StartupTables& tables, int& penColor);

  // The centre of the first cell, where the player starts, in maze units.
  MazePoint (*startCentre)(const StartupTables& tables);
  // The base direction of each walking key, or kNoDirection.
  std::array<int, kWalkingKeyCount> keyDirection;
  // From a cell's centre to its neighbour's, for the wall offset (dc, dr).
  CentreStep (*centreStep)(int dc, int dr, double sqrt3);
  // The walking key of a swipe of (dx, dy) pixels, `length` long, from the mark at
  // (fromX, fromY) under `view`.
  int (*swipeKey)(const Projection& view, double fromX, double fromY, double dx, double dy,
                  double length);

  const char* prompt;  // the prompt line once a drawing is finished
};

const CellShape& SquareShape();
const CellShape& HexShape();

}  // namespace tessary
