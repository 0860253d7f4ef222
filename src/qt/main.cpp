// The game's program: one main window, the event loop, nothing on the command line.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <pthread.h>
#endif

#include "about/frm_about.h"
#include "platform/stack_limit.h"
#include "qt/app_icon.h"
#include "qt/main_window.h"
#include "qt/paint_threads.h"

int main(int argc, char* argv[]) {
  // Qt's start-up and the drawing need more stack than a limit of 64 KiB leaves: said before
  // the window, rather than a fault.
  if (const auto reason = tessary::StackLimitTooSmall(128)) {
    std::fprintf(stderr, "tessary: %s\n", reason->c_str());
    return 1;
  }
#if defined(__GLIBC__)
  // Every thread of Qt's that allocates would reserve a malloc arena of 64 MiB of address space
  // of its own; under a limit of address space the threads Qt starts later then fail to start,
  // and Qt's painting waits for them for ever. The game's threads allocate little: one arena.
  mallopt(M_ARENA_MAX, 1);
  // A thread's stack is reserved at the size of the shell's stack limit (8 MiB, or far more
  // with a raised limit) unless the program says otherwise. Under a limit of address space the
  // threads Qt starts for painting then cannot be made, and the window waits for them for ever.
  // Qt's threads need a fraction of this (the seed search sizes its workers' stacks itself);
  // the main thread keeps the stack the system gave it.
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) == 0) {
    if (pthread_attr_setstacksize(&attributes, 512 * 1024) == 0) {
      pthread_setattr_default_np(&attributes);
    }
    pthread_attr_destroy(&attributes);
  }
#endif
  QApplication app(argc, argv);
  if (!tessary::qt::StartPaintThreads()) {
    std::fprintf(stderr, "tessary: not enough memory to start the window's threads\n");
    std::fflush(stderr);
    std::_Exit(1);
  }
  QApplication::setApplicationName(QString::fromUtf8(tessary::kAppTitle));
  QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                          .arg(tessary::kAppMajor)
                                          .arg(tessary::kAppMinor)
                                          .arg(tessary::kAppRevision));
  QApplication::setDesktopFileName(QStringLiteral(TESSARY_APP_ID));
  QApplication::setWindowIcon(tessary::qt::AppIcon());

  tessary::qt::MainWindow window;
  window.Start();
  return QApplication::exec();
}
