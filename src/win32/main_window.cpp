// The game's main window on Windows: a top-level window of class "Tessary" that is the core's host.
#include <algorithm>
#include <cmath>

#include "about/version.h"
#include "win32/about_dialog.h"
#include "win32/main_window.h"
#include "win32/resource.h"
#include "win32/text.h"

namespace tessary::win32 {
namespace {

constexpr wchar_t kClassName[] = L"Tessary";

// Menu item identifiers: the item's index is added to its menu's base.
constexpr int kActionBase = 1000;
constexpr int kStyleBase = 1100;
constexpr int kAboutId = 1200;
constexpr int kPromptId = 1;
constexpr int kTiltId = 2;

// Our own messages: a settled resize to look at, a finished change of the tilt bar.
constexpr UINT kResizeCheckMessage = WM_APP + 1;
constexpr UINT kTiltChangeMessage = WM_APP + 2;

constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// Twips per pixel at `dpi` dots per inch: 15 at 96.
TwipsScale ScaleOf(UINT dpi) {
  const double exact = 1440.0 / (dpi > 0 ? dpi : 96);
  if constexpr (std::is_integral_v<TwipsScale>) {
    return static_cast<TwipsScale>(std::clamp(std::lround(exact), 1L, 1440L));
  } else {
    return static_cast<TwipsScale>(exact);
  }
}

// The game's code for a key press: the navigation keys 33 to 40 and the keypad digits 97 to
// 105 (also when NumLock is off and the keypad sends navigation keys, which come without the
// extended-key flag). 0 for any other key: the game takes no other key, so it need not see them.
int GameKeyCode(WPARAM virtualKey, LPARAM flags) {
  const int key = static_cast<int>(virtualKey);
  if (key >= VK_NUMPAD1 && key <= VK_NUMPAD9) return key;
  // The keypad's keys come without the extended-key flag.
  const bool extended = ((flags >> 24) & 1) != 0;
  return NavigationKeyCode(key, !extended);
}

// The shift state as the game's handler takes it: 1 Shift, 2 Ctrl, 4 Alt.
int GameShiftState() {
  int shift = 0;
  if (::GetKeyState(VK_SHIFT) < 0) shift |= 1;
  if (::GetKeyState(VK_CONTROL) < 0) shift |= 2;
  if (::GetKeyState(VK_MENU) < 0) shift |= 4;
  return shift;
}

int WindowWidth(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  return r.right - r.left;
}

int WindowHeight(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  return r.bottom - r.top;
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance)
    : instance_(instance), clock_(std::make_unique<SystemClock>()) {
  game_ = std::make_unique<frmTessary>(*this, *clock_);
  Attach(*game_);
}

MainWindow::~MainWindow() {
  BeginEnding();
  if (window_ != nullptr && ::IsWindow(window_)) ::DestroyWindow(window_);
  if (font_ != nullptr) ::DeleteObject(font_);
}

bool MainWindow::Start(int showCommand) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &MainWindow::WindowProc;
  windowClass.hInstance = instance_;
  windowClass.hIcon = static_cast<HICON>(
      ::LoadImageW(instance_, MAKEINTRESOURCEW(IDI_TESSARY), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  windowClass.hIconSm = static_cast<HICON>(::LoadImageW(instance_, MAKEINTRESOURCEW(IDI_TESSARY),
                                                        IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                                        ::GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  if (::RegisterClassExW(&windowClass) == 0) return false;

  CreateMenus();
  window_ = ::CreateWindowExW(0, kClassName, Widen(kAppTitle).c_str(), kWindowStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, menuBar_,
                              instance_, this);
  if (window_ == nullptr) return false;
  ApplyDpi(::GetDpiForWindow(window_));
  CreateControls();

  // The inner size the game starts with; the menu bar lies outside it.
  SetInnerSize(ToPixels(kInitialWidthTwips), ToPixels(kInitialHeightTwips), nullptr);

  // The display's refresh rate, where it tells one (0 and 1 stand for its default).
  if (HDC screen = ::GetDC(window_)) {
    pacing_.SetDisplayRefresh(::GetDeviceCaps(screen, VREFRESH));
    ::ReleaseDC(window_, screen);
  }

  game_->Form_Load();
  ::ShowWindow(window_, showCommand);
  // The window shows its empty frame at once, before the first maze's search, which runs when
  // the message loop takes the resize check: painted now, and sent to the screen now (Wine
  // sends a window's drawing and its mapping only when the program waits for messages).
  ::UpdateWindow(window_);
  ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
  ::SetFocus(vsrTilt_);
  ScheduleResizeCheck();
  return true;
}

int MainWindow::Run() {
  MSG message{};
  int got = 0;
  while ((got = ::GetMessageW(&message, nullptr, 0, 0)) > 0) Deliver(message);
  return got < 0 ? 1 : static_cast<int>(message.wParam);
}

void MainWindow::CreateMenus() {
  mnuAction_ = ::CreatePopupMenu();
  for (int i = 0; i < static_cast<int>(std::size(kActionItemCaptions)); ++i) {
    if (i == kActionSeparator) {
      ::AppendMenuW(mnuAction_, MF_SEPARATOR, 0, nullptr);
    } else {
      ::AppendMenuW(mnuAction_, MF_STRING, kActionBase + i, Widen(kActionItemCaptions[i]).c_str());
    }
  }
  // Hint and Clear wait for the first finished drawing.
  for (int i = 0; i < static_cast<int>(std::size(kActionItemCaptions)); ++i) {
    if (!ActionItemEnabled(i)) ShowActionItemEnabled(i, false);
  }

  // The style items show check marks, which the game sets itself.
  mnuStyle_ = ::CreatePopupMenu();
  const ShapeList& shapes = game_->Shapes();
  for (int i = 0; i < shapes.Count(); ++i) {
    ::AppendMenuW(mnuStyle_, MF_STRING, kStyleBase + i, Widen(shapes.At(i)->caption).c_str());
  }

  mnuHelp_ = ::CreatePopupMenu();
  ::AppendMenuW(mnuHelp_, MF_STRING, kAboutId, Widen(kAboutItemCaption).c_str());

  menuBar_ = ::CreateMenu();
  ::AppendMenuW(menuBar_, MF_POPUP, reinterpret_cast<UINT_PTR>(mnuAction_),
                Widen(kGameMenuCaption).c_str());
  ::AppendMenuW(menuBar_, MF_POPUP, reinterpret_cast<UINT_PTR>(mnuStyle_),
                Widen(kStyleMenuCaption).c_str());
  ::AppendMenuW(menuBar_, MF_POPUP, reinterpret_cast<UINT_PTR>(mnuHelp_),
                Widen(kHelpMenuCaption).c_str());
}

void MainWindow::CreateControls() {
  // The prompt line and the tilt bar lie over the drawing; the game places them in Form_Resize.
  const int thickness = ToPixels(kControlThicknessTwips);
  txtPrompt_ = ::CreateWindowExW(
      0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL, 0, 0,
      ToPixels(kInitialWidthTwips), thickness, window_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPromptId)), instance_, nullptr);
  vsrTilt_ =
      ::CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_VERT, 0, 0,
                        thickness, ToPixels(kInitialHeightTwips), window_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTiltId)), instance_, nullptr);
  // No page size: the thumb reaches every value of the range. The steps are ours (Scroll).
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
  info.nMin = kTiltMin;
  info.nMax = kTiltMax;
  info.nPage = 0;
  info.nPos = kTiltInitial;
  ::SetScrollInfo(vsrTilt_, SB_CTL, &info, TRUE);
  if (font_ != nullptr) {
    ::SendMessageW(txtPrompt_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }
}

void MainWindow::ApplyDpi(UINT dpi) {
  dpi_ = dpi > 0 ? dpi : 96;
  twipsPerPixel_ = ScaleOf(dpi_);
  // The prompt's text in the system's message font at this density.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  HFONT font = nullptr;
  if (::SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi_)) {
    font = ::CreateFontIndirectW(&metrics.lfMessageFont);
  }
  if (font == nullptr) return;
  if (txtPrompt_ != nullptr) {
    ::SendMessageW(txtPrompt_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  if (font_ != nullptr) ::DeleteObject(font_);
  font_ = font;
}

void MainWindow::SetInnerSize(int width, int height, const POINT* topLeft) {
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (topLeft == nullptr ? SWP_NOMOVE : 0);
  const int x = topLeft == nullptr ? 0 : topLeft->x;
  const int y = topLeft == nullptr ? 0 : topLeft->y;
  RECT outer{0, 0, width, height};
  ::AdjustWindowRectExForDpi(&outer, kWindowStyle, TRUE, 0, dpi_);
  ::SetWindowPos(window_, nullptr, x, y, outer.right - outer.left, outer.bottom - outer.top, flags);
  // A menu bar that wraps takes more room than the system's sum says, and the frame at another
  // density need not be the sum's either: the size is made good once more.
  RECT inner{};
  ::GetClientRect(window_, &inner);
  if ((inner.right != width || inner.bottom != height) && inner.right > 0 && inner.bottom > 0) {
    ::SetWindowPos(window_, nullptr, x, y, outer.right - outer.left + width - inner.right,
                   outer.bottom - outer.top + height - inner.bottom, flags);
  }
}

int MainWindow::ToPixels(int twips) const {
  return static_cast<int>(std::lround(twips / static_cast<double>(twipsPerPixel_)));
}

int MainWindow::ToTwips(int pixels) const {
  return static_cast<int>(std::lround(pixels * static_cast<double>(twipsPerPixel_)));
}

// --- The message loops ---

void MainWindow::Deliver(MSG& message) {
  if (PreviewKey(message)) return;
  ::TranslateMessage(&message);
  ::DispatchMessageW(&message);
}

bool MainWindow::PreviewKey(const MSG& message) {
  // The window sees a key before the control that has the focus; a consumed key stops here.
  // With Alt held, keys come as system keys; the game sees those too (its shift state says so).
  if (Ending() || (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)) return false;
  if (message.hwnd != window_ && !::IsChild(window_, message.hwnd)) return false;
  int keyCode = GameKeyCode(message.wParam, message.lParam);
  if (keyCode == 0) {
    // Tab moves the focus between the tilt bar and the prompt line, as in a dialog.
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB) return false;
    const bool back = ::GetKeyState(VK_SHIFT) < 0;
    HWND next = ::GetNextDlgTabItem(window_, ::GetFocus(), back ? TRUE : FALSE);
    if (next != nullptr) ::SetFocus(next);
    return true;
  }
  return DeliverKey(keyCode, GameShiftState());
}

void MainWindow::DoEvents() {
  if (Ending()) return;
  // Between two frames the drawn box keeps growing in the device context; the end of the
  // drawing shows the rest when the handler that ran it returns.
  if (pacing_.FramePassed()) {
    pacing_.Presented();
    ShowDrawn(true);
  }
  MSG message{};
  while (!Ending() && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // For the loop of the program, once the drawing below has returned.
      ::PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    Deliver(message);
  }
}

LRESULT CALLBACK MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* self = static_cast<MainWindow*>(create->lpCreateParams);
    self->window_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // every pixel comes from the framebuffer (or the background beside it)
    case WM_SIZE:
      ScheduleResizeCheck();
      return 0;
    case kResizeCheckMessage:
      ResizeCheckArrived();
      return 0;
    case WM_VSCROLL:
      if (reinterpret_cast<HWND>(lParam) == vsrTilt_) Scroll(wParam);
      return 0;
    case kTiltChangeMessage:
      TiltChangeArrived();
      return 0;
    case WM_COMMAND:
      if (lParam == 0 && HIWORD(wParam) == 0) Command(LOWORD(wParam));
      return 0;
    case WM_CTLCOLORSTATIC:
      // The read-only prompt keeps the look of a text box.
      if (reinterpret_cast<HWND>(lParam) == txtPrompt_) {
        const auto hdc = reinterpret_cast<HDC>(wParam);
        ::SetBkColor(hdc, ::GetSysColor(COLOR_WINDOW));
        ::SetTextColor(hdc, ::GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
      }
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focused = ::GetFocus();
        if (focused != nullptr && ::IsChild(window_, focused)) focus_ = focused;
      }
      break;
    case WM_SETFOCUS:
      ::SetFocus(focus_ != nullptr && ::IsWindow(focus_) ? focus_ : vsrTilt_);
      return 0;
    case WM_DPICHANGED: {
      // Another screen: the window keeps its inner size in twips, so the game goes on.
      RECT inner{};
      ::GetClientRect(window_, &inner);
      const double widthTw = inner.right * static_cast<double>(twipsPerPixel_);
      const double heightTw = inner.bottom * static_cast<double>(twipsPerPixel_);
      ApplyDpi(HIWORD(wParam));
      const int thickness = ToPixels(kControlThicknessTwips);
      RECT r{};
      ::GetWindowRect(txtPrompt_, &r);
      ::SetWindowPos(txtPrompt_, nullptr, 0, 0, r.right - r.left, thickness,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      ::GetWindowRect(vsrTilt_, &r);
      ::SetWindowPos(vsrTilt_, nullptr, 0, 0, thickness, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      const POINT topLeft{suggested->left, suggested->top};
      if (::IsIconic(window_) || ::IsZoomed(window_)) {
        ::SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                       suggested->right - suggested->left, suggested->bottom - suggested->top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
      } else {
        const double tpp = static_cast<double>(twipsPerPixel_);
        SetInnerSize(static_cast<int>(std::lround(widthTw / tpp)),
                     static_cast<int>(std::lround(heightTw / tpp)), &topLeft);
      }
      ScheduleResizeCheck();
      return 0;
    }
    case WM_CLOSE:
      // Closing is never refused.
      Close();
      ::DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      BeginEnding();
      ::PostQuitMessage(exitCode_);
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

// --- The window ---

bool MainWindow::IsMinimized() const { return ::IsIconic(window_) != FALSE; }

void MainWindow::SetCaption(const std::string& caption) {
  ::SetWindowTextW(window_, Widen(caption).c_str());
}

void MainWindow::ClearWindow() {
  dc_.Clear();
  // A drawing that follows shows the cleared window only once it has run for a frame.
  WindowCleared();
  if (!PresentHeld()) ShowDrawn(false);
}

void MainWindow::ShowDrawn(bool now) {
  if (Ending()) return;
  int x = 0, y = 0, w = 0, h = 0;
  if (!dc_.TakeDirtyRect(x, y, w, h) || w <= 0 || h <= 0) return;
  const RECT dirty{x, y, x + w, y + h};
  ::InvalidateRect(window_, &dirty, FALSE);
  if (now) ::UpdateWindow(window_);
}

void MainWindow::Paint() {
  PAINTSTRUCT paint{};
  HDC hdc = ::BeginPaint(window_, &paint);
  const RECT& r = paint.rcPaint;
  const int width = dc_.Width();
  const int height = dc_.Height();
  const int left = std::max<int>(r.left, 0);
  const int top = std::max<int>(r.top, 0);
  const int right = std::min<int>(r.right, width);
  const int bottom = std::min<int>(r.bottom, height);
  if (left < right && top < bottom) {
    // The rows from `top` on as a top-down bitmap of the framebuffer's own memory.
    BITMAPINFO bitmap{};
    bitmap.bmiHeader.biSize = sizeof bitmap.bmiHeader;
    bitmap.bmiHeader.biWidth = width;
    bitmap.bmiHeader.biHeight = -(bottom - top);
    bitmap.bmiHeader.biPlanes = 1;
    bitmap.bmiHeader.biBitCount = 32;
    bitmap.bmiHeader.biCompression = BI_RGB;
    const gdi::Pixel* rows = dc_.Pixels() + static_cast<std::size_t>(top) * width;
    ::SetDIBitsToDevice(hdc, left, top, static_cast<DWORD>(right - left),
                        static_cast<DWORD>(bottom - top), left, 0, 0,
                        static_cast<UINT>(bottom - top), rows, &bitmap, DIB_RGB_COLORS);
  }
  // Between a resize and the game hearing of it the window can be larger than the framebuffer.
  HBRUSH background = ::CreateSolidBrush(static_cast<COLORREF>(dc_.Background()));
  if (r.right > width) {
    const RECT beside{std::max<int>(r.left, width), r.top, r.right, r.bottom};
    ::FillRect(hdc, &beside, background);
  }
  if (r.bottom > height) {
    const RECT below{r.left, std::max<int>(r.top, height), std::min<int>(r.right, width), r.bottom};
    if (below.left < below.right) ::FillRect(hdc, &below, background);
  }
  ::DeleteObject(background);
  ::EndPaint(window_, &paint);
}

std::string MainWindow::DecimalSeparator() const {
  wchar_t separator[8] = {};
  if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 0) return ".";
  return Narrow(separator);
}

bool MainWindow::PostResizeCheck() {
  if (window_ == nullptr) return false;
  ::PostMessageW(window_, kResizeCheckMessage, 0, 0);
  return true;
}

bool MainWindow::MeasureSettled(bool& minimized, SettledSize& size) {
  if (!::IsWindowVisible(window_)) return false;
  minimized = ::IsIconic(window_) != FALSE;
  RECT inner{};
  ::GetClientRect(window_, &inner);
  size = SettledSize::OfPixels(inner.right, inner.bottom, twipsPerPixel_);
  return true;
}

void MainWindow::ApplySize(SizeChange /*change*/, bool minimized, const SettledSize& size) {
  if (!minimized) FramebufferResized(dc_.Resize(size.widthPx, size.heightPx));
}

// --- txtPrompt ---

void MainWindow::SetPromptText(const std::string& text) {
  ::SetWindowTextW(txtPrompt_, Widen(text).c_str());
}

std::string MainWindow::PromptText() const {
  const int length = ::GetWindowTextLengthW(txtPrompt_);
  if (length <= 0) return std::string();
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = ::GetWindowTextW(txtPrompt_, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return Narrow(text);
}

int MainWindow::PromptHeightTwips() const { return ToTwips(WindowHeight(txtPrompt_)); }

void MainWindow::SetPromptGeometry(int leftTw, int topTw, int widthTw) {
  ::MoveWindow(txtPrompt_, ToPixels(leftTw), ToPixels(topTw), std::max(0, ToPixels(widthTw)),
               WindowHeight(txtPrompt_), TRUE);
}

// --- vsrTilt ---

int MainWindow::TiltValue() const {
  // While the thumb is dragged the game wants the thumb.
  if (tracking_) return trackValue_;
  return ::GetScrollPos(vsrTilt_, SB_CTL);
}

int MainWindow::TiltWidthTwips() const { return ToTwips(WindowWidth(vsrTilt_)); }

void MainWindow::SetTiltGeometry(int leftTw, int topTw, int heightTw) {
  ::MoveWindow(vsrTilt_, ToPixels(leftTw), ToPixels(topTw), WindowWidth(vsrTilt_),
               std::max(0, ToPixels(heightTw)), TRUE);
}

void MainWindow::Scroll(WPARAM wParam) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS | SIF_TRACKPOS;
  ::GetScrollInfo(vsrTilt_, SB_CTL, &info);
  int value = info.nPos;
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
      value -= kTiltSmallStep;
      break;
    case SB_LINEDOWN:
      value += kTiltSmallStep;
      break;
    case SB_PAGEUP:
      value -= kTiltLargeStep;
      break;
    case SB_PAGEDOWN:
      value += kTiltLargeStep;
      break;
    case SB_TOP:
      value = kTiltMin;
      break;
    case SB_BOTTOM:
      value = kTiltMax;
      break;
    case SB_THUMBTRACK:
      tracking_ = true;
      trackValue_ = info.nTrackPos;
      ToGame(&frmTessary::vsrTilt_Scroll, false);  // it only steers a drawing under way
      return;
    case SB_THUMBPOSITION:
      tracking_ = false;
      value = info.nTrackPos;
      break;
    default:  // SB_ENDSCROLL
      tracking_ = false;
      return;
  }
  value = std::clamp(value, kTiltMin, kTiltMax);
  if (value == info.nPos) return;
  ::SetScrollPos(vsrTilt_, SB_CTL, value, TRUE);
  TiltChanged();
}

bool MainWindow::QueueTiltChange() {
  return ::PostMessageW(window_, kTiltChangeMessage, 0, 0) != 0;
}

// --- Menus ---

void MainWindow::Command(int id) {
  if (id >= kActionBase && id < kActionBase + static_cast<int>(std::size(kActionItemCaptions))) {
    DeliverActionClick(id - kActionBase);
  } else if (id >= kStyleBase && id < kStyleBase + game_->Shapes().Count()) {
    DeliverStyleClick(id - kStyleBase);
  } else if (id == kAboutId) {
    ToGame(&frmTessary::mnuAbout_Click);
  }
}

void MainWindow::ShowActionItemEnabled(int index, bool enabled) {
  ::EnableMenuItem(mnuAction_, static_cast<UINT>(kActionBase + index),
                   MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void MainWindow::ShowStyleItemChecked(int index, bool checked) {
  ::CheckMenuItem(mnuStyle_, static_cast<UINT>(kStyleBase + index),
                  MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// --- Services ---

void MainWindow::Beep() { ::MessageBeep(MB_OK); }

void MainWindow::ShowAboutBox() { ShowAboutDialog(instance_, window_); }

void MainWindow::ShowMessageBox(const std::string& text) {
  DialogServices services;
  services.SetOwner(window_);
  services.MsgBox(text, MsgBoxButtons::kOkOnly, kAppTitle);
}

void MainWindow::EndProgram(int exitCode) {
  // From here on the game hears nothing: a drawing under way finds phase 6 and returns.
  BeginEnding();
  exitCode_ = exitCode;
  ::DestroyWindow(window_);
}

}  // namespace tessary::win32
