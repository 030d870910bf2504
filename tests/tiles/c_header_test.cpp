/*
 * Checks the C header writer: how the include guard is derived from a file name, which array names
 * may be declared, how repeated and unusable names are dropped with a message each, the exact CRLF
 * text of the header and when it includes <stdint.h>, and that writing either replaces the file
 * whole or leaves nothing behind.
 */
#include "tiles/c_header.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/cp932.h"
#include "support/tilecut_process.h"

namespace tilecut {
namespace {

TEST(CHeader, IncludeGuardComesFromTheFileName) {
  // The guard is the file name without its directories, upper-cased, with each byte that is not an
  // ASCII letter or digit turned into '_', and with TILECUT_ in front when it would not start with
  // a letter. For example, "2bpp.h" gives 2BPP_H, which starts with a digit, so it becomes
  // TILECUT_2BPP_H.
  const std::pair<const char*, const char*> cases[] = {
      {"tiles.h", "TILES_H"},
      {"include/gfx/my-tiles.h", "MY_TILES_H"},  // directories do not count
      {"Tiles.HPP", "TILES_HPP"},
      {"2bpp.h", "TILECUT_2BPP_H"},  // must start with a letter
      {"_tiles.h", "TILECUT__TILES_H"},
      {"tiles", "TILES"},
      {"\x83^\x83"
       "C\x83\x8b.h",
       "TILECUT____C___H"},  // bytes past ASCII become '_'
  };
  for (const auto& [path, guard] : cases) EXPECT_EQ(include_guard(path), guard) << path;
}

TEST(CHeader, OnlyIdentifiersThatAreNoKeywordAndNotReservedAreDeclarable) {
  // Going by these cases, a name is declarable only if it starts with an ASCII letter or
  // underscore and goes on with letters, digits and underscores. It must also be no C or C++
  // keyword or operator spelling, and must not start with two underscores. So x__y passes but __x
  // fails, and final passes, while the non-ASCII bytes of the last name fail.
  const std::pair<const char*, bool> cases[] = {
      {"hero", true},     {"Hero_2", true},       {"_hero", true},     {"a", true},
      {"x__y", true},     {"final", true},        {"", false},         {"2hero", false},
      {"a-b", false},     {"a.b", false},         {"a b", false},      {"tiles.FR", false},
      {"int", false},     {"short", false},       {"restrict", false}, {"bool", false},
      {"typeof", false},  {"class", false},       {"new", false},      {"and", false},
      {"char8_t", false}, {"_Bool", false},       {"_Pragma", false},  {"__attribute__", false},
      {"__x", false},     {"caf\xc3\xa9", false},
  };
  for (const auto& [name, declarable] : cases) {
    EXPECT_EQ(declarable_name(name), declarable) << name;
  }
}

TEST(CHeader, EachNameOnceInFirstSeenOrderWithItsFirstCount) {
  // Only the first b and the first a are kept, each with its own count, so b keeps 4 rather than 9
  // or 3. A zero count does not drop c, and repeats print nothing.
  const std::vector<listed_array> arrays = {
      {"b", 4}, {"a", 1}, {"b", 9}, {"c", 0}, {"a", 2}, {"b", 3},
  };
  testing::internal::CaptureStdout();
  const std::vector<listed_array> kept = header_arrays(arrays, "TILES_H");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].name, "b");
  EXPECT_EQ(kept[0].tiles, 4);
  EXPECT_EQ(kept[1].name, "a");
  EXPECT_EQ(kept[1].tiles, 1);
  EXPECT_EQ(kept[2].name, "c");
  EXPECT_EQ(kept[2].tiles, 0);
}

// Left out: names that are no declarable name, and names that one of the
// header's macros would replace or that would define a macro already used.
TEST(CHeader, NamesThatWouldNotCompileAreLeftOutWithAMessageEach) {
  // Each kept name also defines name_TILES, name_COLUMNS and name_ROWS, and GFX_TILES is the
  // guard. So hero_TILES clashes with hero, and GFX would define GFX_TILES. boss_TILES comes
  // before boss, so it is kept and boss is the one dropped; the same holds for map_COLUMNS and
  // map. The second 1up brings no second message.
  const std::vector<listed_array> arrays = {
      {"hero", 1}, {"1up", 1},        {"int", 1},  {"hero_TILES", 1}, {"GFX_TILES", 1},
      {"GFX", 1},  {"boss_TILES", 1}, {"boss", 1}, {"1up", 1},        {"ok", 1},
      {"ok_ROWS", 1}, {"map_COLUMNS", 1}, {"map", 1},
  };
  testing::internal::CaptureStdout();
  const std::vector<listed_array> kept = header_arrays(arrays, "GFX_TILES");
  // The expected messages are written in UTF-8 and turned by cp932 into the bytes the program
  // prints, in input order.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            tilecut_test::cp932("1up はヘッダーに書けない名前です\n"
                                "int はヘッダーに書けない名前です\n"
                                "hero_TILES はヘッダーに書けない名前です\n"
                                "GFX_TILES はヘッダーに書けない名前です\n"
                                "GFX はヘッダーに書けない名前です\n"
                                "boss はヘッダーに書けない名前です\n"
                                "ok_ROWS はヘッダーに書けない名前です\n"
                                "map はヘッダーに書けない名前です\n"));
  std::vector<std::string> names;
  for (const listed_array& array : kept) names.push_back(array.name);
  EXPECT_EQ(names, (std::vector<std::string>{"hero", "boss_TILES", "ok", "map_COLUMNS"}));
}

