// PNGs written by real image programs and rewritten by PNG optimisers (see
// tests/fixtures/README.md): each converts to the tiles of the pixel values
// that an independent decoder read from it, and its FR tile file carries the
// shades of its own palette or grey levels. A full-colour PNG is skipped with
// its message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/bmp_builder.h"
#include "support/cp932.h"
#include "support/tilecut_process.h"

namespace {

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(TILECUT_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct real_png {
  const char* name;  // NAME.png, with NAME.indices and NAME.blue beside it
  int width, height;
  int colour_type;  // 0 grey, 3 palette
  int bit_depth;
  bool interlaced;
  // PLTE entries, or the grey levels (2 to the depth, at most 256): a colour
  // index from here on has no shade.
  int entries;
};

const real_png pngs[] = {
    // ImageMagick
    {"im_p8", 18, 16, 3, 8, false, 6},
    {"im_p4", 18, 16, 3, 4, false, 6},
    {"im_p2", 30, 20, 3, 2, false, 4},
    {"im_p2_bkgd", 29, 17, 3, 2, false, 3},
    {"im_p1", 29, 17, 3, 1, false, 2},
    {"im_p4_interlaced", 40, 24, 3, 4, true, 6},
    {"im_p4_interlaced_27x19", 27, 19, 3, 4, true, 10},
    {"im_p1_interlaced", 29, 17, 3, 1, true, 2},
    {"im_g2", 30, 20, 0, 2, false, 4},
    {"im_g2_interlaced", 30, 20, 0, 2, true, 4},
    {"im_g4", 30, 20, 0, 4, false, 16},
    {"im_g16", 30, 20, 0, 16, false, 256},
    // GraphicsMagick
    {"gm_p8", 18, 16, 3, 8, false, 256},
    {"gm_p8_interlaced", 40, 24, 3, 8, true, 256},
    {"gm_p4", 27, 19, 3, 4, false, 10},
    {"gm_p1", 29, 17, 3, 1, false, 2},
    {"gm_g16", 30, 20, 0, 16, false, 256},
    // Netpbm
    {"pbm_p4", 27, 19, 3, 4, false, 10},
    {"pbm_p4_interlaced", 40, 24, 3, 4, true, 6},
    {"pbm_p1", 29, 17, 3, 1, false, 2},
    {"pbm_g1", 29, 17, 0, 1, false, 2},
    {"pbm_g2", 30, 20, 0, 2, false, 4},
    {"pbm_g2_interlaced", 30, 20, 0, 2, true, 4},
    {"pbm_g16_interlaced", 30, 20, 0, 16, true, 256},
    // PIL
    {"pil_p8", 40, 24, 3, 8, false, 256},
    {"pil_p4", 18, 16, 3, 4, false, 16},
    {"pil_p2", 30, 20, 3, 2, false, 4},
    {"pil_g8", 30, 20, 0, 8, false, 256},
    {"pil_g16", 30, 20, 0, 16, false, 256},
    {"pil_g16_low_bytes", 30, 20, 0, 16, false, 256},
    // ffmpeg
    {"ff_pal8", 18, 16, 3, 8, false, 256},
    {"ff_pal8_mixed", 27, 19, 3, 8, false, 256},
    {"ff_gray", 30, 20, 0, 8, false, 256},
    {"ff_gray16be", 30, 20, 0, 16, false, 256},
    {"ff_monob", 29, 17, 0, 1, false, 2},
    // GIMP
    {"gimp_p4", 27, 19, 3, 4, false, 10},
    {"gimp_p8_interlaced", 40, 24, 3, 8, true, 256},
    {"gimp_p1_interlaced", 29, 17, 3, 1, true, 2},
    {"gimp_g8", 30, 20, 0, 8, false, 256},
    // optimisers
    {"optipng_gray16be", 30, 20, 3, 2, false, 4},
    {"optipng_pal8", 18, 16, 3, 4, false, 6},
    {"optipng_interlaced", 40, 24, 3, 4, true, 6},
    {"pngcrush_gray16be", 30, 20, 0, 8, false, 256},
    {"pngcrush_interlaced", 40, 24, 3, 8, true, 6},
    {"zopflipng_gray16be", 30, 20, 0, 2, false, 4},
    {"zopflipng_interlaced", 40, 24, 3, 4, false, 6},
    {"pngquant_rgb", 18, 16, 3, 4, false, 6},
    {"pngquant_p4", 27, 19, 3, 4, false, 10},
    {"pngquant_grey", 30, 20, 3, 2, false, 4},
};

// Names the fixture in a failing test's message.
void PrintTo(const real_png& p, std::ostream* out) { *out << p.name; }

std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// One region of the picture with its colour indices, written as an array, a
// raw 2bpp file and an FR tile file.
struct region {
  std::string name;
  int x, y, width, height;
  int indices[4];
};

std::string job_lines(const std::string& picture, const region& r) {
  std::string lines;
  for (const char* extension : {"", ".2bpp", ".fr"}) {
    char line[200];
    std::snprintf(line, sizeof line, "%s %d %d %d %d %s%s %d %d %d %d\r\n", picture.c_str(), r.x,
                  r.y, r.width, r.height, r.name.c_str(), extension, r.indices[0], r.indices[1],
                  r.indices[2], r.indices[3]);
    lines += line;
  }
  return lines;
}

// Four colour indices: values the picture has, taken in `order` from the
// ascending or descending list of them; where it has fewer than four, values
// it lacks, counting up from 0 or down from 255.
void pick_indices(const std::set<std::uint8_t>& used, bool ascending, const int (&order)[4],
                  int (&indices)[4]) {
  std::vector<int> values;
  if (ascending) {
    values.assign(used.begin(), used.end());
  } else {
    values.assign(used.rbegin(), used.rend());
  }
  values.resize(std::min<std::size_t>(values.size(), 4));
  for (int v = ascending ? 0 : 255; values.size() < 4; v += ascending ? 1 : -1) {
    if (used.count(static_cast<std::uint8_t>(v)) == 0) values.push_back(v);
  }
  for (int k = 0; k < 4; ++k) indices[k] = values[static_cast<std::size_t>(order[k])];
}

class RealPngs : public testing::TestWithParam<real_png> {};

TEST_P(RealPngs, ConvertToTheTilesOfTheirPixels) {
  const real_png& p = GetParam();
  const std::string file_name = std::string(p.name) + ".png";
  const std::string png = fixture(file_name);
  const std::string values = fixture(std::string(p.name) + ".indices");
  const std::string blue = fixture(std::string(p.name) + ".blue");

  // The file is the form the table says.
  ASSERT_GE(png.size(), 33u);
  ASSERT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(big_endian(png, 16), static_cast<std::uint32_t>(p.width));
  EXPECT_EQ(big_endian(png, 20), static_cast<std::uint32_t>(p.height));
  EXPECT_EQ(static_cast<int>(png[24]), p.bit_depth);
  EXPECT_EQ(static_cast<int>(png[25]), p.colour_type);
  EXPECT_EQ(png[28] == 1, p.interlaced);
  ASSERT_EQ(values.size(), static_cast<std::size_t>(p.width * p.height));
  ASSERT_EQ(blue.size(), 256u);
  const std::vector<std::uint8_t> pixels(values.begin(), values.end());
  const std::set<std::uint8_t> used(pixels.begin(), pixels.end());
  ASSERT_GE(used.size(), 2u);
  ASSERT_LT(*used.rbegin(), p.entries);

  // The picture's whole tiles, with its four lowest values in reverse order;
  // then a region off the tile grid that reaches the right and bottom edges
  // where the whole tiles do not, with its four highest values shuffled.
  region whole{"whole", 0, 0, p.width / 8 * 8, p.height / 8 * 8, {}};
  pick_indices(used, true, {3, 2, 1, 0}, whole.indices);
  region part{"part", 0, 0, (p.width - 1) / 8 * 8, (p.height - 1) / 8 * 8, {}};
  part.x = p.width - part.width;
  part.y = p.height - part.height;
  if (part.x % 8 == 0) part.x -= 3;
  if (part.y % 8 == 0) part.y -= 3;
  pick_indices(used, false, {2, 0, 3, 1}, part.indices);

  tilecut_test::temp_dir dir;
  dir.write(file_name, png);
  dir.write("format.txt", job_lines(file_name, whole) + job_lines(file_name, part));
  const auto result = tilecut_test::run_tilecut(dir);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "");

  std::string listing;
  for (const region& r : {whole, part}) {
    SCOPED_TRACE(r.name);
    const std::vector<std::uint16_t> words =
        tilecut_test::reference_walk(pixels, p.width, r.x, r.y, r.width, r.height, r.indices);
    listing += tilecut_test::reference_array(r.name, words);
    EXPECT_EQ(dir.read(r.name + ".2bpp"), tilecut_test::reference_2bpp(words));

    // The shade of an index past the palette or the depth's grey levels is 0.
    std::vector<std::uint8_t> shades;
    for (const int index : r.indices) {
      const auto level = static_cast<std::uint8_t>(blue[static_cast<std::size_t>(index)]);
      shades.push_back(index < p.entries ? static_cast<std::uint8_t>(255 - level) : 0);
    }
    const int size = 2 * (r.width / 8 + 1) * r.height + 16;
    EXPECT_EQ(dir.read(r.name + ".fr"),
              tilecut_test::reference_fr(size, (size + 15) / 16, r.width / 8, r.height / 8, shades,
                                         words));
  }
  EXPECT_EQ(dir.read("output.txt"), listing);

  // No false warning: the whole tiles warn, on each of their three lines, of
  // the values their four indices leave out, if any, and of nothing else.
  bool leaves_out = false;
  for (int y = 0; y < whole.height; ++y) {
    for (int x = 0; x < whole.width; ++x) {
      const int v = pixels[static_cast<std::size_t>(y * p.width + x)];
      leaves_out = leaves_out || std::find(std::begin(whole.indices), std::end(whole.indices), v) ==
                                     std::end(whole.indices);
    }
  }
  tilecut_test::temp_dir warned;
  warned.write(file_name, png);
  warned.write("format.txt", job_lines(file_name, whole));
  const auto said = tilecut_test::run_tilecut(warned, {"-Wall"});
  EXPECT_EQ(said.status, 0);
  std::istringstream lines(said.error);
  int line_number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++line_number;
    EXPECT_TRUE(line.starts_with("format.txt:" + std::to_string(line_number) + ": warning: " +
                                 file_name + ": pixels whose value no colour index names: value ") &&
                line.ends_with(" [-Wunmapped]"))
        << line;
  }
  EXPECT_EQ(line_number, leaves_out ? 3 : 0) << said.error;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RealPngs, testing::ValuesIn(pngs),
                         [](const testing::TestParamInfo<real_png>& param) {
                           return std::string(param.param.name);
                         });

// ImageMagick's RGB PNG of the 18 x 16 picture: every entry over it is skipped.
TEST(RealPngFullColour, IsSkippedWithItsMessage) {
  const std::string png = fixture("im_rgb.png");
  ASSERT_GE(png.size(), 33u);
  ASSERT_EQ(png[25], 2);  // colour type 2, RGB
  tilecut_test::temp_dir dir;
  dir.write("im_rgb.png", png);
  dir.write("format.txt",
            "im_rgb.png 0 0 16 16 a 0 1 2 3\r\nim_rgb.png 2 0 16 8 b.2bpp 3 2 1 0\r\n");
  const auto result = tilecut_test::run_tilecut(dir);
  const std::string message = tilecut_test::cp932("im_rgb.png はフルカラーの画像です\n");
  EXPECT_EQ(result.output, message + message);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(dir.read("output.txt"), "");
  EXPECT_EQ(dir.read("b.2bpp"), "");
}

}  // namespace
