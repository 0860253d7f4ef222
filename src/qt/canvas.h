// The widget that shows the game's device context: the framebuffer as it is, nothing else.
#pragma once

#include <QImage>
#include <QWidget>

#include "platform/gdi.h"

namespace tessary::qt {

class Canvas final : public QWidget {
  Q_OBJECT

 public:
  explicit Canvas(gdi::DeviceContext& dc, QWidget* parent = nullptr);

  // Points the image at the framebuffer again after the device context was resized.
  void SyncImage();
  // The image over the framebuffer (no copy of the pixels); null while the framebuffer is empty.
  const QImage& Image() const { return image_; }

 signals:
  void Resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  gdi::DeviceContext& dc_;
  QImage image_;
};

}  // namespace tessary::qt
