// The About box's logic: load, the two buttons, StartSysInfo and GetKeyValue.
#include "about/frm_about.h"

#include <algorithm>
#include <exception>

namespace tessary {
namespace {

// Closes an open key when it leaves scope, however GetKeyValue leaves.
class KeyCloser {
 public:
  KeyCloser(reg::Registry& registry, reg::HKEY key) : registry_(registry), key_(key) {}
  ~KeyCloser() { registry_.RegCloseKey(key_); }
  KeyCloser(const KeyCloser&) = delete;
  KeyCloser& operator=(const KeyCloser&) = delete;

 private:
  reg::Registry& registry_;
  reg::HKEY key_;
};

// A byte in hexadecimal, upper case, without a leading zero.
std::string HexByte(reg::BYTE value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  if (value >= 16) text += kDigits[value / 16];
  text += kDigits[value % 16];
  return text;
}

}  // namespace

frmAbout::frmAbout(reg::Registry& registry, SystemServices& services)
    : registry_(registry), services_(services) {}

void frmAbout::Form_Load() {
  lblVersion = std::string("Version ") + kAppVersion;
  lblTitle = kAppTitle;
}

void frmAbout::cmdOK_Click() { mUnloaded = true; }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

void frmAbout::StartSysInfo() {
  std::string sysInfoPath;
  try {
    if (GetKeyValue(reg::HKEY_LOCAL_MACHINE, reg::kSysInfoKey, reg::kSysInfoValue, sysInfoPath)) {
      // The value names the program itself.
    } else if (GetKeyValue(reg::HKEY_LOCAL_MACHINE, reg::kSysInfoLocationKey,
                           reg::kSysInfoLocationValue, sysInfoPath)) {
      // The value names its folder.
      const std::string candidate = sysInfoPath + kSysInfoFileName;
      if (!services_.FileExists(candidate)) {
        ShowUnavailable();
        return;
      }
      sysInfoPath = candidate;
    } else {
      ShowUnavailable();
      return;
    }
    if (sysInfoPath.empty() || !services_.StartProgram(sysInfoPath)) ShowUnavailable();
  } catch (const std::exception&) {
    ShowUnavailable();
  }
}

bool frmAbout::GetKeyValue(reg::HKEY KeyRoot, const std::string& KeyName,
                           const std::string& SubKeyRef, std::string& KeyVal) {
  // Reading one value needs the query right only; wider rights are refused to ordinary users.
  reg::HKEY hKey = 0;
  if (registry_.RegOpenKeyExA(KeyRoot, KeyName.c_str(), 0, reg::KEY_QUERY_VALUE, &hKey) !=
      reg::ERROR_SUCCESS) {
    KeyVal.clear();
    return false;
  }
  const KeyCloser closer(registry_, hKey);

  std::array<reg::BYTE, kKeyValueBufferSize> buffer{};
  reg::DWORD size = static_cast<reg::DWORD>(buffer.size());
  reg::DWORD type = reg::REG_NONE;
  // A value that does not fit gives ERROR_MORE_DATA and counts as unreadable.
  if (registry_.RegQueryValueExA(hKey, SubKeyRef.c_str(), nullptr, &type, buffer.data(), &size) !=
      reg::ERROR_SUCCESS) {
    KeyVal.clear();
    return false;
  }

  // The data as far as the buffer holds it, cut at its first zero byte: stored strings need
  // not carry their terminator.
  const auto begin = buffer.begin();
  const auto end = std::find(begin, begin + std::min<std::size_t>(size, buffer.size()), 0);
  if (type == reg::REG_SZ) {
    KeyVal.assign(begin, end);
  } else if (type == reg::REG_DWORD) {
    std::string text = "&h";
    for (auto it = end; it != begin;) text += HexByte(*--it);
    KeyVal = text;
  }
  return true;
}

void frmAbout::ShowUnavailable() {
  services_.MsgBox(kSysInfoUnavailable, MsgBoxButtons::kOkOnly, kAppTitle);
}

}  // namespace tessary
