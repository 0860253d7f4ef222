// The game's program: one main window, the event loop, nothing on the command line.
#include <QApplication>

#include "about/frm_about.h"
#include "qt/app_icon.h"
#include "qt/main_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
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
