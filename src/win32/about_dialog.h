// The About box as the player sees it on Windows: the dialog of the resources over the About logic.
#pragma once

#include <string>

// Ours first: <windows.h> defines several of our constant names as macros.
#include "about/frm_about.h"
#include "platform/system_services.h"

#include <windows.h>

namespace tessary::win32 {

// The system's file test and program start, with the Windows message box.
class DialogServices final : public DesktopServices {
 public:
  void MsgBox(const std::string& prompt, MsgBoxButtons buttons, const std::string& title) override;
  void SetOwner(HWND owner) { owner_ = owner; }

 private:
  HWND owner_ = nullptr;
};

// Shows frmAbout modally over `owner` and returns when it is closed.
void ShowAboutDialog(HINSTANCE instance, HWND owner);

}  // namespace tessary::win32
