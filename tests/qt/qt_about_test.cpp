// The About dialog as the player sees it: its texts, separator, buttons and message box.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "platform/registry.h"
#include "qt/about_dialog.h"

using tessary::qt::AboutDialog;
using tessary::qt::DialogServices;

namespace {

// Runs `step` once the next modal event loop (a dialog's exec) handles events; a guard closes
// whatever modal window is left so that a failing test cannot hang.
void WhenModal(std::function<void(QWidget*)> step) {
  QTimer::singleShot(0, qApp,
                     [step = std::move(step)] { step(QApplication::activeModalWidget()); });
  QTimer::singleShot(10000, qApp, [] {
    while (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
}

}  // namespace

class AboutTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheTextsOfTheLogic() {
    reg::MemoryRegistry registry;
    DialogServices services;
    AboutDialog dialog(registry, services);
    QCOMPARE(dialog.windowTitle(), QString::fromUtf8("关于"));
    QCOMPARE(dialog.lblTitle()->text(), QString("Tessary"));
    QCOMPARE(dialog.lblVersion()->text(), QString("Version 2.0.0"));
    QCOMPARE(dialog.lblDescription()->text(),
             QString::fromStdString(dialog.Logic().lblDescription));
    for (int i = 0; i < 2; ++i) {
      QCOMPARE(dialog.lblCopyright(i)->text(),
               QString::fromStdString(dialog.Logic().lblCopyright[static_cast<std::size_t>(i)]));
      QVERIFY(!dialog.lblCopyright(i)->text().isEmpty());
    }
    QCOMPARE(dialog.lblDisclaimer()->text(), QString::fromStdString(dialog.Logic().lblDisclaimer));
    QVERIFY(!dialog.lblDisclaimer()->text().isEmpty());
    QVERIFY(!dialog.picIcon()->pixmap().isNull());
    QCOMPARE(dialog.cmdOK()->text(), QString("OK"));
    QCOMPARE(dialog.cmdSysInfo()->text(), QString("&System Info..."));
    QVERIFY(dialog.cmdOK()->isDefault());
  }

  void separatorIsGreyOverWhite() {
    reg::MemoryRegistry registry;
    DialogServices services;
    AboutDialog dialog(registry, services);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage line = dialog.Separator()->grab().toImage();
    QCOMPARE(line.height(), 2);
    QVERIFY(line.width() > 100);
    for (const int x : {0, line.width() / 2, line.width() - 1}) {
      QCOMPARE(QColor(line.pixel(x, 0)), QColor(128, 128, 128));
      QCOMPARE(QColor(line.pixel(x, 1)), QColor(255, 255, 255));
    }
  }

  void okClosesTheModalDialog() {
    reg::MemoryRegistry registry;
    DialogServices services;
    AboutDialog dialog(registry, services);
    bool modal = false;
    WhenModal([&](QWidget* w) {
      modal = w == &dialog;
      if (modal) QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(modal);
    QVERIFY(dialog.Logic().mUnloaded);
    QVERIFY(!dialog.isVisible());
  }

  void systemInfoWithoutToolShowsTheMessageWithOkOnly() {
    // No registry value: the button shows the one message, in a box with only an OK button.
    reg::MemoryRegistry registry;
    DialogServices services;
    AboutDialog dialog(registry, services);
    QString text;
    int buttons = 0;
    bool okOnly = false;
    WhenModal([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (box == nullptr) return;
      text = box->text();
      buttons = static_cast<int>(box->buttons().size());
      okOnly = box->button(QMessageBox::Ok) != nullptr;
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(dialog.cmdSysInfo(), Qt::LeftButton);  // returns when the box is closed
    QCOMPARE(text, QString("System Information Is Unavailable At This Time"));
    QCOMPARE(buttons, 1);
    QVERIFY(okOnly);
    QVERIFY(!dialog.Logic().mUnloaded);  // the dialog itself stays
  }
};

QTEST_MAIN(AboutTest)
#include "qt_about_test.moc"
