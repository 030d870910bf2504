// Maps that cannot be drawn, end to end: the message's exact bytes, the exit
// status, and no picture left behind; and the command lines that are wrong.
#include <gtest/gtest.h>

#include <map>

#include "support/bmp_builder.h"
#include "support/cp932.h"
#include "view_process.h"

namespace {

// Two tiles, as a raw set and as a listing's tile array.
const std::vector<std::uint16_t> set_words = {0x0000, 0x0101, 0x0202, 0x0303, 0x0404, 0x0505,
                                              0x0606, 0x0707, 0xFF00, 0x00FF, 0xFFFF, 0x8001,
                                              0x4002, 0x2004, 0x1008, 0x0810};
// Sixteen words, eight per tile, make the two-tile set, both as a raw file and as the listing
// array named set.
const std::string raw_set = tilecut_test::reference_2bpp(set_words);
const std::string set_array = tilecut_test::reference_array("set", set_words);

// Maps of one and of four tiles, all within the set.
const std::string one_tile(1, '\0');
// The length is given so the zero bytes in the literal are kept.
const std::string four_tiles("\0\1\1\0", 4);

// The four-tile map again, this time as the byte array bg.
const std::string map_array = "const unsigned char bg[]={\r\n\t0x00, 0x01, 0x01, 0x00, \r\n};\r\n";

struct bad_case {
  const char* what;
  // Files to write before the run, by name; std::map keeps the names sorted, the order in which
  // the leftover paths are compared.
  std::map<std::string, std::string> files;
  std::vector<std::string> arguments;
  std::string message;  // UTF-8; compared as CP932
};

TEST(MapView, BadMapsPrintOneMessageFailAndLeaveNoPicture) {
  // Positions are (column, row), 16 columns unless --columns says otherwise: 6 bytes in 4 columns
  // put 0x02 at index 5, (1, 1); with --base 5, byte 0x04 at index 2 is (4 - 5) mod 256 = 255, at
  // (2, 0); 18 bytes in 6 columns put 0xFF at index 17, (5, 2); with --base 7, byte 0x07 is tile
  // 0, and the set is still empty.
  const bad_case cases[] = {
      {"byte past the set's end",
       {{"set.2bpp", raw_set}, {"bg.tilemap", std::string("\0\1\1\0\1\2", 6)}},
       {"bg.tilemap", "--tileset", "set.2bpp", "--columns", "4", "-o", "bg.png"},
       "bg.tilemap の (1, 1) のバイト 0x02 が指すタイルは 2 個のタイルセットにありません"},
      {"byte below --base names tile 255",
       {{"set.2bpp", raw_set}, {"bg.tilemap", "\x05\x06\x04\x05"}},
       {"bg.tilemap", "--tileset", "set.2bpp", "--base", "5", "-o", "bg.png"},
       "bg.tilemap の (2, 0) のバイト 0x04 が指すタイルは 2 個のタイルセットにありません"},
      {"empty set",
       {{"set.2bpp", ""}, {"bg.tilemap", "\x07"}},
       {"bg.tilemap", "--tileset", "set.2bpp", "--base", "7", "-o", "bg.png"},
       "bg.tilemap の (0, 0) のバイト 0x07 が指すタイルは 0 個のタイルセットにありません"},
      {"array byte past the set's end",
       {{"output.txt",
         "const unsigned char bg[]={\r\n\t0x00, 0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01, "
         "0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, \r\n\t0x00, 0xFF, \r\n};\r\n" +
             set_array}},
       {"output.txt", "--array", "bg", "--tileset-array", "set", "--columns", "6", "-o", "bg.png"},
       "bg の (5, 2) のバイト 0xFF が指すタイルは 2 個のタイルセットにありません"},
      {"attribute map shorter than the map",
       {{"set.2bpp", raw_set}, {"bg.tilemap", four_tiles}, {"bg.attrmap", "\x20\x40\x60"}},
       {"bg.tilemap", "--tileset", "set.2bpp", "--attrmap", "bg.attrmap", "-o", "bg.png"},
       "bg.attrmap の長さ 3 バイトがマップの 4 バイトと違います"},
      {"attribute array longer than the map",
       {{"output.txt", map_array +
                           "const unsigned char bg_attr[]={\r\n\t0x00, 0x20, 0x40, 0x60, 0x00, "
                           "\r\n};\r\n" +
                           set_array}},
       {"output.txt", "--array", "bg", "--tileset-array", "set", "-o", "bg.png"},
       "bg_attr の長さ 5 バイトがマップの 4 バイトと違います"},
      {"set not whole tiles",
       {{"set.2bpp", raw_set.substr(1)}, {"bg.tilemap", one_tile}},
       {"bg.tilemap", "--tileset", "set.2bpp", "-o", "bg.png"},
       "set.2bpp のデータが壊れています"},
      {"missing set",
       {{"bg.tilemap", one_tile}},
       {"bg.tilemap", "--tileset", "set.2bpp", "-o", "bg.png"},
       "set.2bppが見つかりません"},
      {"missing attribute map",
       {{"set.2bpp", raw_set}, {"bg.tilemap", one_tile}},
       {"bg.tilemap", "--tileset", "set.2bpp", "--attrmap", "bg.attrmap", "-o", "bg.png"},
       "bg.attrmapが見つかりません"},
      {"empty map",
       {{"set.2bpp", raw_set}, {"bg.tilemap", ""}},
       {"bg.tilemap", "--tileset", "set.2bpp", "-o", "bg.png"},
       "bg.tilemap にはタイルがありません"},
      {"map to an unknown picture format",
       {{"set.2bpp", raw_set}, {"bg.tilemap", one_tile}},
       {"bg.tilemap", "--tileset", "set.2bpp", "-o", "bg.gif"},
       "bg.gif は対応していない形式です"},
      {"no map array of the name",
       {{"output.txt", map_array + set_array}},
       {"output.txt", "--array", "fg", "--tileset-array", "set", "-o", "bg.png"},
       "fg という配列はありません"},
      {"the map's name is a tile array's",
       {{"output.txt", map_array + set_array}},
       {"output.txt", "--array", "set", "--tileset-array", "set", "-o", "bg.png"},
       "set という配列はありません"},
      {"no set array of the name",
       {{"output.txt", map_array + set_array}},
       {"output.txt", "--array", "bg", "--tileset-array", "tiles", "-o", "bg.png"},
       "tiles という配列はありません"},
      {"the set's name is a byte array's",
       {{"output.txt", map_array + set_array}},
       {"output.txt", "--array", "bg", "--tileset-array", "bg", "-o", "bg.png"},
       "bg という配列はありません"},
      {"a byte that is not one",
       {{"output.txt",
         "const unsigned char bg[]={\r\n\t0x00, \r\n\t0x100, \r\n};\r\n" + set_array}},
       {"output.txt", "--array", "bg", "--tileset-array", "set", "-o", "bg.png"},
       "output.txt の 3 行目はタイルの行ではありません"},
  };
  // Each case writes its files into a fresh directory.
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.what);
    tilecut_test::temp_dir dir;
    for (const auto& [name, bytes] : c.files) dir.write(name, bytes);
    const auto result = view_test::run_view(dir, c.arguments);
    // Data that cannot be drawn exits with 1.
    EXPECT_EQ(result.status, 1);
    // The message, a single line on standard output, must match to the byte once converted to
    // CP932.
    EXPECT_EQ(result.output, tilecut_test::cp932(c.message + "\n"));
    std::vector<std::string> inputs;
    for (const auto& file : c.files) inputs.push_back(file.first);
    // Only the files written as inputs may remain, so no picture is left, not even part of one.
    EXPECT_EQ(view_test::paths_in(dir), inputs);
  }
}

