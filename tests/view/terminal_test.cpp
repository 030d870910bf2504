// tilecut-view's messages in their three forms, and its version.
#include <gtest/gtest.h>

#include <string>

#include "support/cp932.h"
#include "support/message_table.h"
#include "view/view_messages.h"
#include "view_process.h"

namespace {

TEST(ViewMessages, EveryFormSaysTheSame) {
  tilecut_test::expect_sound_table(tilecut::view_messages::table);
  // The figures report_figures puts in, in the English too.
  for (const tilecut::message* text : tilecut::view_messages::table) {
    // Each figure the Japanese text uses must appear in the English too; figures only in the
    // English are not checked.
    for (const char* figure : {"%1", "%2", "%3", "%4", "%5", "%6", "%7", "%8", "%9"}) {
      if (text->japanese.find(figure) == std::string_view::npos) continue;
      EXPECT_NE(text->english.find(figure), std::string_view::npos)
          << figure << " missing in " << text->english;
    }
  }
}

// Every form gets the figures: the Shift_JIS bytes, and the Japanese or
// English at a terminal.
TEST(ViewMessages, FiguresGoIntoEveryForm) {
  if (!tilecut_test::can_use_terminal) GTEST_SKIP() << "no pseudo-terminal on this system";
  tilecut_test::temp_dir dir;
  // 32 zero bytes make a set of two 16-byte tiles.
  dir.write("set.2bpp", std::string(32, '\0'));
  // With two columns, bytes 0, 1 and 1 are valid tiles, and byte index 3 lands at (1, 1) and holds
  // 0x12, that is 18, past the two tiles.
  dir.write("bg.tilemap", std::string("\0\1\1\x12\0", 5));
  const std::string japanese =
      "bg.tilemap の (1, 1) のバイト 0x12 が指すタイルは 2 個のタイルセットにありません\n";
  struct Case {
    tilecut_test::process_setup setup;
    std::string expected;
  };
  // The first setup field picks a terminal; there the locale chooses Japanese or English, and
  // without one the Japanese comes as CP932 even under an English locale.
  const Case cases[] = {
      {{true, "", "", "ja_JP.UTF-8"}, japanese},
      {{true, "", "", "en_US.UTF-8"},
       "bg.tilemap: the byte 0x12 at tile (1, 1) names a tile past the end of the set of 2 "
       "tiles\n"},
      {{false, "", "", "en_US.UTF-8"}, tilecut_test::cp932(japanese)},
  };
  for (const Case& c : cases) {
    const auto result = tilecut_test::run_program(dir,
                                                  {TILECUT_VIEW_BINARY, "bg.tilemap", "--tileset",
                                                   "set.2bpp", "--columns", "2", "-o", "bg.png"},
                                                  c.setup);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, c.expected);
  }
}

TEST(ViewMessages, TerminalGetsJapaneseOrEnglishWithNameAndLineNumber) {
  if (!tilecut_test::can_use_terminal) GTEST_SKIP() << "no pseudo-terminal on this system";
  tilecut_test::temp_dir dir;
  dir.write("out.txt", "short A[]={\r\n\t0x0000, 0x00G0,\r\n};\r\n");
  struct Case {
    tilecut_test::process_setup setup;
    std::string expected;
  };
  const Case cases[] = {
      {{true, "", "", "ja_JP.UTF-8"}, "out.txt の 2 行目はタイルの行ではありません\n"},
      {{true, "", "", "en_US.UTF-8"}, "out.txt, line 2: not a line of tiles\n"},
      {{false, "", "", "en_US.UTF-8"},
       tilecut_test::cp932("out.txt の 2 行目はタイルの行ではありません\n")},
  };
  for (const Case& c : cases) {
    const auto result =
        tilecut_test::run_program(dir, {TILECUT_VIEW_BINARY, "out.txt", "-o", "pics"}, c.setup);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, c.expected);
  }
}

TEST(ViewMessages, VersionComesFromTheProject) {
  tilecut_test::temp_dir dir;
  const auto result = view_test::run_view(dir, {"--version"});
  EXPECT_EQ(result.status, 0);
  // TILECUT_VERSION is a string literal joined to the program name at compile time.
  EXPECT_EQ(result.output, "tilecut-view " TILECUT_VERSION "\n");
}

}  // namespace
