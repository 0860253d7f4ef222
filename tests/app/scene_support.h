// Helpers for the scene tests: a recorder of the drawing steps, seen from the yields between them.
#pragma once

#include <functional>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "app/headless_game.h"
#include "platform/gdi.h"
#include "render/primitives.h"
#include "shape_models.h"

namespace tessary::scene_test {

using shape_models::Geometry;
using shape_models::GeometryOf;
using shape_models::ItemOf;
using shape_models::kHexPrompt;
using shape_models::kSquarePrompt;
using shape_models::Model;
using shape_models::NamedShape;
using shape_models::ShapeModel;
using shape_models::ShapeName;
using shape_models::UnknownGeometry;
using shape_models::UseShape;

// The default window's client area in pixels.
constexpr int kDefaultWidth = 548;
constexpr int kDefaultHeight = 325;

// What one step left behind: the cursor and phase at its yield, and what it drew.
struct StepRecord {
  int phase = 0;
  int scanRow = 0;
  int scanCol = 0;
  int scanBand = 0;
  double scanY = 0.0;
  std::vector<gdi::Operation> ops;
};

// Records every step of the drawings that run while it lives. The drawing after the last yield
// (the finish) stays in the device context's log.
class StepRecorder {
 public:
  explicit StepRecorder(HeadlessGame& game) : game_(game) {
    gdi::DeviceContext& dc = game.host.Dc();
    dc.SetLogging(true);
    dc.ClearLog();
    game.host.SetYieldHook([this](int, HeadlessHost& host) {
      const frmTessary& f = game_.form;
      StepRecord record{f.mPhase,           f.mScene.mScanRow, f.mScene.mScanCol,
                        f.mScene.mScanBand, f.mScene.mScanY,   host.Dc().Log()};
      host.Dc().ClearLog();
      steps.push_back(std::move(record));
      if (onStep) onStep(steps.size() - 1, host);
    });
  }
  ~StepRecorder() {
    game_.host.SetYieldHook(nullptr);
    game_.host.Dc().SetLogging(false);
  }
  StepRecorder(const StepRecorder&) = delete;
  StepRecorder& operator=(const StepRecorder&) = delete;

  // The ops drawn after the last yield.
  const std::vector<gdi::Operation>& FinishOps() const { return game_.host.Dc().Log(); }

  int CountPhase(int phase) const {
    int n = 0;
    for (const StepRecord& s : steps) n += s.phase == phase ? 1 : 0;
    return n;
  }

  // Called after each step is recorded, with its index; may post events.
  std::function<void(std::size_t, HeadlessHost&)> onStep;
  std::vector<StepRecord> steps;

 private:
  HeadlessGame& game_;
};

// Repaints a finished game and runs the drawing to its end.
inline void Repaint(HeadlessGame& game) {
  game.host.PostPaint();
  game.host.RunUntilIdle();
}

// A fill of these maze-space corners as the scene's projection puts them.
inline std::vector<gdi::POINT> Projected(HeadlessGame& game,
                                         std::initializer_list<MazePoint> corners, double z = 0) {
  const Projection view = game.form.CurrentProjection();
  const double base = game.form.CurrentSurface().base;
  std::vector<gdi::POINT> points;
  for (const MazePoint& p : corners) points.push_back(ProjectPoint(p.x, p.y, z, view, base));
  return points;
}

inline gdi::COLORREF Rgb(HeadlessGame& game, int colorIndex) {
  return game.form.mColors[static_cast<std::size_t>(colorIndex)];
}

// The colour at a pixel as (r, g, b), for readable failures.
struct Rgb3 {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb3&, const Rgb3&) = default;
};
inline Rgb3 PixelRgb(HeadlessGame& game, gdi::POINT p) {
  const gdi::Pixel px = game.host.Dc().PixelAt(p.x, p.y);
  return {static_cast<int>((px >> 16) & 0xFF), static_cast<int>((px >> 8) & 0xFF),
          static_cast<int>(px & 0xFF)};
}
inline Rgb3 ToRgb3(gdi::COLORREF c) {
  return {gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c)};
}
// The colour of a role, and of the window's background, as PixelRgb reads them.
inline Rgb3 RoleRgb(HeadlessGame& game, int role) { return ToRgb3(Rgb(game, role)); }
inline Rgb3 BackgroundRgb(HeadlessGame& game) { return ToRgb3(game.host.Dc().Background()); }
inline std::ostream& operator<<(std::ostream& os, const Rgb3& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

}  // namespace tessary::scene_test
