// The game's picture against a solid model of the same maze: every wall piece a prism 2 high
// over its plan, and the floor, projected with the game's own view and sorted by depth at
// every pixel. The model is built from the grid and the cell geometry alone, not from the
// scene code.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "render/blocks.h"
#include "render/primitives.h"
#include "scene_support.h"

namespace tessary::scene_test {
namespace {

enum class Surf : std::uint8_t { kNone, kFloor, kUpright, kTop, kMark };

const char* Name(Surf s) {
  switch (s) {
    case Surf::kNone:
      return "background";
    case Surf::kFloor:
      return "floor";
    case Surf::kUpright:
      return "upright face";
    case Surf::kTop:
      return "top";
    default:
      return "mark";
  }
}

struct P3 {
  double x, y, z;
};

// A depth buffer over the window. Each polygon is projected with ProjectPoint and covers the
// pixels that a polygon fill covers; there the reciprocal of the distance along the line of
// sight (depth + D), which is affine in the picture for a plane, says which surface is nearest.
class DepthMap {
 public:
  DepthMap(int width, int height, const Projection& view, double base)
      : width_(width),
        height_(height),
        view_(view),
        base_(base),
        nearness_(static_cast<std::size_t>(width) * height, -1.0),
        surf_(static_cast<std::size_t>(width) * height, Surf::kNone) {}

  void Polygon(const std::vector<P3>& corners, Surf surf) {
    const std::size_t n = corners.size();
    std::vector<double> px(n), py(n), q(n);
    for (std::size_t i = 0; i < n; ++i) {
      const P3& c = corners[i];
      const gdi::POINT p = ProjectPoint(c.x, c.y, c.z, view_, base_);
      px[i] = p.x;
      py[i] = p.y;
      const double depth = (view_.mazeHeight - c.y) * view_.cosTilt - view_.sinTilt * c.z;
      q[i] = 1 / (depth + view_.viewDistance);
    }
    // The plane of q through the three corners that span the largest triangle.
    double best = 0;
    std::size_t a = 0, b = 1, c = 2;
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = i + 1; j < n; ++j) {
        for (std::size_t k = j + 1; k < n; ++k) {
          const double area =
              std::abs((px[j] - px[i]) * (py[k] - py[i]) - (px[k] - px[i]) * (py[j] - py[i]));
          if (area > best) best = area, a = i, b = j, c = k;
        }
      }
    }
    if (best < 1) return;  // seen edge-on: less than a pixel
    const double det = (px[b] - px[a]) * (py[c] - py[a]) - (px[c] - px[a]) * (py[b] - py[a]);
    const double dqx = ((q[b] - q[a]) * (py[c] - py[a]) - (q[c] - q[a]) * (py[b] - py[a])) / det;
    const double dqy = ((px[b] - px[a]) * (q[c] - q[a]) - (px[c] - px[a]) * (q[b] - q[a])) / det;
    // The pixels that a polygon fill with these corners covers: on each scanline y, those from
    // the first at or right of one edge's crossing up to, not including, the first at or right
    // of the other's (even-odd between sorted crossings); edges cover their scanlines from the
    // upper end down, the lower end left out.
    const int yTop = std::max(0, static_cast<int>(*std::min_element(py.begin(), py.end())));
    const int yBottom =
        std::min(height_, static_cast<int>(*std::max_element(py.begin(), py.end())));
    std::vector<long long> crossings;
    for (int y = yTop; y < yBottom; ++y) {
      crossings.clear();
      for (std::size_t i = 0; i < n; ++i) {
        long long ax = static_cast<long long>(px[i]), ay = static_cast<long long>(py[i]);
        long long bx = static_cast<long long>(px[(i + 1) % n]);
        long long by = static_cast<long long>(py[(i + 1) % n]);
        if (ay == by) continue;
        if (ay > by) std::swap(ax, bx), std::swap(ay, by);
        if (y < ay || y >= by) continue;
        const long long num = (y - ay) * (bx - ax), dy = by - ay;
        long long step = num / dy;
        if (num % dy != 0 && num > 0) ++step;  // rounded up
        crossings.push_back(ax + step);
      }
      std::sort(crossings.begin(), crossings.end());
      for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
        const int x0 = static_cast<int>(std::max(crossings[k], 0LL));
        const int x1 = static_cast<int>(std::min<long long>(crossings[k + 1], width_));
        for (int x = x0; x < x1; ++x) {
          const double near = q[a] + dqx * (x - px[a]) + dqy * (y - py[a]);
          const std::size_t at = static_cast<std::size_t>(y) * width_ + x;
          if (near > nearness_[at]) {
            nearness_[at] = near;
            surf_[at] = surf;
          }
        }
      }
    }
  }

  // A prism 2 high over a plan polygon: its upright faces and its top.
  void Prism(const std::vector<MazePoint>& plan) {
    const std::size_t n = plan.size();
    for (std::size_t i = 0; i < n; ++i) {
      const MazePoint& p = plan[i];
      const MazePoint& r = plan[(i + 1) % n];
      Polygon({{p.x, p.y, 2}, {r.x, r.y, 2}, {r.x, r.y, 0}, {p.x, p.y, 0}}, Surf::kUpright);
    }
    std::vector<P3> top;
    for (const MazePoint& p : plan) top.push_back({p.x, p.y, 2});
    Polygon(top, Surf::kTop);
  }
  void Floor(const std::vector<MazePoint>& plan) {
    std::vector<P3> floor;
    for (const MazePoint& p : plan) floor.push_back({p.x, p.y, 0});
    Polygon(floor, Surf::kFloor);
  }

  Surf At(int x, int y) const { return surf_[static_cast<std::size_t>(y) * width_ + x]; }

 private:
  int width_, height_;
  Projection view_;
  double base_;
  std::vector<double> nearness_;
  std::vector<Surf> surf_;
};

