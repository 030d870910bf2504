// Reading raw 2bpp tile files: which names are taken for one, the words and
// their layout, and lengths that are not whole tiles.
#include "view/raw_reader.h"

#include <gtest/gtest.h>

#include "support/cp932.h"

namespace {

// Only an exact lowercase .2bpp ending counts, and a .fr anywhere in the path, even on a
// directory, rules the name out, while other dots such as in a.b.2bpp do not.
TEST(RawReader, NamesFollowTilecutsRule) {
  const std::pair<const char*, bool> cases[] = {
      {"tiles.2bpp", true},         {"dir/a.b.2bpp", true}, {"x.fr.2bpp", false},
      {"dir.fr/tiles.2bpp", false}, {"tiles.2BPP", false},  {"tiles.2bpp.png", false},
      {"output.txt", false},
  };
  for (const auto& [name, raw] : cases) EXPECT_EQ(tilecut::is_raw_tile_name(name), raw) << name;
}

TEST(RawReader, WordsLowByteFirstLaidOutInColumns) {
  std::vector<std::uint8_t> file;
  // 48 bytes make three 16-byte tiles, and byte i holds i*7 cut to 8 bits, so every word's two
  // bytes are told apart.
  for (int i = 0; i < 3 * 16; ++i) file.push_back(static_cast<std::uint8_t>(i * 7));
  struct Case {
    std::int64_t columns, want_columns, want_rows;
  };
  // Asked columns over three tiles: 16 shrinks to 3 by 1, 2 gives 2 by 2 with the last row short,
  // and 1 gives 1 by 3.
  const Case cases[] = {{16, 3, 1}, {3, 3, 1}, {2, 2, 2}, {1, 1, 3}};
  for (const Case& c : cases) {
    tilecut::tile_sheet sheet;
    ASSERT_EQ(tilecut::read_raw_sheet(file, "t.2bpp", c.columns, sheet), 0);
    EXPECT_EQ(sheet.columns, c.want_columns) << c.columns;
    EXPECT_EQ(sheet.rows, c.want_rows) << c.columns;
    EXPECT_EQ(sheet.greys, tilecut::grey_ramp);
    ASSERT_EQ(sheet.words.size(), 24u);
    // Bytes 0 and 7 make 0x0700, so the first byte is the low one.
    EXPECT_EQ(sheet.words[0], 0x0700);
    // Bytes 46 and 47 are 322 and 329 cut to 66 and 73, giving word 23 as 0x4942.
    EXPECT_EQ(sheet.words[23], (47 * 7 & 0xFF) << 8 | (46 * 7 & 0xFF));
  }
}

TEST(RawReader, AnEmptyFileHasNoTiles) {
  tilecut::tile_sheet sheet;
  ASSERT_EQ(tilecut::read_raw_sheet({}, "t.2bpp", 16, sheet), 0);
  EXPECT_EQ(sheet.tile_count(), 0u);
}

TEST(RawReader, ALengthThatIsNotWholeTilesIsBroken) {
  // None of these is a multiple of 16; 46 is two tiles and 14 bytes over.
  for (std::size_t size : {1u, 15u, 17u, 46u}) {
    const std::vector<std::uint8_t> file(size, 0xFF);
    tilecut::tile_sheet sheet;
    testing::internal::CaptureStdout();
    // The failure returns -1 and prints the broken-data message to stdout as CP932 bytes.
    EXPECT_EQ(tilecut::read_raw_sheet(file, "t.2bpp", 16, sheet), -1) << size;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              tilecut_test::cp932("t.2bpp のデータが壊れています\n"));
  }
}

}  // namespace
