// The game's main window: a QMainWindow that is the core's host, with its menus and controls.
#include "qt/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cmath>

#include "about/frm_about.h"
#include "app/front_end.h"
#include "platform/registry.h"
#include "qt/about_dialog.h"
#include "qt/app_icon.h"
#include "qt/blocked_close.h"
#include "qt/canvas.h"
#include "qt/qt_keys.h"

namespace tessary::qt {
namespace {

// Twips per logical pixel from the screen's logical dots per inch: 15 at 96 dpi.
int TwipsPerLogicalPixelOf(const QScreen* screen) {
  const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
  if (!(dpi > 0.0)) return 15;
  return std::clamp(static_cast<int>(std::lround(1440.0 / dpi)), 1, 1440);
}

}  // namespace

MainWindow::MainWindow(Clock* clock, SearchLimit searchLimit)
    : ownClock_(clock == nullptr ? std::make_unique<SystemClock>() : nullptr),
      clock_(clock == nullptr ? *ownClock_ : *clock) {
  game_ = std::make_unique<frmTessary>(*this, clock_, searchLimit);
  Attach(*game_);
  twipsPerLogical_ = TwipsPerLogicalPixelOf(screen());
  ratio_ = devicePixelRatioF();
  setWindowIcon(AppIcon());
  setWindowTitle(QString::fromUtf8(kAppTitle));

  createControls();
  createActions();
  createMenus();
  blockedClose_ = std::make_unique<BlockedCloseFilter>(this, [this] { CloseWhileBlocked(); });

  // The inner size the game starts with; the menu bar lies outside it.
  const QSize inner(ToLogical(kInitialWidthTwips), ToLogical(kInitialHeightTwips));
  resize(inner.width(), inner.height() + menuBar()->sizeHint().height());
  if (const QScreen* s = screen(); s != nullptr) pacing_.SetDisplayRefresh(s->refreshRate());
}

MainWindow::~MainWindow() {
  // The game must not hear of anything the widgets do while they are torn down, and the
  // canvas and its controls go before the device context they show.
  BeginEnding();
  delete canvas_;
  canvas_ = nullptr;
}

void MainWindow::createControls() {
  canvas_ = new Canvas(dc_, this);
  setCentralWidget(canvas_);
  connect(canvas_, &Canvas::Resized, this, [this] { ScheduleResizeCheck(); });

  // The prompt line and the tilt bar lie over the canvas; the game places them in Form_Resize.
  txtPrompt_ = new QLineEdit(canvas_);
  txtPrompt_->setObjectName("txtPrompt");
  txtPrompt_->setReadOnly(true);
  txtPrompt_->setFrame(false);
  txtPrompt_->setTextMargins(2, 0, 2, 0);
  // The first frame shows the controls where the first resize puts them.
  const int innerW = ToLogical(kInitialWidthTwips);
  const int innerH = ToLogical(kInitialHeightTwips);
  const int thickness = ToLogical(kControlThicknessTwips);
  txtPrompt_->setGeometry(0, innerH - thickness, innerW, thickness);
  txtPrompt_->installEventFilter(this);

  vsrTilt_ = new QScrollBar(Qt::Vertical, canvas_);
  vsrTilt_->setObjectName("vsrTilt");
  vsrTilt_->setRange(kTiltMin, kTiltMax);
  vsrTilt_->setValue(kTiltInitial);
  vsrTilt_->setSingleStep(kTiltSmallStep);
  vsrTilt_->setPageStep(kTiltLargeStep);
  vsrTilt_->setTracking(false);  // valueChanged only for a finished change
  vsrTilt_->setFocusPolicy(Qt::StrongFocus);
  vsrTilt_->setGeometry(innerW - thickness, 0, thickness, innerH - thickness);
  vsrTilt_->installEventFilter(this);
  connect(vsrTilt_, &QScrollBar::valueChanged, this, [this] { TiltChanged(); });
  connect(vsrTilt_, &QScrollBar::sliderMoved, this, &MainWindow::TiltMoved);

  setTabOrder(vsrTilt_, txtPrompt_);
  vsrTilt_->setFocus();
}

void MainWindow::createActions() {
  // Item 3 is the separator; it has no caption of its own.
  for (int i = 0; i < static_cast<int>(mnuActionItem_.size()); ++i) {
    auto* action = new QAction(QString::fromUtf8(kActionItemCaptions[i]), this);
    if (i == kActionSeparator) action->setSeparator(true);
    action->setEnabled(ActionItemEnabled(i));
    connect(action, &QAction::triggered, this, [this, i] { DeliverActionClick(i); });
    mnuActionItem_[static_cast<std::size_t>(i)] = action;
  }

  // The style items show check marks, but the game sets them itself: the group excludes
  // nothing, and a click only reaches mnuStyleItem_Click.
  styleGroup_ = new QActionGroup(this);
  styleGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
  const ShapeList& shapes = game_->Shapes();
  for (int i = 0; i < shapes.Count(); ++i) {
    auto* action = new QAction(QString::fromUtf8(shapes.At(i)->caption), styleGroup_);
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, i] { StyleTriggered(i); });
    mnuStyleItem_.push_back(action);
  }

  mnuAbout_ = new QAction(QString::fromUtf8(kAboutItemCaption), this);
  connect(mnuAbout_, &QAction::triggered, this, [this] { ToGame(&frmTessary::mnuAbout_Click); });
}