std::vector<MazePoint> Box(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Square cells: a grid period of 1, walls and posts 0.25 thick.
void BuildSquare(const frmTessary& f, DepthMap& map) {
  map.Floor(Box(0, 0, f.mMazeWidth, f.mMazeHeight));
  for (int r = 0; r <= f.mLastRow; ++r) {
    for (int c = 0; c <= f.mLastCol; ++c) {
      if (f.mGrid(r, c) != 0 || (r % 2 == 1 && c % 2 == 1)) continue;
      const double x0 = c / 2 + (c % 2 == 0 ? 0 : 0.25), x1 = c / 2 + (c % 2 == 0 ? 0.25 : 1);
      const double y0 = r / 2 + (r % 2 == 0 ? 0 : 0.25), y1 = r / 2 + (r % 2 == 0 ? 0.25 : 1);
      map.Prism(Box(x0, y0, x1, y1));
    }
  }
}

// Flat-topped hexagons of side 1, columns 1.5 apart, the odd ones half a cell lower and one cell
// shorter; the walls 0.25 thick along the cells' sides, with a triangular post at every vertex
// where three walls meet. One period of eight grid columns (3 across, an even and an odd
// column) and four grid rows (sqrt 3 down).
void BuildHex(const frmTessary& f, DepthMap& map) {
  const double s = std::sqrt(3.0);
  const double a = 0.25 / s;
  // The posts at the even cell's left, upper-left, upper-right and right vertex.
  const MazePoint post[4][3] = {
      {{0, s / 2 + 0.25}, {0, s / 2}, {s * 0.125, (s + 0.25) / 2}},
      {{(1 - a) / 2, 0.125}, {a + 0.5, 0}, {a + 0.5, 0.25}},
      {{1.5, 0.25}, {1.5, 0}, {(a + 1) * 1.5, 0.125}},
      {{2 - 0.125 / s, (s + 0.25) / 2}, {a + 2, s / 2}, {a + 2, s / 2 + 0.25}},
  };
  const auto& J = post;
  // The sides: lower left, upper left, top, upper right, top of the odd cell, lower right.
  const MazePoint side[6][4] = {
      {J[0][2], {J[1][1].x, s}, {J[1][0].x, 0.125 + s}, J[0][0]},
      {J[0][1], J[1][0], J[1][2], J[0][2]},
      {J[1][1], J[2][1], J[2][0], J[1][2]},
      {J[2][2], J[3][1], J[3][0], J[2][0]},
      {J[3][1], {3, s / 2}, {3, J[3][2].y}, J[3][2]},
      {{1.5, s}, J[3][0], J[3][2], {J[2][2].x, 0.125 + s}},
  };
  // Where each stands in its period: grid row modulo 4, grid column modulo 8.
  struct Place {
    int band, column;
  };
  const Place postAt[4] = {{2, 0}, {0, 2}, {0, 4}, {2, 6}};
  const Place sideAt[6] = {{3, 1}, {1, 1}, {0, 3}, {1, 5}, {2, 7}, {3, 5}};

  for (int c = 0; c < f.mCols; ++c) {
    for (int r = 0; r < f.mRows - (c % 2); ++r) {
      const double cx = 1 + 1.5 * c, cy = s / 2 + s * r + (c % 2) * s / 2;
      map.Floor({{cx - 1, cy},
                 {cx - 0.5, cy - s / 2},
                 {cx + 0.5, cy - s / 2},
                 {cx + 1, cy},
                 {cx + 0.5, cy + s / 2},
                 {cx - 0.5, cy + s / 2}});
    }
  }
  const auto placed = [&](const MazePoint* corners, int count, int row, int col) {
    std::vector<MazePoint> plan;
    for (int i = 0; i < count; ++i) {
      plan.push_back({corners[i].x + 3 * (col / 8), corners[i].y + s * (row / 4)});
    }
    return plan;
  };
  for (int row = 0; row <= f.mLastRow; ++row) {
    for (int col = 0; col <= f.mLastCol; ++col) {
      for (int j = 0; j < 4; ++j) {
        if (postAt[j].band == row % 4 && postAt[j].column == col % 8) {
          map.Prism(placed(post[j], 3, row, col));
        }
      }
      for (int t = 0; t < 6; ++t) {
        if (sideAt[t].band == row % 4 && sideAt[t].column == col % 8 && f.mGrid(row, col) == 0) {
          map.Prism(placed(side[t], 4, row, col));
        }
      }
    }
  }
}

// What the game painted at a pixel, by its colour.
Surf Painted(HeadlessGame& game, gdi::Pixel pixel) {
  const auto is = [&](int role) { return pixel == gdi::ToPixel(Rgb(game, role)); };
  if (pixel == gdi::ToPixel(game.host.Dc().Background())) return Surf::kNone;
  if (is(kTopColor)) return Surf::kTop;
  if (is(kFloorColor)) return Surf::kFloor;
  if (is(kPenAbandoned) || is(kPenTrail) || is(kPenHint)) return Surf::kMark;
  for (int i = 0; i < kColorCount; ++i) {
    if (is(i)) return Surf::kUpright;  // the greys that light the upright faces
  }
  return Surf::kMark;  // not a colour of the game's: counted as neither
}

struct Comparison {
  long long compared = 0;
  long long agreeing = 0;
  long long open = 0;          // floor or background where the model has a wall, a face over a top
  long long coveredTop = 0;    // anything but a top where the model has a top
  long long outside = 0;       // maze pixels outside the drawing area
  std::vector<int> firstMiss;  // x, y, model, picture of the first disagreement
};

// Compares the finished picture with the model, over the pixels more than one pixel from a
// change of surface in the model.
Comparison Compare(HeadlessGame& game) {
  const frmTessary& f = game.form;
  const gdi::DeviceContext& dc = game.host.Dc();
  const int width = dc.Width(), height = dc.Height();
  const double tpp = game.host.TwipsPerPixel();
  const int areaWidth =
      static_cast<int>(game.host.InnerWidthPixels() - game.host.TiltWidthTwips() / tpp);
  const double base = game.form.CurrentSurface().base;
  DepthMap map(width, height, f.CurrentProjection(), base);
  switch (GeometryOf(f.GridEntry())) {
    case Geometry::kSquare:
      BuildSquare(f, map);
      break;
    case Geometry::kHex:
      BuildHex(f, map);
      break;
  }
  Comparison result;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Surf painted = Painted(game, dc.PixelAt(x, y));
      if (x >= areaWidth || y >= base) {
        if (painted != Surf::kNone) ++result.outside;
        continue;
      }
      if (painted == Surf::kMark) continue;
      const Surf model = map.At(x, y);
      bool inner = x > 0 && y > 0 && x + 1 < areaWidth && y + 1 < base;
      for (int dy = -1; dy <= 1 && inner; ++dy) {
        for (int dx = -1; dx <= 1 && inner; ++dx) inner = map.At(x + dx, y + dy) == model;
      }
      if (!inner) continue;
      ++result.compared;
      if (painted == model) {
        ++result.agreeing;
        continue;
      }
      const bool wall = model == Surf::kTop || model == Surf::kUpright;
      if (wall && (painted == Surf::kFloor || painted == Surf::kNone)) ++result.open;
      if (model == Surf::kTop && painted == Surf::kUpright) ++result.open;
      if (model == Surf::kTop) ++result.coveredTop;
      if (result.firstMiss.empty()) {
        result.firstMiss = {x, y, static_cast<int>(model), static_cast<int>(painted)};
      }
    }
  }
  return result;
}

