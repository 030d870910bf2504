// The tiles depend only on a picture's palette indices and colour table, never
// on how the file stores them: every depth, compression, row order and header
// size gives the listing and the FR tile file that a table-driven reading of
// the same indices expects.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "support/bmp_builder.h"
#include "support/tilecut_process.h"

namespace {

using tilecut_test::bmp_layout;

struct picture {
  const char* what;
  int width, height;
  int largest_index;  // 1 when the picture can be stored in 1 bit
  std::function<std::uint8_t(int, int)> value_at;
  int text_region[4];  // x y width height, whole tiles inside the picture
  int fr_region[4];    // the same with a height that is a multiple of 8
  int indices[4];
};

// One way of storing a picture.
struct storage {
  const char* what;
  std::uint16_t bit_count;
  std::uint32_t compression;
  std::uint32_t info_size;
  bool top_down;
  std::uint32_t palette_entries;              // 0: 2 to the bit count
  std::optional<std::uint32_t> colours_used;  // field at 46; palette_entries when unset
};

const storage storages[] = {
    {"8 bits", 8, 0, 40, false, 0, {}},
    {"8 bits top-down", 8, 0, 40, true, 0, {}},
    {"RLE8", 8, 1, 40, false, 0, {}},
    {"8 bits, 124-byte header", 8, 0, 124, false, 0, {}},
    {"8 bits, OS/2 header", 8, 0, 12, false, 0, {}},
    {"8 bits, 6 colours", 8, 0, 40, false, 6, {}},
    {"4 bits", 4, 0, 40, false, 0, {}},
    {"4 bits top-down", 4, 0, 40, true, 0, {}},
    {"RLE4", 4, 2, 40, false, 0, {}},
    {"RLE4, 124-byte header, 6 colours", 4, 2, 124, false, 6, {}},
    {"4 bits, OS/2 header", 4, 0, 12, false, 0, {}},
    // The count at 46 is 0, so 16 entries are declared, but the pixels
    // start after 6: the rest are no colours.
    {"4 bits, table cut short by the pixels", 4, 0, 40, false, 6, 0},
    {"1 bit", 1, 0, 40, false, 0, {}},
    {"1 bit top-down", 1, 0, 40, true, 0, {}},
    {"1 bit, 108-byte header", 1, 0, 108, false, 0, {}},
    {"1 bit, OS/2 header", 1, 0, 12, false, 0, {}},
    {"1 bit, 1 colour", 1, 0, 40, false, 1, {}},
};

const picture pictures[] = {
    {"21 x 19, 16 colours, padded rows in every depth",
     21,
     19,
     15,
     [](int x, int y) { return static_cast<std::uint8_t>((3 * x + 5 * y) % 16); },
     {3, 2, 13, 9},
     {3, 2, 13, 16},
     {5, 1, 0, 9}},
    {"13 x 8, odd absolute runs between runs",
     13,
     8,
     15,
     [](int x, int y) {
       return static_cast<std::uint8_t>(x < 4 ? 7 : x < 11 ? (x * 7 + y) % 16 : 2);
     },
     {5, 0, 8, 8},
     {0, 0, 5, 8},
     {7, 2, 3, 14}},
    {"9 x 8, two colours",
     9,
     8,
     1,
     [](int x, int y) { return static_cast<std::uint8_t>((x + y) % 3 == 0); },
     {1, 0, 8, 3},
     {1, 0, 8, 8},
     {1, 0, 7, 300}},
    {"33 x 16, two colours in long runs",
     33,
     16,
     1,
     [](int x, int y) { return static_cast<std::uint8_t>((x / 5 + y / 3) % 2); },
     {1, 0, 25, 16},
     {1, 8, 32, 8},
     {0, 1, 1, -1}},
};

bool fits(const picture& p, const storage& s) { return p.largest_index < (1 << s.bit_count); }

std::string stored(const picture& p, const storage& s) {
  bmp_layout layout;
  layout.width = p.width;
  layout.height = p.height;
  layout.bit_count = s.bit_count;
  layout.compression = s.compression;
  layout.info_size = s.info_size;
  layout.top_down = s.top_down;
  layout.palette_entries = s.palette_entries != 0 ? s.palette_entries : 1u << s.bit_count;
  layout.colours_used = s.colours_used;
  layout.pixels = tilecut_test::make_pixels(p.width, p.height, p.value_at);
  return tilecut_test::build_bmp(layout);
}

// The builder's colour table has blue 255 - n at entry n, so the shade of an
// index the table holds is the index itself; of any other, 0.
std::uint8_t expected_shade(int index, const storage& s) {
  const long entries = s.palette_entries != 0 ? s.palette_entries : 1L << s.bit_count;
  return static_cast<std::uint8_t>(index >= 0 && index < entries ? index : 0);
}

std::string expected_fr(const picture& p, const storage& s) {
  const auto pixels = tilecut_test::make_pixels(p.width, p.height, p.value_at);
  const int* r = p.fr_region;
  const auto words =
      tilecut_test::reference_walk(pixels, p.width, r[0], r[1], r[2], r[3], p.indices);
  const int size = 2 * (r[2] / 8 + 1) * r[3] + 16;
  std::vector<std::uint8_t> shades;
  for (int index : p.indices) shades.push_back(expected_shade(index, s));
  return tilecut_test::reference_fr(size, (size + 15) / 16, r[2] / 8, r[3] / 8, shades, words);
}

std::string job_line(const int (&region)[4], const char* output, const int (&indices)[4]) {
  std::ostringstream line;
  line << "in.bmp";
  for (int v : region) line << ' ' << v;
  line << ' ' << output;
  for (int v : indices) line << ' ' << v;
  line << '\n';
  return line.str();
}

TEST(BitmapForms, EveryStorageGivesTheTilesOfTheIndices) {
  for (const picture& p : pictures) {
    const auto pixels = tilecut_test::make_pixels(p.width, p.height, p.value_at);
    const int* t = p.text_region;
    const std::string listing = tilecut_test::reference_array(
        "arr", tilecut_test::reference_walk(pixels, p.width, t[0], t[1], t[2], t[3], p.indices));
    for (const storage& s : storages) {
      if (!fits(p, s)) continue;
      tilecut_test::temp_dir dir;
      dir.write("in.bmp", stored(p, s));
      dir.write("format.txt", job_line(p.text_region, "arr", p.indices) +
                                  job_line(p.fr_region, "t.fr", p.indices));
      const auto result = tilecut_test::run_tilecut(dir);
      EXPECT_EQ(result.output, "") << p.what << ", " << s.what;
      EXPECT_EQ(result.status, 0) << p.what << ", " << s.what;
      EXPECT_EQ(*dir.read("output.txt"), listing) << p.what << ", " << s.what;
      EXPECT_EQ(*dir.read("t.fr"), expected_fr(p, s)) << p.what << ", " << s.what;
    }
  }
}

}  // namespace