TEST(MapView, WrongCombinationsOfMapOptionsAreUsageErrors) {
  tilecut_test::temp_dir dir;
  dir.write("set.2bpp", raw_set);
  dir.write("bg.tilemap", std::string("\0\1", 2));
  dir.write("bg.attrmap", std::string("\0\0", 2));
  dir.write("output.txt", map_array + set_array);
  // Map options without the input they go with, raw-map and listing options mixed, and --base
  // outside 0 to 255 or not a number.
  const std::vector<std::string> wrong[] = {
      {"set.2bpp", "--tileset", "set.2bpp"},  // --tileset without a map
      {"output.txt", "--array", "bg", "--tileset", "set.2bpp"},
      {"bg.tilemap"},                           // a map without its set
      {"set.2bpp", "--attrmap", "bg.attrmap"},  // --attrmap without --tileset
      {"bg.tilemap", "--attrmap", "bg.attrmap"},
      {"output.txt", "--tileset-array", "set"},  // --tileset-array without --array
      {"bg.tilemap", "--tileset", "set.2bpp", "--array", "bg", "--tileset-array", "set"},
      {"bg.tilemap", "--tileset", "set.2bpp", "--base", "256"},
      {"bg.tilemap", "--tileset", "set.2bpp", "--base", "-1"},
      {"bg.tilemap", "--tileset", "set.2bpp", "--base", "x"},
      {"set.2bpp", "--base", "1"},  // --base without a set
      {"output.txt", "--array", "bg", "--base", "1"},
  };
  for (std::vector<std::string> arguments : wrong) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    // -o x.png is added to each case, so the fault lies only in the listed options.
    arguments.insert(arguments.end(), {"-o", "x.png"});
    const auto result = view_test::run_view(dir, arguments);
    // A usage error exits with 2, prints nothing on standard output and prints something on
    // standard error.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "");
    EXPECT_NE(result.error, "");
  }
  // No run wrote x.png or any other file.
  EXPECT_EQ(view_test::paths_in(dir),
            (std::vector<std::string>{"bg.attrmap", "bg.tilemap", "output.txt", "set.2bpp"}));
  // The --help text must mention every map option.
  const auto help = view_test::run_view(dir, {"--help"});
  for (const char* option : {"--tileset", "--attrmap", "--tileset-array", "--base"}) {
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  }
}

}  // namespace
