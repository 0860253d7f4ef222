// The widget that shows the game's device context: the framebuffer as it is, nothing else.
#include "qt/canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace tessary::qt {

Canvas::Canvas(gdi::DeviceContext& dc, QWidget* parent) : QWidget(parent), dc_(dc) {
  // Every pixel comes from the framebuffer (or the background beside it).
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  SyncImage();
}

void Canvas::SyncImage() {
  const int w = dc_.Width();
  const int h = dc_.Height();
  const auto* bits = reinterpret_cast<const uchar*>(dc_.Pixels());
  if (w <= 0 || h <= 0) {
    image_ = QImage();
    return;
  }
  if (!image_.isNull() && image_.width() == w && image_.height() == h &&
      image_.constBits() == bits) {
    return;
  }
  // The read-only constructor keeps the image over the device context's memory.
  image_ = QImage(bits, w, h, static_cast<qsizetype>(w) * 4, QImage::Format_RGB32);
}

void Canvas::paintEvent(QPaintEvent* event) {
  SyncImage();
  QPainter painter(this);
  const QRegion exposed = event->region();
  QRegion outside = exposed;
  if (!image_.isNull()) {
    // Each box of the region on its own: far-apart pieces do not bring what lies between.
    for (const QRect& r : exposed) {
      const QRect inside = r & image_.rect();
      if (!inside.isEmpty()) painter.drawImage(inside.topLeft(), image_, inside);
    }
    outside -= QRegion(image_.rect());
  }
  // Between a resize and the game hearing of it the widget can be larger than the framebuffer.
  const gdi::COLORREF bg = dc_.Background();
  const QColor background(gdi::GetRValue(bg), gdi::GetGValue(bg), gdi::GetBValue(bg));
  for (const QRect& r : outside) painter.fillRect(r, background);
}

void Canvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  emit Resized();
}

}  // namespace tessary::qt
