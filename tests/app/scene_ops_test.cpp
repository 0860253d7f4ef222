// The exact faces that single drawing steps paint, in order, read from the operation log.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "render/blocks.h"
#include "render/scene.h"
#include "scene_support.h"

namespace tessary::scene_test {
namespace {

using Ops = std::vector<gdi::Operation>;

// A fill as (corners, colour), the part of an operation that the scenes decide.
struct Face {
  std::vector<gdi::POINT> points;
  gdi::COLORREF color = 0;
  friend bool operator==(const Face&, const Face&) = default;
};
std::ostream& operator<<(std::ostream& os, const Face& f) {
  os << "fill " << std::hex << f.color << std::dec << " [";
  for (const gdi::POINT& p : f.points) os << " (" << p.x << "," << p.y << ")";
  return os << " ]";
}
std::vector<Face> Faces(const Ops& ops) {
  std::vector<Face> faces;
  for (const gdi::Operation& op : ops) faces.push_back({op.points, op.color});
  return faces;
}

// Draws through the render calls into a device context of its own, so that a test can write
// down the faces a step should paint and compare them with what the scene painted.
class Reference {
 public:
  explicit Reference(HeadlessGame& game)
      : dc_(game.host.Dc().Width(), game.host.Dc().Height()),
        surface_(game.form.CurrentSurface()),
        view_(game.form.CurrentProjection()) {
    surface_.dc = &dc_;
    dc_.SetLogging(true);
  }
  const Surface& surface() const { return surface_; }
  const Projection& view() const { return view_; }
  std::vector<Face> Faces() const { return scene_test::Faces(dc_.Log()); }

 private:
  gdi::DeviceContext dc_;
  Surface surface_;
  Projection view_;
};

// The joints and wall tiles of the hexagonal period as the template step writes them (their
// shapes are checked on their own); the steps below must place and paint them.
SceneCursor HexTemplates(HeadlessGame& game) {
  SceneCursor cursor;
  HexSceneStep(1, cursor, game.form.mGrid, game.form.CurrentSurface(),
               game.form.CurrentProjection(), game.form.mTables);
  return cursor;
}

class HexSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Start(kDefaultWidth, kDefaultHeight);
    UseShape(game, NamedShape("hex"));
    recorder = std::make_unique<StepRecorder>(game);
    Repaint(game);
    // Steps by the phase they were entered with.
    int phase = kPhaseLayout;
    for (const StepRecord& s : recorder->steps) {
      byPhase[phase].push_back(&s);
      phase = s.phase;
    }
  }
  double s() const { return game.form.mTables.mSqrt3; }

  HeadlessGame game;
  std::unique_ptr<StepRecorder> recorder;
  std::map<int, std::vector<const StepRecord*>> byPhase;
};

// The first strip step paints only strips 2 and 3 (the middle band and the lower half of the
// first row period); the last one strips 0, 1 and 2, one row period lower each step.
TEST_F(HexSteps, StripStepsPaintTheFloorBetweenTheOutlines) {
  const double W = game.form.mMazeWidth;
  const double b = 0.25 / s() + 0.5;
  const gdi::COLORREF floor = Rgb(game, kFloorColor);
  const std::vector<const StepRecord*>& strips = byPhase[2];
  const int R = game.form.mRows;
  ASSERT_EQ(static_cast<int>(strips.size()), R + 1);

  const double h = s() / 2;
  const std::vector<Face> first = {
      {Projected(game, {{0, h}, {W, h}, {W, h + 0.25}, {0, h + 0.25}}), floor},
      {Projected(game, {{0, h + 0.25}, {W, h + 0.25}, {W - b, s()}, {b, s()}}), floor}};
  EXPECT_EQ(Faces(strips[0]->ops), first);

  double y = 0;
  for (int i = 0; i < R - 1; ++i) y += s();  // the strips move down one period per step
  const std::vector<Face> last = {
      {Projected(game, {{b, y}, {W - b, y}, {W - b, y + 0.25}, {b, y + 0.25}}), floor},
      {Projected(game, {{0, y + h}, {W, y + h}, {W - b, y + 0.25}, {b, y + 0.25}}), floor},
      {Projected(game, {{0, y + h}, {W, y + h}, {W, y + h + 0.25}, {0, y + h + 0.25}}), floor}};
  EXPECT_EQ(Faces(strips[R - 1]->ops), last);
  for (int i = 1; i < R - 1; ++i) EXPECT_EQ(strips[i]->ops.size(), 4u) << "strip step " << i;
  EXPECT_TRUE(strips[R]->ops.empty());
}

