// The CP932 converter of a build whose C library cannot convert to CP932:
// the table that the build machine's iconv wrote (make_cp932_table.cpp).
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <stdexcept>

#include "support/cp932.h"

namespace tilecut_test {
namespace {

struct cp932_char {
  std::uint32_t code_point;
  std::uint32_t bytes;  // one or two bytes, the first in the high byte of two
  int length;
};

// cp932 binary-searches these rows by code_point, so they must be in ascending code-point order,
// as make_cp932_table writes them.
constexpr cp932_char table[] = {
#include "cp932_table.inc"
};

// The next code point of UTF-8 text, or -1 where the text is not UTF-8.
long next_code_point(const std::string& text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  const int follow = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  // A stray continuation byte or a sequence cut off by the end of the text gives -1.
  if (follow < 0 || at + static_cast<std::size_t>(follow) > text.size()) return -1;
  // Keeps only the payload bits of the lead byte: for C3 A9, follow is 1, 0xC3 & 0x1F is 3, and 3
  // << 6 | 0x29 gives 0xE9.
  long code_point = lead & (0x3F >> follow);
  for (int i = 0; i < follow; ++i) {
    const auto byte = static_cast<unsigned char>(text[at++]);
    if ((byte & 0xC0) != 0x80) return -1;
    code_point = code_point << 6 | (byte & 0x3F);
  }
  return code_point;
}

void append_utf8(std::string& out, std::uint32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
    return;
  }
  const int follow = code_point < 0x800 ? 1 : code_point < 0x10000 ? 2 : 3;
  const unsigned lead_bits[] = {0, 0xC0, 0xE0, 0xF0};
  // For U+3042, follow is 2 and the lead byte is 0xE0 | 0x3, that is 0xE3.
  out += static_cast<char>(lead_bits[follow] | (code_point >> (6 * follow)));
  for (int i = follow - 1; i >= 0; --i) {
    out += static_cast<char>(0x80 | ((code_point >> (6 * i)) & 0x3F));
  }
}

}  // namespace

std::string cp932(const std::string& utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const long code_point = next_code_point(utf8, at);
    const auto found = std::lower_bound(
        std::begin(table), std::end(table), code_point,
        [](const cp932_char& c, long value) { return static_cast<long>(c.code_point) < value; });
    // A negative code point is rejected here too, so invalid UTF-8 throws like an unmapped
    // character.
    if (code_point < 0 || found == std::end(table) ||
        static_cast<long>(found->code_point) != code_point) {
      throw std::runtime_error("not convertible: " + utf8);
    }
    // For a two-byte character the high byte comes first.
    if (found->length == 2) out += static_cast<char>(found->bytes >> 8);
    out += static_cast<char>(found->bytes & 0xFF);
  }
  return out;
}

std::string utf8_from_cp932(const std::string& bytes) {
  std::string out;
  for (std::size_t at = 0; at < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    // Lead bytes 0x81 to 0x9F and 0xE0 to 0xFC start a two-byte character; any other byte stands
    // alone.
    const int length = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC) ? 2 : 1;
    // A two-byte lead byte at the end of the text has no second byte and throws.
    if (at + static_cast<std::size_t>(length) > bytes.size()) {
      throw std::runtime_error("cut short: " + bytes);
    }
    std::uint32_t value = lead;
    if (length == 2) value = value << 8 | static_cast<unsigned char>(bytes[at + 1]);
    // The table is sorted by code point, not by bytes, so this is a linear scan; where two code
    // points share the bytes, the lower one wins.
    const auto found = std::find_if(std::begin(table), std::end(table), [&](const cp932_char& c) {
      return c.length == length && c.bytes == value;
    });
    if (found == std::end(table)) throw std::runtime_error("not CP932: " + bytes);
    append_utf8(out, found->code_point);
    at += static_cast<std::size_t>(length);
  }
  return out;
}

}  // namespace tilecut_test
