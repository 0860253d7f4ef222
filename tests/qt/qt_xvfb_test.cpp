// The game program itself on a virtual X display: it draws a maze, walks on key presses, exits.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>
#include <optional>

namespace {

constexpr QRgb kFloor = qRgb(118, 118, 118);
constexpr QRgb kWallTop = qRgb(236, 236, 236);
constexpr QRgb kGreen = qRgb(0, 255, 0);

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
  QString xdotool_, import_;
  QString display_;
  QProcessEnvironment env_;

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

  // Starts Xvfb on the first free display from :91 up.
  bool StartDisplay(Child& xvfb) {
    const QString server = QStandardPaths::findExecutable("Xvfb");
    if (server.isEmpty()) return false;
    for (int n = 91; n < 140; ++n) {
      if (QFile::exists(QString("/tmp/.X%1-lock").arg(n)) ||
          QFile::exists(QString("/tmp/.X11-unix/X%1").arg(n))) {
        continue;
      }
      xvfb.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
      xvfb.process.start(server, {QString(":%1").arg(n), "-screen", "0", "1024x768x24", "-nolisten",
                                  "tcp", "-noreset"});
      if (!xvfb.process.waitForStarted(5000)) continue;
      QElapsedTimer t;
      t.start();
      while (t.elapsed() < 10000 && xvfb.process.state() == QProcess::Running &&
             !QFile::exists(QString("/tmp/.X11-unix/X%1").arg(n))) {
        QThread::msleep(50);
      }
      if (xvfb.process.state() == QProcess::Running &&
          QFile::exists(QString("/tmp/.X11-unix/X%1").arg(n))) {
        display_ = QString(":%1").arg(n);
        return true;
      }
      xvfb.Stop();  // someone else took it meanwhile; try the next one
    }
    return false;
  }

 private slots:
  void drawsAMazeAndWalksOnKeyPresses() {
    const QString binary = qEnvironmentVariable("TESSARY_BINARY");
    if (binary.isEmpty()) QSKIP("TESSARY_BINARY names no game program");
    xdotool_ = QStandardPaths::findExecutable("xdotool");
    import_ = QStandardPaths::findExecutable("import");
    QVERIFY2(!xdotool_.isEmpty() && !import_.isEmpty(),
             "xdotool and ImageMagick's import are needed (bash scripts/setup.sh)");

    Child xvfb;
    QVERIFY2(StartDisplay(xvfb), "no Xvfb display could be started");
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("DISPLAY", display_);
    env_.insert("QT_QPA_PLATFORM", "xcb");
    env_.remove("WAYLAND_DISPLAY");

    Child game;
    game.process.setProcessEnvironment(env_);
    game.process.setProcessChannelMode(QProcess::ForwardedChannels);
    game.process.start(binary, {});
    QVERIFY2(game.process.waitForStarted(10000), qPrintable(game.process.errorString()));

    // The window, by its caption.
    QString window;
    QElapsedTimer t;
    t.start();
    while (window.isEmpty() && t.elapsed() < 30000 && game.process.state() == QProcess::Running) {
      if (const auto ids = Run(xdotool_, {"search", "--onlyvisible", "--name", "^Tessary$"})) {
        window = QString::fromLatin1(*ids).split('\n', Qt::SkipEmptyParts).value(0);
      }
      if (window.isEmpty()) QThread::msleep(100);
    }
    QVERIFY2(!window.isEmpty(), "the game window did not appear");

    // The first maze is drawn when the player's green mark is in the picture (the last thing a
    // drawing draws) together with floor and wall tops, and the picture holds still.
    QImage shot, previous;
    t.restart();
    while (t.elapsed() < 60000) {
      shot = Screenshot(window);
      if (!shot.isNull() && shot == previous && Count(shot, kFloor) > 1000 &&
          Count(shot, kWallTop) > 1000 && Count(shot, kGreen) > 0) {
        break;
      }
      previous = shot;
      QThread::msleep(300);
    }
    QVERIFY(!shot.isNull());
    QVERIFY2(Count(shot, kFloor) > 1000, "no floor in the picture");
    QVERIFY2(Count(shot, kWallTop) > 1000, "no wall tops in the picture");
    QVERIFY2(Count(shot, kGreen) > 0, "the drawing did not finish with the player's mark");
    const int greenAtStart = Count(shot, kGreen);  // the player's mark, a few pixels

    // From the start cell only right and down can be open, and one of them is: walking down
    // and right in turn surely moves (a blocked move only beeps).
    QVERIFY(Run(xdotool_, {"windowfocus", "--sync", window}));
    QVERIFY(Run(xdotool_, {"key", "--delay", "150", "Down", "Right", "Down", "Right", "Down",
                           "Right", "Down", "Right"}));
    t.restart();
    int green = 0;
    while (t.elapsed() < 20000 && green <= greenAtStart + 10) {
      QThread::msleep(200);
      shot = Screenshot(window);
      green = Count(shot, kGreen);
    }
    shot.save(QDir::current().filePath("tessary-xvfb.png"));
    QVERIFY2(green > greenAtStart + 10, "no green trail after the key presses");
    QVERIFY(Count(shot, kFloor) > 1000);
    QVERIFY(Count(shot, kWallTop) > 1000);

    // Exit from the Game menu by its access keys ends the program cleanly.
    QVERIFY(Run(xdotool_, {"key", "--delay", "300", "alt+g", "e"}));
    QVERIFY2(game.process.waitForFinished(30000), "the game did not end after Exit");
    QCOMPARE(game.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.process.exitCode(), 0);
  }
};

QTEST_GUILESS_MAIN(XvfbTest)
#include "qt_xvfb_test.moc"
