// cp932 through the Win32 code-page API, where there is no iconv.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <stdexcept>

#include "support/cp932.h"

namespace tilecut_test {

std::string cp932(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int length = static_cast<int>(utf8.size());
  const int wide_count =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
  if (wide_count <= 0) throw std::runtime_error("not UTF-8: " + utf8);
  std::wstring wide(static_cast<std::size_t>(wide_count), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(), wide_count);

  constexpr UINT shift_jis = 932;
  BOOL used_default = FALSE;
  const int count = WideCharToMultiByte(shift_jis, WC_NO_BEST_FIT_CHARS, wide.data(), wide_count,
                                        nullptr, 0, nullptr, &used_default);
  std::string out(static_cast<std::size_t>(count > 0 ? count : 0), '\0');
  if (count <= 0 ||
      WideCharToMultiByte(shift_jis, WC_NO_BEST_FIT_CHARS, wide.data(), wide_count, out.data(),
                          count, nullptr, &used_default) != count ||
      used_default) {
    throw std::runtime_error("not convertible: " + utf8);
  }
  return out;
}

}  // namespace tilecut_test
