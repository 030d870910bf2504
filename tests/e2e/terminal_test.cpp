// Messages for a person at a terminal (a pseudo-terminal here): Japanese or
// English by the locale variables, in the locale's codeset; through a pipe,
// the Shift_JIS bytes whatever the locale.
#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>
#include <utility>

#include "support/bmp_builder.h"
#include "support/cp932.h"
#include "support/tilecut_process.h"

namespace {

using tilecut_test::process_setup;
using tilecut_test::temp_dir;

// Two messages, each with a name: a file that is no BMP, then a missing
// bitmap whose name is not UTF-8 (names go out byte for byte).
const std::string missing_name = "ghost\xff.bmp";
const std::string japanese_before_name = "junk.bmp は BMP fileではありません\n";
const std::string japanese_after_name = "が見つかりません\n";
const std::string japanese = japanese_before_name + missing_name + japanese_after_name;
const std::string english = "junk.bmp is not a BMP file; entry skipped\ncannot open the bitmap " +
                            missing_name + "; the run stops here\n";

tilecut_test::run_result run_in(const process_setup& setup) {
  temp_dir dir;
  dir.write("junk.bmp", "not a bitmap");
  dir.write("format.txt",
            "junk.bmp 0 0 8 8 a 0 1 2 3\r\n" + missing_name + " 0 0 8 8 b 0 1 2 3\r\n");
  return tilecut_test::run_program(dir, {TILECUT_BINARY}, setup);
}

// UTF-8 text in another codeset by the C library's iconv, as tilecut
// converts it; nothing when the C library cannot (a cross build's may lack
// the conversion modules).
std::optional<std::string> by_iconv(const std::string& utf8, const char* codeset) {
  iconv_t converter = iconv_open(codeset, "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in = utf8;
  std::string out(in.size() * 4, '\0');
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

// The two messages in EUC-JP, or in English where the C library cannot
// convert to it, as tilecut then falls back to English.
std::string in_euc_jp() {
  const auto before = by_iconv(japanese_before_name, "EUC-JP");
  const auto after = by_iconv(japanese_after_name, "EUC-JP");
  if (!before || !after) return english;
  return *before + missing_name + *after;
}

std::string in_cp932() {
  return tilecut_test::cp932(japanese_before_name) + missing_name +
         tilecut_test::cp932(japanese_after_name);
}

process_setup terminal_with(std::string lc_all, std::string lc_messages, std::string lang) {
  return {true, std::move(lc_all), std::move(lc_messages), std::move(lang)};
}

TEST(Terminal, LocaleChoosesTheLanguageAndEncoding) {
  struct Case {
    process_setup setup;
    std::string expected;
  };
  const std::string ja = "ja_JP.UTF-8";
  const std::string en = "en_US.UTF-8";
  const Case cases[] = {
      // LC_ALL, LC_MESSAGES, LANG; an empty one is unset.
      {terminal_with("", "", ja), japanese},
      {terminal_with("", "", "ja_JP.utf8"), japanese},
      {terminal_with("", "", en), english},
      {terminal_with("C", "", ""), english},
      {terminal_with("C", "", ja), english},
      {terminal_with(ja, "", en), japanese},
      {terminal_with("", ja, en), japanese},
      {terminal_with("", "en_GB.UTF-8", ja), english},
      {terminal_with("", "", ""), english},
      {terminal_with("", "", "ja_JP.eucJP"), in_euc_jp()},
      // A codeset iconv does not know, or none: English in ASCII.
      {terminal_with("", "", "ja_JP.NO-SUCH-CODESET"), english},
      {terminal_with("", "", "ja_JP"), english},
      // Through a pipe the bytes are the same whatever the locale.
      {{false, "", "", ja}, in_cp932()},
      {{false, "", "", en}, in_cp932()},
  };
  for (const Case& c : cases) {
    const auto result = run_in(c.setup);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.output, c.expected)
        << "terminal " << c.setup.terminal << " LC_ALL=" << c.setup.lc_all
        << " LC_MESSAGES=" << c.setup.lc_messages << " LANG=" << c.setup.lang;
  }
}

TEST(Terminal, MessageWithoutNameInEnglishAndJapanese) {
  temp_dir dir;  // no format.txt
  const auto japanese_run =
      tilecut_test::run_program(dir, {TILECUT_BINARY}, terminal_with("", "", "ja_JP.UTF-8"));
  EXPECT_EQ(japanese_run.output, "format.txtが見つかりません\n");
  const auto english_run =
      tilecut_test::run_program(dir, {TILECUT_BINARY}, terminal_with("", "", "C.UTF-8"));
  EXPECT_EQ(english_run.output, "cannot open the job list format.txt; nothing was converted\n");
}

}  // namespace
