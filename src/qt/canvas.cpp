// The widget that shows the game's device context: the framebuffer as it is, nothing else.
#include "qt/canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <cmath>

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
  // Only the memory: paintEvent asks for the pixels of the boxes it shows.
  const auto* bits = reinterpret_cast<const uchar*>(dc_.PixelsIn(0, 0, 0, 0));
  if (w <= 0 || h <= 0) {
    image_ = QImage();
    return;
  }
  const qreal ratio = devicePixelRatioF();
  if (!image_.isNull() && image_.width() == w && image_.height() == h &&
      image_.constBits() == bits && image_.devicePixelRatio() == ratio) {
    return;
  }
  // The read-only constructor keeps the image over the device context's memory; its pixels are
  // the screen's own, so it is shown 1 : 1 on device pixels.
  image_ = QImage(bits, w, h, static_cast<qsizetype>(w) * 4, QImage::Format_RGB32);
  image_.setDevicePixelRatio(ratio);
}

void Canvas::paintEvent(QPaintEvent* event) {
  SyncImage();
  QPainter painter(this);
  const QRegion exposed = event->region();
  QRegion outside = exposed;
  if (!image_.isNull()) {
    const qreal ratio = image_.devicePixelRatio();
    // Each box of the region on its own: far-apart pieces do not bring what lies between. A
    // box of logical pixels takes the whole device pixels under it, drawn without scaling.
    for (const QRect& r : exposed) {
      const QRect source =
          QRect(QPoint(static_cast<int>(std::floor(r.left() * ratio)),
                       static_cast<int>(std::floor(r.top() * ratio))),
                QPoint(static_cast<int>(std::ceil((r.right() + 1) * ratio)) - 1,
                       static_cast<int>(std::ceil((r.bottom() + 1) * ratio)) - 1)) &
          image_.rect();
      if (source.isEmpty()) continue;
      dc_.PixelsIn(source.left(), source.top(), source.right() + 1, source.bottom() + 1);
      const QRectF target(QPointF(source.left() / ratio, source.top() / ratio),
                          QSizeF(source.width() / ratio, source.height() / ratio));
      painter.drawImage(target, image_, QRectF(source));
    }
    outside -= QRegion(QRect(QPoint(0, 0), image_.deviceIndependentSize().toSize()));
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
