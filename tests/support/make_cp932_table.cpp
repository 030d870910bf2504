// Writes the CP932 bytes of every Unicode character that code page 932 has,
// as converted by this machine's iconv, for a build whose target C library
// cannot convert to CP932 itself. Usage: make_cp932_table OUTPUT
#include <iconv.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8_of(unsigned code_point) {
  std::string s;
  if (code_point < 0x80) {
    s += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    s += static_cast<char>(0xC0 | (code_point >> 6));
    s += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (code_point >> 12));
    s += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (code_point & 0x3F));
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_cp932_table OUTPUT\n");
    return 2;
  }
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::fprintf(stderr, "make_cp932_table: this iconv has no CP932\n");
    return 1;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "// Written by make_cp932_table: code point, CP932 bytes.\n");
  int count = 0;
  // Code page 932 has no character beyond the Basic Multilingual Plane.
  for (unsigned code_point = 0; code_point < 0x10000; ++code_point) {
    if (code_point >= 0xD800 && code_point < 0xE000) continue;
    std::string in = utf8_of(code_point);
    char bytes[8];
    char* src = in.data();
    char* dst = bytes;
    std::size_t src_left = in.size();
    std::size_t dst_left = sizeof bytes;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1)) continue;
    unsigned value = 0;
    for (const char* b = bytes; b < dst; ++b) value = value << 8 | static_cast<unsigned char>(*b);
    std::fprintf(out, "{0x%04X, 0x%04X, %d},\n", code_point, value,
                 static_cast<int>(dst - bytes));
    ++count;
  }
  iconv_close(cd);
  if (std::fclose(out) != 0 || count == 0) {
    std::fprintf(stderr, "make_cp932_table: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
