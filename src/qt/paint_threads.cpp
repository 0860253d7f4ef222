// Qt's painting threads made at the start and kept, so that no fill waits for one never made.
#include "qt/paint_threads.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <memory>

namespace tessary::qt {
namespace {

// Counts the pool threads that could not be made: Qt says so in a warning, from the thread that
// asked, and gives no other sign.
std::atomic<int> failedStarts{0};
QtMessageHandler previousHandler = nullptr;

void CountFailedStarts(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (QThread::currentThread() == QCoreApplication::instance()->thread() &&
      text.startsWith(QLatin1String("QThread::start: Thread creation error"))) {
    failedStarts.fetch_add(1);
  }
  if (previousHandler != nullptr) previousHandler(type, context, text);
}

}  // namespace

// Qt's raster painting splits a fill of many rows into tasks on this pool and waits for them all.
// A task handed to a thread that the pool cannot make (under a limit of address space) is lost,
// and that wait never ends. So every thread the pool may have is made here, while the program is
// small, and none retires: a pool whose threads all exist queues a task for its next free thread
// and never makes another one.
bool StartPaintThreads() {
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setExpiryTimeout(-1);
  const int threads = pool->maxThreadCount();
  // Each task holds its thread until all are handed out, so that every start makes a thread
  // rather than reusing one that has finished already.
  auto gate = std::make_shared<QSemaphore>();
  failedStarts.store(0);
  previousHandler = qInstallMessageHandler(CountFailedStarts);
  for (int i = 0; i < threads; ++i) pool->start([gate] { gate->acquire(); });
  qInstallMessageHandler(previousHandler);
  gate->release(threads);
  return failedStarts.load() == 0;
}

}  // namespace tessary::qt