// Each outline step paints the three pieces of one column period and each one's mirror image
// about the maze's depth, three units further right per step.
TEST_F(HexSteps, BoundaryStepsPaintEachPieceWithItsMirror) {
  const SceneCursor shapes = HexTemplates(game);
  const auto& J = shapes.mJointTemplate;
  const double H = game.form.mMazeHeight;
  const gdi::COLORREF floor = Rgb(game, kFloorColor);
  const std::vector<const StepRecord*>& outline = byPhase[3];
  const int periods = game.form.mCols / 2 + 1;
  ASSERT_EQ(static_cast<int>(outline.size()), periods + 1);

  const MazePoint pieces[3][4] = {{J[1][0], J[1][1], J[2][1], J[2][2]},
                                  {J[0][1], J[1][0], J[2][2], J[3][1]},
                                  {J[0][0], J[0][1], J[3][1], J[3][2]}};
  MazePoint placed[3][4];
  for (int p = 0; p < 3; ++p) {
    for (int c = 0; c < 4; ++c) placed[p][c] = pieces[p][c];
  }
  for (int m = 0; m < periods; ++m) {
    std::vector<Face> expected;
    for (auto& q : placed) {
      expected.push_back({Projected(game, {q[0], q[1], q[2], q[3]}), floor});
      expected.push_back({Projected(game, {{q[0].x, H - q[0].y},
                                           {q[1].x, H - q[1].y},
                                           {q[2].x, H - q[2].y},
                                           {q[3].x, H - q[3].y}}),
                          floor});
      for (MazePoint& p : q) p.x += 3;  // one period right
    }
    EXPECT_EQ(Faces(outline[static_cast<std::size_t>(m)]->ops), expected) << "period " << m;
  }
  EXPECT_TRUE(outline.back()->ops.empty());
}

// The faces of one wall row of the hexagonal grid, written out from the table of what each
// band draws at which place of a period.
std::vector<Face> HexRowFaces(HeadlessGame& game, int row) {
  const frmTessary& f = game.form;
  const SceneCursor shapes = HexTemplates(game);
  const auto& J = shapes.mJointTemplate;
  const auto& T = shapes.mTileTemplate;
  Reference ref(game);
  const auto periodY = [&](int r) {
    double y = 0;
    for (int i = 0; i < r / 4; ++i) y += f.mTables.mSqrt3;
    return y;
  };
  const double y = periodY(row);

  // Every solid side of the maze where it stands: a joint's face that lies along one of them
  // is inside the wall.
  struct Slot {
    int band, place, slot;
  };
  const Slot sideSlots[] = {{0, 3, 2}, {1, 1, 1}, {1, 5, 3}, {2, 7, 4}, {3, 1, 0}, {3, 5, 5}};
  std::vector<std::array<MazePoint, 4>> solidSides;
  for (int r = 0; r <= f.mLastRow; ++r) {
    for (const Slot& k : sideSlots) {
      if (r % 4 != k.band) continue;
      for (int col = k.place; col <= f.mLastCol; col += 8) {
        if (f.mGrid(r, col) != 0) continue;
        std::array<MazePoint, 4> q{};
        for (int c = 0; c < 4; ++c) {
          q[static_cast<std::size_t>(c)] = {T[k.slot][c].x + 3 * (col / 8),
                                            T[k.slot][c].y + periodY(r)};
        }
        solidSides.push_back(q);
      }
    }
  }
  const auto alongASide = [&](MazePoint a, MazePoint b) {
    const auto at = [](MazePoint p, MazePoint q) {
      return std::abs(p.x - q.x) < 1e-6 && std::abs(p.y - q.y) < 1e-6;
    };
    for (const auto& q : solidSides) {
      bool hasA = false, hasB = false;
      for (const MazePoint& p : q) {
        hasA = hasA || at(p, a);
        hasB = hasB || at(p, b);
      }
      if (hasA && hasB) return true;
    }
    return false;
  };
  const auto against = [&](const MazePoint(&t)[3]) {
    return (alongASide(t[0], t[2]) ? kEdge02 : 0u) | (alongASide(t[2], t[1]) ? kEdge21 : 0u) |
           (alongASide(t[1], t[0]) ? kEdge10 : 0u);
  };

  struct Piece {
    int place;
    bool joint;
    int index;  // joint or tile slot
    int color;
  };
  // One pass along the row: the pieces placed at the row's left end, handled at their places
  // and moved a period (3 units) right after each period, as the scene moves them.
  const auto pass = [&](std::initializer_list<Piece> pieces, bool sidesOnly) {
    std::vector<std::array<MazePoint, 4>> placed;
    for (const Piece& p : pieces) {
      std::array<MazePoint, 4> q{};
      for (int c = 0; c < (p.joint ? 3 : 4); ++c) {
        const MazePoint from = p.joint ? J[p.index][c] : T[p.index][c];
        q[static_cast<std::size_t>(c)] = {from.x, from.y + y};
      }
      placed.push_back(q);
    }
    for (int col0 = 0; col0 <= f.mLastCol; col0 += 8) {
      std::size_t i = 0;
      for (const Piece& p : pieces) {
        const std::array<MazePoint, 4>& q = placed[i++];
        const int col = col0 + p.place;
        if (col > f.mLastCol) continue;
        if (p.joint) {
          const MazePoint t[3] = {q[0], q[1], q[2]};
          DrawTriangleBlock(ref.surface(), ref.view(), t, sidesOnly, p.color, against(t));
        } else if (f.mGrid(row, col) == 0) {
          const MazePoint c[4] = {q[0], q[1], q[2], q[3]};
          DrawBlockFront(ref.surface(), ref.view(), c, p.color);
        }
      }
      for (auto& q : placed) {
        for (MazePoint& p : q) p.x += 3;
      }
    }
  };
  switch (row % 4) {
    case 0:
      pass({{2, true, 1, kUpperLeftJointColor}, {4, true, 2, kUpperRightJointColor}}, true);
      pass({{2, true, 1, kUpperLeftJointColor},
            {3, false, 2, kTopSideColor},
            {4, true, 2, kUpperRightJointColor}},
           false);
      break;
    case 1:
      pass({{1, false, 1, kUpperLeftSideColor}, {5, false, 3, kUpperRightSideColor}}, false);
      break;
    case 2:
      pass({{0, true, 0, kLeftJointColor}, {6, true, 3, kRightJointColor}}, true);
      pass({{0, true, 0, kLeftJointColor},
            {6, true, 3, kRightJointColor},
            {7, false, 4, kTopSideColor}},
           false);
      break;
    default:
      pass({{1, false, 0, kLowerLeftSideColor}, {5, false, 5, kLowerRightSideColor}}, false);
      break;
  }
  return ref.Faces();
}

