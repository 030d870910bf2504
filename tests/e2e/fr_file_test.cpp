// Binary-mode entries end to end: every byte of the FR tile files.
#include <gtest/gtest.h>

#include "support/bmp_builder.h"
#include "support/cp932.h"
#include "support/tilecut_process.h"

namespace {

using tilecut_test::cp932;

constexpr int sheet_width = 2056;  // wide enough for a region of 2048 pixels
constexpr int sheet_height = 72;

// Built once in a function-local static, so sheet_file and every reference_walk below read the
// same pixels; going by the listing tests' use of this helper, the last argument bounds the values
// to 0 to 5, so entries 4 and 5 occur in the sheet.
const std::vector<std::uint8_t>& sheet_pixels() {
  static const std::vector<std::uint8_t> pixels =
      tilecut_test::random_pixels(sheet_width, sheet_height, 11, 6);
  return pixels;
}

std::string sheet_file() {
  tilecut_test::bmp_layout layout;
  layout.width = sheet_width;
  layout.height = sheet_height;
  layout.pixels = sheet_pixels();
  // Blue bytes 255, 170, 85, 0 for the first four entries, then 255 - n.
  layout.blue = [](std::uint32_t n) {
    return static_cast<std::uint8_t>(n < 4 ? 255 - 85 * n : 255 - n);
  };
  return tilecut_test::build_bmp(layout);
}

TEST(FrFile, SizesHeadersAndBodies) {
  struct Case {
    int x, y, width, height;
    int indices[4];
    int size, units, across, down;
    std::vector<std::uint8_t> shades;
  };
  // In every case size is 16 times units, e.g. 73 x 16 = 1168; the 2048-wide region spans 256
  // tiles yet expects across 0, and shades lists the four entries' shades in index order, with 0
  // for an index outside the palette.
  const Case cases[] = {
      {0, 0, 8, 8, {0, 1, 2, 3}, 48, 3, 1, 1, {0, 85, 170, 255}},
      {8, 8, 16, 8, {0, 1, 2, 3}, 64, 4, 2, 1, {0, 85, 170, 255}},
      {0, 0, 64, 64, {3, 2, 1, 0}, 1168, 73, 8, 8, {255, 170, 85, 0}},
      {0, 0, 12, 8, {0, 1, 2, 3}, 48, 3, 1, 1, {0, 85, 170, 255}},  // two columns fill the body
      {5, 0, 7, 8, {0, 1, 2, 3}, 32, 2, 0, 1, {0, 85, 170, 255}},   // one column, tiles across 0
      {0, 0, 0, 8, {0, 1, 2, 3}, 32, 2, 0, 1, {0, 85, 170, 255}},   // no words
      {0, 0, 8, 0, {0, 1, 2, 3}, 16, 1, 1, 0, {0, 85, 170, 255}},   // the header alone
      {0, 0, 2048, 8, {0, 1, 2, 3}, 4128, 258, 0, 1, {0, 85, 170, 255}},  // 256 tiles across
      {0, 0, 8, 8, {4, 5, 100000000, -100}, 48, 3, 1, 1, {4, 5, 0, 0}},  // entries outside the file
      {0, 0, 8, 8, {5, 5, 1, 1}, 48, 3, 1, 1, {5, 5, 85, 85}},
  };
  for (const Case& c : cases) {
    tilecut_test::temp_dir dir;
    dir.write("s.bmp", sheet_file());
    char line[200];
    std::snprintf(line, sizeof line, "s.bmp %d %d %d %d t.fr %d %d %d %d\r\n", c.x, c.y, c.width,
                  c.height, c.indices[0], c.indices[1], c.indices[2], c.indices[3]);
    dir.write("format.txt", line);
    const auto result = tilecut_test::run_tilecut(dir);
    EXPECT_EQ(result.status, 0) << line;
    EXPECT_EQ(result.output, "") << line;
    // Without width or height no tile is walked, so the expected body is empty and reference_walk
    // is not called.
    const std::vector<std::uint16_t> words =
        c.width > 0 && c.height > 0
            ? tilecut_test::reference_walk(sheet_pixels(), sheet_width, c.x, c.y, c.width, c.height,
                                           c.indices)
            : std::vector<std::uint16_t>{};
    // The whole file is compared, header and body together; a binary entry leaves the listing
    // empty, which is checked next.
    EXPECT_EQ(*dir.read("t.fr"),
              tilecut_test::reference_fr(c.size, c.units, c.across, c.down, c.shades, words))
        << line;
    EXPECT_EQ(*dir.read("output.txt"), "") << line;
  }
}

TEST(FrFile, OneTileOfSlotTwoIsStoredZeroThenFF) {
  tilecut_test::temp_dir dir;
  tilecut_test::bmp_layout layout;
  layout.pixels.assign(64, 9);
  dir.write("two.bmp", tilecut_test::build_bmp(layout));
  // Every pixel is 9, which the index list puts in slot 2, so each row's word has a low byte of 0
  // and a high byte of 0xFF.
  dir.write("format.txt", "two.bmp 0 0 8 8 two.fr 0 1 9 3\n");
  ASSERT_EQ(tilecut_test::run_tilecut(dir).status, 0);
  const std::string file = *dir.read("two.fr");
  ASSERT_EQ(file.size(), 48u);
  // Bytes 16 to 31 hold the one tile's eight words; the 16 bytes after them are expected to be
  // zero.
  for (int i = 16; i < 32; i += 2) {
    EXPECT_EQ(file[static_cast<std::size_t>(i)], '\x00');
    EXPECT_EQ(file[static_cast<std::size_t>(i) + 1], '\xFF');
  }
  EXPECT_EQ(file.substr(32), std::string(16, '\0'));
}

TEST(FrFile, SecondEntryOfTheSameNameRewritesTheFile) {
  tilecut_test::temp_dir dir;
  dir.write("s.bmp", sheet_file());
  // The first entry writes 1168 bytes and the file is then expected at 48, so the second entry
  // truncates it instead of writing over its start.
  dir.write("format.txt", "s.bmp 0 0 64 64 same.fr 0 1 2 3\ns.bmp 0 0 8 8 same.fr 0 1 2 3\n");
  ASSERT_EQ(tilecut_test::run_tilecut(dir).status, 0);
  EXPECT_EQ(dir.read("same.fr")->size(), 48u);
}

TEST(FrFile, RejectedEntryLeavesAnEmptyFile) {
  tilecut_test::temp_dir dir;
  dir.write("s.bmp", sheet_file());
  dir.write("junk.bmp", "BA not a bitmap");
  dir.write("a.fr", "old");
  dir.write("b.fr", "old");
  // Both entries are rejected, the first for the bitmap's content and the second for its height of
  // 4; each output file, seeded with old, is expected to end up empty.
  dir.write("format.txt", "junk.bmp 0 0 8 8 a.fr 0 1 2 3\ns.bmp 0 0 8 4 b.fr 0 1 2 3\n");
  const auto result = tilecut_test::run_tilecut(dir);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output,
            cp932("junk.bmp は BMP fileではありません\n画像が８の倍数ではありません\n"));
  EXPECT_EQ(*dir.read("a.fr"), "");
  EXPECT_EQ(*dir.read("b.fr"), "");
}

}  // namespace
