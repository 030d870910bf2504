// cp932 and utf8_from_cp932 through the Win32 code-page API, where there is
// no iconv.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <stdexcept>
#include <string>

#include "support/cp932.h"

namespace tilecut_test {
namespace {

constexpr UINT shift_jis = 932;

// Text in the code page as UTF-16; refuses bytes that are not valid there.
std::wstring wide_from(UINT code_page, const std::string& text) {
  const int length = static_cast<int>(text.size());
  const int count =
      MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(count > 0 ? count : 0), L'\0');
  if (count <= 0 || MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, text.data(), length,
                                        wide.data(), count) != count) {
    throw std::runtime_error("not convertible: " + text);
  }
  return wide;
}

// UTF-16 text in the code page; refuses characters the code page lacks.
std::string narrow_to(UINT code_page, const std::wstring& wide) {
  const int length = static_cast<int>(wide.size());
  // UTF-8 takes neither flags nor a default character.
  const DWORD flags = code_page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL used_default = FALSE;
  BOOL* used = code_page == CP_UTF8 ? nullptr : &used_default;
  const int count =
      WideCharToMultiByte(code_page, flags, wide.data(), length, nullptr, 0, nullptr, used);
  std::string out(static_cast<std::size_t>(count > 0 ? count : 0), '\0');
  if (count <= 0 ||
      WideCharToMultiByte(code_page, flags, wide.data(), length, out.data(), count, nullptr,
                          used) != count ||
      used_default) {
    throw std::runtime_error("not convertible to code page " + std::to_string(code_page));
  }
  return out;
}

}  // namespace

std::string cp932(const std::string& utf8) {
  if (utf8.empty()) return {};
  return narrow_to(shift_jis, wide_from(CP_UTF8, utf8));
}

std::string utf8_from_cp932(const std::string& bytes) {
  if (bytes.empty()) return {};
  return narrow_to(CP_UTF8, wide_from(shift_jis, bytes));
}

}  // namespace tilecut_test
