// Raw 2bpp tile files end to end: their bytes, their checks, their failures.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/bmp_builder.h"
#include "support/cp932.h"
#include "support/tilecut_process.h"

namespace {

using tilecut_test::cp932;
using tilecut_test::reference_2bpp;
using tilecut_test::reference_walk;

// The 8-bit sheet's 41-byte rows are padded to 44, the next multiple of 4 that BMP rows need, so
// the reader must skip the padding.
constexpr int sheet_width = 41;  // rows carry padding
constexpr int sheet_height = 32;

// Built once and kept, so the bitmap written and the reference walk see identical pixels.
const std::vector<std::uint8_t>& sheet_pixels() {
  static const std::vector<std::uint8_t> pixels =
      tilecut_test::random_pixels(sheet_width, sheet_height, 13, 6);
  return pixels;
}

std::string sheet_file() {
  tilecut_test::bmp_layout layout;
  layout.width = sheet_width;
  layout.height = sheet_height;
  layout.pixels = sheet_pixels();
  return tilecut_test::build_bmp(layout);
}

// Every entry uses colour indices 0 1 2 3 and ends in CRLF.
std::string entry(const char* bitmap, int x, int y, int width, int height, const char* output) {
  char line[300];
  std::snprintf(line, sizeof line, "%s %d %d %d %d %s 0 1 2 3\r\n", bitmap, x, y, width, height,
                output);
  return line;
}

TEST(RawTileFile, HoldsTheWalksWordsAndNothingElse) {
  struct Case {
    int x, y, width, height;
  };
  const Case cases[] = {
      {0, 0, 40, 32},   // whole tiles
      {8, 8, 16, 8},    // offset
      {3, 5, 12, 9},    // neither a multiple of 8: the whole tiles reach past the region
      {33, 24, 1, 1},   // one pixel: the sheet's last tile
      {0, 0, 8, 10},    // a height an FR file refuses
      {0, 0, 0, 8},     // no tiles
      {0, 0, 8, 0},     //
      {0, 0, -8, 8},    // negative: no tiles, as in the listing
      {99, 99, 8, -8},  // no tiles, so no region check either
  };
  const int indices[4] = {0, 1, 2, 3};
  for (const Case& c : cases) {
    tilecut_test::temp_dir dir;
    dir.write("s.bmp", sheet_file());
    const std::string line = entry("s.bmp", c.x, c.y, c.width, c.height, "t.2bpp");
    dir.write("format.txt", line);
    const auto result = tilecut_test::run_tilecut(dir);
    EXPECT_EQ(result.status, 0) << line;
    EXPECT_EQ(result.output, "") << line;
    // The walk visits no tile when the width or height is 0 or less.
    const std::vector<std::uint16_t> words =
        reference_walk(sheet_pixels(), sheet_width, c.x, c.y, c.width, c.height, indices);
    const bool empty = c.width <= 0 || c.height <= 0;
    // Whole tiles cover the region, rounded up. For example, {3, 5, 12, 9} gives (19 / 8) * (16 /
    // 8) = 2 * 2 = 4 tiles.
    const int tiles = empty ? 0 : ((c.width + 7) / 8) * ((c.height + 7) / 8);
    // Each tile contributes 8 words, one per pixel row, so 4 tiles make 32 words and a 64-byte
    // file.
    EXPECT_EQ(words.size(), static_cast<std::size_t>(tiles * 8)) << line;
    EXPECT_EQ(*dir.read("t.2bpp"), reference_2bpp(words)) << line;
    // The listing file is still written, and left empty, when no entry names an array.
    EXPECT_EQ(*dir.read("output.txt"), "") << line;
  }
}

// For whole tiles the FR body starts with the same words; its last column of
// tiles gets none.
TEST(RawTileFile, MatchesTheFrBodyForWholeTiles) {
  const int regions[][4] = {{0, 0, 40, 32}, {8, 8, 16, 8}, {16, 0, 8, 24}};
  for (const auto& r : regions) {
    tilecut_test::temp_dir dir;
    dir.write("s.bmp", sheet_file());
    dir.write("format.txt", entry("s.bmp", r[0], r[1], r[2], r[3], "t.2bpp") +
                                entry("s.bmp", r[0], r[1], r[2], r[3], "t.fr"));
    ASSERT_EQ(tilecut_test::run_tilecut(dir).status, 0);
    const std::string raw = *dir.read("t.2bpp");
    const std::string fr = *dir.read("t.fr");
    // Each pixel row holds width / 8 words of two bytes, so {8, 8, 16, 8} gives 2 * 2 * 8 = 32
    // bytes. These are compared with the FR body that follows its 16-byte header.
    const std::size_t word_bytes = static_cast<std::size_t>(2 * (r[2] / 8) * r[3]);
    ASSERT_EQ(raw.size(), word_bytes);
    EXPECT_EQ(fr.substr(16, word_bytes), raw);
  }
}

TEST(RawTileFile, ARejectedEntryLeavesItEmpty) {
  struct Case {
    const char* what;
    std::string line;
    std::string message;
  };
  const Case cases[] = {
      {"region outside", entry("s.bmp", 40, 0, 8, 8, "t.2bpp"),
       "s.bmp の切り出し範囲が画像からはみ出しています\n"},
      {"negative x", entry("s.bmp", -8, 0, 8, 8, "t.2bpp"),
       "s.bmp の切り出し範囲が画像からはみ出しています\n"},
      {"not a bitmap", entry("note.txt", 0, 0, 8, 8, "t.2bpp"),
       "note.txt は BMP fileではありません\n"},
  };
  for (const Case& c : cases) {
    tilecut_test::temp_dir dir;
    dir.write("s.bmp", sheet_file());
    dir.write("note.txt", "hello");
    // A file left by an earlier run, so the empty result shows that the rejected entry truncated
    // it rather than leaving it alone.
    dir.write("t.2bpp", "an earlier run's tiles");
    dir.write("format.txt", c.line);
    const auto result = tilecut_test::run_tilecut(dir);
    EXPECT_EQ(result.status, 1) << c.what;
    EXPECT_EQ(result.output, cp932(c.message)) << c.what;
    EXPECT_EQ(*dir.read("t.2bpp"), "") << c.what;
  }
}

TEST(RawTileFile, IsCreatedBeforeTheBitmapIsRead) {
  tilecut_test::temp_dir dir;
  dir.write("format.txt", entry("gone.bmp", 0, 0, 8, 8, "t.2bpp"));
  const auto result = tilecut_test::run_tilecut(dir);
  // Status 255, not 1, comes with the not-found message. Yet t.2bpp exists and is empty, which
  // shows it was created before the bitmap was looked for.
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.output, cp932("gone.bmpが見つかりません\n"));
  EXPECT_EQ(*dir.read("t.2bpp"), "");
}

