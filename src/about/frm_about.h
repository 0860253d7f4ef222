// The About box's logic: title and version, the fixed texts, and starting the system-information
// tool found through the registry.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "about/version.h"
#include "platform/gdi.h"
#include "platform/registry.h"
#include "platform/system_services.h"

namespace tessary {

// The one message the About box reports.
inline constexpr char kSysInfoUnavailable[] = "System Information Is Unavailable At This Time";
// The program's file name inside the folder of the location value.
inline constexpr char kSysInfoFileName[] = "\\MSINFO32.EXE";
// GetKeyValue's read buffer, in characters.
inline constexpr std::size_t kKeyValueBufferSize = 1024;

// The separator: a grey line with a white line one pixel below it.
inline constexpr gdi::COLORREF kSeparatorDark = gdi::RGB(128, 128, 128);
inline constexpr gdi::COLORREF kSeparatorLight = gdi::RGB(255, 255, 255);

// The dialog that shows this binds to the public fields: it calls Form_Load before it is
// shown, shows the texts, forwards the two buttons' clicks and closes once mUnloaded is set.
// The registry and the services must outlive it; the game passes reg::MakeSystemRegistry()
// and a DesktopServices whose MsgBox the front end supplies.
class frmAbout {
 public:
  frmAbout(reg::Registry& registry, SystemServices& services);

  // Events.
  void Form_Load();
  void cmdOK_Click();
  void cmdSysInfo_Click();

  // Starts the system-information tool, or shows kSysInfoUnavailable.
  void StartSysInfo();
  // Reads one value of the key `KeyName` under `KeyRoot` into KeyVal. False, with KeyVal
  // empty, when the key cannot be opened or the value cannot be read (it is missing or longer
  // than kKeyValueBufferSize). A string gives its text up to its first zero byte; a 32-bit
  // number gives "&h" and the hexadecimal digits of its bytes up to the first zero byte, last
  // byte first, each without a leading zero; any other type leaves KeyVal as it was. The key
  // is opened for querying values only and is always closed again.
  bool GetKeyValue(reg::HKEY KeyRoot, const std::string& KeyName, const std::string& SubKeyRef,
                   std::string& KeyVal);

  // --- The controls' texts, as the dialog shows them. ---
  std::string Caption = "关于";
  std::string lblTitle = "Application Title";
  std::string lblVersion = "Version";
  std::string lblDescription = "在与窗口一样大的随机迷宫里，从远处的入口走到近处的出口。";
  std::array<std::string, 2> lblCopyright = {
      "Tessary 2.0：方格与六边形迷宫，透视绘制，边画边玩。",
      "迷宫生成、绘制与操作：Tessary 开发组。",
  };
  std::string lblDisclaimer = "警告：本游戏按原样提供，不附带任何明示或暗示的担保。";
  std::string cmdOK = "OK";
  std::string cmdSysInfo = "&System Info...";

  // Set by cmdOK_Click: the dialog is to close.
  bool mUnloaded = false;

 private:
  void ShowUnavailable();

  reg::Registry& registry_;
  SystemServices& services_;
};

}  // namespace tessary