void MainWindow::createMenus() {
  mnuAction_ = menuBar()->addMenu(QString::fromUtf8(kGameMenuCaption));
  for (QAction* action : mnuActionItem_) mnuAction_->addAction(action);
  mnuStyle_ = menuBar()->addMenu(QString::fromUtf8(kStyleMenuCaption));
  for (QAction* action : mnuStyleItem_) mnuStyle_->addAction(action);
  mnuHelp_ = menuBar()->addMenu(QString::fromUtf8(kHelpMenuCaption));
  mnuHelp_->addAction(mnuAbout_);
}

void MainWindow::Start() {
  game_->Form_Load();
  show();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The game hears of the window once it has been painted on the screen (see CheckResize).
  if (QWindow* window = windowHandle(); window != nullptr && !exposeWatched_) {
    window->installEventFilter(this);
    // A move to a screen of another density or dots per inch.
    connect(window, &QWindow::screenChanged, this, [this] { ScheduleResizeCheck(); });
    exposeWatched_ = true;
  }
}

QAction* MainWindow::ActionItem(int index) const {
  if (index < 0 || index >= static_cast<int>(mnuActionItem_.size())) return nullptr;
  return mnuActionItem_[static_cast<std::size_t>(index)];
}

QAction* MainWindow::StyleItem(int index) const {
  if (index < 0 || index >= static_cast<int>(mnuStyleItem_.size())) return nullptr;
  return mnuStyleItem_[static_cast<std::size_t>(index)];
}

// A logical size in device pixels, rounded as the window's backing store is.
QSize MainWindow::DeviceSize(const QSize& logical, double ratio) {
  return (QSizeF(logical) * ratio).toSize();
}

// A framebuffer smaller than the canvas (held to its largest side, or its memory not had) is
// measured as itself, so that the maze is laid out for what can be drawn.
int MainWindow::CanvasTwips(int logical, int device, int framebuffer) const {
  if (framebuffer < device) return ToTwips(framebuffer);
  return std::max(0, logical) * twipsPerLogical_;
}

int MainWindow::InnerWidthTwips() const {
  const QSize device = DeviceSize(reportedSize_, ratio_);
  return CanvasTwips(reportedSize_.width(), device.width(), dc_.Width());
}

int MainWindow::InnerHeightTwips() const {
  const QSize device = DeviceSize(reportedSize_, ratio_);
  return CanvasTwips(reportedSize_.height(), device.height(), dc_.Height());
}

int MainWindow::ToLogical(int twips) const {
  return (twips + twipsPerLogical_ / 2) / twipsPerLogical_;
}

