// The About box as the player sees it, over the About logic.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "about/frm_about.h"
#include "platform/registry.h"
#include "platform/system_services.h"

class QLabel;
class QPushButton;

namespace tessary::qt {

// The system's file test and program start, with Qt's message box.
class DialogServices final : public DesktopServices {
 public:
  explicit DialogServices(QWidget* parent = nullptr) : parent_(parent) {}
  void MsgBox(const std::string& prompt, MsgBoxButtons buttons, const std::string& title) override;
  void SetParent(QWidget* parent) { parent_ = parent; }

 private:
  QWidget* parent_;
};

// The grey line with a white line one pixel below it.
class SeparatorLine final : public QWidget {
 public:
  explicit SeparatorLine(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {240, 2}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// frmAbout: a modal dialog that shows the logic's texts and forwards its two buttons.
class AboutDialog final : public QDialog {
  Q_OBJECT

 public:
  // The registry and the services must outlive the dialog. A DialogServices without a parent
  // gets the dialog as the parent of its message box.
  AboutDialog(reg::Registry& registry, SystemServices& services, QWidget* parent = nullptr);

  frmAbout& Logic() { return logic_; }
  QLabel* picIcon() const { return picIcon_; }
  QLabel* lblTitle() const { return lblTitle_; }
  QLabel* lblVersion() const { return lblVersion_; }
  QLabel* lblDescription() const { return lblDescription_; }
  QLabel* lblCopyright(int index) const { return lblCopyright_[static_cast<std::size_t>(index)]; }
  QLabel* lblDisclaimer() const { return lblDisclaimer_; }
  SeparatorLine* Separator() const { return separator_; }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdSysInfo() const { return cmdSysInfo_; }

 private:
  void OkClicked();

  frmAbout logic_;
  QLabel* picIcon_ = nullptr;
  QLabel* lblTitle_ = nullptr;
  QLabel* lblVersion_ = nullptr;
  QLabel* lblDescription_ = nullptr;
  std::array<QLabel*, 2> lblCopyright_{};
  QLabel* lblDisclaimer_ = nullptr;
  SeparatorLine* separator_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdSysInfo_ = nullptr;
};

}  // namespace tessary::qt
