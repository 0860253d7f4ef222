// The window on a high-density screen (run at QT_SCALE_FACTOR 1, 1.5 and 2): the framebuffer
// has the screen's own pixels, the same window in twips makes the same maze, and the canvas
// shows the framebuffer 1 : 1, crisp.
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>
#include <cmath>
#include <memory>
#include <vector>

#include "app/frm_tessary.h"
#include "app/headless_game.h"
#include "platform/clock.h"
#include "qt/canvas.h"
#include "qt/main_window.h"
#include "window_idle.h"

using tessary::qt::MainWindow;

namespace {

// Pixels where the canvas shows anything but the framebuffer: none when it is shown 1 : 1 (no
// scaling, no blur, no gap or doubled row at the right or bottom edge). The strips under the
// controls, which cover them, are left out.
int ShownMismatches(MainWindow& window) {
  tessary::qt::Canvas* canvas = window.CanvasWidget();
  const double ratio = canvas->devicePixelRatioF();
  const QSize device(window.Dc().Width(), window.Dc().Height());
  const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (shown.size() != device) return -1;
  auto deviceRect = [ratio](const QRect& r) {
    return QRect(r.topLeft() * ratio, r.size() * ratio).adjusted(-1, -1, 1, 1);
  };
  const QRect prompt = deviceRect(window.txtPrompt()->geometry());
  const QRect tilt = deviceRect(window.vsrTilt()->geometry());
  int mismatches = 0;
  for (int y = 0; y < device.height(); ++y) {
    for (int x = 0; x < device.width(); ++x) {
      if (prompt.contains(x, y) || tilt.contains(x, y)) continue;
      mismatches += (shown.pixel(x, y) | 0xFF000000u) != window.Dc().PixelAt(x, y) ? 1 : 0;
    }
  }
  return mismatches;
}

}  // namespace

class DensityTest : public QObject {
  Q_OBJECT

 private slots:
  void framebufferHasTheScreensPixelsAndTheSameMaze() {
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                             ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                             : 1.0;
    tessary::FakeClock clock(36000.5, 1.0);
    MainWindow window(&clock, tessary::SearchLimit::Candidates(1));
    window.Start();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(ShownAndIdle(window), 10000);

    // The framebuffer: the canvas's logical size times the ratio, in device pixels.
    tessary::qt::Canvas* canvas = window.CanvasWidget();
    const double ratio = canvas->devicePixelRatioF();
    QCOMPARE(ratio, scale);
    QCOMPARE(canvas->size(), QSize(548, 325));
    const QSize device = (QSizeF(canvas->size()) * ratio).toSize();
    QCOMPARE(QSize(window.Dc().Width(), window.Dc().Height()), device);
    QCOMPARE(window.TwipsPerPixel(), 15.0 / ratio);
    QCOMPARE(window.MarkPenWidth(), static_cast<int>(std::floor(2 * ratio + 0.5)));

    // The same window in twips: the same maze as the headless game's at 1x.
    QCOMPARE(window.InnerWidthTwips(), 8220);
    QCOMPARE(window.InnerHeightTwips(), 4875);
    tessary::HeadlessGame reference;
    reference.Start(548, 325);
    QCOMPARE(window.Game().mCols, reference.form.mCols);
    QCOMPARE(window.Game().mRows, reference.form.mRows);

    QCOMPARE(ShownMismatches(window), 0);

    // The maze's slanted left outline, row by row: drawn at the screen's pixels it moves by
    // single pixels; scaled up from logical pixels it would move only in steps of two.
    const gdi::Pixel background = gdi::ToPixel(window.Dc().Background());
    std::vector<int> left;
    for (int y = device.height() / 3; y < device.height() * 2 / 3; ++y) {
      int x = 0;
      while (x < device.width() / 2 && window.Dc().PixelAt(x, y) == background) ++x;
      left.push_back(x);
    }
    int singleSteps = 0;
    for (std::size_t i = 1; i < left.size(); ++i) {
      singleSteps += std::abs(left[i] - left[i - 1]) == 1 ? 1 : 0;
    }
    QVERIFY2(singleSteps > 5, "the outline moves in steps of two pixels");

    // The hexagonal style too: its maze has the same cells as at 1x, shown 1 : 1.
    window.StyleItem(tessary::kStyleHex)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(ShownAndIdle(window), 10000);
    reference.host.PostStyleClick(tessary::kStyleHex);
    reference.host.RunUntilIdle();
    QCOMPARE(window.Game().mCols, reference.form.mCols);
    QCOMPARE(window.Game().mRows, reference.form.mRows);
    QCOMPARE(ShownMismatches(window), 0);
  }
};

QTEST_MAIN(DensityTest)
#include "qt_density_test.moc"
