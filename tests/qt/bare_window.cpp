// A bare Qt window of the game's size, for comparison: a menu bar and a widget that paints an
// image of its own size. It ends with exit code 0 once its first picture is on the screen.
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class Picture final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (image_.size() != size()) {
      image_ = QImage(size(), QImage::Format_RGB32);
      image_.fill(qRgb(118, 118, 118));
    }
    QPainter(this).drawImage(0, 0, image_);
    if (!painted_) {
      painted_ = true;
      QTimer::singleShot(300, [] { QApplication::exit(0); });
    }
  }

 private:
  QImage image_;
  bool painted_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("bare");
  for (const char* menu : {"Game", "Style", "Help"}) window.menuBar()->addMenu(menu);
  window.setCentralWidget(new Picture(&window));
  // The game's inner size at 96 dpi: 8220 x 4875 twips.
  window.resize(548, 325 + window.menuBar()->sizeHint().height());
  window.show();
  return QApplication::exec();
}
