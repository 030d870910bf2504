#pragma once

#include <iconv.h>

#include <optional>
#include <string>

namespace tilecut_test {

// UTF-8 text in another codeset by the C library's iconv, as tilecut
// converts it; nothing when the C library cannot (a cross build's may lack
// the conversion modules). POSIX only.
inline std::optional<std::string> in_codeset(const std::string& utf8, const char* codeset) {
  iconv_t converter = iconv_open(codeset, "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in = utf8;
  std::string out(in.size() * 4 + 16, '\0');
  char* src = in.data();
  char* dst = out.data();
  std::size_t src_left = in.size();
  std::size_t dst_left = out.size();
  const std::size_t result = iconv(converter, &src, &src_left, &dst, &dst_left);
  iconv_close(converter);
  if (result == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - dst_left);
  return out;
}

}  // namespace tilecut_test
