// What the tests expect of each of the game's cell shapes, written down here on its own rather
// than read from the shapes: where a grid's cells and their centres lie, the first cell, the
// walking key of each base direction and the direction back, the walking prompt. A model is
// found by the shape's objects, so a test's shape that borrows one shape's geometry has that
// shape's model. Also the few steps every test takes with a shape: finding its entry and its
// Style item, and starting a game in it.
#pragma once

#include <cstring>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "app/frm_tessary.h"
#include "app/headless_game.h"
#include "app/shapes.h"

namespace tessary::shape_models {

inline constexpr char kSquarePrompt[] = "使用方向键走动！";
inline constexpr char kHexPrompt[] =
    "使用Home(左上)、End(左下)、PgUp(右上)、PgDn(右下)、上箭头(向上)、下箭头(向下)键走动。";

// The cell geometries the tests know. A test with values of its own for each geometry picks them
// in a switch over these, so that a new geometry stops every such test from compiling until it
// has its values too.
enum class Geometry { kSquare, kHex };

[[noreturn]] inline void UnknownGeometry() {
  throw std::logic_error("a geometry the test has no values for");
}

struct ShapeModel {
  Geometry geometry;
  // The shape's two sides, by which the model is found.
  const CellShape* cell;
  const MazeShape* maze;
  // The prompt once a drawing is finished.
  const char* prompt;
  // The player's first cell, just below the entrance.
  int firstRow, firstCol;
  // Where the trail's line through the entrance begins, in maze units.
  double entranceX, entranceY;
  // The fewest columns of cells a grid has.
  int minCols;
  // The walking key of each base direction; as many as the shape has directions.
  std::span<const int> keys;
  // Whether (row, col) is a cell of the grid.
  bool (*isCell)(int row, int col);
  // The centre of a cell in maze units.
  std::pair<double, double> (*centre)(int row, int col, double sqrt3);
  // The base direction back.
  int (*opposite)(int direction);
};

// Square cells at odd rows and columns, a maze unit apart; 0 <-> 2, 1 <-> 3.
inline const ShapeModel& SquareModel() {
  static constexpr int kKeys[] = {kKeyLeft, kKeyDown, kKeyRight, kKeyUp};
  static const ShapeModel kModel{
      .geometry = Geometry::kSquare,
      .cell = &SquareShape(),
      .maze = &SquareMazeShape(),
      .prompt = kSquarePrompt,
      .firstRow = 1,
      .firstCol = 1,
      .entranceX = 0.625,  // the middle of the entrance in the far border
      .entranceY = 0.125,
      .minCols = 2,
      .keys = kKeys,
      .isCell = [](int row, int col) { return row % 2 == 1 && col % 2 == 1; },
      .centre = [](int row, int col, double) -> std::pair<double, double> {
        return {(col - 1) / 2.0 + 0.625, (row - 1) / 2.0 + 0.625};
      },
      .opposite = [](int direction) { return (direction + 2) % 4; },
  };
  return kModel;
}

// Hexagonal cells in columns four grid columns and 1.5 maze units apart, the odd ones half a
// cell lower; 0 <-> 5, 1 <-> 4, 2 <-> 3.
inline const ShapeModel& HexModel() {
  static constexpr int kKeys[] = {kKeyHome, kKeyEnd, kKeyUp, kKeyDown, kKeyPageUp, kKeyPageDown};
  static const ShapeModel kModel{
      .geometry = Geometry::kHex,
      .cell = &HexShape(),
      .maze = &HexMazeShape(),
      .prompt = kHexPrompt,
      .firstRow = 2,
      .firstCol = 3,
      .entranceX = 1,  // the far border's outer edge
      .entranceY = 0,
      .minCols = 3,
      .keys = kKeys,
      .isCell =
          [](int row, int col) {
            if (col % 8 == 3) return row % 4 == 2;             // even cell columns
            if (col % 8 == 7) return row % 4 == 0 && row > 0;  // odd cell columns, shifted down
            return false;
          },
      .centre = [](int row, int col, double sqrt3) -> std::pair<double, double> {
        return {1.0 + 1.5 * ((col - 3) / 4), row * sqrt3 / 4};
      },
      .opposite = [](int direction) { return 5 - direction; },
  };
  return kModel;
}

// The model of a shape, or null for a shape of neither geometry.
inline const ShapeModel* ModelOf(const ShapeEntry& shape) {
  for (const ShapeModel* model : {&SquareModel(), &HexModel()}) {
    if (shape.cell == model->cell && shape.maze == model->maze) return model;
  }
  return nullptr;
}
inline const ShapeModel& Model(const ShapeEntry& shape) {
  if (const ShapeModel* model = ModelOf(shape)) return *model;
  throw std::logic_error(std::string("no model of the shape ") + shape.toolName);
}

inline Geometry GeometryOf(const ShapeEntry& shape) { return Model(shape).geometry; }

// Whether the maze on hand is laid out as `model` has it: (1, 1) is a cell of every square
// grid, always open, and a wall of a hexagonal grid's left border, always solid.
inline bool GridLooksLike(const frmTessary& f, const ShapeModel& model) {
  return (f.mTrail.At(1, 1) != 0) == model.isCell(1, 1);
}

// One of the game's own shapes by its tool name ("square", "hex").
inline const ShapeEntry& NamedShape(std::string_view toolName) {
  if (const ShapeEntry* shape = DefaultShapes().Named(toolName)) return *shape;
  throw std::logic_error("no shape " + std::string(toolName));
}

// Whether two entries are one shape (an entry may be a copy, as a test's parameter is).
inline bool SameShape(const ShapeEntry& a, const ShapeEntry& b) {
  return std::strcmp(a.toolName, b.toolName) == 0 && a.cell == b.cell && a.maze == b.maze;
}

// The Style item of `shape` in `shapes`.
inline int ItemOf(const ShapeList& shapes, const ShapeEntry& shape) {
  for (int item = 0; item < shapes.Count(); ++item) {
    if (SameShape(*shapes.At(item), shape)) return item;
  }
  throw std::logic_error(std::string("no item for the shape ") + shape.toolName);
}

// Chooses `shape` in the Style menu, unless it is checked already, and lets the new game be
// drawn.
inline void UseShape(HeadlessGame& game, const ShapeEntry& shape) {
  const int item = ItemOf(game.form.Shapes(), shape);
  if (game.host.StyleItemChecked(item)) return;
  game.host.PostStyleClick(item);
  game.host.RunUntilIdle();
}

// A test's name suffix for a shape parameter (a ::testing::TestParamInfo<ShapeEntry>).
template <typename ParamInfo>
std::string ShapeName(const ParamInfo& info) {
  return info.param.toolName;
}

}  // namespace tessary::shape_models

namespace tessary {

// A shape in a test's messages, by its tool name.
inline void PrintTo(const ShapeEntry& shape, std::ostream* os) { *os << shape.toolName; }

}  // namespace tessary
