// The game program itself on a virtual X display: it draws a maze, walks on key presses, exits.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <optional>

#include "render/colors.h"

#ifdef TESSARY_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace {

// The colour the game paints a role in.
QRgb RoleColour(int role) {
  tessary::ColorTable colors{};
  tessary::BuildColorTable(colors);
  const gdi::COLORREF c = colors[static_cast<std::size_t>(role)];
  return qRgb(gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c));
}

const QRgb kFloor = RoleColour(tessary::kFloorColor);
const QRgb kWallTop = RoleColour(tessary::kTopColor);
const QRgb kGreen = RoleColour(tessary::kPenTrail);

int Count(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) n += (line[x] | 0xFF000000u) == colour ? 1 : 0;
  }
  return n;
}

// A child process that is always ended with the test.
class Child {
 public:
  ~Child() { Stop(); }
  QProcess process;
  void Stop() {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
      process.kill();
      process.waitForFinished(3000);
    }
  }
};

}  // namespace

class XvfbTest : public QObject {
  Q_OBJECT

 private:
  QString binary_, xdotool_, import_;
  QString display_;
  QProcessEnvironment env_;
  Child xvfb_;
  int bareLeast_ = 0;  // the bare window's least address-space limit, once measured

  // Starts the game and returns its window once it is shown; empty when either failed.
  QString StartGame(Child& game, const QProcessEnvironment& env) {
    game.process.setProcessEnvironment(env);
    game.process.setProcessChannelMode(QProcess::ForwardedChannels);
    game.process.start(binary_, {});
    if (!game.process.waitForStarted(10000)) return {};
    return FindGameWindow(game);
  }

  // The game's window by its caption, once it is shown; empty when it did not appear.
  QString FindGameWindow(Child& game, int timeoutMs = 30000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs && game.process.state() == QProcess::Running) {
      if (const auto ids = Run(xdotool_, {"search", "--onlyvisible", "--name", "^Tessary$"})) {
        const QString id = QString::fromLatin1(*ids).split('\n', Qt::SkipEmptyParts).value(0);
        if (!id.isEmpty()) return id;
      }
      QThread::msleep(100);
    }
    return {};
  }

  // Waits until the finished maze is on the screen: the player's green mark (the last thing a
  // drawing draws) together with floor and wall tops, and the picture holds still.
  QImage WaitFinished(const QString& window, int timeoutMs = 60000) {
    QImage shot, previous;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
      shot = Screenshot(window);
      if (!shot.isNull() && shot == previous && Count(shot, kFloor) > 1000 &&
          Count(shot, kWallTop) > 1000 && Count(shot, kGreen) > 0) {
        break;
      }
      previous = shot;
      QThread::msleep(300);
    }
    return shot;
  }

  // Asks a window to close as its close box does: the window manager's WM_DELETE_WINDOW. A
  // connection the display refuses, on a loaded machine, is tried again; what went wrong is
  // printed.
  bool SendClose(const QString& window) {
#ifdef TESSARY_HAVE_XCB
    for (int attempt = 0; attempt < 5; ++attempt) {
      if (attempt > 0) QThread::msleep(200);
      xcb_connection_t* c = xcb_connect(display_.toLatin1().constData(), nullptr);
      if (c == nullptr || xcb_connection_has_error(c)) {
        qWarning("no connection to the display for the close (try %d)", attempt + 1);
        if (c != nullptr) xcb_disconnect(c);
        continue;
      }
      auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r != nullptr ? r->atom : 0;
        std::free(r);
        return a;
      };
      xcb_client_message_event_t e{};
      e.response_type = XCB_CLIENT_MESSAGE;
      e.format = 32;
      e.window = window.toUInt();
      e.type = atom("WM_PROTOCOLS");
      e.data.data32[0] = atom("WM_DELETE_WINDOW");
      e.data.data32[1] = XCB_CURRENT_TIME;
      // Checked, so that the server has taken the request before this connection goes.
      xcb_generic_error_t* error =
          xcb_request_check(c, xcb_send_event_checked(c, 0, e.window, XCB_EVENT_MASK_NO_EVENT,
                                                      reinterpret_cast<const char*>(&e)));
      const int code = error != nullptr ? error->error_code : 0;
      std::free(error);
      xcb_disconnect(c);
      if (code == 0) return true;
      // 3 is BadWindow: the window is gone, which trying again does not mend.
      qWarning("the close to window %s failed with X error %d (try %d)",
               window.toLatin1().constData(), code, attempt + 1);
      if (code == 3) return false;
    }
    return false;
