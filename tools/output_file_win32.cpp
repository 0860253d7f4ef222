// The whole-or-nothing output file of tessary-render (Windows).
#include <windows.h>

#include <atomic>
#include <string>

#include "output_file.h"
#include "tool_args.h"
#include "tool_output.h"

namespace tessary::tools {
namespace {

// The temporary file while it exists, for the console's Ctrl+C, Ctrl+Break and close, which
// Windows delivers on a thread of its own.
std::atomic<HANDLE> gTempHandle{INVALID_HANDLE_VALUE};
std::string gTempName;  // set before gTempHandle, cleared after it

BOOL WINAPI RemoveTempOnControl(DWORD) {
  const HANDLE handle = gTempHandle.exchange(INVALID_HANDLE_VALUE);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
    DeleteFileA(gTempName.c_str());
  }
  return FALSE;  // the default handler then ends the process
}

std::string Reason(DWORD error) {
  char* text = nullptr;
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&text), 0,
      nullptr);
  std::string reason = n != 0 && text != nullptr ? std::string(text, n) : std::string();
  if (text != nullptr) LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.')) {
    reason.pop_back();
  }
  return reason.empty() ? "error " + std::to_string(error) : reason;
}

std::string Folder(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\:");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

OutputFile::OutputFile(const std::string& target) : target_(target), final_(target) {
  const auto refuse = [this](const std::string& why) {
    throw Refused{"cannot write --out " + Quoted(target_) + ": " + why};
  };
  // What the name is now: nothing, a file on a disk, or something else (a folder, a device).
  const HANDLE existing =
      CreateFileA(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION info{};
    const bool regular = GetFileType(existing) == FILE_TYPE_DISK &&
                         GetFileInformationByHandle(existing, &info) &&
                         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    CloseHandle(existing);
    if (!regular) throw Refused{"--out " + Quoted(target_) + " is not a regular file"};
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) refuse(Reason(ERROR_ACCESS_DENIED));
  } else {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) refuse(Reason(error));
  }

  const std::string stem =
      Folder(final_) + ".tessary-render-" + std::to_string(GetCurrentProcessId()) + "-";
  HANDLE handle = INVALID_HANDLE_VALUE;
  for (int attempt = 0; handle == INVALID_HANDLE_VALUE; ++attempt) {
    temp_ = stem + std::to_string(attempt);
    handle = CreateFileA(temp_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = GetLastError();
    if (handle == INVALID_HANDLE_VALUE && (error != ERROR_FILE_EXISTS || attempt == 100)) {
      temp_.clear();
      refuse(Reason(error));
    }
  }
  gTempName = temp_;
  gTempHandle.store(handle);
  SetConsoleCtrlHandler(RemoveTempOnControl, TRUE);
}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Fail(int error) {
  Discard();
  throw WriteError{"cannot write " + Quoted(target_) + ": " + Reason(static_cast<DWORD>(error))};
}

void OutputFile::Write(std::string_view data) {
  const HANDLE handle = gTempHandle.load();
  if (handle == INVALID_HANDLE_VALUE) Fail(ERROR_INVALID_HANDLE);
  while (!data.empty()) {
    const DWORD chunk = data.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(data.size());
    DWORD written = 0;
    if (!WriteFile(handle, data.data(), chunk, &written, nullptr)) {
      Fail(static_cast<int>(GetLastError()));
    }
    data.remove_prefix(written);
  }
}

void OutputFile::Commit() {
  const HANDLE handle = gTempHandle.exchange(INVALID_HANDLE_VALUE);
  if (handle == INVALID_HANDLE_VALUE) Fail(ERROR_INVALID_HANDLE);
  const bool flushed = FlushFileBuffers(handle) != 0;
  const DWORD flushError = GetLastError();
  if (!CloseHandle(handle) || !flushed) {
    Fail(static_cast<int>(flushed ? GetLastError() : flushError));
  }
  if (!MoveFileExA(temp_.c_str(), final_.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    Fail(static_cast<int>(GetLastError()));
  }
  temp_.clear();
  SetConsoleCtrlHandler(RemoveTempOnControl, FALSE);
}

void OutputFile::Discard() {
  const HANDLE handle = gTempHandle.exchange(INVALID_HANDLE_VALUE);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  if (temp_.empty()) return;
  DeleteFileA(temp_.c_str());
  temp_.clear();
  SetConsoleCtrlHandler(RemoveTempOnControl, FALSE);
}

}  // namespace tessary::tools
