// tilecut-view's messages in their three forms, and its version.
#include <gtest/gtest.h>

#include <string>

#include "support/message_table.h"
#include "view/view_messages.h"
#include "view_process.h"

namespace {

TEST(ViewMessages, EveryFormSaysTheSame) {
  tilecut_test::expect_sound_table(tilecut::view_messages::table);
}

TEST(ViewMessages, TerminalGetsJapaneseOrEnglishWithNameAndLineNumber) {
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
  EXPECT_EQ(result.output, "tilecut-view " TILECUT_VERSION "\n");
}

}  // namespace
