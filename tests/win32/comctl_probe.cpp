// Prints the full path of every comctl32.dll loaded in the running game (the window of class
// "Tessary"): the side-by-side assembly of version 6 when the manifest asks for it, the system
// folder's version 5 otherwise. Exit code 1 when there is no game window or no comctl32.
#include <windows.h>
// <psapi.h> needs the types of <windows.h>.
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

int wmain() {
  HWND window = ::FindWindowW(L"Tessary", nullptr);
  DWORD processId = 0;
  if (window == nullptr || ::GetWindowThreadProcessId(window, &processId) == 0) {
    std::fputs("no game window\n", stderr);
    return 1;
  }
  HANDLE process = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
  if (process == nullptr) {
    std::fputs("cannot open the game's process\n", stderr);
    return 1;
  }
  std::vector<HMODULE> modules(512);
  DWORD needed = 0;
  const auto bytes = static_cast<DWORD>(modules.size() * sizeof(HMODULE));
  if (!::EnumProcessModulesEx(process, modules.data(), bytes, &needed, LIST_MODULES_ALL)) {
    std::fputs("cannot list the game's modules\n", stderr);
    return 1;
  }
  modules.resize(std::min<std::size_t>(modules.size(), needed / sizeof(HMODULE)));
  int found = 0;
  for (HMODULE module : modules) {
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameExW(process, module, path, MAX_PATH);
    if (length == 0) continue;
    const wchar_t* slash = std::wcsrchr(path, L'\\');
    if (_wcsicmp(slash != nullptr ? slash + 1 : path, L"comctl32.dll") != 0) continue;
    std::printf("%ls\n", path);
    ++found;
  }
  ::CloseHandle(process);
  return found > 0 ? 0 : 1;
}
