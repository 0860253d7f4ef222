// The game's main window: a QMainWindow that is the core's host, with its menus and controls.
#pragma once

#include <QMainWindow>
#include <QSize>
#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/frm_tessary.h"
#include "app/front_end.h"
#include "app/host_base.h"
#include "maze/maze.h"
#include "platform/clock.h"
#include "platform/gdi.h"

class QAction;
class QActionGroup;
class QLineEdit;
class QMenu;
class QScrollBar;

namespace tessary::qt {

class BlockedCloseFilter;
class Canvas;

class MainWindow final : public QMainWindow, public HostBase {
  Q_OBJECT

 public:
  // Without a clock the window reads the time of day; tests pass a clock of their own and a
  // fixed number of seed candidates so that every maze is the same and quick to make.
  explicit MainWindow(Clock* clock = nullptr,
                      SearchLimit searchLimit = SearchLimit::Budget(kSearchBudgetSeconds));
  ~MainWindow() override;

  // Loads the game, then shows the window: the first resize and paint start the first maze.
  void Start();

  // --- Host ---
  // Device pixels: the framebuffer has the canvas's size times the device pixel ratio.
  double TwipsPerPixel() const override { return twipsPerLogical_ / ratio_; }
  int InnerWidthPixels() const override { return dc_.Width(); }
  int InnerHeightPixels() const override { return dc_.Height(); }
  // The canvas's logical size in twips (the framebuffer's device size may round it).
  int InnerWidthTwips() const override;
  int InnerHeightTwips() const override;
  bool IsMinimized() const override;
  double DevicePixelRatio() const override { return ratio_; }
  void SetCaption(const std::string& caption) override;
  void ClearWindow() override;
  void DoEvents() override;
  gdi::DeviceContext& Dc() override { return dc_; }
  std::string DecimalSeparator() const override;

  void SetPromptText(const std::string& text) override;
  std::string PromptText() const override;
  int PromptHeightTwips() const override;
  void SetPromptGeometry(int leftTw, int topTw, int widthTw) override;

  int TiltValue() const override;
  int TiltWidthTwips() const override;
  void SetTiltGeometry(int leftTw, int topTw, int heightTw) override;

  void Beep() override;
  void EndProgram(int exitCode) override;

  // --- For tests: the parts of the window and what passed through it. ---
  frmTessary& Game() { return *game_; }
  Canvas* CanvasWidget() const { return canvas_; }
  QLineEdit* txtPrompt() const { return txtPrompt_; }
  QScrollBar* vsrTilt() const { return vsrTilt_; }
  QMenu* GameMenu() const { return mnuAction_; }
  QMenu* StyleMenu() const { return mnuStyle_; }
  QMenu* HelpMenu() const { return mnuHelp_; }
  QAction* ActionItem(int index) const;
  QAction* StyleItem(int index) const;
  QAction* AboutItem() const { return mnuAbout_; }
  int FormResizeCount() const { return formResizeCount_; }
  // What reached the screen: presents of the canvas and their pixels and time, and whole-window
  // paints before blocking work. Benchmarks and tests reset and read it.
  struct PresentStats {
    int presents = 0;
    long long pixels = 0;
    double seconds = 0;
    int windowPaints = 0;
  };
  const PresentStats& Presents() const { return presents_; }
  void ResetPresents() { presents_ = {}; }
  // The shortest time between two presents during a drawing, in milliseconds: one display
  // frame unless changed (0 presents at every yield).
  void SetPresentInterval(double ms) { pacing_.SetFrameMs(ms); }
  int BeepCount() const { return beepCount_; }

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createActions();
  void createMenus();
  void createControls();

  // --- The host base's toolkit parts ---
  void ShowActionItemEnabled(int index, bool enabled) override;
  void ShowStyleItemChecked(int index, bool checked) override;
  void HandlerReturned() override { Present(); }
  // Before a seed search: the window on the screen, the controls where the resize put them.
  void PaintBeforeSearch() override { PaintWindowNow(); }
  // What is on the window stays there behind a box.
  void PresentBeforeDialog() override { PaintWindowNow(); }
  void ShowAboutBox() override;
  void ShowMessageBox(const std::string& text) override;
  bool QueueTiltChange() override;
  // Resizes and window-state changes reach Form_Resize once Qt has settled the size and state.
  bool PostResizeCheck() override;
  bool MeasureSettled(bool& minimized, SettledSize& size) override;
  void ApplySize(SizeChange change, bool minimized, const SettledSize& size) override;
  // Shows what the game has drawn since the last present. During a drawing that is at most
  // once per display frame; otherwise (the drawing finished, or the game is idle) at once.
  void Present();
  // Paints the whole window now, controls and canvas, and sends it to the screen: before the
  // game may block in a seed search.
  void PaintWindowNow();
  bool Exposed() const;
  // The key preview: true when the game consumed the key.
  bool PreviewKey(QKeyEvent* event);
  // The window system asked the window to close while a modal dialog blocks it: the dialogs
  // close, then the window, as if its close box had been clicked with none open.
  void CloseWhileBlocked();
  void StyleTriggered(int index);
  void TiltMoved();
  // Widget geometry is in logical pixels: twips to them, rounded.
  int ToLogical(int twips) const;
  int CanvasTwips(int logical, int device, int framebuffer) const;
  static QSize DeviceSize(const QSize& logical, double ratio);
  // A box of device pixels to the logical pixels that cover it.
  QRect ToLogical(const QRect& device) const;

  std::unique_ptr<SystemClock> ownClock_;
  Clock& clock_;
  gdi::DeviceContext dc_;
  std::unique_ptr<frmTessary> game_;
  int twipsPerLogical_ = 15;  // twips per logical pixel: 15 at 96 dpi
  double ratio_ = 1.0;        // device pixels per logical pixel, as the canvas has it
  PresentStats presents_;

  std::unique_ptr<BlockedCloseFilter> blockedClose_;
  Canvas* canvas_ = nullptr;
  QLineEdit* txtPrompt_ = nullptr;
  QScrollBar* vsrTilt_ = nullptr;

  QMenu* mnuAction_ = nullptr;
  QMenu* mnuStyle_ = nullptr;
  QMenu* mnuHelp_ = nullptr;
  std::array<QAction*, std::size(kActionItemCaptions)> mnuActionItem_{};
  std::vector<QAction*> mnuStyleItem_;  // one for each of the game's shapes
  QActionGroup* styleGroup_ = nullptr;
  QAction* mnuAbout_ = nullptr;

  bool exposeWatched_ = false;
  // The canvas as it settled: its logical size, twips per logical pixel, device pixel ratio.
  struct Settled {
    QSize logical;
    int twipsPerLogical = 15;
    double ratio = 1.0;
  } settled_;
  QSize reportedSize_;  // the canvas's logical size when the game last heard of a resize
  int formResizeCount_ = 0;
  int beepCount_ = 0;
};

}  // namespace tessary::qt
