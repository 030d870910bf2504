// Bitmaps written by real image programs (see tests/fixtures/README.md): each
// converts to the tiles of the pixel indices that an independent decoder read
// from it, and its FR tile file carries the shades of its own colour table.
// A 1-, 4-bit, run-length or OS/2 bitmap also gives the same bytes as the same
// indices and colour table saved as an uncompressed 8-bit bitmap.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "support/bmp_builder.h"
#include "support/tilecut_process.h"

namespace {

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(TILECUT_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct real_bitmap {
  const char* name;
  int width, height;
  int table_entries;      // colour-table entries the file holds
  const char* eight_bit;  // the same picture as an uncompressed 8-bit bitmap, if any
};

const real_bitmap bitmaps[] = {
    {"im_rle8_v5", 18, 16, 256, "im_none_v5"}, {"im_none_v5", 18, 16, 256, nullptr},
    {"im_bmp3", 18, 16, 256, nullptr},         {"pil", 18, 16, 256, nullptr},
    {"im_rle8_40x24", 40, 24, 256, nullptr},   {"im_4bit", 27, 19, 16, "im_8bit"},
    {"im_os2", 27, 19, 16, "im_8bit"},         {"pbm_4bit", 27, 19, 16, "pbm_8bit"},
    {"pbm_os2", 27, 19, 16, "pbm_8bit"},       {"gimp_4bit", 27, 19, 10, "gimp_8bit"},
    {"gimp_rle4", 27, 19, 10, "gimp_8bit"},    {"im_1bit", 29, 17, 2, "mono_8bit"},
    {"gimp_1bit", 29, 17, 2, "mono_8bit"},     {"gm_os2_1bit", 29, 17, 2, "mono_8bit"},
    {"pil_1bit", 29, 17, 2, "pil_mono_8bit"},
};

// Names the fixture in a failing test's message.
void PrintTo(const real_bitmap& b, std::ostream* out) { *out << b.name; }

// The listing and the FR tile file one run over a bitmap leaves, or nothing
// when either is missing.
struct run_outputs {
  std::string listing, fr;
};

std::optional<run_outputs> convert(const std::string& bitmap_name, const std::string& job) {
  tilecut_test::temp_dir dir;
  dir.write("in.bmp", fixture(bitmap_name + ".bmp"));
  dir.write("format.txt", job);
  const auto result = tilecut_test::run_tilecut(dir);
  EXPECT_EQ(result.status, 0) << bitmap_name;
  EXPECT_EQ(result.output, "") << bitmap_name;
  const auto listing = dir.read("output.txt");
  const auto fr = dir.read("t.fr");
  if (!listing || !fr) return std::nullopt;
  return run_outputs{*listing, *fr};
}

class RealBitmaps : public testing::TestWithParam<real_bitmap> {};

TEST_P(RealBitmaps, ConvertToTheTilesOfTheirPixels) {
  const real_bitmap& b = GetParam();
  const std::string indices_file = fixture(std::string(b.name) + ".indices");
  const std::string blue = fixture(std::string(b.name) + ".blue");
  ASSERT_EQ(indices_file.size(), static_cast<std::size_t>(b.width * b.height));
  ASSERT_EQ(blue.size(), 256u);
  const std::vector<std::uint8_t> pixels(indices_file.begin(), indices_file.end());
  // The four lowest indices the picture uses, in reverse so that slot order
  // differs from index order. A two-colour picture fills the other slots with
  // the lowest indices it doesn't use, which have no colour-table entry.
  const std::set<std::uint8_t> used(pixels.begin(), pixels.end());
  ASSERT_GE(used.size(), 2u);
  std::vector<int> four;
  for (const std::uint8_t index : used) {
    if (four.size() < 4) four.push_back(index);
  }
  for (int unused = 0; four.size() < 4; ++unused) {
    if (used.count(static_cast<std::uint8_t>(unused)) == 0) four.push_back(unused);
  }
  std::reverse(four.begin(), four.end());
  const int indices[4] = {four[0], four[1], four[2], four[3]};
  const int width = b.width / 8 * 8;
  const int height = b.height / 8 * 8;
  const int x = b.width - width;    // an odd x where the width allows it
  const int y = b.height - height;  // and an odd y where the height does

  char job[200];
  std::snprintf(job, sizeof job,
                "in.bmp %d %d %d %d arr %d %d %d %d\nin.bmp %d %d %d %d t.fr %d %d %d %d\n", x, y,
                width, height, indices[0], indices[1], indices[2], indices[3], x, y, width, height,
                indices[0], indices[1], indices[2], indices[3]);
  const auto out = convert(b.name, job);
  ASSERT_TRUE(out);
  const std::vector<std::uint16_t> words =
      tilecut_test::reference_walk(pixels, b.width, x, y, width, height, indices);
  EXPECT_EQ(out->listing, tilecut_test::reference_array("arr", words));

  const std::string& fr = out->fr;
  ASSERT_EQ(fr.size(), static_cast<std::size_t>(2 * (width / 8 + 1) * height + 16));
  for (std::size_t k = 0; k < 4; ++k) {
    // An index past the colour table has no entry: shade 0.
    const auto index = static_cast<std::size_t>(indices[k]);
    const int shade =
        indices[k] < b.table_entries ? 255 - static_cast<std::uint8_t>(blue[index]) : 0;
    EXPECT_EQ(static_cast<std::uint8_t>(fr[12 + k]), shade) << "slot " << k;
  }
  for (std::size_t i = 0; i < words.size(); ++i) {
    ASSERT_EQ(static_cast<std::uint8_t>(fr[16 + 2 * i]), words[i] & 0xFF) << "word " << i;
    ASSERT_EQ(static_cast<std::uint8_t>(fr[17 + 2 * i]), words[i] >> 8) << "word " << i;
  }

  // How the file stores the indices changes nothing.
  if (b.eight_bit != nullptr) {
    const auto eight_bit = convert(b.eight_bit, job);
    ASSERT_TRUE(eight_bit) << b.eight_bit;
    EXPECT_EQ(out->listing, eight_bit->listing) << "against " << b.eight_bit;
    EXPECT_EQ(out->fr, eight_bit->fr) << "against " << b.eight_bit;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RealBitmaps, testing::ValuesIn(bitmaps),
                         [](const testing::TestParamInfo<real_bitmap>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
