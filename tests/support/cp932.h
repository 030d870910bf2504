#pragma once

#include <string>

namespace tilecut_test {

// UTF-8 text as the Shift_JIS (code page 932) bytes tilecut prints, converted
// by the C library's iconv, independently of tilecut's own message table.
std::string cp932(const std::string& utf8);

// Shift_JIS (code page 932) bytes as UTF-8 text, likewise.
std::string utf8_from_cp932(const std::string& bytes);

}  // namespace tilecut_test
