// The About box as the player sees it on Windows: the dialog of the resources over the About logic.
#include <memory>

#include "platform/registry.h"
#include "win32/about_dialog.h"
#include "win32/resource.h"
#include "win32/text.h"

namespace tessary::win32 {
namespace {

struct AboutState {
  std::unique_ptr<reg::Registry> registry;
  DialogServices services;
  std::unique_ptr<frmAbout> logic;
  HFONT titleFont = nullptr;
};

void SetText(HWND dialog, int id, const std::string& text) {
  ::SetDlgItemTextW(dialog, id, Widen(text).c_str());
}

// The title in a larger, bold form of the dialog's own font.
HFONT MakeTitleFont(HWND dialog) {
  const auto base = reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0));
  LOGFONTW font{};
  if (base == nullptr || ::GetObjectW(base, sizeof font, &font) == 0) return nullptr;
  font.lfHeight = font.lfHeight * 8 / 5;
  font.lfWeight = FW_BOLD;
  return ::CreateFontIndirectW(&font);
}

void Load(HWND dialog, AboutState& state) {
  frmAbout& logic = *state.logic;
  logic.Form_Load();
  ::SetWindowTextW(dialog, Widen(logic.Caption).c_str());
  SetText(dialog, IDC_TITLE, logic.lblTitle);
  SetText(dialog, IDC_VERSION, logic.lblVersion);
  SetText(dialog, IDC_DESCRIPTION, logic.lblDescription);
  SetText(dialog, IDC_COPYRIGHT0, logic.lblCopyright[0]);
  SetText(dialog, IDC_COPYRIGHT1, logic.lblCopyright[1]);
  SetText(dialog, IDC_DISCLAIMER, logic.lblDisclaimer);
  SetText(dialog, IDOK, logic.cmdOK);
  SetText(dialog, IDC_SYSINFO, logic.cmdSysInfo);
  state.titleFont = MakeTitleFont(dialog);
  if (state.titleFont != nullptr) {
    ::SendDlgItemMessageW(dialog, IDC_TITLE, WM_SETFONT, reinterpret_cast<WPARAM>(state.titleFont),
                          FALSE);
  }
}

// The separator: a grey line with a white line one pixel below it.
void DrawSeparator(const DRAWITEMSTRUCT& item) {
  const RECT& r = item.rcItem;
  const auto line = [&](int y, gdi::COLORREF colour) {
    const RECT row{r.left, r.top + y, r.right, r.top + y + 1};
    // Our colour references have the layout of the system's.
    HBRUSH brush = ::CreateSolidBrush(static_cast<COLORREF>(colour));
    ::FillRect(item.hDC, &row, brush);
    ::DeleteObject(brush);
  };
  line(0, kSeparatorDark);
  line(1, kSeparatorLight);
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<AboutState*>(::GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      state = reinterpret_cast<AboutState*>(lParam);
      ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      state->services.SetOwner(dialog);
      Load(dialog, *state);
      return TRUE;
    case WM_DRAWITEM:
      if (wParam == IDC_SEPARATOR) {
        DrawSeparator(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
      }
      break;
    case WM_COMMAND:
      if (state == nullptr) break;
      switch (LOWORD(wParam)) {
        case IDOK:
          state->logic->cmdOK_Click();
          if (state->logic->mUnloaded) ::EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:  // Escape and the close box
          ::EndDialog(dialog, IDCANCEL);
          return TRUE;
        case IDC_SYSINFO:
          state->logic->cmdSysInfo_Click();
          return TRUE;
        default:
          break;
      }
      break;
    case WM_DESTROY:
      if (state != nullptr && state->titleFont != nullptr) {
        ::DeleteObject(state->titleFont);
        state->titleFont = nullptr;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

void DialogServices::MsgBox(const std::string& prompt, MsgBoxButtons /*buttons: OK only*/,
                            const std::string& title) {
  ::MessageBoxW(owner_, Widen(prompt).c_str(), Widen(title).c_str(), MB_OK);
}

void ShowAboutDialog(HINSTANCE instance, HWND owner) {
  AboutState state;
  state.registry = reg::MakeSystemRegistry();
  state.logic = std::make_unique<frmAbout>(*state.registry, state.services);
  ::DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_ABOUT), owner, AboutProc,
                    reinterpret_cast<LPARAM>(&state));
}

}  // namespace tessary::win32
