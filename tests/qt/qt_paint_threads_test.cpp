// The painting threads made at the start: all of them, kept, and never one more afterwards.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include "qt/paint_threads.h"

namespace {

// The threads of this process whose name is `name`, from /proc.
int ThreadsNamed(const QByteArray& name) {
  int count = 0;
  const QStringList tasks = QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& task : tasks) {
    QFile comm("/proc/self/task/" + task + "/comm");
    if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name) ++count;
  }
  return count;
}

int AllThreads() {
  return static_cast<int>(
      QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

}  // namespace

class PaintThreadsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (!QDir("/proc/self/task").exists()) QSKIP("no /proc to count threads with");
    QVERIFY(tessary::qt::StartPaintThreads());
  }

  void everyThreadExistsAndNoneRetires() {
    QThreadPool* pool = QThreadPool::globalInstance();
    QCOMPARE(pool->expiryTimeout(), -1);
    // Each thread names itself once it runs, a moment after it was made.
    QTRY_COMPARE_WITH_TIMEOUT(ThreadsNamed("Thread (pooled)"), pool->maxThreadCount(), 10000);
  }

  // Tasks handed out faster than the threads wake: the pool queues them for its own threads.
  void aBurstOfTasksMakesNoThread() {
    QThreadPool* pool = QThreadPool::globalInstance();
    const int before = AllThreads();
    for (int round = 0; round < 20; ++round) {
      const int tasks = 4 * pool->maxThreadCount();
      QSemaphore gate;
      QSemaphore done;
      for (int i = 0; i < tasks; ++i) {
        pool->start([&] {
          gate.acquire();
          done.release();
        });
      }
      gate.release(tasks);
      QVERIFY(done.tryAcquire(tasks, 20000));
    }
    QCOMPARE(AllThreads(), before);
  }

  // Qt's fills of many rows, the ones split over the pool, finish and make no thread either.
  void largeFillsFinishOnTheThreadsThatExist() {
    const int before = AllThreads();
    QImage image(1600, 1200, QImage::Format_RGB32);
    QLinearGradient gradient(0, 0, 0, 1200);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, Qt::darkGray);
    for (int i = 0; i < 20; ++i) {
      QPainter painter(&image);
      painter.fillRect(image.rect(), QColor(i * 10, 40, 80));
      painter.fillRect(image.rect(), gradient);
    }
    QCOMPARE(image.pixelColor(0, 1199), QColor(Qt::darkGray));
    QCOMPARE(AllThreads(), before);
  }
};

QTEST_MAIN(PaintThreadsTest)
#include "qt_paint_threads_test.moc"
