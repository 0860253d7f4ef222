// The About box: its load texts, OK, and finding and starting the system-information tool.
#include "about/frm_about.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessary {
namespace {

using reg::HKEY_LOCAL_MACHINE;

// Files that "exist", the programs started and the messages shown.
class FakeServices final : public SystemServices {
 public:
  bool FileExists(const std::string& path) override {
    queried.push_back(path);
    for (const std::string& file : files) {
      if (file == path) return true;
    }
    return false;
  }
  bool StartProgram(const std::string& path) override {
    started.push_back(path);
    if (throwOnStart) throw std::runtime_error("cannot start");
    return startSucceeds;
  }
  void MsgBox(const std::string& prompt, MsgBoxButtons buttons, const std::string& title) override {
    messages.push_back(prompt);
    lastButtons = buttons;
    lastTitle = title;
  }

  std::vector<std::string> files;
  bool startSucceeds = true;
  bool throwOnStart = false;
  std::vector<std::string> queried;
  std::vector<std::string> started;
  std::vector<std::string> messages;
  std::optional<MsgBoxButtons> lastButtons;
  std::string lastTitle;
};

TEST(FrmAboutTest, LoadSetsTitleAndVersionAndOkOnlyCloses) {
  reg::MemoryRegistry registry;
  FakeServices services;
  frmAbout about(registry, services);
  EXPECT_EQ(about.lblTitle, "Application Title");
  about.Form_Load();
  EXPECT_EQ(about.lblTitle, "Tessary");
  EXPECT_EQ(about.lblVersion, "Version 2.0.0");
  EXPECT_EQ(about.Caption, "关于");
  EXPECT_EQ(about.cmdSysInfo, "&System Info...");

  EXPECT_FALSE(about.mUnloaded);
  about.cmdOK_Click();
  EXPECT_TRUE(about.mUnloaded);
  EXPECT_TRUE(services.started.empty());
  EXPECT_TRUE(services.messages.empty());
  EXPECT_EQ(registry.OpenCallCount(), 0);
}

// What the registry and the disk hold, and what the System Info button should do with it.
struct SysInfoCase {
  const char* name;
  std::optional<std::string> pathValue;    // "PATH" under the MSINFO key
  std::optional<std::string> folderValue;  // "MSINFO" under the location key
  std::vector<std::string> files;
  bool startSucceeds;
  std::vector<std::string> expectStarted;
  bool expectMessage;
};

const std::string kLongText(1024, 'x');  // with its terminator one byte too many

const SysInfoCase kSysInfoCases[] = {
    {"NeitherValue", std::nullopt, std::nullopt, {}, true, {}, true},
    {"FolderWithoutProgram", std::nullopt, "C:\\Tools", {"C:\\Tools\\OTHER.EXE"}, true, {}, true},
    {"FolderWithProgram",
     std::nullopt,
     "C:\\Program Files\\Common Files\\MSInfo",
     {"C:\\Program Files\\Common Files\\MSInfo\\MSINFO32.EXE"},
     true,
     {"C:\\Program Files\\Common Files\\MSInfo\\MSINFO32.EXE"},
     false},
    {"PathValue", "/usr/bin/hardinfo", std::nullopt, {}, true, {"/usr/bin/hardinfo"}, false},
    {"PathValueWinsOverFolder",
     "/usr/bin/hardinfo",
     "C:\\Tools",
     {"C:\\Tools\\MSINFO32.EXE"},
     true,
     {"/usr/bin/hardinfo"},
     false},
    {"PathWithSpacesAndShellCharacters",
     "/opt/my tools/info; rm -rf $(echo ~) `id` & \"x\" 'y' | z",
     std::nullopt,
     {},
     true,
     {"/opt/my tools/info; rm -rf $(echo ~) `id` & \"x\" 'y' | z"},
     false},
    {"StartFails", "/usr/bin/hardinfo", std::nullopt, {}, false, {"/usr/bin/hardinfo"}, true},
    {"FolderStartFails",
     std::nullopt,
     "C:\\Tools",
     {"C:\\Tools\\MSINFO32.EXE"},
     false,
     {"C:\\Tools\\MSINFO32.EXE"},
     true},
    {"EmptyPathValue", "", std::nullopt, {}, true, {}, true},
    {"OverlongPathFallsBackToFolder",
     kLongText,
     "C:\\Tools",
     {"C:\\Tools\\MSINFO32.EXE"},
     true,
     {"C:\\Tools\\MSINFO32.EXE"},
     false},
};

class SysInfoTest : public ::testing::TestWithParam<SysInfoCase> {};

TEST_P(SysInfoTest, StartsTheProgramFoundOrShowsTheMessage) {
  const SysInfoCase& c = GetParam();
  reg::MemoryRegistry registry;
  if (c.pathValue) registry.SetString(HKEY_LOCAL_MACHINE, reg::kSysInfoKey, "PATH", *c.pathValue);
  if (c.folderValue) {
    registry.SetString(HKEY_LOCAL_MACHINE, reg::kSysInfoLocationKey, "MSINFO", *c.folderValue);
  }
  FakeServices services;
  services.files = c.files;
  services.startSucceeds = c.startSucceeds;
  frmAbout about(registry, services);
  about.Form_Load();

  about.cmdSysInfo_Click();

  EXPECT_EQ(services.started, c.expectStarted);
  if (c.expectMessage) {
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], "System Information Is Unavailable At This Time");
    EXPECT_EQ(services.lastButtons, MsgBoxButtons::kOkOnly);
    EXPECT_EQ(services.lastTitle, "Tessary");
  } else {
    EXPECT_TRUE(services.messages.empty());
  }
  EXPECT_EQ(registry.OpenKeyCount(), 0);
  EXPECT_FALSE(about.mUnloaded);
}

