// The in-memory registry answers like the real one, and the system-information program lookup.
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace reg {
namespace {

namespace fs = std::filesystem;

TEST(MemoryRegistryTest, OpensKeysWithoutRegardToCaseAndRefusesWriteRights) {
  MemoryRegistry registry;
  registry.SetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\Tool", "Path", "x");
  HKEY key = 0;

  EXPECT_EQ(registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\VENDOR\\tool", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  ASSERT_NE(key, 0);
  HKEY parent = 0;
  EXPECT_EQ(registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor", 0, KEY_READ, &parent),
            ERROR_SUCCESS);
  HKEY child = 0;
  EXPECT_EQ(registry.RegOpenKeyExA(parent, "Tool", 0, KEY_QUERY_VALUE, &child), ERROR_SUCCESS);
  EXPECT_EQ(registry.OpenKeyCount(), 3);

  HKEY refused = 7;
  EXPECT_EQ(registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\Tool", 0, KEY_ALL_RIGHTS,
                                   &refused),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Other", 0, KEY_READ, &refused),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(registry.RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Vendor", 0, KEY_READ, &refused),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(registry.RegOpenKeyExA(12345, "Tool", 0, KEY_READ, &refused), ERROR_INVALID_HANDLE);
  EXPECT_EQ(registry.OpenKeyCount(), 3);

  for (HKEY open : {key, parent, child}) EXPECT_EQ(registry.RegCloseKey(open), ERROR_SUCCESS);
  EXPECT_EQ(registry.RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(registry.OpenKeyCount(), 0);
}

TEST(MemoryRegistryTest, QueriesSizeTypeAndDataWithinTheCallersBuffer) {
  MemoryRegistry registry;
  registry.SetString(HKEY_LOCAL_MACHINE, "K", "Text", "hello");
  registry.SetDword(HKEY_LOCAL_MACHINE, "K", "Number", 0x11223344);
  HKEY key = 0;
  ASSERT_EQ(registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, "K", 0, KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);

  DWORD type = 0;
  DWORD size = 0;
  EXPECT_EQ(registry.RegQueryValueExA(key, "text", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 6u);

  // Too small: the size needed comes back and the buffer is left alone.
  BYTE buffer[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
  size = 5;
  EXPECT_EQ(registry.RegQueryValueExA(key, "Text", nullptr, &type, buffer, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(buffer[0], '#');

  size = sizeof buffer;
  EXPECT_EQ(registry.RegQueryValueExA(key, "Text", nullptr, &type, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 6), std::string("hello\0", 6));
  EXPECT_EQ(buffer[6], '#');

  size = sizeof buffer;
  EXPECT_EQ(registry.RegQueryValueExA(key, "Number", nullptr, &type, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(buffer[0], 0x44);
  EXPECT_EQ(buffer[3], 0x11);

  EXPECT_EQ(registry.RegQueryValueExA(key, "Missing", nullptr, &type, buffer, &size),
            ERROR_FILE_NOT_FOUND);
  registry.DeleteValue(HKEY_LOCAL_MACHINE, "k", "TEXT");
  EXPECT_EQ(registry.RegQueryValueExA(key, "Text", nullptr, &type, buffer, &size),
            ERROR_FILE_NOT_FOUND);
  DWORD reserved = 0;
  EXPECT_EQ(registry.RegQueryValueExA(key, "Number", &reserved, &type, buffer, &size),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(registry.RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(registry.RegQueryValueExA(key, "Number", nullptr, &type, buffer, &size),
            ERROR_INVALID_HANDLE);

  // A handle without the query right cannot read.
  ASSERT_EQ(registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, "K", 0, KEY_NOTIFY, &key), ERROR_SUCCESS);
  EXPECT_EQ(registry.RegQueryValueExA(key, "Number", nullptr, &type, buffer, &size),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(registry.RegCloseKey(key), ERROR_SUCCESS);
}

#ifndef _WIN32

// A scratch folder tree with executables and look-alikes in it.
class SysInfoLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tessary-lookup-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "a");
    fs::create_directories(root_ / "b");
    fs::create_directories(root_ / "empty");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  std::string Make(const std::string& relative, bool executable) {
    const fs::path file = root_ / relative;
    std::ofstream(file) << "#!/bin/sh\n";
    fs::permissions(
        file, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    return file.string();
  }
  std::string Dir(const std::string& relative) const { return (root_ / relative).string(); }

  fs::path root_;
};

TEST_F(SysInfoLookupTest, FindsTheBestExecutableOnTheSearchPath) {
  Make("a/gnome-system-monitor", true);
  Make("a/hardinfo2", false);                           // not executable
  fs::create_directories(root_ / "a" / "kinfocenter");  // a folder, not a program
  const std::string hardinfo = Make("b/hardinfo", true);
  const std::string path = Dir("empty") + "::relative:" + Dir("a") + ":" + Dir("b") + "/";

  // The better-known program wins over an earlier folder.
  EXPECT_EQ(FindSystemInfoProgram(path), hardinfo);
  EXPECT_EQ(FindSystemInfoProgram(Dir("a")), Dir("a") + "/gnome-system-monitor");
  EXPECT_EQ(FindSystemInfoProgram(Dir("empty")), "");
  EXPECT_EQ(FindSystemInfoProgram(""), "");
}

TEST_F(SysInfoLookupTest, SystemRegistryAnswersThePathValueOnlyWhenAProgramIsFound) {
  const char* saved = std::getenv("PATH");
  const std::string savedPath = saved ? saved : "";
  const std::string program = Make("b/hardinfo", true);

  auto read = [](const std::string& searchPath) {
    ::setenv("PATH", searchPath.c_str(), 1);
    std::unique_ptr<Registry> registry = MakeSystemRegistry();
    std::string text;
    HKEY key = 0;
    if (registry->RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSysInfoKey, 0, KEY_QUERY_VALUE, &key) ==
        ERROR_SUCCESS) {
      BYTE buffer[512] = {};
      DWORD size = sizeof buffer;
      DWORD type = 0;
      if (registry->RegQueryValueExA(key, kSysInfoValue, nullptr, &type, buffer, &size) ==
              ERROR_SUCCESS &&
          type == REG_SZ) {
        text = reinterpret_cast<char*>(buffer);
      }
      registry->RegCloseKey(key);
    }
    return text;
  };
  const std::string found = read(Dir("empty") + ":" + Dir("b"));
  const std::string missing = read(Dir("empty"));
  ::setenv("PATH", savedPath.c_str(), 1);

  EXPECT_EQ(found, program);
  EXPECT_EQ(missing, "");
}

#endif

}  // namespace
}  // namespace reg
