// Our UTF-8 texts as the wide-character calls of Windows take them, and back.
#pragma once

#include <string>

namespace tessary::win32 {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& wide);

}  // namespace tessary::win32
