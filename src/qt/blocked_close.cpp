// A close of the main window that arrives while a modal dialog blocks it.
#include "qt/blocked_close.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <utility>

// The X11 native interface is there when Qt was built for X11 and libxcb's header is found.
#if defined(TESSARY_HAVE_XCB) && QT_CONFIG(xcb)
#define TESSARY_CATCH_X11_CLOSE 1
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#endif

namespace tessary::qt {
namespace {

#ifdef TESSARY_CATCH_X11_CLOSE
xcb_connection_t* Connection() {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

unsigned Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr) return 0;
  const unsigned atom = reply->atom;
  std::free(reply);
  return atom;
}
#endif

}  // namespace

BlockedCloseFilter::BlockedCloseFilter(QWidget* window, std::function<void()> onClose)
    : window_(window), onClose_(std::move(onClose)) {
#ifdef TESSARY_CATCH_X11_CLOSE
  if (xcb_connection_t* connection = Connection()) {
    protocolsAtom_ = Atom(connection, "WM_PROTOCOLS");
    deleteAtom_ = Atom(connection, "WM_DELETE_WINDOW");
  }
#endif
  if (deleteAtom_ != 0) QCoreApplication::instance()->installNativeEventFilter(this);
}

BlockedCloseFilter::~BlockedCloseFilter() {
  if (deleteAtom_ != 0 && QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
}

bool BlockedCloseFilter::nativeEventFilter(const QByteArray& eventType, void* message,
                                           qintptr* /*result*/) {
#ifdef TESSARY_CATCH_X11_CLOSE
  if (eventType != "xcb_generic_event_t" || message == nullptr) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
  const auto* client = static_cast<const xcb_client_message_event_t*>(message);
  if (client->format != 32 || client->type != protocolsAtom_ ||
      client->data.data32[0] != deleteAtom_) {
    return false;
  }
  // Only the main window's own close box, and only while a dialog blocks it: otherwise Qt
  // delivers the close as usual.
  if (window_ == nullptr || !window_->testAttribute(Qt::WA_WState_Created) ||
      client->window != static_cast<xcb_window_t>(window_->winId()) ||
      QApplication::activeModalWidget() == nullptr) {
    return false;
  }
  onClose_();
  return true;
#else
  (void)eventType;
  (void)message;
  return false;
#endif
}

}  // namespace tessary::qt