// Wall rows: row 0 (band 0: the joints at the upper vertices and the solid top sides), the three
// other bands, band 0 again one row period lower, and the last row.
TEST_F(HexSteps, WallRowsPaintThePiecesOfTheirBand) {
  const std::vector<const StepRecord*>& rows = byPhase[4];
  const int lastRow = game.form.mLastRow;
  ASSERT_EQ(static_cast<int>(rows.size()), lastRow + 2);
  for (int row : {0, 1, 2, 3, 4, 6, lastRow}) {
    SCOPED_TRACE(testing::Message() << "grid row " << row);
    EXPECT_EQ(Faces(rows[static_cast<std::size_t>(row)]->ops), HexRowFaces(game, row));
  }
  // Row 0 begins with the side pass over the joints: only their two side colours.
  const Ops& row0 = rows[0]->ops;
  ASSERT_FALSE(row0.empty());
  const int periods = game.form.mCols / 2 + 1;
  int sideFaces = 0;
  for (const gdi::Operation& op : row0) {
    if (op.color != Rgb(game, kTriangleSide12Color) &&
        op.color != Rgb(game, kTriangleSide01Color)) {
      break;
    }
    ++sideFaces;
  }
  EXPECT_GT(sideFaces, 0);
  EXPECT_LE(sideFaces, 2 * periods);
}

