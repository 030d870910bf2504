#include "common/messages.h"

#include <gtest/gtest.h>

#include "platform/terminal.h"
#include "support/message_table.h"

namespace tilecut {
namespace {

TEST(Messages, EveryFormSaysTheSame) { tilecut_test::expect_sound_table(messages::table); }

TEST(Messages, LocaleGivesLanguageAndCodeset) {
  struct Case {
    const char* locale;
    terminal_language language;
    const char* codeset;  // for Japanese: English text is ASCII in any codeset
  };
  using enum terminal_language;
  const Case cases[] = {
      {"ja_JP.UTF-8", japanese, "UTF-8"},
      {"ja_JP.utf8", japanese, "UTF-8"},
      {"ja_JP.UTF-8@cjknarrow", japanese, "UTF-8"},
      {"ja_JP.eucJP", japanese, "eucJP"},
      {"ja_JP.SJIS", japanese, "SJIS"},
      {"ja.UTF-8", japanese, "UTF-8"},
      // No codeset: the encoding is unknown, so English in ASCII.
      {"ja_JP", english, ""},
      {"ja_JP.", english, ""},
      {"ja_JP@euro", english, ""},
      {"en_US.UTF-8", english, ""},
      {"de_DE.ISO-8859-1", english, ""},
      {"C", english, ""},
      {"C.UTF-8", english, ""},
      {"POSIX", english, ""},
      {"", english, ""},
  };
  for (const Case& c : cases) {
    const terminal_style style = style_of_locale(c.locale);
    EXPECT_EQ(style.language, c.language) << c.locale;
    if (style.language == japanese) {
      EXPECT_EQ(style.codeset, c.codeset) << c.locale;
    }
  }
}

}  // namespace
}  // namespace tilecut
