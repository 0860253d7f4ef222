// The registry calls the About box reads with, over a real or an in-memory backend.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reg {

// Handles are pointer-sized so that the Windows backend can pass its own through unchanged.
// The predefined roots carry their Windows values (sign-extended, as Windows does).
using HKEY = std::intptr_t;
using LONG = std::int32_t;
using DWORD = std::uint32_t;
using REGSAM = DWORD;
using BYTE = std::uint8_t;

inline constexpr HKEY HKEY_CLASSES_ROOT = static_cast<HKEY>(static_cast<std::int32_t>(0x80000000u));
inline constexpr HKEY HKEY_CURRENT_USER = static_cast<HKEY>(static_cast<std::int32_t>(0x80000001u));
inline constexpr HKEY HKEY_LOCAL_MACHINE =
    static_cast<HKEY>(static_cast<std::int32_t>(0x80000002u));
inline constexpr HKEY HKEY_USERS = static_cast<HKEY>(static_cast<std::int32_t>(0x80000003u));

// Results.
inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_MORE_DATA = 234;

// Value types.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;

// Access rights.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM READ_CONTROL = 0x00020000;
inline constexpr REGSAM KEY_READ =
    READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY;  // 0x20019
inline constexpr REGSAM KEY_ALL_RIGHTS = READ_CONTROL | 0x3F;              // 0x2003F

// The three calls, with the meaning and results of their Windows namesakes:
// RegOpenKeyExA opens `subKey` under an open key or a root (null or "" opens the key itself);
// RegQueryValueExA reads a value's type and data; with data null it gives only the size, and
// when the value is larger than *dataSize it gives ERROR_MORE_DATA and the size it needs,
// leaving the buffer untouched. String data comes back exactly as stored, so it may lack its
// terminating zero. RegCloseKey closes what RegOpenKeyExA opened.
class Registry {
 public:
  virtual ~Registry() = default;
  virtual LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, REGSAM desired,
                             HKEY* result) = 0;
  virtual LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type,
                                BYTE* data, DWORD* dataSize) = 0;
  virtual LONG RegCloseKey(HKEY key) = 0;
};

// Keys and values held in memory. Key paths and value names compare without regard to ASCII
// case, as on Windows. Tests fill it directly; on desktops without a registry it stands in
// for the real one.
class MemoryRegistry final : public Registry {
 public:
  MemoryRegistry();
  ~MemoryRegistry() override;

  LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, REGSAM desired,
                     HKEY* result) override;
  LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                        DWORD* dataSize) override;
  LONG RegCloseKey(HKEY key) override;

  // A string value, stored with its terminating zero.
  void SetString(HKEY root, std::string_view path, std::string_view name, std::string_view text);
  void SetDword(HKEY root, std::string_view path, std::string_view name, DWORD value);
  // Exactly these bytes under this type: no terminator is added.
  void SetRaw(HKEY root, std::string_view path, std::string_view name, DWORD type,
              std::vector<BYTE> data);
  void DeleteValue(HKEY root, std::string_view path, std::string_view name);

  // Opens that ask for a right outside this set are refused with ERROR_ACCESS_DENIED. The
  // default is KEY_READ: what an ordinary user holds under HKEY_LOCAL_MACHINE.
  void SetGrantedAccess(REGSAM granted) { granted_ = granted; }

  int OpenKeyCount() const { return static_cast<int>(open_.size()); }
  int OpenCallCount() const { return openCalls_; }
  REGSAM LastDesiredAccess() const { return lastDesired_; }

 private:
  struct Value {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
  };
  struct Key {
    std::map<std::string, Value> values;  // by lower-case name
  };
  using KeyId = std::pair<HKEY, std::string>;  // root, lower-case path ("" for the root)
  struct OpenKey {
    KeyId id;
    REGSAM access = 0;
  };

  std::optional<KeyId> Resolve(HKEY key) const;
  Key& MakeKey(HKEY root, std::string_view path);

  std::map<KeyId, Key> keys_;
  std::map<HKEY, OpenKey> open_;
  HKEY nextHandle_ = 0x1000;
  REGSAM granted_ = KEY_READ;
  REGSAM lastDesired_ = 0;
  int openCalls_ = 0;
};

// The registry of this system: the real one on Windows; elsewhere a MemoryRegistry that holds
// the location of the desktop's system-information program when one is installed (see
// FindSystemInfoProgram) and nothing else.
std::unique_ptr<Registry> MakeSystemRegistry();

// Where the system-information tool's location is kept.
inline constexpr char kSysInfoKey[] = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
inline constexpr char kSysInfoValue[] = "PATH";
inline constexpr char kSysInfoLocationKey[] = "SOFTWARE\\Microsoft\\Shared Tools Location";
inline constexpr char kSysInfoLocationValue[] = "MSINFO";

// The full path of the first well-known system-information or system-monitor program found as
// an executable regular file in the colon-separated folders of `searchPath` (empty entries and
// relative folders are skipped), or "" when there is none.
std::string FindSystemInfoProgram(std::string_view searchPath);

// The programs FindSystemInfoProgram looks for, best first.
const std::vector<std::string>& SystemInfoProgramNames();

}  // namespace reg
