// The in-memory registry, and on desktops without a registry the system registry built on it.
#include "platform/registry.h"

#include <algorithm>
#include <cstdlib>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace reg {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string JoinPath(const std::string& parent, std::string_view child) {
  if (child.empty()) return parent;
  if (parent.empty()) return Lower(child);
  return parent + "\\" + Lower(child);
}

bool IsRoot(HKEY key) {
  return key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE ||
         key == HKEY_USERS;
}

}  // namespace

MemoryRegistry::MemoryRegistry() = default;
MemoryRegistry::~MemoryRegistry() = default;

std::optional<MemoryRegistry::KeyId> MemoryRegistry::Resolve(HKEY key) const {
  if (IsRoot(key)) return KeyId{key, std::string()};
  const auto it = open_.find(key);
  if (it == open_.end()) return std::nullopt;
  return it->second.id;
}

MemoryRegistry::Key& MemoryRegistry::MakeKey(HKEY root, std::string_view path) {
  const std::string lower = Lower(path);
  keys_[KeyId{root, std::string()}];
  // Every key above this one exists too.
  for (std::size_t at = lower.find('\\'); at != std::string::npos; at = lower.find('\\', at + 1)) {
    keys_[KeyId{root, lower.substr(0, at)}];
  }
  return keys_[KeyId{root, lower}];
}

void MemoryRegistry::SetString(HKEY root, std::string_view path, std::string_view name,
                               std::string_view text) {
  std::vector<BYTE> data(text.begin(), text.end());
  data.push_back(0);
  SetRaw(root, path, name, REG_SZ, std::move(data));
}

void MemoryRegistry::SetDword(HKEY root, std::string_view path, std::string_view name,
                              DWORD value) {
  // Little-endian, as Windows stores it.
  std::vector<BYTE> data(4);
  for (int i = 0; i < 4; ++i) data[i] = static_cast<BYTE>((value >> (8 * i)) & 0xFF);
  SetRaw(root, path, name, REG_DWORD, std::move(data));
}

void MemoryRegistry::SetRaw(HKEY root, std::string_view path, std::string_view name, DWORD type,
                            std::vector<BYTE> data) {
  MakeKey(root, path).values[Lower(name)] = Value{type, std::move(data)};
}

void MemoryRegistry::DeleteValue(HKEY root, std::string_view path, std::string_view name) {
  const auto it = keys_.find(KeyId{root, Lower(path)});
  if (it != keys_.end()) it->second.values.erase(Lower(name));
}

LONG MemoryRegistry::RegOpenKeyExA(HKEY key, const char* subKey, DWORD /*options*/, REGSAM desired,
                                   HKEY* result) {
  ++openCalls_;
  lastDesired_ = desired;
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = 0;
  const std::optional<KeyId> parent = Resolve(key);
  if (!parent) return ERROR_INVALID_HANDLE;
  if ((desired & ~granted_) != 0) return ERROR_ACCESS_DENIED;
  KeyId target{parent->first, JoinPath(parent->second, subKey ? subKey : "")};
  if (target.second.empty()) {
    // The root's own key always exists.
  } else if (keys_.find(target) == keys_.end()) {
    return ERROR_FILE_NOT_FOUND;
  }
  const HKEY handle = nextHandle_++;
  open_.emplace(handle, OpenKey{std::move(target), desired});
  *result = handle;
  return ERROR_SUCCESS;
}

LONG MemoryRegistry::RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type,
                                      BYTE* data, DWORD* dataSize) {
  if (reserved != nullptr) return ERROR_INVALID_PARAMETER;
  if (data != nullptr && dataSize == nullptr) return ERROR_INVALID_PARAMETER;
  KeyId id;
  if (IsRoot(key)) {
    id = KeyId{key, std::string()};
  } else {
    const auto open = open_.find(key);
    if (open == open_.end()) return ERROR_INVALID_HANDLE;
    if ((open->second.access & KEY_QUERY_VALUE) == 0) return ERROR_ACCESS_DENIED;
    id = open->second.id;
  }
  const auto found = keys_.find(id);
  if (found == keys_.end()) return ERROR_FILE_NOT_FOUND;
  const auto value = found->second.values.find(Lower(valueName ? valueName : ""));
  if (value == found->second.values.end()) return ERROR_FILE_NOT_FOUND;

  const std::vector<BYTE>& bytes = value->second.data;
  const DWORD size = static_cast<DWORD>(bytes.size());
  if (type != nullptr) *type = value->second.type;
  if (data == nullptr) {
    if (dataSize != nullptr) *dataSize = size;
    return ERROR_SUCCESS;
  }
  if (size > *dataSize) {
    *dataSize = size;
    return ERROR_MORE_DATA;
  }
  std::copy(bytes.begin(), bytes.end(), data);
  *dataSize = size;
  return ERROR_SUCCESS;
}

LONG MemoryRegistry::RegCloseKey(HKEY key) {
  if (IsRoot(key)) return ERROR_SUCCESS;
  return open_.erase(key) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

const std::vector<std::string>& SystemInfoProgramNames() {
  static const std::vector<std::string> names = {
      "hardinfo2",
      "hardinfo",
      "kinfocenter",
      "gnome-system-monitor",
      "plasma-systemmonitor",
      "mate-system-monitor",
      "xfce4-taskmanager",
      "lxtask",
  };
  return names;
}

#ifndef _WIN32

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindSystemInfoProgram(std::string_view searchPath) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  while (start <= searchPath.size()) {
    std::size_t end = searchPath.find(':', start);
    if (end == std::string_view::npos) end = searchPath.size();
    const std::string_view folder = searchPath.substr(start, end - start);
    // Relative entries would make the answer depend on the working folder.
    if (!folder.empty() && folder.front() == '/') folders.emplace_back(folder);
    start = end + 1;
  }
  for (const std::string& name : SystemInfoProgramNames()) {
    for (const std::string& folder : folders) {
      std::string candidate = folder;
      if (candidate.back() != '/') candidate += '/';
      candidate += name;
      if (IsExecutableFile(candidate)) return candidate;
    }
  }
  return std::string();
}

std::unique_ptr<Registry> MakeSystemRegistry() {
  auto registry = std::make_unique<MemoryRegistry>();
  const char* path = std::getenv("PATH");
  const std::string program = FindSystemInfoProgram(path ? path : "/usr/local/bin:/usr/bin:/bin");
  if (!program.empty()) {
    registry->SetString(HKEY_LOCAL_MACHINE, kSysInfoKey, kSysInfoValue, program);
  }
  return registry;
}

#else

std::string FindSystemInfoProgram(std::string_view /*searchPath*/) { return std::string(); }

#endif

}  // namespace reg