#else
    (void)window;
    return false;
#endif
  }

  // Runs a short X client on the display; its standard output, or nothing when it failed.
  std::optional<QByteArray> Run(const QString& program, const QStringList& args,
                                int timeoutMs = 10000) {
    QProcess p;
    p.setProcessEnvironment(env_);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
      p.kill();
      p.waitForFinished(1000);
      return std::nullopt;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
    return p.readAllStandardOutput();
  }

  QImage Screenshot(const QString& window) {
    const auto png = Run(import_, {"-window", window, "png:-"});
    if (!png) return {};
    QImage image;
    image.loadFromData(*png, "PNG");
    return image.convertToFormat(QImage::Format_RGB32);
  }

  // Starts Xvfb on a display it finds free itself (it writes the number to its output), so
  // that tests running at the same time never share one.
  bool StartDisplay(Child& xvfb) {
    const QString server = QStandardPaths::findExecutable("Xvfb");
    if (server.isEmpty()) return false;
    xvfb.process.setProcessChannelMode(QProcess::SeparateChannels);
    xvfb.process.setReadChannel(QProcess::StandardOutput);
    xvfb.process.start(server, {"-displayfd", "1", "-screen", "0", "1600x1200x24", "-nolisten",
                                "tcp", "-noreset"});
    if (!xvfb.process.waitForStarted(5000)) return false;
    QByteArray number;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000 && !number.contains('\n') &&
           xvfb.process.state() == QProcess::Running) {
      if (xvfb.process.waitForReadyRead(200)) number += xvfb.process.readAllStandardOutput();
    }
    if (!number.contains('\n')) return false;
    display_ = QString(":%1").arg(QString::fromLatin1(number).trimmed());
    return true;
  }

 private slots:
  void initTestCase() {
    binary_ = qEnvironmentVariable("TESSARY_BINARY");
    if (binary_.isEmpty()) QSKIP("TESSARY_BINARY names no game program");
    xdotool_ = QStandardPaths::findExecutable("xdotool");
    import_ = QStandardPaths::findExecutable("import");
    QVERIFY2(!xdotool_.isEmpty() && !import_.isEmpty(),
             "xdotool and ImageMagick's import are needed (bash scripts/setup.sh)");
    QVERIFY2(StartDisplay(xvfb_), "no Xvfb display could be started");
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("DISPLAY", display_);
    env_.insert("QT_QPA_PLATFORM", "xcb");
    env_.remove("WAYLAND_DISPLAY");
  }

  void cleanupTestCase() { xvfb_.Stop(); }

  void drawsAMazeAndWalksOnKeyPresses() {
    Child game;
    const QString window = StartGame(game, env_);
    QVERIFY2(!window.isEmpty(), "the game did not start, or its window did not appear");
    QImage shot = WaitFinished(window);
    QVERIFY(!shot.isNull());
    // The window has the screen's pixels: 548 logical pixels wide times the scale factor.
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    QCOMPARE(shot.width(), qRound(548 * scale));
    QVERIFY2(Count(shot, kFloor) > 1000, "no floor in the picture");
    QVERIFY2(Count(shot, kWallTop) > 1000, "no wall tops in the picture");
    QVERIFY2(Count(shot, kGreen) > 0, "the drawing did not finish with the player's mark");
    const int greenAtStart = Count(shot, kGreen);  // the player's mark, a few pixels

    // From the start cell only right and down can be open, and one of them is: walking down
    // and right in turn surely moves (a blocked move only beeps).
    QVERIFY(Run(xdotool_, {"windowfocus", "--sync", window}));
    QVERIFY(Run(xdotool_, {"key", "--delay", "150", "Down", "Right", "Down", "Right", "Down",
                           "Right", "Down", "Right"}));
    QElapsedTimer t;
    t.start();
    int green = 0;
    while (t.elapsed() < 20000 && green <= greenAtStart + 10) {
      QThread::msleep(200);
      shot = Screenshot(window);
      green = Count(shot, kGreen);
    }
    const char* const name = scale == 1 ? "tessary-xvfb.png" : "tessary-xvfb-scaled.png";
    shot.save(QDir::current().filePath(name));
    QVERIFY2(green > greenAtStart + 10, "no green trail after the key presses");
    QVERIFY(Count(shot, kFloor) > 1000);
    QVERIFY(Count(shot, kWallTop) > 1000);

    // Exit from the Game menu by its access keys ends the program cleanly.
    QVERIFY(Run(xdotool_, {"key", "--delay", "300", "alt+g", "e"}));
    QVERIFY2(game.process.waitForFinished(30000), "the game did not end after Exit");
    QCOMPARE(game.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.process.exitCode(), 0);
  }

  // Whether a program started under an address-space limit of `mb` MiB ends by itself with
  // exit code 0 within the time given.
  bool EndsWellUnderLimit(const QString& program, int mb, int timeoutMs) {
    QProcess p;
    p.setProcessEnvironment(env_);
    p.start("/bin/sh", {"-c", QString("ulimit -v %1 && exec \"$0\"").arg(mb * 1024), program});
    if (!p.waitForFinished(timeoutMs)) {
      p.kill();
      p.waitForFinished(3000);
      return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }

  // The least address-space limit, to 4 MiB, at which a bare Qt window of the game's size shows
  // its picture and ends; 0 when it does not start at 1 GiB.
  int BareWindowLeastLimit(const QString& bare) {
    int low = 16, high = 1024;
    if (!EndsWellUnderLimit(bare, high, 20000)) return 0;
    while (high - low > 4) {
      const int mid = (low + high) / 2;
      (EndsWellUnderLimit(bare, mid, 10000) ? high : low) = mid;
    }
    return high;
  }

  // Under an address-space limit 150 MiB above the least that a bare Qt window of the same
  // size needs to start here, the game starts, draws, walks and ends with exit code 0.
  void playsUnderAnAddressSpaceLimit() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("a sanitizer's shadow memory needs the whole address space");
#endif
    const QString bare = qEnvironmentVariable("TESSARY_BARE_WINDOW");
    if (bare.isEmpty()) QSKIP("TESSARY_BARE_WINDOW names no bare window program");
    const int high = BareWindowLeastLimit(bare);
    QVERIFY2(high > 0, "the bare window does not start at 1 GiB");
    const int limit = high + 150;
    qInfo("a bare window starts at %d MiB; the game runs at %d MiB", high, limit);

    QProcessEnvironment env = env_;
    Child game;
    game.process.setProcessEnvironment(env);
    game.process.setProcessChannelMode(QProcess::ForwardedChannels);
    game.process.start("/bin/sh",
                       {"-c", QString("ulimit -v %1 && exec \"$0\"").arg(limit * 1024), binary_});
    QVERIFY(game.process.waitForStarted(10000));
    const QString window = FindGameWindow(game);
    QVERIFY2(!window.isEmpty(), "the game did not start, or its window did not appear");
    QImage shot = WaitFinished(window);
    QVERIFY2(Count(shot, kGreen) > 0, "the drawing did not finish");
    const int greenAtStart = Count(shot, kGreen);
    QVERIFY(Run(xdotool_, {"windowfocus", "--sync", window}));
    QVERIFY(Run(xdotool_, {"key", "--delay", "150", "Down", "Right", "Down", "Right", "Down",
                           "Right", "Down", "Right"}));
    QTRY_VERIFY_WITH_TIMEOUT(Count(Screenshot(window), kGreen) > greenAtStart + 10, 20000);
    // A new game, then Exit.
    QVERIFY(Run(xdotool_, {"key", "--delay", "300", "alt+g", "n"}));
    QVERIFY(!WaitFinished(window).isNull());
    QVERIFY(Run(xdotool_, {"key", "--delay", "300", "alt+g", "e"}));
    QVERIFY2(game.process.waitForFinished(30000), "the game did not end after Exit");
    QCOMPARE(game.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.process.exitCode(), 0);
  }

  // The game started as from a shell, with its stack limit, under address-space limits from a
  // little above the least a bare window needs to far above it, then maximised: whatever the
  // memory allows (a game, the message that there is none, or no window at all), the program
  // never hangs, and the close box ends it.
  void neverHangsUnderAnAddressSpaceLimit_data() {
    QTest::addColumn<int>("stackKiB");
    QTest::addColumn<QList<int>>("aboveBare");  // MiB above the bare window's least limit
    QList<int> near;
    for (int mb = 10; mb <= 150; mb += 10) near.append(mb);
    QTest::newRow("8 MiB stack") << 8192 << near;
    QTest::newRow("64 MiB stack") << 65536 << QList<int>{100, 200, 400};
  }

  void neverHangsUnderAnAddressSpaceLimit() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("a sanitizer's shadow memory needs the whole address space");
