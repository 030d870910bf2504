#include "platform/terminal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <iconv.h>
#endif

namespace tilecut {
namespace {

struct file_closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using file_pointer = std::unique_ptr<std::FILE, file_closer>;

// What has been written to a temporary file, from its start.
std::string written_to(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string bytes;
  char block[256];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
  return bytes;
}

TEST(Console, AFileIsNoTerminal) {
  const file_pointer file(std::tmpfile());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(terminal_style_of(file.get()), std::nullopt);
#if defined(_WIN32)
  // A file, a build's log, takes English and UTF-8 as they are; Japanese in
  // another codeset is left to the caller's English.
  const line_piece pieces[] = {{"text", false}};
  EXPECT_TRUE(write_terminal_line(file.get(), terminal_style{}, pieces));
  EXPECT_EQ(written_to(file.get()), "text");
  const file_pointer other(std::tmpfile());
  ASSERT_NE(other, nullptr);
  terminal_style euc;
  euc.language = terminal_language::japanese;
  euc.codeset = "eucJP";
  EXPECT_FALSE(write_terminal_line(other.get(), euc, pieces));
  EXPECT_EQ(written_to(other.get()), "");
#endif
}

#if !defined(_WIN32)

bool can_convert_to(const char* codeset) {
  const iconv_t converter = iconv_open(codeset, "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(converter);
  return true;
}

// Text in the terminal's codeset, a name byte for byte between: a stateful
// codeset is back in ASCII before each name, or the name would be read as
// two-byte characters.
TEST(Console, TextIsConvertedAndNamesAreNot) {
  using enum terminal_language;
  const std::string name = "x\xff.bmp";  // no text in any codeset
  const std::vector<line_piece> pieces = {
      {"\xe8\xa1\xa8 ", false}, {name, true}, {" \xe3\x81\x8c\n", false}};  // 表, が
  struct Case {
    terminal_language language;
    const char* codeset;
    std::optional<std::string> written;  // nothing: refused, nothing written
  };
  const Case cases[] = {
      {japanese, "UTF-8", "\xe8\xa1\xa8 " + name + " \xe3\x81\x8c\n"},
      {english, "UTF-8", "\xe8\xa1\xa8 " + name + " \xe3\x81\x8c\n"},
      {japanese, "EUC-JP", "\xc9\xbd " + name + " \xa4\xac\n"},
      {japanese, "ISO-2022-JP", "\x1b$BI=\x1b(B " + name + " \x1b$B$,\x1b(B\n"},
      {japanese, "NO-SUCH-CODESET", std::nullopt},
      {japanese, "ASCII", std::nullopt},  // holds no Japanese
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codeset);
    const std::string codeset = c.codeset;
    if (c.written && codeset != "UTF-8" && !can_convert_to(c.codeset)) {
      continue;  // a C library without the conversion modules
    }
    terminal_style style;
    style.language = c.language;
    style.codeset = codeset;
    const file_pointer file(std::tmpfile());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(write_terminal_line(file.get(), style, pieces), c.written.has_value());
    EXPECT_EQ(written_to(file.get()), c.written.value_or(""));
  }
}

#endif

}  // namespace
}  // namespace tilecut
