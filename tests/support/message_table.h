#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "common/messages.h"
#include "support/cp932.h"

namespace tilecut_test {

// What every message of a table must hold: the Japanese text is the Shift_JIS
// bytes read by iconv; the English is one line of printable ASCII that says
// whatever the Japanese puts in ("%s", "%d").
inline void expect_sound_table(std::span<const tilecut::message* const> table) {
  for (const tilecut::message* text : table) {
    const std::string japanese(text->japanese);
    const std::string english(text->english);
    EXPECT_EQ(utf8_from_cp932(std::string(text->cp932)), japanese);
    ASSERT_FALSE(english.empty());
    EXPECT_EQ(english.find('\n'), english.size() - 1) << english;
    for (const char c : english.substr(0, english.size() - 1)) {
      EXPECT_TRUE(c >= 0x20 && c < 0x7f) << english;
    }
    for (const char* slot : {"%s", "%d"}) {
      if (japanese.find(slot) != std::string::npos) {
        EXPECT_NE(english.find(slot), std::string::npos) << slot << " missing in " << english;
      }
    }
  }
}

}  // namespace tilecut_test
