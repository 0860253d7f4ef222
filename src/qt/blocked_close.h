// A close of the main window that arrives while a modal dialog blocks it (the About box, its
// message box): Qt drops such a close, so the window system's request is caught here.
#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

class QWidget;

namespace tessary::qt {

class BlockedCloseFilter final : public QAbstractNativeEventFilter {
 public:
  // `onClose` runs when the window system asks `window` to close while a modal dialog is open.
  // Where the platform is not X11 the filter does nothing.
  BlockedCloseFilter(QWidget* window, std::function<void()> onClose);
  ~BlockedCloseFilter() override;
  BlockedCloseFilter(const BlockedCloseFilter&) = delete;
  BlockedCloseFilter& operator=(const BlockedCloseFilter&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QWidget* window_;
  std::function<void()> onClose_;
  unsigned protocolsAtom_ = 0;
  unsigned deleteAtom_ = 0;
};

}  // namespace tessary::qt
