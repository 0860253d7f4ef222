// The Windows registry, file test and program start; the one file that includes <windows.h>.
#ifdef _WIN32

// Ours first: <windows.h> defines several of our constant names as macros.
#include "platform/registry.h"
#include "platform/system_services.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <memory>
#include <string>

namespace {

::HKEY ToWin(reg::HKEY key) { return reinterpret_cast<::HKEY>(key); }

// Our handle values and the roots' values are the system's own, so the calls pass through.
class Win32Registry final : public reg::Registry {
 public:
  reg::LONG RegOpenKeyExA(reg::HKEY key, const char* subKey, reg::DWORD options,
                          reg::REGSAM desired, reg::HKEY* result) override {
    if (result == nullptr) return 87;  // invalid parameter
    ::HKEY opened = nullptr;
    const ::LONG rc = ::RegOpenKeyExA(ToWin(key), subKey, options, desired, &opened);
    *result = reinterpret_cast<reg::HKEY>(opened);
    return static_cast<reg::LONG>(rc);
  }

  reg::LONG RegQueryValueExA(reg::HKEY key, const char* valueName, reg::DWORD* reserved,
                             reg::DWORD* type, reg::BYTE* data, reg::DWORD* dataSize) override {
    if (reserved != nullptr) return 87;
    ::DWORD winType = 0;
    ::DWORD winSize = dataSize != nullptr ? *dataSize : 0;
    const ::LONG rc =
        ::RegQueryValueExA(ToWin(key), valueName, nullptr, type != nullptr ? &winType : nullptr,
                           data, dataSize != nullptr ? &winSize : nullptr);
    if (type != nullptr) *type = winType;
    if (dataSize != nullptr) *dataSize = winSize;
    return static_cast<reg::LONG>(rc);
  }

  reg::LONG RegCloseKey(reg::HKEY key) override {
    return static_cast<reg::LONG>(::RegCloseKey(ToWin(key)));
  }
};

}  // namespace

std::unique_ptr<reg::Registry> reg::MakeSystemRegistry() {
  return std::make_unique<Win32Registry>();
}

namespace {

// Our paths are UTF-8 like the rest of the program's text, but what the registry's A calls
// give is in the system's ANSI code page; a text that is not valid UTF-8 is read as the latter
// (plain ASCII reads the same either way).
std::wstring Widen(const std::string& text) {
  if (text.empty()) return std::wstring();
  const int length = static_cast<int>(text.size());
  for (const ::UINT codePage : {static_cast<::UINT>(CP_UTF8), static_cast<::UINT>(CP_ACP)}) {
    const ::DWORD flags = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
    const int wide = ::MultiByteToWideChar(codePage, flags, text.data(), length, nullptr, 0);
    if (wide <= 0) continue;
    std::wstring out(static_cast<std::size_t>(wide), L'\0');
    ::MultiByteToWideChar(codePage, flags, text.data(), length, out.data(), wide);
    return out;
  }
  return std::wstring();
}

// A path that names one file whatever the current drive and folder: a drive letter, a colon
// and a separator (C:\x.exe), or two separators (a share, \\server\x.exe). Anything else
// (x.exe, tools\x.exe, \x.exe, C:x.exe) is completed from the current drive or folder.
bool IsFullyQualified(const std::wstring& path) {
  const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  const bool letter = !path.empty() && ((path[0] >= L'A' && path[0] <= L'Z') ||
                                        (path[0] >= L'a' && path[0] <= L'z'));
  const bool drive = letter && path.size() >= 3 && path[1] == L':' && separator(path[2]);
  return drive || (path.size() >= 2 && separator(path[0]) && separator(path[1]));
}

}  // namespace

bool tessary::FileExistsOnDisk(const std::string& path) {
  const std::wstring wide = Widen(path);
  if (wide.empty()) return false;
  const ::DWORD attributes = ::GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool tessary::StartProgramDetached(const std::string& path) {
  const std::wstring program = Widen(path);
  // A relative path would start whatever program of that name the current folder holds.
  if (program.empty() || !IsFullyQualified(program)) return false;
  // The program is named on its own, so nothing is searched for or split at spaces; the
  // command line repeats it, quoted, as the program's only argument.
  std::wstring commandLine = L"\"" + program + L"\"";
  ::STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  ::PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
    return false;
  }
  // Not watched: the handles go at once, the program runs on by itself.
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return true;
}

#endif