TEST(CHeader, TextDeclaresEachArrayAndItsTileCount) {
  // Each array gets an extern declaration and then its tile, column and row macros, in that order,
  // with zeros written as they are. An extern "C" block for C++ wraps them, inside the guard.
  const std::vector<listed_array> arrays = {{"hero", 4, 2, 2}, {"font", 0, 0, 0}};
  EXPECT_EQ(c_header_text("TILES_H", "const unsigned short", arrays),
            "#ifndef TILES_H\r\n"
            "#define TILES_H\r\n"
            "\r\n"
            "#ifdef __cplusplus\r\n"
            "extern \"C\" {\r\n"
            "#endif\r\n"
            "\r\n"
            "extern const unsigned short hero[];\r\n"
            "#define hero_TILES 4\r\n"
            "#define hero_COLUMNS 2\r\n"
            "#define hero_ROWS 2\r\n"
            "extern const unsigned short font[];\r\n"
            "#define font_TILES 0\r\n"
            "#define font_COLUMNS 0\r\n"
            "#define font_ROWS 0\r\n"
            "\r\n"
            "#ifdef __cplusplus\r\n"
            "}\r\n"
            "#endif\r\n"
            "\r\n"
            "#endif\r\n");
}

// <stdint.h> comes with a type that names one of its types, and only then.
TEST(CHeader, IncludesStdintExactlyForItsTypes) {
  // <stdint.h> is included only when one word of the type is a whole <stdint.h> type name. A name
  // that merely contains one (my_uint16_t) or only resembles one (uint_t, uint16_type) does not
  // count.
  const std::pair<const char*, bool> cases[] = {
      {"const uint16_t", true},        {"uint_least16_t", true}, {"volatile int_fast16_t", true},
      {"uintmax_t", true},             {"const intptr_t", true}, {"int8_t", true},
      {"const unsigned short", false}, {"short", false},         {"my_uint16_t", false},
      {"uint16_type", false},          {"uint_t", false},        {"int_least_t", false},
  };
  const std::vector<listed_array> arrays = {{"hero", 1, 1, 1}};
  for (const auto& [type, included] : cases) {
    const std::string text = c_header_text("T_H", type, arrays);
    // The include has a fixed place: after the guard's #define and a blank line, and before the
    // C++ block.
    EXPECT_EQ(text.find("#define T_H\r\n\r\n#include <stdint.h>\r\n\r\n#ifdef __cplusplus") !=
                  std::string::npos,
              included)
        << type;
    // The word stdint appears nowhere in the text when it is not included.
    EXPECT_EQ(text.find("stdint") != std::string::npos, included) << type;
  }
}

TEST(CHeader, IsWrittenWholeOrNotAtAll) {
  tilecut_test::temp_dir dir;
  const std::vector<listed_array> arrays = {{"hero", 4}};
  const std::string path = (dir.path() / "tiles.h").string();
  dir.write("tiles.h", "an older header");
  // write_c_header returns 0 on success, and the file then holds exactly the c_header_text bytes,
  // with nothing of the older content left.
  ASSERT_EQ(write_c_header(path, "tiles.h", "short", arrays), 0);
  EXPECT_EQ(*dir.read("tiles.h"), c_header_text("TILES_H", "short", arrays));

  // A directory that is not there: nothing is written, not even a temporary file.
  const std::string missing = (dir.path() / "no" / "tiles.h").string();
  testing::internal::CaptureStdout();
  // On failure it returns -1 and prints one message naming the file by the name it was given, not
  // by its full path.
  EXPECT_EQ(write_c_header(missing, "no/tiles.h", "short", arrays), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            tilecut_test::cp932("no/tiles.hに書き込めません\n"));

  // A rename that fails (a directory stands in the way) leaves no temporary file.
  std::filesystem::create_directory(dir.path() / "taken.h");
  // Putting a file inside taken.h keeps it a non-empty directory, which the rename cannot replace.
  std::filesystem::create_directory(dir.path() / "taken.h" / "inside");
  testing::internal::CaptureStdout();
  EXPECT_EQ(write_c_header((dir.path() / "taken.h").string(), "taken.h", "short", arrays), -1);
  // The message is captured only to keep it out of the test's output; its text is not checked
  // here.
  testing::internal::GetCapturedStdout();
  std::vector<std::string> left;
  // Only taken.h and tiles.h may remain; any other entry would be a leftover from one of the
  // failed writes.
  for (const auto& file : std::filesystem::directory_iterator(dir.path())) {
    left.push_back(file.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"taken.h", "tiles.h"}));
}

}  // namespace
}  // namespace tilecut