struct Window {
  int width, height;
};
// The default window, full HD, a tall window (deeper than wide: D = H) and a wide one.
const Window kWindows[] = {{kDefaultWidth, kDefaultHeight}, {1920, 1080}, {500, 900}, {1600, 300}};

class SolidModel : public ::testing::TestWithParam<std::tuple<ShapeEntry, Window>> {};

// At every tilt the picture is the solid model's: at least 99.8 % of the pixels agree, at most
// 0.02 % show floor or background where a wall stands (or a face over a top), the tops are not
// covered (nothing stands above them), and nothing of the maze lies outside the drawing area.
TEST_P(SolidModel, PictureIsTheSolidMazeAtEveryTilt) {
  const auto& [shape, window] = GetParam();
  HeadlessGame game;
  game.Start(window.width, window.height);
  UseShape(game, shape);
  for (int bar = 0; bar <= 60; bar += 5) {
    game.host.PostTiltChange(bar);
    game.RunUntilIdle();
    const Comparison c = Compare(game);
    SCOPED_TRACE(testing::Message() << shape.toolName << " " << window.width << "x" << window.height
                                    << " bar " << bar);
    ASSERT_GT(c.compared, 0);
    const double compared = static_cast<double>(c.compared);
    std::string miss;
    if (!c.firstMiss.empty()) {
      miss = "first at (" + std::to_string(c.firstMiss[0]) + ", " + std::to_string(c.firstMiss[1]) +
             "): model " + Name(static_cast<Surf>(c.firstMiss[2])) + ", picture " +
             Name(static_cast<Surf>(c.firstMiss[3]));
    }
    EXPECT_GE(static_cast<double>(c.agreeing) / compared, 0.998)
        << c.agreeing << " of " << c.compared << "; " << miss;
    EXPECT_LE(static_cast<double>(c.open) / compared, 0.0002)
        << c.open << " open of " << c.compared << "; " << miss;
    // A wall top stays uncovered; from almost straight above, a hexagonal piece near the
    // picture's left or right edge and a neighbour of the next row may still be painted in the
    // wrong order where their rows overlap: at most 20 pixels in a million.
    EXPECT_LE(static_cast<double>(c.coveredTop) / compared, 2e-5) << c.coveredTop << "; " << miss;
    EXPECT_EQ(c.outside, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(StylesAndWindows, SolidModel,
                         ::testing::Combine(::testing::ValuesIn(DefaultShapes().entries),
                                            ::testing::ValuesIn(kWindows)),
                         [](const ::testing::TestParamInfo<std::tuple<ShapeEntry, Window>>& p) {
                           const Window w = std::get<1>(p.param);
                           return std::string(std::get<0>(p.param).toolName) + "_" +
                                  std::to_string(w.width) + "x" + std::to_string(w.height);
                         });

// The square pictures in five windows at five tilts each, byte for byte, by their hashes
// (FNV-1a over the framebuffer's bytes): the model above lets a few pixels pass, this does not.
// A change to the pictures that is meant (a colour, the drawing order) gives new hashes; then,
// in the build folder,
//   TESSARY_PRINT_PICTURE_HASHES=1 tests/tessary_app_tests --gtest_filter=SquarePictures.*
// prints the table as the pictures are now, to put in place of the one below.
TEST(SquarePictures, ByteForByteAsRecorded) {
  struct Case {
    int width, height, bar;
    std::uint64_t hash;
  };
  const Case cases[] = {
      {548, 325, 20, 0xdfb8e7b3d04a63aaull},   {548, 325, 30, 0x32e63691796d00d3ull},
      {548, 325, 40, 0xc1978768bfbd628full},   {548, 325, 50, 0x85748ed4ee418432ull},
      {548, 325, 60, 0x049b5e85fc18da4eull},   {1920, 1080, 20, 0xef3a45f99594cce9ull},
      {1920, 1080, 30, 0x24fc0123861f9e2cull}, {1920, 1080, 40, 0xdd53930660e584e4ull},
      {1920, 1080, 50, 0x565f6501bf46e7d3ull}, {1920, 1080, 60, 0xb7736f85dbae6a42ull},
      {500, 900, 30, 0xe3d7ca160af1c069ull},   {500, 900, 40, 0x77fdd433c2839a8aull},
      {500, 900, 50, 0xec313754f32690f2ull},   {500, 900, 60, 0x67b5a72b3cad1c9cull},
      {1600, 300, 20, 0x08d53d334dc499e6ull},  {1600, 300, 30, 0x687185502566a32full},
      {1600, 300, 40, 0xe8baa3f5e7676353ull},  {1600, 300, 50, 0x52c90064499de785ull},
      {1600, 300, 60, 0x48db775b0558531aull},  {240, 180, 20, 0x9494a98c6b2277a9ull},
      {240, 180, 30, 0x63c42f0506402277ull},   {240, 180, 40, 0xcb9290e5b81b35b8ull},
      {240, 180, 50, 0x1d0d846d029a103aull},   {240, 180, 60, 0xa5f4bfa97e245210ull},
  };
  const bool print = std::getenv("TESSARY_PRINT_PICTURE_HASHES") != nullptr;
  int width = 0, height = 0;
  std::unique_ptr<HeadlessGame> game;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " bar " << c.bar);
    if (c.width != width || c.height != height) {
      game = std::make_unique<HeadlessGame>();
      game->Start(c.width, c.height);
      width = c.width;
      height = c.height;
    }
    game->host.PostTiltChange(c.bar);
    game->RunUntilIdle();
    const gdi::DeviceContext& dc = game->host.Dc();
    std::uint64_t hash = 1469598103934665603ull;
    const gdi::Pixel* pixels = dc.Pixels();
    const std::size_t count = static_cast<std::size_t>(dc.Width()) * dc.Height();
    for (std::size_t i = 0; i < count; ++i) {
      for (int byte = 0; byte < 4; ++byte) {
        hash ^= (pixels[i] >> (8 * byte)) & 0xFF;
        hash *= 1099511628211ull;
      }
    }
    if (print) {
      std::printf("{%d, %d, %d, 0x%016llxull},\n", c.width, c.height, c.bar,
                  static_cast<unsigned long long>(hash));
    } else {
      EXPECT_EQ(hash, c.hash);
    }
  }
  if (print) GTEST_SKIP() << "printed the hashes instead of checking them";
}

}  // namespace
}  // namespace tessary::scene_test
