// The window moved between two screens of different densities (Qt's offscreen platform with
// two screens, of ratio 1 and 2): the same size in twips keeps the game, which is drawn again
// at the new screen's pixels with its pen.
#include <QApplication>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <string>
#include <vector>

#include "app/frm_tessary.h"
#include "maze/grid.h"
#include "platform/clock.h"
#include "platform/drawn_lines.h"
#include "qt/main_window.h"
#include "window_idle.h"

using tessary::qt::MainWindow;

namespace {}  // namespace

class DensityMoveTest : public QObject {
  Q_OBJECT

 private slots:
  void aMoveToAScreenOfAnotherDensityKeepsTheGame() {
    // The screens by name; the window starts on the primary one and moves to the other.
    QScreen* plain = nullptr;
    QScreen* dense = nullptr;
    for (QScreen* s : QGuiApplication::screens()) {
      if (s->name() == "plain") plain = s;
      if (s->name() == "dense") dense = s;
    }
    QVERIFY(plain != nullptr && dense != nullptr);
    QCOMPARE(plain->devicePixelRatio(), 1.0);
    QCOMPARE(dense->devicePixelRatio(), 2.0);

    tessary::FakeClock clock(36000.5, 1.0);  // every new game would have another seed
    MainWindow window(&clock, tessary::SearchLimit::Candidates(1));
    window.Dc().SetLogging(true);
    window.Start();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(ShownAndIdle(window), 10000);
    QScreen* first = window.screen();
    QScreen* other = first == plain ? dense : plain;
    QCOMPARE(window.Dc().Width(), static_cast<int>(548 * first->devicePixelRatio()));
    QCOMPARE(tessary::testing_support::CommonLineWidth(window.Dc()),
             tessary::MarkPenWidthAt(first->devicePixelRatio()));
    for (int key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down}) {
      QTest::keyClick(&window, static_cast<Qt::Key>(key));
    }
    const std::string seed = window.Game().mSeedText;
    const tessary::ByteGrid grid = window.Game().mGrid;
    const tessary::ByteGrid trail = window.Game().mTrail;
    const int resizes = window.FormResizeCount();

    for (QScreen* to : {other, first}) {
      window.Dc().ClearLog();
      window.windowHandle()->setScreen(to);
      const double ratio = to->devicePixelRatio();
      QTRY_COMPARE_WITH_TIMEOUT(window.Dc().Width(), static_cast<int>(548 * ratio), 10000);
      QTRY_VERIFY_WITH_TIMEOUT(ShownAndIdle(window) && !window.Dc().Log().empty(), 10000);
      QCOMPARE(window.Dc().Height(), static_cast<int>(325 * ratio));
      QCOMPARE(window.FormResizeCount(), resizes);  // no resize reached the game
      QCOMPARE(window.Game().mSeedText, seed);
      QVERIFY(window.Game().mGrid == grid);
      QVERIFY(window.Game().mTrail == trail);
      QCOMPARE(tessary::testing_support::CommonLineWidth(window.Dc()),
               tessary::MarkPenWidthAt(ratio));
      QCOMPARE(window.InnerWidthTwips(), 8220);
      QCOMPARE(window.InnerHeightTwips(), 4875);
    }
  }
};

QTEST_MAIN(DensityMoveTest)
#include "qt_density_move_test.moc"
