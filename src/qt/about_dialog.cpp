// The About box as the player sees it, over the About logic.
#include "qt/about_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "qt/app_icon.h"

namespace tessary::qt {
namespace {

QColor ToQColor(gdi::COLORREF c) {
  return QColor(gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c));
}

QLabel* TextLabel(const std::string& text, const char* name, QWidget* parent) {
  auto* label = new QLabel(QString::fromStdString(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

void DialogServices::MsgBox(const std::string& prompt, MsgBoxButtons /*buttons: OK only*/,
                            const std::string& title) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title),
                  QString::fromStdString(prompt), QMessageBox::Ok, parent_);
  box.setObjectName(QStringLiteral("msgBox"));
  box.exec();
}

SeparatorLine::SeparatorLine(QWidget* parent) : QWidget(parent) {
  setFixedHeight(2);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SeparatorLine::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(0, 0, width(), 1, ToQColor(kSeparatorDark));
  painter.fillRect(0, 1, width(), 1, ToQColor(kSeparatorLight));
}

AboutDialog::AboutDialog(reg::Registry& registry, SystemServices& services, QWidget* parent)
    : QDialog(parent), logic_(registry, services) {
  if (auto* dialogServices = dynamic_cast<DialogServices*>(&services)) {
    dialogServices->SetParent(this);
  }
  logic_.Form_Load();
  setModal(true);
  setWindowTitle(QString::fromStdString(logic_.Caption));
  setWindowIcon(AppIcon());

  picIcon_ = new QLabel(this);
  picIcon_->setObjectName(QStringLiteral("picIcon"));
  picIcon_->setPixmap(AppIcon().pixmap(48, 48));
  picIcon_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  picIcon_->setFixedWidth(56);

  lblTitle_ = TextLabel(logic_.lblTitle, "lblTitle", this);
  QFont titleFont = lblTitle_->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
  titleFont.setBold(true);
  lblTitle_->setFont(titleFont);
  lblVersion_ = TextLabel(logic_.lblVersion, "lblVersion", this);
  lblDescription_ = TextLabel(logic_.lblDescription, "lblDescription", this);
  for (std::size_t i = 0; i < lblCopyright_.size(); ++i) {
    lblCopyright_[i] =
        TextLabel(logic_.lblCopyright[i], i == 0 ? "lblCopyright0" : "lblCopyright1", this);
  }
  lblDisclaimer_ = TextLabel(logic_.lblDisclaimer, "lblDisclaimer", this);
  separator_ = new SeparatorLine(this);

  cmdOK_ = new QPushButton(QString::fromStdString(logic_.cmdOK), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setDefault(true);
  cmdSysInfo_ = new QPushButton(QString::fromStdString(logic_.cmdSysInfo), this);
  cmdSysInfo_->setObjectName(QStringLiteral("cmdSysInfo"));
  connect(cmdOK_, &QPushButton::clicked, this, &AboutDialog::OkClicked);
  connect(cmdSysInfo_, &QPushButton::clicked, this, [this] { logic_.cmdSysInfo_Click(); });

  // Icon beside the texts, the separator, then the notice beside the buttons.
  auto* texts = new QVBoxLayout;
  texts->addWidget(lblTitle_);
  texts->addWidget(lblVersion_);
  texts->addSpacing(8);
  texts->addWidget(lblDescription_);
  texts->addSpacing(8);
  texts->addWidget(lblCopyright_[0]);
  texts->addWidget(lblCopyright_[1]);
  auto* top = new QHBoxLayout;
  top->addWidget(picIcon_);
  top->addLayout(texts, 1);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmdOK_);
  buttons->addWidget(cmdSysInfo_);
  buttons->addStretch(1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lblDisclaimer_, 1, Qt::AlignTop);
  bottom->addSpacing(12);
  bottom->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addSpacing(10);
  layout->addWidget(separator_);
  layout->addSpacing(6);
  layout->addLayout(bottom);
  setMinimumWidth(480);
}

void AboutDialog::OkClicked() {
  logic_.cmdOK_Click();
  if (logic_.mUnloaded) accept();
}

}  // namespace tessary::qt
