// A stand-in for the system-information tool: it writes the name it was started as and its
// command line into "<its own path>.ran", and how it was asked to show its window, so that a
// test can tell exactly what was started and how.
#include <windows.h>

#include <string>

int main() {
  wchar_t self[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 1;
  const std::wstring report = std::wstring(self) + L".ran";
  HANDLE file = ::CreateFileW(report.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  ::GetStartupInfoW(&startup);
  const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : -1;
  const std::wstring text =
      std::wstring(self) + L"\n" + ::GetCommandLineW() + L"\nshow " + std::to_wstring(show) + L"\n";
  std::string utf8(text.size() * 4, '\0');
  const int bytes =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                            static_cast<int>(utf8.size()), nullptr, nullptr);
  DWORD written = 0;
  ::WriteFile(file, utf8.data(), static_cast<DWORD>(bytes > 0 ? bytes : 0), &written, nullptr);
  ::CloseHandle(file);
  return 0;
}
