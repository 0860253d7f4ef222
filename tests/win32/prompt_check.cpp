// The Windows prompt line in a window narrower than its text: at an inner width of 300 pixels
// the hexagonal prompt shows its beginning, the first character at the line's left edge.
// Usage: prompt_check; prints what it saw and exits 0 when all holds.
#include <string>

#include "app/host.h"
#include "win32/main_window.h"
#include "win32/window_checks.h"

namespace {

using tessary::win32::MainWindow;

using tessary::win32_checks::Check;
using tessary::win32_checks::failures;
using tessary::win32_checks::RunUntilDrawn;

}  // namespace

int main() {
  MainWindow window(::GetModuleHandleW(nullptr));
  if (!window.Start(SW_SHOWNORMAL)) return 2;
  Check(RunUntilDrawn(window), "the first drawing finished");

  // Style, Hexagon: the menu's own command.
  HMENU style = ::GetSubMenu(::GetMenu(window.Window()), 1);
  const UINT hex = ::GetMenuItemID(style, tessary::kStyleHex);
  ::SendMessageW(window.Window(), WM_COMMAND, MAKEWPARAM(hex, 0), 0);
  Check(RunUntilDrawn(window), "the hexagonal drawing finished");

  RECT outer{}, inner{};
  ::GetWindowRect(window.Window(), &outer);
  ::GetClientRect(window.Window(), &inner);
  const int frameW = (outer.right - outer.left) - inner.right;
  ::SetWindowPos(window.Window(), nullptr, 0, 0, 300 + frameW, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER);
  Check(RunUntilDrawn(window), "the drawing at 300 pixels finished");
  ::GetClientRect(window.Window(), &inner);
  Check(inner.right == 300, "the inner width is " + std::to_string(inner.right) + " pixels");

  HWND prompt = ::GetDlgItem(window.Window(), 1);
  const std::string text = window.PromptText();
  Check(text.rfind("使用Home", 0) == 0, "the prompt is the hexagonal one: " + text);
  RECT line{};
  ::GetClientRect(prompt, &line);
  const int length = ::GetWindowTextLengthW(prompt);
  std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
  ::GetWindowTextW(prompt, wide.data(), length + 1);
  HDC dc = ::GetDC(prompt);
  HGDIOBJ old =
      ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(prompt, WM_GETFONT, 0, 0)));
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, wide.c_str(), length, &extent);
  ::SelectObject(dc, old);
  ::ReleaseDC(prompt, dc);
  Check(extent.cx > line.right, "the text (" + std::to_string(extent.cx) +
                                    " pixels) is wider than the line (" +
                                    std::to_string(line.right) + ")");
  // Where the first character is: at the left margin, not scrolled off to the left.
  const LRESULT first = ::SendMessageW(prompt, EM_POSFROMCHAR, 0, 0);
  const int x = static_cast<short>(LOWORD(first));
  Check(first != -1 && x >= 0 && x < 8, "the first character is at x = " + std::to_string(x));
  ::DestroyWindow(window.Window());
  return failures == 0 ? 0 : 1;
}