#endif
#ifndef TESSARY_HAVE_XCB
    QSKIP("the close box's message needs libxcb here");
#endif
    // A test of its own (qt_xvfb_memory), run apart for its length.
    if (qEnvironmentVariable("TESSARY_MEMORY_SWEEP") != "1") QSKIP("TESSARY_MEMORY_SWEEP is not 1");
    QFETCH(int, stackKiB);
    QFETCH(QList<int>, aboveBare);
    const QString bare = qEnvironmentVariable("TESSARY_BARE_WINDOW");
    if (bare.isEmpty()) QSKIP("TESSARY_BARE_WINDOW names no bare window program");
    if (bareLeast_ == 0) bareLeast_ = BareWindowLeastLimit(bare);
    QVERIFY2(bareLeast_ > 0, "the bare window does not start at 1 GiB");
    int windows = 0;
    for (const int above : aboveBare) {
      const int limit = bareLeast_ + above;
      Child game;
      game.process.setProcessEnvironment(env_);
      game.process.setProcessChannelMode(QProcess::ForwardedChannels);
      game.process.start(
          "/bin/sh",
          {"-c",
           QString("ulimit -s %1 && ulimit -v %2 && exec \"$0\"").arg(stackKiB).arg(limit * 1024),
           binary_});
      QVERIFY(game.process.waitForStarted(10000));
      const QString window = FindGameWindow(game, 10000);
      if (!window.isEmpty()) {
        ++windows;
        QThread::msleep(800);
        Run(xdotool_, {"windowsize", window, "1600", "1200"});
        QThread::msleep(2500);
        SendClose(window);
      }
      const QByteArray where =
          QString("at %1 MiB (%2 above a bare window), a stack limit of %3 KiB")
              .arg(limit)
              .arg(above)
              .arg(stackKiB)
              .toUtf8();
      QVERIFY2(game.process.waitForFinished(10000), ("the game hung " + where).constData());
      QVERIFY2(game.process.exitStatus() == QProcess::NormalExit,
               ("the game crashed " + where).constData());
      QVERIFY2(game.process.exitCode() == 0 || game.process.exitCode() == 1,
               ("the game failed " + where).constData());
    }
    qInfo("a bare window starts at %d MiB; %d of %d limits showed the game's window", bareLeast_,
          windows, static_cast<int>(aboveBare.size()));
    QVERIFY2(windows * 2 >= aboveBare.size(), "too few limits let the game show its window");
  }

  // Shrunk to an inner height of 30 pixels, the real window shows 窗口太小！ in its prompt line
  // at its bottom edge: dark text pixels in the bottom 16 rows, left of the tilt bar.
  void aTooSmallWindowShowsItsPrompt() {
    Child game;
    const QString window = StartGame(game, env_);
    QVERIFY2(!window.isEmpty(), "the game did not start, or its window did not appear");
    const QImage finished = WaitFinished(window);
    QVERIFY(!finished.isNull());
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    const int menu = finished.height() - qRound(325 * scale);
    const int inner = qRound(30 * scale);
    QVERIFY(Run(xdotool_, {"windowsize", "--sync", window, QString::number(finished.width()),
                           QString::number(menu + inner)}));
    auto darkInPromptLine = [&](const QImage& shot) {
      int dark = 0;
      for (int y = std::max(0, shot.height() - qRound(16 * scale)); y < shot.height(); ++y) {
        for (int x = 0; x < shot.width() - qRound(20 * scale); ++x) {
          const QRgb p = shot.pixel(x, y);
          if (qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100) ++dark;
        }
      }
      return dark;
    };
    QImage shot;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000) {
      shot = Screenshot(window);
      if (!shot.isNull() && shot.height() == menu + inner && darkInPromptLine(shot) > 20) break;
      QThread::msleep(200);
    }
    shot.save(QDir::current().filePath("tessary-xvfb-too-small.png"));
    QCOMPARE(shot.height(), menu + inner);
    QVERIFY2(darkInPromptLine(shot) > 20, "no prompt text in the bottom line of the window");

    QVERIFY(Run(xdotool_, {"windowfocus", "--sync", window}));
    QVERIFY(Run(xdotool_, {"key", "--delay", "300", "alt+g", "e"}));
    QVERIFY2(game.process.waitForFinished(30000), "the game did not end after Exit");
    QCOMPARE(game.process.exitCode(), 0);
  }

  // Every close ends the program with exit code 0 and leaves no window: a finished game, a
  // close during the seed search of a new game (taken when the search returns), with the About
  // box open, with its message box open, after System Info started a program (which keeps
  // running), and at another screen scale.
  void closeEndsTheProgram_data() {
    QTest::addColumn<QString>("before");  // what the player does before the close
    QTest::addColumn<QString>("scale");   // QT_SCALE_FACTOR, or empty
    QTest::newRow("finished game") << ""
                                   << "";
    QTest::newRow("during the seed search") << "new"
                                            << "";
    QTest::newRow("About box open") << "about"
                                    << "";
    QTest::newRow("its message box open") << "sysinfo-none"
                                          << "";
    QTest::newRow("after System Info") << "sysinfo"
                                       << "";
    QTest::newRow("scale 1.5, About box open") << "about"
                                               << "1.5";
  }

  void closeEndsTheProgram() {
#ifndef TESSARY_HAVE_XCB
    QSKIP("the close box's message needs libxcb here");
#endif
    QFETCH(QString, before);
    QFETCH(QString, scale);
    // A stand-in for the system-information program, found on the game's PATH; it says
    // where it runs and stays a while.
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString started = bin.filePath("started");
    if (before == "sysinfo") {
      QFile program(bin.filePath("lxtask"));
      QVERIFY(program.open(QIODevice::WriteOnly));
      const QString script =
          QString("#!/bin/sh\necho $$ > '%1'\nexec /bin/sleep 30\n").arg(started);
      program.write(script.toUtf8());
      program.close();
      program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QProcessEnvironment env = env_;
    env.insert("PATH", bin.path());  // no other system-information program is found
    if (!scale.isEmpty()) env.insert("QT_SCALE_FACTOR", scale);

    Child game;
    const QString window = StartGame(game, env);
    QVERIFY2(!window.isEmpty(), "the game did not start, or its window did not appear");
    QVERIFY(!WaitFinished(window).isNull());
    QVERIFY(Run(xdotool_, {"windowfocus", "--sync", window}));

    auto visible = [this](const QString& name) {
      const auto ids = Run(xdotool_, {"search", "--onlyvisible", "--name", name});
      return ids && !ids->trimmed().isEmpty();
    };
    if (before == "new") {
      QVERIFY(Run(xdotool_, {"key", "--delay", "100", "alt+g", "n"}));
    } else if (before.startsWith("about") || before.startsWith("sysinfo")) {
      QVERIFY(Run(xdotool_, {"key", "--delay", "300", "alt+h", "a"}));
      QElapsedTimer t;
      t.start();
      while (t.elapsed() < 10000 && !visible(QString::fromUtf8("^关于$"))) QThread::msleep(100);
      QVERIFY2(visible(QString::fromUtf8("^关于$")), "the About box did not open");
      if (before.startsWith("sysinfo")) {
        QThread::msleep(300);
        QVERIFY(Run(xdotool_, {"key", "alt+s"}));
        QThread::msleep(800);
      }
      if (before == "sysinfo") {
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(started), 10000);
        QVERIFY(Run(xdotool_, {"key", "Return"}));  // OK closes the About box
        QThread::msleep(300);
      }
    }

    QElapsedTimer closing;
    closing.start();
    QVERIFY2(SendClose(window), game.process.state() == QProcess::Running
                                    ? "the close could not be sent; the game still runs"
                                    : "the close could not be sent: the game had ended");
    QVERIFY2(game.process.waitForFinished(10000), "the game did not end after the close");
    qInfo("ended %lld ms after the close", static_cast<long long>(closing.elapsed()));
    QCOMPARE(game.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.process.exitCode(), 0);
    QVERIFY(!visible("^Tessary$"));
    QVERIFY(!visible(QString::fromUtf8("^关于$")));

    if (before == "sysinfo") {
      // The program that System Info started outlives the game; then the test ends it.
      QFile pidFile(started);
      QVERIFY(pidFile.open(QIODevice::ReadOnly));
      const qint64 pid = pidFile.readAll().trimmed().toLongLong();
      QVERIFY(pid > 0);
      QVERIFY2(QFile::exists(QString("/proc/%1").arg(pid)), "the started program ended too");
      QProcess::execute("kill", {QString::number(pid)});
    }
  }
};

QTEST_GUILESS_MAIN(XvfbTest)
#include "qt_xvfb_test.moc"