// A square row step paints the side faces of the even row's posts first, then the fronts and
// tops of its posts and horizontal pieces, then the same two passes over the next row's
// vertical pieces.
TEST(SquareSteps, RowStepPaintsSidesBeforeFronts) {
  HeadlessGame game;
  game.Start(kDefaultWidth, kDefaultHeight);
  StepRecorder recorder(game);
  Repaint(game);
  ASSERT_GE(recorder.steps.size(), 4u);
  const frmTessary& f = game.form;

  for (int pair : {0, 1, f.mRows}) {
    SCOPED_TRACE(testing::Message() << "row pair " << pair);
    const int row = 2 * pair;
    Reference ref(game);
    const auto tile = [&](double x0, double y0, double x1, double y1) {
      const double y = pair;
      return std::array<MazePoint, 4>{
          MazePoint{x0, y0 + y}, MazePoint{x1, y0 + y}, MazePoint{x1, y1 + y}, {x0, y1 + y}};
    };
    const auto sides = [&](int r, std::array<MazePoint, 4> q) {
      for (int col = 0; col <= f.mLastCol; col += 2) {
        const MazePoint c[4] = {q[0], q[1], q[2], q[3]};
        if (f.mGrid(r, col) == 0) DrawBlockSides(ref.surface(), ref.view(), c);
        for (MazePoint& p : q) p.x += 1;
      }
    };
    const auto fronts = [&](int r, std::array<MazePoint, 4> even, std::array<MazePoint, 4> odd,
                            int step) {
      for (int col = 0; col <= f.mLastCol; col += step) {
        std::array<MazePoint, 4>& q = col % 2 == 0 ? even : odd;
        const MazePoint c[4] = {q[0], q[1], q[2], q[3]};
        if (f.mGrid(r, col) == 0) DrawBlockFront(ref.surface(), ref.view(), c, kFrontColor);
        for (MazePoint& p : q) p.x += 1;
      }
    };
    const auto post = tile(0, 0, 0.25, 0.25);
    const auto horizontal = tile(0.25, 0, 1, 0.25);
    const auto vertical = tile(0, 0.25, 0.25, 1);
    sides(row, post);
    const std::size_t sideCount = ref.Faces().size();
    fronts(row, post, horizontal, 1);
    if (row + 1 <= f.mLastRow) {
      sides(row + 1, vertical);
      fronts(row + 1, vertical, vertical, 2);
    }
    // Step 0 is the layout, step 1 the floor; the row steps follow.
    const Ops& ops = recorder.steps[static_cast<std::size_t>(2 + pair)].ops;
    EXPECT_EQ(Faces(ops), ref.Faces());
    for (std::size_t i = 0; i < sideCount && i < ops.size(); ++i) {
      EXPECT_TRUE(ops[i].color == Rgb(game, kLeftSideColor) ||
                  ops[i].color == Rgb(game, kRightSideColor))
          << i;
    }
  }
}

// The floor step paints the floor as one quadrilateral over the whole maze, before any wall.
TEST(SquareSteps, FloorStepPaintsOneQuadrilateral) {
  HeadlessGame game;
  game.Start(kDefaultWidth, kDefaultHeight);
  StepRecorder recorder(game);
  Repaint(game);
  const double W = game.form.mMazeWidth;
  const double H = game.form.mMazeHeight;
  ASSERT_GE(recorder.steps.size(), 2u);
  EXPECT_TRUE(recorder.steps[0].ops.empty());
  EXPECT_EQ(Faces(recorder.steps[1].ops),
            (std::vector<Face>{
                {Projected(game, {{0, 0}, {W, 0}, {W, H}, {0, H}}), Rgb(game, kFloorColor)}}));
}

// On a palette display every step draws with palette indices through the game palette, which
// it selects for the step and gives back afterwards.
TEST(SceneSteps, PaletteDisplayDrawsThroughTheGamePalette) {
  for (const ShapeEntry& shape : DefaultShapes().entries) {
    SCOPED_TRACE(shape.toolName);
    HeadlessGame game;
    gdi::DeviceContext& dc = game.host.Dc();
    dc.SetDeviceCaps(gdi::PLANES, 1);
    dc.SetDeviceCaps(gdi::BITSPIXEL, 8);
    dc.SetDeviceCaps(gdi::NUMCOLORS, 20);
    game.Start(kDefaultWidth, kDefaultHeight);
    ASSERT_TRUE(game.form.mUsePalette);
    UseShape(game, shape);
    StepRecorder recorder(game);
    bool selectedBetweenSteps = false;
    recorder.onStep = [&](std::size_t, HeadlessHost& host) {
      // Between two steps the window's own palette is selected again.
      const gdi::HPALETTE was = host.Dc().SelectPalette(0, false);
      selectedBetweenSteps = selectedBetweenSteps || was != 0;
    };
    Repaint(game);
    EXPECT_FALSE(selectedBetweenSteps);

    int fills = 0;
    for (const StepRecord& s : recorder.steps) {
      for (const gdi::Operation& op : s.ops) {
        ++fills;
        ASSERT_GE(op.color, gdi::PALETTEINDEX(0));
        const int index = static_cast<int>(op.color - gdi::PALETTEINDEX(0));
        ASSERT_LT(index, kPaletteEntries);
        EXPECT_EQ(op.pixel, gdi::ToPixel(Rgb(game, index))) << "index " << index;
      }
    }
    EXPECT_GT(fills, 0);
  }
}

}  // namespace
}  // namespace tessary::scene_test
