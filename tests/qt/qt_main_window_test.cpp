// The real main window on the offscreen platform: menus, controls, events and the drawing.
#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRawFont>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/frm_tessary.h"
#include "platform/clock.h"
#include "qt/about_dialog.h"
#include "qt/canvas.h"
#include "qt/main_window.h"
#include "qt/qt_keys.h"
#include "render/colors.h"

using tessary::FakeClock;
using tessary::frmTessary;
using tessary::SearchLimit;
using tessary::qt::AboutDialog;
using tessary::qt::MainWindow;

namespace {

const QString kSquarePrompt = QString::fromUtf8("使用方向键走动！");
const QString kHexPrompt = QString::fromUtf8(
    "使用Home(左上)、End(左下)、PgUp(右上)、PgDn(右下)、上箭头(向上)、下箭头(向下)键走动。");
const QString kTooSmall = QString::fromUtf8("窗口太小！");
const QString kArrived = QString::fromUtf8("祝贺走出迷宫！");

// A role's colour as the framebuffer holds it.
gdi::Pixel RolePixel(int role) {
  tessary::ColorTable colors{};
  tessary::BuildColorTable(colors);
  return gdi::ToPixel(colors[static_cast<std::size_t>(role)]);
}
const gdi::Pixel kGreen = RolePixel(tessary::kPenTrail);

// The square directions' (column, row) steps: left, down, right, up.
constexpr std::array<std::pair<int, int>, 4> kSquareSteps{{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}};

// Runs `check` inside the next yield of the event loop: queued now, it is handled by the first
// DoEvents of a drawing that starts before the loop runs again.
void AtNextYield(QObject* context, std::function<void()> check) {
  QMetaObject::invokeMethod(context, std::move(check), Qt::QueuedConnection);
}

// Runs `check` inside the first yield of a drawing that starts later: it waits in the queue,
// passed on from one pass of the loop to the next, until a drawing runs.
void AtFirstYieldOfADrawing(QObject* context, frmTessary& game, std::function<void()> check,
                            int passes = 100000) {
  QMetaObject::invokeMethod(
      context,
      [context, &game, check = std::move(check), passes]() mutable {
        if (game.mRunning || passes <= 0) {
          check();
        } else {
          AtFirstYieldOfADrawing(context, game, std::move(check), passes - 1);
        }
      },
      Qt::QueuedConnection);
}

int CountPixels(const gdi::DeviceContext& dc, gdi::Pixel pixel) {
  int n = 0;
  for (int y = 0; y < dc.Height(); ++y) {
    for (int x = 0; x < dc.Width(); ++x) n += dc.PixelAt(x, y) == pixel ? 1 : 0;
  }
  return n;
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  frmTessary& Game() { return window_->Game(); }
  bool Idle() { return Game().mPhase == tessary::kPhaseIdle && !Game().mRunning; }
  // Starts the window and waits until the first maze is drawn.
  bool StartAndWait() {
    window_->Start();
    if (!QTest::qWaitForWindowExposed(window_.get())) return false;
    return WaitIdle();
  }
  bool WaitIdle() {
    // A drawing runs to its end inside one pass of the loop; allow a few passes for the
    // deferred resize and queued tilt changes.
    for (int i = 0; i < 200 && !Idle(); ++i) QTest::qWait(10);
    QCoreApplication::processEvents();
    return Idle();
  }
  // Presses a key on the tilt bar, which has the focus; true when the game consumed it (the
  // bar did not move and nothing but the game saw it).
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window_->vsrTilt(), static_cast<Qt::Key>(key), modifiers);
  }
  // The square-style key for a step (dc, dr).
  static int SquareKey(int dc, int dr) {
    if (dc < 0) return Qt::Key_Left;
    if (dc > 0) return Qt::Key_Right;
    return dr < 0 ? Qt::Key_Up : Qt::Key_Down;
  }

  std::unique_ptr<FakeClock> clock_;
  std::unique_ptr<MainWindow> window_;

 private slots:
  void init() {
    // Every read of the clock is a second later, so every new game has a new seed.
    clock_ = std::make_unique<FakeClock>(36000.5, 1.0);
    window_ = std::make_unique<MainWindow>(clock_.get(), SearchLimit::Candidates(1));
  }

  void cleanup() {
    window_.reset();
    clock_.reset();
  }

  void menusHaveTheirCaptionsAndAccessKeys() {
    const QList<QAction*> bar = window_->menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar[0]->text(), QString::fromUtf8("游戏(&G)"));
    QCOMPARE(bar[1]->text(), QString::fromUtf8("风格(&S)"));
    QCOMPARE(bar[2]->text(), QString::fromUtf8("帮助(&H)"));

    const QList<QAction*> game = window_->GameMenu()->actions();
    QCOMPARE(game.size(), 5);
    QCOMPARE(game[0]->text(), QString::fromUtf8("新局(&N)"));
    QCOMPARE(game[1]->text(), QString::fromUtf8("提示(&S)"));
    QCOMPARE(game[2]->text(), QString::fromUtf8("清理(&C)"));
    QVERIFY(game[3]->isSeparator());
    QCOMPARE(game[4]->text(), QString::fromUtf8("退出(&e)"));
    for (int i = 0; i < 5; ++i) QCOMPARE(game[i], window_->ActionItem(i));

    const QList<QAction*> style = window_->StyleMenu()->actions();
    QCOMPARE(style.size(), 2);
    QCOMPARE(style[0]->text(), QString::fromUtf8("六边形(&H)"));
    QCOMPARE(style[1]->text(), QString::fromUtf8("正方形(&R)"));
    QVERIFY(style[0]->isCheckable() && style[1]->isCheckable());

    const QList<QAction*> help = window_->HelpMenu()->actions();
    QCOMPARE(help.size(), 1);
    QCOMPARE(help[0]->text(), QString::fromUtf8("关于(&A)"));
  }

  void windowStartsAtItsInnerSizeAndShowsTheFramebuffer() {
    QVERIFY(StartAndWait());
    QCOMPARE(window_->windowTitle(), QString("Tessary"));
    QCOMPARE(window_->TwipsPerPixel(), 15.0);  // the offscreen screen has 96 dpi
    // The client area, below the menu bar, is 8220 x 4875 twips, and so is the framebuffer.
    QCOMPARE(window_->CanvasWidget()->size(), QSize(548, 325));
    QCOMPARE(window_->InnerWidthTwips(), 8220);
    QCOMPARE(window_->InnerHeightTwips(), 4875);
    QCOMPARE(window_->Dc().Width(), 548);
    QCOMPARE(window_->Dc().Height(), 325);
    QVERIFY(window_->CanvasWidget()->geometry().top() >= window_->menuBar()->geometry().bottom());

    // The canvas's image lies over the device context's pixels: no copy.
    const QImage& image = window_->CanvasWidget()->Image();
    QCOMPARE(image.size(), QSize(548, 325));
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QCOMPARE(static_cast<const void*>(image.constBits()),
             static_cast<const void*>(window_->Dc().Pixels()));

    // The prompt along the bottom, the tilt bar along the right above it, 240 twips thick.
    QCOMPARE(window_->txtPrompt()->geometry(), QRect(0, 325 - 16, 548, 16));
    QCOMPARE(window_->vsrTilt()->geometry(), QRect(548 - 16, 0, 16, 325 - 16));
    QVERIFY(window_->txtPrompt()->isReadOnly());

    // What the canvas shows is the framebuffer.
    const QImage shown = window_->CanvasWidget()->grab().toImage();
    for (const QPoint p : {QPoint(10, 10), QPoint(270, 160), QPoint(500, 290)}) {
      QCOMPARE(shown.pixel(p) | 0xFF000000u, window_->Dc().PixelAt(p.x(), p.y()));
    }
    // The drawing has the floor's grey and the wall tops' light grey.
    QVERIFY(CountPixels(window_->Dc(), RolePixel(tessary::kFloorColor)) > 100);
    QVERIFY(CountPixels(window_->Dc(), RolePixel(tessary::kTopColor)) > 100);
    QCOMPARE(window_->FormResizeCount(), 1);  // showing the window is one resize
  }

  void menuStatesBeforeDuringAndAfterADrawing() {
    // Before: Hint and Clear wait for a drawing; the square style is checked by the game.
    window_->Game().Form_Load();
    QVERIFY(!window_->ActionItem(1)->isEnabled());
    QVERIFY(!window_->ActionItem(2)->isEnabled());
    QVERIFY(window_->ActionItem(0)->isEnabled() && window_->ActionItem(4)->isEnabled());
    QVERIFY(window_->StyleItem(1)->isChecked());
    QVERIFY(!window_->StyleItem(0)->isChecked());

    bool sawDrawing = false, hintDuring = true, clearDuring = true;
    QString promptDuring = "unset";
    window_->show();
    // The game hears of the window once it is on the screen; the drawing starts then.
    AtFirstYieldOfADrawing(window_.get(), Game(), [&] {
      sawDrawing = Game().mRunning && Game().mPhase < tessary::kPhaseIdle;
      hintDuring = window_->ActionItem(1)->isEnabled();
      clearDuring = window_->ActionItem(2)->isEnabled();
      promptDuring = window_->txtPrompt()->text();
    });
    QVERIFY(WaitIdle());
    QVERIFY(sawDrawing);
    QVERIFY(!hintDuring);
    QVERIFY(!clearDuring);
    QCOMPARE(promptDuring, QString());
    // After: both usable, the square instruction shown.
    QVERIFY(window_->ActionItem(1)->isEnabled());
    QVERIFY(window_->ActionItem(2)->isEnabled());
    QCOMPARE(window_->txtPrompt()->text(), kSquarePrompt);

    // Clear redraws, so both are disabled again until that drawing ends.
    AtNextYield(window_.get(), [&] { hintDuring = window_->ActionItem(1)->isEnabled(); });
    window_->ActionItem(2)->trigger();
    QVERIFY(WaitIdle());
    QVERIFY(!hintDuring);
    QVERIFY(window_->ActionItem(1)->isEnabled());
  }

  void promptTextsFollowTheGame() {
    QVERIFY(StartAndWait());
    QCOMPARE(window_->txtPrompt()->text(), kSquarePrompt);
    window_->ActionItem(1)->trigger();  // Hint empties the prompt
    QCOMPARE(window_->txtPrompt()->text(), QString());

    // Three prompt heights (48 pixels) is just large enough; one pixel less is too small.
    const int menu = window_->height() - window_->CanvasWidget()->height();
    window_->resize(300, menu + 47);
    QTRY_COMPARE(window_->CanvasWidget()->height(), 47);
    QVERIFY(WaitIdle());
    QCOMPARE(window_->txtPrompt()->text(), kTooSmall);
    window_->resize(300, menu + 48);
    QTRY_COMPARE(window_->CanvasWidget()->height(), 48);
    QVERIFY(WaitIdle());
    QCOMPARE(window_->txtPrompt()->text(), kSquarePrompt);
  }

  // Shrunk below three prompt heights, a finished game shows the prompt inside the small
  // window, Hint and Clear are disabled, and a walking key goes on to the tilt bar.
  void aTooSmallWindowShowsThePromptAndTakesNoInput() {
    QVERIFY(StartAndWait());
    QVERIFY(window_->ActionItem(tessary::kActionHint)->isEnabled());
    const int menu = window_->height() - window_->CanvasWidget()->height();
    window_->resize(300, menu + 30);
    QTRY_COMPARE(window_->CanvasWidget()->height(), 30);
    QVERIFY(WaitIdle());
    QCOMPARE(window_->txtPrompt()->text(), kTooSmall);
    QVERIFY(window_->txtPrompt()->isVisible());
    const QRect inner(QPoint(0, 0), window_->CanvasWidget()->size());
    QCOMPARE(window_->txtPrompt()->geometry(), QRect(0, 30 - 16, 300, 16));
    QVERIFY(inner.contains(window_->txtPrompt()->geometry()));
    QVERIFY(inner.contains(window_->vsrTilt()->geometry()));
    QVERIFY(!window_->ActionItem(tessary::kActionHint)->isEnabled());
    QVERIFY(!window_->ActionItem(tessary::kActionClear)->isEnabled());
    const int beeps = window_->BeepCount();
    QScrollBar* tilt = window_->vsrTilt();
    const int before = tilt->value();
    Press(Qt::Key_Down);
    QCOMPARE(tilt->value(), before + tilt->singleStep());
    QCOMPARE(window_->BeepCount(), beeps);
  }

  // A window shorter than its menu bar has no canvas to show: its framebuffer is given back,
  // and the next usable size has one again, with a new game.
  void aWindowShorterThanItsMenuBarKeepsNoFramebuffer() {
    QVERIFY(StartAndWait());
    const int menu = window_->height() - window_->CanvasWidget()->height();
    window_->resize(300, menu / 2);
    QTRY_COMPARE(window_->Dc().Height(), 0);
    QVERIFY(WaitIdle());
    QCOMPARE(window_->Dc().Pixels(), nullptr);
    QCOMPARE(window_->txtPrompt()->text(), kTooSmall);
    window_->resize(300, menu + 100);
    QTRY_COMPARE(window_->Dc().Height(), 100);
    QVERIFY(WaitIdle());
    QCOMPARE(window_->Dc().Width(), 300);
    QCOMPARE(window_->txtPrompt()->text(), kSquarePrompt);
  }

  void styleItemsAreSetByTheGameOnly() {
    QVERIFY(StartAndWait());
    const std::string seed = Game().mSeedText;
    const int resizes = window_->FormResizeCount();
    window_->ActionItem(1)->trigger();  // a hint, which a new game would remove

    // Choosing the checked style again changes nothing, not even its check mark.
    window_->StyleItem(1)->trigger();
    QVERIFY(WaitIdle());
    QVERIFY(window_->StyleItem(1)->isChecked());
    QVERIFY(!window_->StyleItem(0)->isChecked());
    QCOMPARE(Game().mSeedText, seed);
    QVERIFY(Game().mHintShown);

    // The other style: a new game in hexagons, the marks moved by the game.
    window_->StyleItem(0)->trigger();
    QVERIFY(WaitIdle());
    QVERIFY(window_->StyleItem(0)->isChecked());
    QVERIFY(!window_->StyleItem(1)->isChecked());
    QVERIFY(&Game().StyleShape() == Game().Shapes().At(tessary::kStyleHex));
    QVERIFY(Game().mSeedText != seed);
    QVERIFY(!Game().mHintShown);
    QCOMPARE(window_->txtPrompt()->text(), kHexPrompt);
    QCOMPARE(window_->FormResizeCount(), resizes);  // the game's own resize, not the window's

    window_->StyleItem(0)->trigger();
    QVERIFY(window_->StyleItem(0)->isChecked());
    window_->StyleItem(1)->trigger();
    QVERIFY(WaitIdle());
    QVERIFY(window_->StyleItem(1)->isChecked());
    QVERIFY(!window_->StyleItem(0)->isChecked());
    QCOMPARE(window_->txtPrompt()->text(), kSquarePrompt);
  }

  void consumedKeysStopAndOthersReachTheTiltBar() {
    QVERIFY(StartAndWait());
    QScrollBar* tilt = window_->vsrTilt();
    QCOMPARE(tilt->value(), 45);

    // Idle, square style: Home, End and the page keys beep and are consumed; the bar, which
    // would jump to an end or by a page, does not move.
    int beeps = window_->BeepCount();
    for (const int key : {Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown}) {
      Press(key);
      QCOMPARE(tilt->value(), 45);
    }
    QCOMPARE(window_->BeepCount(), beeps + 4);
    // Up from the start cell is blocked: a beep, consumed.
    Press(Qt::Key_Up);
    QCOMPARE(tilt->value(), 45);
    QCOMPARE(window_->BeepCount(), beeps + 5);
    QVERIFY(Idle());

    // During a drawing the game takes no key: an arrow moves the bar and restarts the drawing.
    int valueDuring = -1;
    AtNextYield(window_.get(), [&] {
      Press(Qt::Key_Down);
      valueDuring = tilt->value();
    });
    window_->ActionItem(2)->trigger();  // Clear: a drawing
    QVERIFY(WaitIdle());
    QCOMPARE(valueDuring, 50);
    QCOMPARE(Game().mTilt, 40.0);

    // With the hint shown the keys go on to the bar too.
    window_->ActionItem(1)->trigger();
    beeps = window_->BeepCount();
    Press(Qt::Key_Up);
    QCOMPARE(tilt->value(), 45);
    QVERIFY(WaitIdle());
    QCOMPARE(Game().mTilt, 45.0);
    QCOMPARE(window_->BeepCount(), beeps);

    // A key sent to the prompt is previewed the same way.
    window_->ActionItem(2)->trigger();
    QVERIFY(WaitIdle());
    beeps = window_->BeepCount();
    QTest::keyClick(window_->txtPrompt(), Qt::Key_Home);
    QCOMPARE(window_->BeepCount(), beeps + 1);
  }

  void keypadKeysAreTheGameKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("code");
    QTest::newRow("left") << int(Qt::Key_Left) << false << tessary::kKeyLeft;
    QTest::newRow("up") << int(Qt::Key_Up) << false << tessary::kKeyUp;
    QTest::newRow("right") << int(Qt::Key_Right) << false << tessary::kKeyRight;
    QTest::newRow("down") << int(Qt::Key_Down) << false << tessary::kKeyDown;
    QTest::newRow("home") << int(Qt::Key_Home) << false << tessary::kKeyHome;
    QTest::newRow("end") << int(Qt::Key_End) << false << tessary::kKeyEnd;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << false << tessary::kKeyPageUp;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << false << tessary::kKeyPageDown;
    QTest::newRow("keypad 1") << int(Qt::Key_1) << true << tessary::kKeyPad1;
    QTest::newRow("keypad 5") << int(Qt::Key_5) << true << tessary::kKeyPad1 + 4;
    QTest::newRow("keypad 9") << int(Qt::Key_9) << true << tessary::kKeyPad1 + 8;
    // NumLock off: the keypad sends navigation keys, which are still the keypad's.
    QTest::newRow("keypad end") << int(Qt::Key_End) << true << tessary::kKeyPad1;
    QTest::newRow("keypad down") << int(Qt::Key_Down) << true << tessary::kKeyPad1 + 1;
    QTest::newRow("keypad page down") << int(Qt::Key_PageDown) << true << tessary::kKeyPad1 + 2;
    QTest::newRow("keypad left") << int(Qt::Key_Left) << true << tessary::kKeyPad1 + 3;
    QTest::newRow("keypad clear") << int(Qt::Key_Clear) << true << tessary::kKeyPad1 + 4;
    QTest::newRow("keypad right") << int(Qt::Key_Right) << true << tessary::kKeyPad1 + 5;
    QTest::newRow("keypad home") << int(Qt::Key_Home) << true << tessary::kKeyPad1 + 6;
    QTest::newRow("keypad up") << int(Qt::Key_Up) << true << tessary::kKeyPad1 + 7;
    QTest::newRow("keypad page up") << int(Qt::Key_PageUp) << true << tessary::kKeyPad1 + 8;
    QTest::newRow("digit row 1") << int(Qt::Key_1) << false << 0;
    QTest::newRow("letter") << int(Qt::Key_A) << false << 0;
    QTest::newRow("keypad 0") << int(Qt::Key_0) << true << 0;
  }

  void keypadKeysAreTheGameKeys() {
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(int, code);
    const Qt::KeyboardModifiers mods = keypad ? Qt::KeypadModifier : Qt::NoModifier;
    QCOMPARE(tessary::qt::GameKeyCode(key, mods), code);
    QCOMPARE(tessary::qt::GameKeyCode(key, mods | Qt::ShiftModifier), code);
  }

  void keypadWalksLikeTheArrows() {
    // Keypad 2 and keypad 6 walk down and right as the arrows do (square style); whichever of
    // them is open from the start cell moves the player.
    QVERIFY(StartAndWait());
    const int beeps = window_->BeepCount();
    const int green = CountPixels(window_->Dc(), kGreen);  // the player's mark at the start
    Press(Qt::Key_2, Qt::KeypadModifier);
    Press(Qt::Key_6, Qt::KeypadModifier);
    QCOMPARE(window_->vsrTilt()->value(), 45);  // consumed
    QVERIFY(window_->BeepCount() < beeps + 2);  // at least one of them moved
    QVERIFY(Game().mPlayerCol != 1 || Game().mPlayerRow != 1);
    QVERIFY(CountPixels(window_->Dc(), kGreen) > green);  // a green segment walked
  }

  void tiltBarRangeAndStepsRestartTheDrawing() {
    QVERIFY(StartAndWait());
    QScrollBar* tilt = window_->vsrTilt();
    QCOMPARE(tilt->orientation(), Qt::Vertical);
    QCOMPARE(tilt->minimum(), 0);
    QCOMPARE(tilt->maximum(), 60);
    QCOMPARE(tilt->singleStep(), 5);
    QCOMPARE(tilt->pageStep(), 30);
    QVERIFY(!tilt->hasTracking());
    QCOMPARE(Game().mTilt, 45.0);

    struct Step {
      QAbstractSlider::SliderAction action;
      int value;
    };
    for (const Step& step : {Step{QAbstractSlider::SliderPageStepAdd, 60},
                             Step{QAbstractSlider::SliderSingleStepSub, 55},
                             Step{QAbstractSlider::SliderPageStepSub, 25},
                             Step{QAbstractSlider::SliderToMinimum, 0}}) {
      bool redrawing = false;
      tilt->triggerAction(step.action);
      QCOMPARE(tilt->value(), step.value);
      AtNextYield(window_.get(), [&] { redrawing = Game().mRunning; });
      QVERIFY(WaitIdle());
      QVERIFY(redrawing);
      QCOMPARE(Game().mTilt, 90.0 - step.value);
    }

    // Dragging the thumb while nothing is drawn changes nothing until it is released.
    const std::string seed = Game().mSeedText;
    tilt->setSliderDown(true);
    tilt->setSliderPosition(40);
    QCOMPARE(window_->TiltValue(), 40);
    QCoreApplication::processEvents();
    QCOMPARE(Game().mTilt, 90.0);
    QVERIFY(Idle());
    tilt->setSliderDown(false);
    QVERIFY(WaitIdle());
    QCOMPARE(tilt->value(), 40);
    QCOMPARE(Game().mTilt, 50.0);
    QCOMPARE(Game().mSeedText, seed);  // a tilt keeps the maze

    // Dragging during a drawing restarts it with the thumb's tilt at every move.
    double tiltDuring = 0.0;
    AtNextYield(window_.get(), [&] {
      tilt->setSliderDown(true);
      tilt->setSliderPosition(10);
      tiltDuring = Game().mTilt;
    });
    window_->ActionItem(2)->trigger();
    QVERIFY(WaitIdle());
    QCOMPARE(tiltDuring, 80.0);
    tilt->setSliderDown(false);
    QVERIFY(WaitIdle());
    QCOMPARE(Game().mTilt, 80.0);
  }

  void presentsAtMostOncePerFrameAndAlwaysAtTheEnd() {
    QVERIFY(StartAndWait());
    const long long canvasArea = 548LL * 325;
    // A frame longer than any drawing: the yields handle their events but show nothing, and
    // the end of the drawing shows it all at once, leaving out what the controls cover.
    window_->SetPresentInterval(1e9);
    window_->ResetPresents();
    bool handled = false;
    int presentsAtYield = -1;
    AtNextYield(window_.get(), [&] {
      handled = true;
      presentsAtYield = window_->Presents().presents;
    });
    window_->ActionItem(tessary::kActionClear)->trigger();
    QVERIFY(Idle());
    QVERIFY(handled);
    QCOMPARE(presentsAtYield, 0);
    QCOMPARE(window_->Presents().presents, 1);
    QVERIFY(window_->Presents().pixels <= canvasArea - 548LL * 16 - 16LL * 309);
    QCOMPARE(window_->Presents().windowPaints, 0);  // no seed search ahead: no window paint
    const QImage shown = window_->CanvasWidget()->grab().toImage();
    for (const QPoint p : {QPoint(10, 10), QPoint(270, 160), QPoint(500, 290)}) {
      QCOMPARE(shown.pixel(p) | 0xFF000000u, window_->Dc().PixelAt(p.x(), p.y()));
    }

    // New searches for a seed first: the whole window is painted before that.
    window_->ResetPresents();
    int paintsAtYield = -1;
    AtNextYield(window_.get(), [&] { paintsAtYield = window_->Presents().windowPaints; });
    window_->ActionItem(tessary::kActionNew)->trigger();
    QVERIFY(WaitIdle());
    QCOMPARE(paintsAtYield, 1);

    // With no frame limit every yield shows what it drew.
    window_->SetPresentInterval(0);
    window_->ResetPresents();
    window_->ActionItem(tessary::kActionClear)->trigger();
    QVERIFY(Idle());
    QVERIFY(window_->Presents().presents > 10);
  }

  // After an idle pause longer than a frame, a redraw that ends within the frame puts only its
  // finished picture on the screen, not the cleared window it began with.
  void aShortRedrawShowsOnlyItsFinishedPicture() {
    QVERIFY(StartAndWait());
    window_->SetPresentInterval(2000);  // a frame far longer than the drawing
    QTest::qWait(2100);
    window_->ResetPresents();
    window_->ActionItem(tessary::kActionClear)->trigger();
    QVERIFY(Idle());
    QCOMPARE(window_->Presents().presents, 1);
    const QImage shown = window_->CanvasWidget()->grab().toImage();
    for (const QPoint p : {QPoint(10, 10), QPoint(270, 160), QPoint(500, 290)}) {
      QCOMPARE(shown.pixel(p) | 0xFF000000u, window_->Dc().PixelAt(p.x(), p.y()));
    }
  }

  // In a window narrower than the hexagonal prompt the line shows the prompt's beginning: its
  // left end looks as the first character alone does there.
  void aLongPromptShowsItsBeginning() {
    QVERIFY(StartAndWait());
    window_->StyleItem(tessary::kStyleHex)->trigger();
    QVERIFY(WaitIdle());
    window_->resize(300, window_->height());
    QTRY_COMPARE(window_->txtPrompt()->width(), 300);
    QVERIFY(WaitIdle());
    QLineEdit* prompt = window_->txtPrompt();
    const QString text = prompt->text();
    QVERIFY(text.startsWith(QString::fromUtf8("使用Home")));
    QVERIFY(prompt->fontMetrics().horizontalAdvance(text) > prompt->width());
    const QImage shown = prompt->grab().toImage();
    window_->SetPromptText(text.left(1).toStdString());
    const QImage first = prompt->grab().toImage();
    window_->SetPromptText(text.toStdString());
    const int end = 2 + prompt->fontMetrics().horizontalAdvance(text.left(1)) + 2;
    QVERIFY(shown.copy(0, 0, end, shown.height()) == first.copy(0, 0, end, first.height()));
    // A line that was scrolled shows the start again when its text changes.
    prompt->end(false);
    window_->SetPromptText(text.toStdString());
    QVERIFY(prompt->grab().toImage() == shown);
  }

  void minimizeAndRestoreKeepTheMaze() {
    QVERIFY(StartAndWait());
    const int green = CountPixels(window_->Dc(), kGreen);
    Press(Qt::Key_Down);
    Press(Qt::Key_Right);
    const std::string seed = Game().mSeedText;
    const tessary::ByteGrid grid = Game().mGrid;
    const tessary::ByteGrid trail = Game().mTrail;
    const int col = Game().mPlayerCol, row = Game().mPlayerRow;
    const int resizes = window_->FormResizeCount();

    window_->showMinimized();
    QTRY_COMPARE(window_->FormResizeCount(), resizes + 1);
    QVERIFY(Game().mMinimized);
    QVERIFY(Idle());

    window_->showNormal();
    QTRY_COMPARE(window_->FormResizeCount(), resizes + 2);
    QVERIFY(WaitIdle());
    QTest::qWait(20);
    QCOMPARE(window_->FormResizeCount(), resizes + 2);
    QCOMPARE(Game().mSeedText, seed);
    QVERIFY(Game().mGrid == grid);
    QVERIFY(Game().mTrail == trail);
    QCOMPARE(Game().mPlayerCol, col);
    QCOMPARE(Game().mPlayerRow, row);
    QVERIFY(CountPixels(window_->Dc(), kGreen) > green);  // the trail drawn again
  }

  void resizeAndMaximizeMakeANewMaze() {
    QVERIFY(StartAndWait());
    std::string seed = Game().mSeedText;
    int cols = Game().mCols;
    int resizes = window_->FormResizeCount();

    window_->resize(window_->width() + 120, window_->height() + 60);
    QVERIFY(WaitIdle());
    QTRY_COMPARE(window_->FormResizeCount(), resizes + 1);
    QVERIFY(WaitIdle());
    QVERIFY(Game().mSeedText != seed);
    QVERIFY(Game().mCols > cols);
    QCOMPARE(window_->Dc().Width(), window_->CanvasWidget()->width());

    seed = Game().mSeedText;
    cols = Game().mCols;
    resizes = window_->FormResizeCount();
    window_->showMaximized();
    QTRY_COMPARE(window_->FormResizeCount(), resizes + 1);
    QVERIFY(WaitIdle());
    QTest::qWait(20);
    QCOMPARE(window_->FormResizeCount(), resizes + 1);  // state change and resize: once
    QVERIFY(Game().mSeedText != seed);
    QVERIFY(Game().mCols > cols);
  }

  void walkingTheRouteReachesTheExit() {
    // Follows the solution marked in the grid with the arrow keys, as a player would.
    QVERIFY(StartAndWait());
    const int green = CountPixels(window_->Dc(), kGreen);
    const tessary::ByteGrid& grid = Game().mGrid;
    int col = 1, row = 1, prevCol = -1, prevRow = -1;
    for (int steps = 0; steps < grid.Rows() * grid.Cols() && !Game().mArrived; ++steps) {
      bool moved = false;
      for (const auto& [dc, dr] : kSquareSteps) {
        const int c2 = col + 2 * dc, r2 = row + 2 * dr;
        if (grid.At(row + dr, col + dc) != 1 || (c2 == prevCol && r2 == prevRow) || r2 < 1) {
          continue;
        }
        Press(SquareKey(dc, dr));
        QCOMPARE(window_->vsrTilt()->value(), 45);
        prevCol = col;
        prevRow = row;
        col = c2;
        row = r2;
        moved = true;
        break;
      }
      QVERIFY(moved);
    }
    QVERIFY(Game().mArrived);
    QCOMPARE(window_->txtPrompt()->text(), kArrived);
    QVERIFY(CountPixels(window_->Dc(), kGreen) > green);

    // After the arrival the keys are not the game's: they move the bar.
    Press(Qt::Key_Down);
    QCOMPARE(window_->vsrTilt()->value(), 50);
    QVERIFY(WaitIdle());
    QCOMPARE(window_->txtPrompt()->text(), kArrived);  // the redraw keeps the congratulation
  }

  // The message that a new game's memory could not be had: Qt's message box over the window,
  // with the title and an OK button, and the game as it was behind it.
  void theMessageBoxShowsTheTextOverTheGame() {
    QVERIFY(StartAndWait());
    const tessary::ByteGrid grid = Game().mGrid;
    QString text, title;
    int buttons = 0;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      text = box->text();
      title = box->windowTitle();
      buttons = static_cast<int>(box->buttons().size());
      box->button(QMessageBox::Ok)->click();
    });
    QTimer guard;  // no box stays open for the rest of the tests
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] {
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    guard.start(10000);
    window_->ShowMessage(tessary::kNoMemoryForNewGame);
    QCOMPARE(text, QString::fromUtf8("内存不足，无法开始新的一局。"));
    QCOMPARE(title, QString("Tessary"));
    QCOMPARE(buttons, 1);
    QVERIFY(Game().mGrid == grid);
    QVERIFY(Idle());
  }

  // A resize whose framebuffer cannot be had: the message, then the game on hand drawn again
  // in the framebuffer it has, the rest of the canvas cleared; the window keeps its new size.
  void aFramebufferThatCannotBeHadKeepsTheGameWithTheMessage() {
    QVERIFY(StartAndWait());
    const tessary::ByteGrid grid = Game().mGrid;
    const int oldW = window_->Dc().Width(), oldH = window_->Dc().Height();
    QString text;
    QTimer answer;  // OK on the box once it is open
    connect(&answer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      text = box->text();
      box->button(QMessageBox::Ok)->click();
    });
    answer.start(20);
    window_->Dc().FailAllocations(1);
    const QSize bigger(window_->width() + 120, window_->height() + 60);
    window_->resize(bigger);
    QTRY_COMPARE_WITH_TIMEOUT(text, QString::fromUtf8("内存不足，无法开始新的一局。"), 10000);
    answer.stop();
    QVERIFY(WaitIdle());
    QCOMPARE(window_->size(), bigger);
    QVERIFY(Game().mGrid == grid);
    QCOMPARE(window_->Dc().Width(), oldW);
    QCOMPARE(window_->Dc().Height(), oldH);
    QCOMPARE(window_->txtPrompt()->text(), kSquarePrompt);
    const QImage shown = window_->CanvasWidget()->grab().toImage();
    QCOMPARE(shown.width(), oldW + 120);
    const gdi::COLORREF bg = window_->Dc().Background();
    const QRgb background = qRgb(gdi::GetRValue(bg), gdi::GetGValue(bg), gdi::GetBValue(bg));
    for (const QPoint p :
         {QPoint(oldW + 60, 10), QPoint(oldW + 100, oldH + 30), QPoint(10, oldH + 50)}) {
      QCOMPARE(shown.pixel(p) | 0xFF000000u, background);
    }
    for (const QPoint p : {QPoint(10, 10), QPoint(oldW / 2, oldH / 2)}) {
      QCOMPARE(shown.pixel(p) | 0xFF000000u, window_->Dc().PixelAt(p.x(), p.y()));
    }
  }

  void aboutOpensModalAndClosesWithOk() {
    QVERIFY(StartAndWait());
    const std::string seed = Game().mSeedText;
    bool modal = false;
    QString caption, version;
    QPointer<AboutDialog> seen;
    // Whatever happens, no dialog stays open for the rest of the tests.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] {
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    guard.start(10000);
    AtNextYield(window_.get(), [&] {
      seen = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
      if (seen.isNull()) return;
      modal = seen->isModal() && seen->isVisible();
      caption = seen->windowTitle();
      version = seen->lblVersion()->text();
      QTest::mouseClick(seen->cmdOK(), Qt::LeftButton);
    });
    window_->AboutItem()->trigger();  // returns when the dialog is closed
    guard.stop();
    QVERIFY(modal);
    QCOMPARE(caption, QString::fromUtf8("关于"));
    QCOMPARE(version, QString("Version 2.0.0"));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(Idle());
    QCOMPARE(Game().mSeedText, seed);  // back to the game unchanged
  }

  void exitDuringADrawingEndsCleanly() {
    QVERIFY(StartAndWait());
    int resizes = window_->FormResizeCount();
    std::uint8_t phaseAfterExit = 0;
    AtNextYield(window_.get(), [&] {
      window_->ActionItem(4)->trigger();
      phaseAfterExit = Game().mPhase;
    });
    window_->ActionItem(2)->trigger();  // Clear starts a drawing; Exit comes in its first yield
    QCOMPARE(phaseAfterExit, tessary::kPhaseClosing);
    QCOMPARE(Game().mPhase, tessary::kPhaseClosing);  // the drawing stopped
    QVERIFY(window_->Ending());
    QVERIFY(!window_->isVisible());
    QVERIFY(Game().mGrid.Empty());
    // No event reaches the game any more.
    window_->DoEvents();
    window_->Refresh();
    window_->resize(400, 300);
    QTest::qWait(20);
    QCOMPARE(window_->FormResizeCount(), resizes);
    QCOMPARE(Game().mPhase, tessary::kPhaseClosing);
  }

  void closingTheWindowUnloadsTheGame() {
    QVERIFY(StartAndWait());
    window_->close();
    QCOMPARE(Game().mPhase, tessary::kPhaseClosing);
    QVERIFY(Game().mTrail.Empty());
  }

  void chineseTextsHaveAFont() {
    // The menus, the prompt and the About box show Chinese characters, not boxes.
    QVERIFY(!QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty());
    for (const QFont& font : {window_->txtPrompt()->font(), window_->GameMenu()->font(),
                              window_->menuBar()->font(), QApplication::font()}) {
      const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese);
      QVERIFY(raw.isValid());
      for (const char32_t c : {U'窗', U'迷', U'宫', U'关', U'于', U'！'}) {
        QVERIFY2(raw.supportsCharacter(c), qPrintable(raw.familyName()));
      }
    }
  }
};

QTEST_MAIN(MainWindowTest)
#include "qt_main_window_test.moc"