TEST(RawTileFile, OneThatCannotBeCreatedSkipsItsEntry) {
  tilecut_test::temp_dir dir;
  dir.write("s.bmp", sheet_file());
  dir.write("format.txt",
            entry("gone.bmp", 0, 0, 8, 8, "no/t.2bpp") + entry("s.bmp", 0, 0, 8, 8, "t.2bpp"));
  // Only the cannot-create message appears, and the status is 1 rather than the 255 of a missing
  // bitmap. The second entry still writes one tile: 8 words of 2 bytes.
  const auto result = tilecut_test::run_tilecut(dir);
  // The missing bitmap is never opened: its entry stops at the file.
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, cp932("no/t.2bppが作成できません\n"));
  EXPECT_EQ(dir.read("t.2bpp")->size(), 16u);
}

TEST(RawTileFile, AFailedWriteIsReportedAndTheRunGoesOn) {
  // /dev/full fails every write, and the symlink gives an output name that resolves to it.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fail every write";
  tilecut_test::temp_dir dir;
  dir.write("s.bmp", sheet_file());
  std::filesystem::create_symlink("/dev/full", dir.path() / "full.2bpp");
  dir.write("format.txt",
            entry("s.bmp", 0, 0, 40, 32, "full.2bpp") + entry("s.bmp", 0, 0, 8, 8, "ok.2bpp"));
  auto result = tilecut_test::run_tilecut(dir);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, cp932("full.2bppに書き込めません\n"));
  // After the failed write, the next entry still writes its 16 bytes.
  EXPECT_EQ(dir.read("ok.2bpp")->size(), 16u);

  // A file that fills part way: the limit stops it after 100 of its 320 bytes.
  tilecut_test::temp_dir limited;
  limited.write("s.bmp", sheet_file());
  // 40 by 32 is 5 * 4 = 20 tiles of 16 bytes, 320 bytes in all.
  limited.write("format.txt", entry("s.bmp", 0, 0, 40, 32, "t.2bpp"));
  result = tilecut_test::run_program(limited, {TILECUT_BINARY}, 100);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, cp932("t.2bppに書き込めません\n"));
}

