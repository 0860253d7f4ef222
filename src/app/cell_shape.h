// What the game asks of a cell shape besides the maze layer's side (maze/maze_shape.h), in one
// value per shape: the scene's size and steps, the marks, the player's start, the walking keys
// and their steps, the prompt and the swipe. The game calls through the shape list's entries
// (app/shapes.h); only the shapes' own files know which shape they are.
#pragma once

#include <array>
#include <cstdint>

#include "maze/cells.h"
#include "maze/grid.h"
#include "maze/tables.h"
#include "render/primitives.h"
#include "render/scene.h"

namespace tessary {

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
  // Whether the scene draws in `phase` (1 to 4); in the others a step only yields.
  bool (*drawsInPhase)(std::uint8_t phase);
  // The maze's width and height in maze units for cols x rows cells.
  MazeExtent (*extent)(int cols, int rows, double sqrt3);
  // The scene routine's drawing step in `phase`, which returns the next phase (RunSquareScene,
  // RunHexScene).
  std::uint8_t (*sceneStep)(std::uint8_t phase, SceneCursor& cursor, const ByteGrid& grid,
                            const Surface& surface, const Projection& view,
                            const StartupTables& tables);
  // The walked trail, drawn at the finish of a drawing.
  void (*drawTrail)(const Surface& surface, int colLimit, int rowLimit, const ByteGrid& trail,
                    const Projection& view, const StartupTables& tables, bool arrived,
                    int& penColor);
  // The route from the entrance to the exit, which Hint shows.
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
  // The prompt line once a drawing is finished.
  const char* prompt;
};

// The scene routines of the two shapes: one drawing step of the chain, chosen by `phase`.
std::uint8_t RunSquareScene(std::uint8_t phase, SceneCursor& cursor, const ByteGrid& grid,
                            const Surface& surface, const Projection& view,
                            const StartupTables& tables);
std::uint8_t RunHexScene(std::uint8_t phase, SceneCursor& cursor, const ByteGrid& grid,
                         const Surface& surface, const Projection& view,
                         const StartupTables& tables);

const CellShape& SquareShape();
const CellShape& HexShape();

}  // namespace tessary