INSTANTIATE_TEST_SUITE_P(Cases, SysInfoTest, ::testing::ValuesIn(kSysInfoCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(FrmAboutTest, StartThatThrowsShowsTheMessage) {
  reg::MemoryRegistry registry;
  registry.SetString(HKEY_LOCAL_MACHINE, reg::kSysInfoKey, "PATH", "/usr/bin/hardinfo");
  FakeServices services;
  services.throwOnStart = true;
  frmAbout about(registry, services);
  about.cmdSysInfo_Click();
  EXPECT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(registry.OpenKeyCount(), 0);
}

// One value's raw type and bytes, and what GetKeyValue makes of them.
struct ValueCase {
  const char* name;
  reg::DWORD type;
  std::vector<reg::BYTE> data;
  bool expectFound;
  std::string expectText;
};

std::vector<reg::BYTE> Bytes(const std::string& text, bool terminate) {
  std::vector<reg::BYTE> data(text.begin(), text.end());
  if (terminate) data.push_back(0);
  return data;
}

std::vector<reg::BYTE> Dword(reg::DWORD value) {
  return {static_cast<reg::BYTE>(value & 0xFF), static_cast<reg::BYTE>((value >> 8) & 0xFF),
          static_cast<reg::BYTE>((value >> 16) & 0xFF), static_cast<reg::BYTE>(value >> 24)};
}

const std::string k1023(1023, 'a');
const std::string k1024(1024, 'b');

const ValueCase kValueCases[] = {
    {"String", reg::REG_SZ, Bytes("C:\\WINDOWS\\msinfo32.exe", true), true,
     "C:\\WINDOWS\\msinfo32.exe"},
    {"EmptyString", reg::REG_SZ, Bytes("", true), true, ""},
    {"NoTerminator", reg::REG_SZ, Bytes("abc", false), true, "abc"},
    {"CutAtFirstZero", reg::REG_SZ, Bytes(std::string("ab\0cd", 5), true), true, "ab"},
    {"FillsTheBuffer", reg::REG_SZ, Bytes(k1023, true), true, k1023},
    {"FillsTheBufferNoTerminator", reg::REG_SZ, Bytes(k1024, false), true, k1024},
    {"OneByteTooLong", reg::REG_SZ, Bytes(k1024, true), false, ""},
    {"FarTooLong", reg::REG_SZ, Bytes(std::string(5000, 'c'), false), false, ""},
    {"Dword", reg::REG_DWORD, Dword(0x00001234), true, "&h1234"},
    {"DwordAllBytes", reg::REG_DWORD, Dword(0x1A2B3C4D), true, "&h1A2B3C4D"},
    {"DwordNoLeadingZeros", reg::REG_DWORD, Dword(0x0A0B0C0D), true, "&hABCD"},
    {"DwordLowByteZero", reg::REG_DWORD, Dword(0x12345600), true, "&h"},
    {"DwordStopsAtZero", reg::REG_DWORD, Dword(0x01000005), true, "&h5"},
    {"BinaryKeepsText", reg::REG_BINARY, {1, 2, 3}, true, "kept"},
    {"ExpandStringKeepsText", reg::REG_EXPAND_SZ, Bytes("%SystemRoot%", true), true, "kept"},
};

class GetKeyValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(GetKeyValueTest, ReadsTheValueAndClosesTheKey) {
  const ValueCase& c = GetParam();
  reg::MemoryRegistry registry;
  registry.SetRaw(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test", "Value", c.type, c.data);
  FakeServices services;
  frmAbout about(registry, services);

  std::string text = "kept";
  EXPECT_EQ(about.GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test", "Value", text), c.expectFound);
  EXPECT_EQ(text, c.expectText);
  EXPECT_EQ(registry.OpenCallCount(), 1);
  EXPECT_EQ(registry.OpenKeyCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Values, GetKeyValueTest, ::testing::ValuesIn(kValueCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(GetKeyValueTest, MissingKeyOrValueClearsTheText) {
  reg::MemoryRegistry registry;
  registry.SetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test", "Other", "x");
  FakeServices services;
  frmAbout about(registry, services);

  std::string text = "stale";
  EXPECT_FALSE(about.GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Missing", "Value", text));
  EXPECT_EQ(text, "");
  text = "stale";
  EXPECT_FALSE(about.GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test", "Value", text));
  EXPECT_EQ(text, "");
  EXPECT_EQ(registry.OpenKeyCount(), 0);
}

TEST(GetKeyValueTest, OpensForQueryingOnly) {
  // An ordinary user holds only the read rights under HKEY_LOCAL_MACHINE, the default of the
  // stand-in; the lookup must still work with nothing but the query right.
  reg::MemoryRegistry registry;
  registry.SetString(HKEY_LOCAL_MACHINE, reg::kSysInfoKey, "PATH", "/usr/bin/hardinfo");
  registry.SetGrantedAccess(reg::KEY_QUERY_VALUE);
  FakeServices services;
  frmAbout about(registry, services);

  std::string text;
  EXPECT_TRUE(about.GetKeyValue(HKEY_LOCAL_MACHINE, reg::kSysInfoKey, "PATH", text));
  EXPECT_EQ(text, "/usr/bin/hardinfo");
  EXPECT_EQ(registry.LastDesiredAccess(), reg::KEY_QUERY_VALUE);
}

// A backend that misbehaves: claims more data than the buffer holds, or throws while reading.
class BadRegistry final : public reg::Registry {
 public:
  reg::LONG RegOpenKeyExA(reg::HKEY, const char*, reg::DWORD, reg::REGSAM,
                          reg::HKEY* result) override {
    *result = 42;
    ++open;
    return reg::ERROR_SUCCESS;
  }
  reg::LONG RegQueryValueExA(reg::HKEY, const char*, reg::DWORD*, reg::DWORD* type, reg::BYTE* data,
                             reg::DWORD* dataSize) override {
    if (throwOnQuery) throw std::runtime_error("registry gone");
    for (reg::DWORD i = 0; i < *dataSize; ++i) data[i] = 'z';
    *type = reg::REG_SZ;
    *dataSize = 100000;
    return reg::ERROR_SUCCESS;
  }
  reg::LONG RegCloseKey(reg::HKEY key) override {
    if (key == 42) --open;
    return reg::ERROR_SUCCESS;
  }
  bool throwOnQuery = false;
  int open = 0;
};

TEST(GetKeyValueTest, StaysInsideTheBufferAndClosesEvenOnFaults) {
  BadRegistry registry;
  FakeServices services;
  frmAbout about(registry, services);

  std::string text;
  EXPECT_TRUE(about.GetKeyValue(HKEY_LOCAL_MACHINE, reg::kSysInfoKey, "PATH", text));
  EXPECT_EQ(text, std::string(kKeyValueBufferSize, 'z'));
  EXPECT_EQ(registry.open, 0);

  registry.throwOnQuery = true;
  about.StartSysInfo();
  EXPECT_EQ(registry.open, 0);
  EXPECT_EQ(services.messages.size(), 1u);
  EXPECT_TRUE(services.started.empty());
}

}  // namespace
}  // namespace tessary
