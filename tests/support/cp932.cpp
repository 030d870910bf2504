/*
 * Converts text between UTF-8 and CP932 with the C library's iconv; both public functions share
 * one helper, which converts the whole string in a single call and throws std::runtime_error when
 * iconv_open fails or the text does not convert.
 */
#include "support/cp932.h"

#include <iconv.h>

#include <stdexcept>

namespace tilecut_test {
namespace {

std::string convert(const std::string& text, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
  }
  std::string in = text;
  // Room for four output bytes per input byte plus 16, so 10 input bytes get 56.
  std::string out(in.size() * 4 + 16, '\0');
  char* src = in.data();
  char* dst = out.data();
  std::size_t src_left = in.size();
  std::size_t dst_left = out.size();
  std::size_t result = iconv(cd, &src, &src_left, &dst, &dst_left);
  // Flushes any pending shift state, and only after the main call succeeded.
  if (result != static_cast<std::size_t>(-1)) result = iconv(cd, nullptr, nullptr, &dst, &dst_left);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1)) throw std::runtime_error("not convertible: " + text);
  out.resize(out.size() - dst_left);
  return out;
}

}  // namespace

std::string cp932(const std::string& utf8) { return convert(utf8, "UTF-8", "CP932"); }

std::string utf8_from_cp932(const std::string& bytes) { return convert(bytes, "CP932", "UTF-8"); }

}  // namespace tilecut_test
