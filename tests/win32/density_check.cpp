// The Windows window on a screen of another density: started at the prefix's dots per inch, it
// draws the marks with that density's pen; a WM_DPICHANGED to another density keeps the inner
// size in twips and the game, and the marks are drawn again with the new density's pen.
// Usage: density_check START_DPI NEW_DPI; prints what it saw and exits 0 when all holds.
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/host.h"
#include "maze/grid.h"
#include "platform/drawn_lines.h"
#include "win32/main_window.h"
#include "win32/window_checks.h"

namespace {

using tessary::win32::MainWindow;

using tessary::win32_checks::Check;
using tessary::win32_checks::failures;
using tessary::win32_checks::RunUntilDrawn;

std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int startDpi = std::atoi(argv[1]);
  const int newDpi = std::atoi(argv[2]);
  ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);

  MainWindow window(::GetModuleHandleW(nullptr));
  window.Dc().SetLogging(true);
  if (!window.Start(SW_SHOWNORMAL)) return 2;
  Check(RunUntilDrawn(window), "the first drawing finished");
  const tessary::frmTessary& game = window.Game();
  const int dpi = static_cast<int>(::GetDpiForWindow(window.Window()));
  Check(dpi == startDpi, "the window starts at " + std::to_string(dpi) + " dpi");
  const int widthTw = window.InnerWidthTwips(), heightTw = window.InnerHeightTwips();
  Check(std::abs(widthTw - tessary::kInitialWidthTwips) <= 8 &&
            std::abs(heightTw - tessary::kInitialHeightTwips) <= 8,
        "inner size " + Size(widthTw, heightTw) + " twips");
  const int startPen = tessary::testing_support::CommonLineWidth(window.Dc());
  Check(startPen == tessary::MarkPenWidthAt(startDpi / 96.0),
        "the marks' pen is " + std::to_string(startPen) + " pixels at " + std::to_string(startDpi) +
            " dpi");

  const std::string seed = game.mSeedText;
  const tessary::ByteGrid grid = game.mGrid;
  ::Sleep(1100);  // a new game now would have another seed from the clock

  // The system's suggestion: the outer rectangle scaled by the change of density.
  RECT outer{};
  ::GetWindowRect(window.Window(), &outer);
  const double scale = static_cast<double>(newDpi) / startDpi;
  RECT suggested{outer.left, outer.top,
                 outer.left + static_cast<LONG>(std::lround((outer.right - outer.left) * scale)),
                 outer.top + static_cast<LONG>(std::lround((outer.bottom - outer.top) * scale))};
  window.Dc().ClearLog();
  ::SendMessageW(window.Window(), WM_DPICHANGED, MAKEWPARAM(newDpi, newDpi),
                 reinterpret_cast<LPARAM>(&suggested));
  Check(RunUntilDrawn(window), "the drawing after the move finished");

  RECT inner{};
  ::GetClientRect(window.Window(), &inner);
  const double newTwipsPerPixel = 1440.0 / newDpi;
  Check(std::abs(inner.right * newTwipsPerPixel - widthTw) <= newTwipsPerPixel / 2 + 0.5 &&
            std::abs(inner.bottom * newTwipsPerPixel - heightTw) <= newTwipsPerPixel / 2 + 0.5,
        "inner size " + Size(inner.right, inner.bottom) + " pixels at " + std::to_string(newDpi) +
            " dpi keeps " + Size(widthTw, heightTw) + " twips");
  Check(window.Dc().Width() == inner.right && window.Dc().Height() == inner.bottom,
        "the framebuffer has the new pixels");
  Check(game.mSeedText == seed && game.mGrid == grid,
        "the same game (seed " + seed + ", now " + game.mSeedText + ")");
  const int newPen = tessary::testing_support::CommonLineWidth(window.Dc());
  Check(newPen == tessary::MarkPenWidthAt(newDpi / 96.0),
        "the marks' pen is " + std::to_string(newPen) + " pixels at " + std::to_string(newDpi) +
            " dpi");
  RECT prompt{};
  ::GetWindowRect(::GetDlgItem(window.Window(), 1), &prompt);
  ::MapWindowPoints(HWND_DESKTOP, window.Window(), reinterpret_cast<POINT*>(&prompt), 2);
  Check(prompt.bottom == inner.bottom && prompt.right == inner.right,
        "the prompt lies along the bottom of the inner area");
  ::DestroyWindow(window.Window());
  return failures == 0 ? 0 : 1;
}
