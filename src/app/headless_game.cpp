// A whole game without a screen, wired and started the way the real window starts it.
#include "app/headless_game.h"

namespace tessary {

HeadlessGame::HeadlessGame(SearchLimit limit, double seconds, const ShapeList& shapes)
    : clock(seconds), form(host, clock, limit, shapes) {
  host.Attach(form);
}

void HeadlessGame::Start(int widthPx, int heightPx) {
  host.SetInnerSize(widthPx, heightPx);
  form.Form_Load();
  host.PostResize(widthPx, heightPx);
  host.PostPaint();
  host.RunUntilIdle();
}

bool HeadlessGame::Key(int keyCode) {
  host.PostKey(keyCode);
  host.RunUntilIdle();
  return !host.keys.empty() && host.keys.back().consumed;
}

}  // namespace tessary
