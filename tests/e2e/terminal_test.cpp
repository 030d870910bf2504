// Messages by the locale: a run whose standard output is a terminal (a
// pseudo-terminal here), or a run with arguments, writes build messages to
// standard error, Japanese or English by the locale variables, in the
// locale's codeset; a run without arguments through a pipe writes the
// Shift_JIS bytes to standard output whatever the locale.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/bmp_builder.h"
#include "support/codeset.h"
#include "support/cp932.h"
#include "support/tilecut_process.h"

namespace {

using tilecut_test::process_setup;
using tilecut_test::temp_dir;

// Two messages, each with a name: a file that is no BMP, then a missing
// bitmap whose name is not UTF-8 (names go out byte for byte).
const std::string missing_name = "ghost\xff.bmp";

// Without arguments through a pipe: the Shift_JIS bytes on standard output.
const std::string japanese_before_name = "junk.bmp は BMP fileではありません\n";
const std::string japanese_after_name = "が見つかりません\n";

// Build messages on standard error, before and after the missing name.
const std::string japanese_build_before_name =
    "format.txt:1: error: junk.bmp: BMP でも PNG でもありません\nformat.txt:2: error: ";
const std::string japanese_build_after_name = std::string(": 画像が開けません: ") +
                                              std::strerror(ENOENT) +
                                              "。ここで止まります\n"
                                              "tilecut: 2 件中 2 件のエントリーを飛ばしました\n";
const std::string japanese = japanese_build_before_name + missing_name + japanese_build_after_name;
const std::string english =
    "format.txt:1: error: junk.bmp: neither a BMP nor a PNG file\n"
    "format.txt:2: error: " +
    missing_name + ": cannot open the picture: " + std::strerror(ENOENT) +
    "; the run stops here\n"
    "tilecut: 2 of 2 entries skipped\n";

tilecut_test::run_result run_in(const process_setup& setup,
                                const std::vector<std::string>& arguments = {}) {
  temp_dir dir;
  dir.write("junk.bmp", "not a bitmap");
  dir.write("format.txt",
            "junk.bmp 0 0 8 8 a 0 1 2 3\r\n" + missing_name + " 0 0 8 8 b 0 1 2 3\r\n");
  std::vector<std::string> words = {TILECUT_BINARY};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return tilecut_test::run_program(dir, words, setup);
}

// The build messages in EUC-JP, or in English where the C library cannot
// convert to it, as tilecut then falls back to English.
std::string in_euc_jp() {
  const auto before = tilecut_test::in_codeset(japanese_build_before_name, "EUC-JP");
  const auto after = tilecut_test::in_codeset(japanese_build_after_name, "EUC-JP");
  if (!before || !after) return english;
  return *before + missing_name + *after;
}

std::string in_cp932() {
  return tilecut_test::cp932(japanese_before_name) + missing_name +
         tilecut_test::cp932(japanese_after_name);
}

process_setup terminal_with(std::string lc_all, std::string lc_messages, std::string lang) {
  process_setup setup;
  setup.terminal = true;
  setup.lc_all = std::move(lc_all);
  setup.lc_messages = std::move(lc_messages);
  setup.lang = std::move(lang);
  return setup;
}

process_setup pipe_with_lang(std::string lang) {
  process_setup setup;
  setup.lang = std::move(lang);
  return setup;
}

// A run without arguments at a terminal writes build messages, as a run with
// arguments does wherever its output goes.
TEST(Terminal, LocaleChoosesTheLanguageAndEncoding) {
  struct Case {
    process_setup setup;
    std::string error;  // on standard error
    std::vector<std::string> arguments = {};
    std::string output = {};  // on standard output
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
      // With arguments through a pipe, the same build messages by the locale.
      {pipe_with_lang(ja), japanese, {"format.txt"}},
      {pipe_with_lang(en), english, {"format.txt"}},
      // Without arguments through a pipe the bytes are the same whatever the
      // locale, and on standard output.
      {pipe_with_lang(ja), "", {}, in_cp932()},
      {pipe_with_lang(en), "", {}, in_cp932()},
  };
  for (const Case& c : cases) {
    const auto result = run_in(c.setup, c.arguments);
    const std::string shown = ::testing::PrintToString(c.arguments) + " terminal " +
                              (c.setup.terminal ? "yes" : "no") + " LC_ALL=" + c.setup.lc_all +
                              " LC_MESSAGES=" + c.setup.lc_messages + " LANG=" + c.setup.lang;
    EXPECT_EQ(result.status, 255) << shown;
    EXPECT_EQ(result.output, c.output) << shown;
    EXPECT_EQ(result.error, c.error) << shown;
  }
}

TEST(Terminal, MessageWithoutNameInEnglishAndJapanese) {
  temp_dir dir;  // no format.txt
  const auto japanese_run =
      tilecut_test::run_program(dir, {TILECUT_BINARY}, terminal_with("", "", "ja_JP.UTF-8"));
  EXPECT_EQ(japanese_run.status, 1);
  EXPECT_EQ(japanese_run.output, "");
  EXPECT_EQ(japanese_run.error,
            std::string("tilecut: error: ジョブリスト format.txt が開けません: ") +
                std::strerror(ENOENT) + "\n");
  const auto english_run =
      tilecut_test::run_program(dir, {TILECUT_BINARY}, terminal_with("", "", "C.UTF-8"));
  EXPECT_EQ(english_run.status, 1);
  EXPECT_EQ(english_run.output, "");
  EXPECT_EQ(english_run.error,
            std::string("tilecut: error: cannot open the job list format.txt: ") +
                std::strerror(ENOENT) + "\n");
}

}  // namespace