TEST(RawTileFile, ANameHoldingDotFrIsAnFrFileWhateverItEndsIn) {
  tilecut_test::temp_dir dir;
  dir.write("s.bmp", sheet_file());
  dir.write("format.txt",
            entry("s.bmp", 0, 0, 8, 8, "x.fr.2bpp") + entry("s.bmp", 0, 0, 8, 8, "x.2BPP"));
  const auto result = tilecut_test::run_tilecut(dir);
  EXPECT_EQ(result.status, 0);
  const std::string fr = *dir.read("x.fr.2bpp");
  // 48 bytes are a 16-byte header beginning with "FRBM" plus 32 bytes of body. That body is twice
  // the 16 bytes the raw file gives the same 8 by 8 tile.
  ASSERT_EQ(fr.size(), 48u);
  EXPECT_EQ(fr.substr(0, 4), "FRBM");
  // ".2bpp" is case sensitive: x.2BPP is an array name.
  EXPECT_EQ(dir.read("x.2BPP"), std::nullopt);
  // The array is declared as short, under the full name x.2BPP.
  EXPECT_EQ(dir.read("output.txt")->substr(0, 15), "short x.2BPP[]=");
}

// The words of the listing's array for the same entry, read back from its text.
std::string listing_words_as_2bpp(const std::string& listing) {
  // Parses the four hex digits after each "0x" in the listing. It relies on every word being
  // printed that way and on no other "0x" appearing in the text.
  std::vector<std::uint16_t> words;
  for (std::size_t at = listing.find("0x"); at != std::string::npos;
       at = listing.find("0x", at + 2)) {
    words.push_back(static_cast<std::uint16_t>(std::stoul(listing.substr(at + 2, 4), nullptr, 16)));
  }
  return reference_2bpp(words);
}

TEST(RawTileFile, HoldsTheWordsTheListingGetsForTheSameEntry) {
  tilecut_test::bmp_layout one_bit;
  one_bit.bit_count = 1;
  one_bit.width = 16;
  one_bit.height = 8;
  one_bit.palette_entries = 2;
  // A checkerboard of indices 0 and 1 in a 2-entry 1-bit bitmap, so indices 2 and 3 have no
  // pixels.
  one_bit.pixels = tilecut_test::make_pixels(16, 8, [](int x, int y) { return (x + y) % 2; });
  const std::pair<const char*, std::string> bitmaps[] = {
      {"8-bit", sheet_file()}, {"1-bit", tilecut_test::build_bmp(one_bit)}};
  for (const auto& [what, bitmap] : bitmaps) {
    tilecut_test::temp_dir dir;
    dir.write("s.bmp", bitmap);
    dir.write("format.txt",
              entry("s.bmp", 0, 0, 16, 8, "t.2bpp") + entry("s.bmp", 0, 0, 16, 8, "t"));
    ASSERT_EQ(tilecut_test::run_tilecut(dir).status, 0) << what;
    // The raw file and the listing's array for the same region must hold the same words, whether
    // the bitmap is 8-bit or 1-bit.
    EXPECT_EQ(*dir.read("t.2bpp"), listing_words_as_2bpp(*dir.read("output.txt"))) << what;
  }
}

}  // namespace
