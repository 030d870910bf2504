#include "common/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/terminal.h"
#include "support/message_table.h"

namespace tilecut {
namespace {

TEST(Messages, EveryFormSaysTheSame) { tilecut_test::expect_sound_table(messages::table); }

// The slots a text fills: "%s", and the figures "%1" to "%9" ("%d" is "%1").
std::string slots_of(std::string_view text) {
  std::string slots;
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    if (text[at] != '%') continue;
    const char slot = text[at + 1] == 'd' ? '1' : text[at + 1];
    if (slot == 's' || (slot >= '1' && slot <= '9')) slots += slot;
  }
  std::sort(slots.begin(), slots.end());
  return slots;
}

// Every build form exists in both languages, fills the same slots in each,
// is one line without its end, and the English one is ASCII.
TEST(Messages, EveryBuildFormSaysTheSameInBothLanguages) {
  std::vector<build_message> forms;
  for (const message* text : messages::table) forms.push_back({text->build_japanese, text->build_english});
  for (const build_message& text :
       {build_messages::bitmap_skipped, build_messages::entries_skipped, build_messages::usage,
        build_messages::unmapped, build_messages::partial_tile, build_messages::empty,
        build_messages::duplicate_output, build_messages::bad_name, build_messages::fields_short,
        build_messages::fields_digits, build_messages::fields_trailing, build_messages::bom}) {
    forms.push_back(text);
  }
  for (const build_message& text : forms) {
    SCOPED_TRACE(text.english);
    ASSERT_FALSE(text.english.empty());
    ASSERT_FALSE(text.japanese.empty());
    EXPECT_EQ(slots_of(text.japanese), slots_of(text.english));
    EXPECT_EQ(text.english.find('\n'), std::string_view::npos);
    EXPECT_EQ(text.japanese.find('\n'), std::string_view::npos);
    for (const char c : text.english) EXPECT_TRUE(c >= 0x20 && c < 0x7f);
  }
}

TEST(Messages, NamesShowTheirControlBytesEscaped) {
  EXPECT_EQ(escaped_name("sheet.bmp"), "sheet.bmp");
  EXPECT_EQ(escaped_name(std::string_view("a\x1b]0;t\x07\x7f\n\0b", 11)), "a\\x1b]0;t\\x07\\x7f\\x0a\\x00b");
  // Bytes past ASCII are a name's own (UTF-8, Shift_JIS) and stay as they are.
  EXPECT_EQ(escaped_name("\x82\xa0\xe3\x81\x82"), "\x82\xa0\xe3\x81\x82");
}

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
