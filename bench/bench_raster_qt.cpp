// Filling a whole scene's faces: our device context against Qt's raster engine, by face size.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPolygon>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/headless_game.h"
#include "app/shapes.h"
#include "platform/gdi.h"
#include "style_choice.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The faces' corners are kept in one array, as the primitives keep them on the stack.
struct Face {
  std::size_t first = 0;  // index of the first corner
  int count = 0;
  gdi::COLORREF color = 0;  // RGB: the game's own display uses no palette
  QBrush qtBrush;
};

struct Scene {
  std::vector<Face> faces;
  std::vector<gdi::POINT> points;
  std::vector<QPoint> qtPoints;
};

struct Bucket {
  const char* name;
  double minArea;  // polygon area in pixels, this bucket's lower bound
};
// Wall faces far away are a few pixels, near ones a few hundred; the floor is most of the
// window.
const Bucket kBuckets[] = {
    {"tiny<64", 0}, {"small<512", 64}, {"medium<4096", 512}, {"large", 4096}};

double Area(const gdi::POINT* p, int count) {
  double twice = 0;
  for (int i = 0; i < count; ++i) {
    const gdi::POINT& a = p[i];
    const gdi::POINT& b = p[(i + 1) % count];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return std::abs(twice) / 2;
}

// One full drawing of a game at full HD, recorded from the device context's log: the floor,
// the outline and every wall face, in drawing order. With a bucket, only the faces of that
// size. The game is of the shape the tools call `toolName`, which the game's list holds.
Scene RecordScene(const std::string& toolName, int bucket) {
  tessary::HeadlessGame game;
  const int item = game.form.Shapes().ItemNamed(toolName);
  game.Start(kWidth, kHeight);
  tessary::ChooseStyle(game, item);
  gdi::DeviceContext& dc = game.host.Dc();
  dc.SetLogging(true);
  dc.ClearLog();
  game.form.Form_Paint();
  game.host.RunUntilIdle();
  Scene scene;
  for (const gdi::Operation& op : dc.Log()) {
    if (op.kind != gdi::Operation::Kind::Fill) continue;
    const int count = static_cast<int>(op.points.size());
    if (bucket >= 0) {
      const double a = Area(op.points.data(), count);
      const bool last = bucket + 1 == static_cast<int>(std::size(kBuckets));
      if (a < kBuckets[bucket].minArea || (!last && a >= kBuckets[bucket + 1].minArea)) continue;
    }
    Face f;
    f.first = scene.points.size();
    f.count = count;
    f.color = op.color;
    f.qtBrush = QBrush(
        QColor(gdi::GetRValue(op.color), gdi::GetGValue(op.color), gdi::GetBValue(op.color)));
    for (const gdi::POINT& p : op.points) {
      scene.points.push_back(p);
      scene.qtPoints.push_back(QPoint(p.x, p.y));
    }
    scene.faces.push_back(std::move(f));
  }
  return scene;
}

const Scene& Select(const std::string& toolName, int bucket) {
  static std::map<std::pair<std::string, int>, Scene> scenes;
  auto it = scenes.find({toolName, bucket});
  if (it == scenes.end())
    it = scenes.emplace(std::pair{toolName, bucket}, RecordScene(toolName, bucket)).first;
  return it->second;
}

// The tools' names of the game's shapes: the one it starts with first, as the runs have always
// been listed, then the others in menu order.
std::vector<std::string> ShapeNames() {
  const tessary::ShapeList& shapes = tessary::DefaultShapes();
  std::vector<std::string> names;
  for (int item = 0; item < shapes.Count(); ++item) {
    const char* name = shapes.At(item)->toolName;
    if (item == shapes.initial) {
      names.insert(names.begin(), name);
    } else {
      names.push_back(name);
    }
  }
  return names;
}

void Counters(benchmark::State& state, const Scene& scene) {
  state.counters["faces"] = static_cast<double>(scene.faces.size());
  state.counters["ns_per_face"] = benchmark::Counter(
      static_cast<double>(scene.faces.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// As the fill primitives do it: a brush and a region created, filled and deleted per face.
void BM_DeviceContext(benchmark::State& state, const std::string& toolName, int bucket) {
  const Scene& scene = Select(toolName, bucket);
  gdi::DeviceContext dc(kWidth, kHeight);
  for (auto _ : state) {
    for (const Face& f : scene.faces) {
      const gdi::HBRUSH brush = dc.CreateSolidBrush(f.color);
      const gdi::HRGN region = dc.CreatePolygonRgn(&scene.points[f.first], f.count, gdi::ALTERNATE);
      dc.FillRgn(region, brush);
      dc.DeleteObject(region);
      dc.DeleteObject(brush);
    }
    benchmark::DoNotOptimize(dc.Pixels());
    benchmark::ClobberMemory();
  }
  Counters(state, scene);
}

// The rasterizer alone, without the drawing objects.
void BM_Rasterizer(benchmark::State& state, const std::string& toolName, int bucket) {
  const Scene& scene = Select(toolName, bucket);
  std::vector<gdi::Pixel> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  for (auto _ : state) {
    for (const Face& f : scene.faces) {
      gdi::FillPolygon(pixels.data(), kWidth, kHeight, &scene.points[f.first], f.count,
                       gdi::ToPixel(f.color));
    }
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  Counters(state, scene);
}

// Qt's raster engine on an image of the same format: aliased, even-odd, no outline.
void BM_QPainter(benchmark::State& state, const std::string& toolName, int bucket) {
  const Scene& scene = Select(toolName, bucket);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::black);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    for (const Face& f : scene.faces) {
      painter.setBrush(f.qtBrush);
      painter.drawPolygon(&scene.qtPoints[f.first], f.count, Qt::OddEvenFill);
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
    benchmark::ClobberMemory();
  }
  Counters(state, scene);
}

// Keeps the medians of the runs to print the comparison after all of them.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        medians[r.run_name.function_name] = r.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;  // microseconds
};

std::string Name(const char* impl, const std::string& toolName, int bucket) {
  return std::string(impl) + "/" + toolName + "/" + (bucket < 0 ? "all" : kBuckets[bucket].name);
}

}  // namespace

int main(int argc, char** argv) {
  const int bucketCount = static_cast<int>(std::size(kBuckets));
  const std::vector<std::string> shapes = ShapeNames();
  for (const std::string& shape : shapes) {
    for (int bucket = -1; bucket < bucketCount; ++bucket) {
      if (Select(shape, bucket).faces.empty()) continue;
      for (auto [impl, fn] : {std::pair{"ours", &BM_DeviceContext},
                              std::pair{"raster", &BM_Rasterizer}, std::pair{"qt", &BM_QPainter}}) {
        benchmark::RegisterBenchmark(Name(impl, shape, bucket).c_str(), fn, shape, bucket)
            ->Unit(benchmark::kMicrosecond);
      }
    }
  }
  // By default: seven repetitions, medians reported, and the repetitions of the three fillers
  // interleaved at random, so that a busy machine slows them alike and the ratios stay
  // meaningful. Flags given on the command line come later and win.
  std::vector<char*> args(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=7";
  char aggregates[] = "--benchmark_report_aggregates_only=true";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, {repetitions, aggregates, interleave});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nMedians, microseconds per set; ratio = QPainter / ours (above 1: ours faster)\n");
  std::printf("%-8s %-12s %7s %12s %12s %12s %8s\n", "scene", "faces", "count", "ours(DC)",
              "rasterizer", "QPainter", "ratio");
  for (const std::string& shape : shapes) {
    for (int bucket = -1; bucket < bucketCount; ++bucket) {
      const auto find = [&](const char* impl) {
        const auto it = reporter.medians.find(Name(impl, shape, bucket));
        return it == reporter.medians.end() ? std::nan("") : it->second;
      };
      const double ours = find("ours");
      const double qt = find("qt");
      if (std::isnan(ours) && std::isnan(qt)) continue;
      std::printf("%-8s %-12s %7zu %12.1f %12.1f %12.1f %8.2f\n", shape.c_str(),
                  bucket < 0 ? "all" : kBuckets[bucket].name, Select(shape, bucket).faces.size(),
                  ours, find("raster"), qt, qt / ours);
    }
  }
  benchmark::Shutdown();
  return 0;
}