QRect MainWindow::ToLogical(const QRect& device) const {
  if (ratio_ == 1.0) return device;
  const int x0 = static_cast<int>(std::floor(device.left() / ratio_));
  const int y0 = static_cast<int>(std::floor(device.top() / ratio_));
  const int x1 = static_cast<int>(std::ceil((device.left() + device.width()) / ratio_));
  const int y1 = static_cast<int>(std::ceil((device.top() + device.height()) / ratio_));
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

// --- The window ---

bool MainWindow::IsMinimized() const { return isMinimized(); }

void MainWindow::SetCaption(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
}

void MainWindow::ClearWindow() {
  dc_.Clear();
  WindowCleared();
  Present();
}

void MainWindow::DoEvents() {
  if (Ending()) return;
  Present();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // A yield inside the handling of a posted event: the event dispatcher sends posted events
  // only when new ones came since, so the ones already queued behind it are sent here.
  QCoreApplication::sendPostedEvents();
}

bool MainWindow::Exposed() const {
  const QWindow* window = windowHandle();
  return isVisible() && window != nullptr && window->isExposed();
}

void MainWindow::Present() {
  // A drawing under way shows its progress once per frame, and nothing before it has run for a
  // frame on the window it cleared; its end, and anything drawn while no drawing runs (a walk,
  // a hint, a window cleared for good), is shown at once.
  if (!PresentDue()) return;
  const std::vector<gdi::BOX> boxes = dc_.TakeDirtyBoxes();
  if (boxes.empty()) return;
  canvas_->SyncImage();
  QRegion region;
  for (const gdi::BOX& b : boxes) region += ToLogical(QRect(b.x, b.y, b.w, b.h));
  // What lies under the prompt line and the tilt bar is hidden: sending it would repaint them.
  for (const QWidget* control :
       {static_cast<const QWidget*>(txtPrompt_), static_cast<const QWidget*>(vsrTilt_)}) {
    if (control->isVisible()) region -= control->geometry();
  }
  if (region.isEmpty()) return;
  if (!Exposed()) {
    canvas_->update(region);
    return;
  }
  QElapsedTimer t;
  t.start();
  canvas_->repaint(region);
  presents_.seconds += static_cast<double>(t.nsecsElapsed()) * 1e-9;
  ++presents_.presents;
  for (const QRect& r : region) presents_.pixels += static_cast<long long>(r.width()) * r.height();
  pacing_.Presented();
}

void MainWindow::PaintWindowNow() {
  dc_.TakeDirtyBoxes();  // the whole canvas is painted here
  canvas_->SyncImage();
  if (!Exposed()) {
    update();
    return;
  }
  // The canvas is opaque: a repaint of the window alone would leave it out.
  canvas_->update();
  repaint();
  ++presents_.windowPaints;
  pacing_.Presented();
}

std::string MainWindow::DecimalSeparator() const { return QLocale().decimalPoint().toStdString(); }

// --- txtPrompt ---

void MainWindow::SetPromptText(const std::string& text) {
  txtPrompt_->setText(QString::fromStdString(text));
  // setText leaves the cursor at the end, and a line too narrow for the text scrolls to it: the
  // prompt is read from its beginning.
  txtPrompt_->setCursorPosition(0);
}

std::string MainWindow::PromptText() const { return txtPrompt_->text().toStdString(); }

int MainWindow::PromptHeightTwips() const { return txtPrompt_->height() * twipsPerLogical_; }

void MainWindow::SetPromptGeometry(int leftTw, int topTw, int widthTw) {
  txtPrompt_->setGeometry(ToLogical(leftTw), ToLogical(topTw), std::max(0, ToLogical(widthTw)),
                          txtPrompt_->height());
}

// --- vsrTilt ---

int MainWindow::TiltValue() const {
  // While the thumb is dragged the value stays behind (tracking is off); the game wants the
  // thumb.
  return vsrTilt_->isSliderDown() ? vsrTilt_->sliderPosition() : vsrTilt_->value();
}

int MainWindow::TiltWidthTwips() const { return vsrTilt_->width() * twipsPerLogical_; }

void MainWindow::SetTiltGeometry(int leftTw, int topTw, int heightTw) {
  vsrTilt_->setGeometry(ToLogical(leftTw), ToLogical(topTw), vsrTilt_->width(),
                        std::max(0, ToLogical(heightTw)));
}

bool MainWindow::QueueTiltChange() {
  QMetaObject::invokeMethod(
      this, [this] { TiltChangeArrived(); }, Qt::QueuedConnection);
  return true;
}

void MainWindow::TiltMoved() {
  // It never draws: it only steers a drawing under way.
  ToGame(&frmTessary::vsrTilt_Scroll, false);
}

// --- Menus ---

void MainWindow::ShowActionItemEnabled(int index, bool enabled) {
  if (QAction* action = ActionItem(index)) action->setEnabled(enabled);
}

void MainWindow::ShowStyleItemChecked(int index, bool checked) {
  if (QAction* action = StyleItem(index)) action->setChecked(checked);
}

void MainWindow::StyleTriggered(int index) {
  // Qt has toggled the item already; put back the marks the game set, then let it decide.
  for (int i = 0; i < static_cast<int>(mnuStyleItem_.size()); ++i) {
    mnuStyleItem_[static_cast<std::size_t>(i)]->setChecked(StyleItemChecked(i));
  }
  DeliverStyleClick(index);
}

// --- Services ---

void MainWindow::Beep() {
  ++beepCount_;
  QApplication::beep();
}

void MainWindow::ShowAboutBox() {
  std::unique_ptr<reg::Registry> registry = reg::MakeSystemRegistry();
  DialogServices services;
  AboutDialog dialog(*registry, services, this);
  dialog.exec();
}

void MainWindow::ShowMessageBox(const std::string& text) {
  DialogServices services(this);
  services.MsgBox(text, MsgBoxButtons::kOkOnly, kAppTitle);
}

void MainWindow::EndProgram(int exitCode) {
  // From here on the game hears nothing: a drawing under way finds phase 6 and returns.
  BeginEnding();
  close();
  QCoreApplication::exit(exitCode);
}

// --- Window events ---

bool MainWindow::PostResizeCheck() {
  QMetaObject::invokeMethod(
      this, [this] { ResizeCheckArrived(); }, Qt::QueuedConnection);
  return true;
}

bool MainWindow::MeasureSettled(bool& minimized, SettledSize& size) {
  if (!isVisible()) return false;
  minimized = isMinimized();
  // The first frame, and the frame after a resize, are on the screen before the game hears of
  // the window: its new game may search for a while before drawing anything. A window not yet
  // shown is heard of when it is (the Expose event schedules this check again).
  if (!minimized && !Exposed()) return false;
  QSize logical = canvas_->size();
  // A window no taller than its menu bar has no room for the canvas, which Qt then leaves at
  // its old size: the framebuffer goes, rather than being kept for nothing.
  if (height() <= menuBar()->height()) logical = QSize(width(), 0);
  settled_ = {logical, TwipsPerLogicalPixelOf(screen()), canvas_->devicePixelRatioF()};
  // The framebuffer in device pixels, rounded as the window's backing store is.
  const QSize device = DeviceSize(logical, settled_.ratio);
  const int twipsPerLogical = settled_.twipsPerLogical;
  size = {device.width(), device.height(), twipsPerLogical / settled_.ratio,
          static_cast<double>(logical.width()) * twipsPerLogical,
          static_cast<double>(logical.height()) * twipsPerLogical};
  return true;
}

void MainWindow::ApplySize(SizeChange change, bool minimized, const SettledSize& size) {
  // Another screen or scale with the same size in twips: the same game, drawn again at the new
  // resolution.
  if (change == SizeChange::kRedraw) {
    ratio_ = settled_.ratio;
    FramebufferResized(dc_.Resize(size.widthPx, size.heightPx));
    dc_.Clear();
    canvas_->SyncImage();
    return;
  }
  if (!minimized) {
    reportedSize_ = settled_.logical;
    twipsPerLogical_ = settled_.twipsPerLogical;
    ratio_ = settled_.ratio;
    // A new size brings a new game: the canvas starts cleared rather than with the old picture
    // in a corner (the game clears it too before it draws).
    if (size.widthPx != dc_.Width() || size.heightPx != dc_.Height()) {
      // Without the memory the framebuffer keeps its size and picture: the game on hand is
      // drawn again there, the rest of the canvas showing the background.
      const bool had = dc_.Resize(size.widthPx, size.heightPx);
      FramebufferResized(had);
      if (had) dc_.Clear();
    } else {
      FramebufferResized(true);
    }
    canvas_->SyncImage();
  }
  ++formResizeCount_;
}

void MainWindow::CloseWhileBlocked() {
  // Innermost first: each dialog's exec() returns, and ShowAbout returns with the last.
  while (QWidget* modal = QApplication::activeModalWidget()) {
    if (modal == this) break;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
    if (QApplication::activeModalWidget() == modal) break;  // it would not go
  }
  QMetaObject::invokeMethod(
      this, [this] { close(); }, Qt::QueuedConnection);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  ScheduleResizeCheck();  // the canvas hears of most resizes, but not of one that leaves it none
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) ScheduleResizeCheck();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Closing is never refused.
  Close();
  event->accept();
}

bool MainWindow::PreviewKey(QKeyEvent* event) {
  if (Ending()) return false;
  int keyCode = GameKeyCode(event->key(), event->modifiers());
  if (keyCode == 0 || !DeliverKey(keyCode, GameShiftState(event->modifiers()))) return false;
  event->accept();
  return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() &&
      (event->type() == QEvent::Expose || event->type() == QEvent::ScreenChangeInternal)) {
    ScheduleResizeCheck();
  }
  // The window sees a key before the control that has the focus; a consumed key stops here.
  if (event->type() == QEvent::KeyPress && (watched == vsrTilt_ || watched == txtPrompt_)) {
    if (PreviewKey(static_cast<QKeyEvent*>(event))) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Keys the controls passed on have been seen already; only a key that came to the window
  // itself, with no control focused, is new here.
  QWidget* focused = focusWidget();
  if ((focused == nullptr || focused == this) && PreviewKey(event)) return;
  QMainWindow::keyPressEvent(event);
}

}  // namespace tessary::qt
