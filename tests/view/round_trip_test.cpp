// Random bitmaps through tilecut, tilecut-view and tilecut again: the
// picture's pixel values are the bitmap's, and the second conversion gives
// the first one's bytes back.
#include <gtest/gtest.h>

#include <random>

#include "picture_decode.h"
#include "support/bmp_builder.h"
#include "view_process.h"

namespace {

// Pixels hold slots 0 to 3, and blue holds the blue channel written for colour-table entries 0 to
// 3.
struct source_bitmap {
  int width, height;
  std::vector<std::uint8_t> pixels;
  std::uint8_t blue[4];
};

source_bitmap random_bitmap(int width, int height, std::mt19937& random) {
  source_bitmap source{width, height, {}, {}};
  source.pixels = tilecut_test::make_pixels(
      width, height, [&](int, int) { return static_cast<std::uint8_t>(random() % 4); });
  // The modulus gives blues from 0 to 254.
  for (std::uint8_t& b : source.blue) b = static_cast<std::uint8_t>(random() % 255);
  return source;
}

std::string bmp_of(const source_bitmap& source) {
  tilecut_test::bmp_layout layout;
  layout.width = source.width;
  layout.height = source.height;
  layout.pixels = source.pixels;
  // Entries from 4 up get a fixed blue of 77; only the first four are checked against the drawn
  // palette.
  layout.blue = [&](std::uint32_t n) { return n < 4 ? source.blue[n] : std::uint8_t{77}; };
  return tilecut_test::build_bmp(layout);
}

// For a 24 by 16 source and src.fr this gives "src.bmp 0 0 24 16 src.fr 0 1 2 3\r\n", cutting the
// whole bitmap with slots 0 to 3 in order.
std::string job(const std::string& bitmap, const source_bitmap& s, const std::string& output) {
  return bitmap + " 0 0 " + std::to_string(s.width) + " " + std::to_string(s.height) + " " +
         output + " 0 1 2 3\r\n";
}

// Draws `arguments` to x.bmp and checks its pixels and colour table.
void expect_drawn_bitmap(const tilecut_test::temp_dir& dir, std::vector<std::string> arguments,
                         const source_bitmap& source, bool shaded) {
  // The arguments come by value, so adding the output here leaves the caller's list untouched.
  arguments.insert(arguments.end(), {"-o", "x.bmp"});
  const auto drawn = view_test::run_view(dir, arguments);
  ASSERT_EQ(drawn.status, 0) << drawn.output;
  view_test::decoded_picture picture;
  ASSERT_TRUE(view_test::decode_bmp(dir.read("x.bmp").value_or(""), picture));
  EXPECT_EQ(picture.width, source.width);
  EXPECT_EQ(picture.height, source.height);
  // Each drawn pixel index must be the slot the source pixel had.
  EXPECT_EQ(picture.indices, source.pixels);
  ASSERT_EQ(picture.palette.size(), 4u);
  // Only the .fr path is checked for colours; the listing test passes false and compares indices
  // alone.
  if (shaded) {
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(picture.palette[k][0], source.blue[k]);
  }
}

// Every size is a whole number of 8-pixel tiles, from one tile up to 32 by 3 tiles.
const std::pair<int, int> sizes[] = {{8, 8}, {24, 16}, {64, 40}, {136, 8}, {8, 64}, {256, 24}};

TEST(RoundTrip, FrTileFileGivesBackPixelsAndBytes) {
  // A fixed seed makes each run draw the same bitmaps.
  std::mt19937 random(2024);
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(::testing::Message() << width << "x" << height);
    const source_bitmap source = random_bitmap(width, height, random);
    tilecut_test::temp_dir dir;
    dir.write("src.bmp", bmp_of(source));
    ASSERT_EQ(view_test::run_job(dir, job("src.bmp", source, "src.fr")).status, 0);
    expect_drawn_bitmap(dir, {"src.fr"}, source, true);
    // The drawn x.bmp is cut with the same job, and its .fr must match the first byte for byte.
    ASSERT_EQ(view_test::run_job(dir, job("x.bmp", source, "again.fr")).status, 0);
    const std::optional<std::string> first = dir.read("src.fr");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(dir.read("again.fr"), first);
  }
}

TEST(RoundTrip, ListingGivesBackPixelsAndText) {
  std::mt19937 random(77);
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(::testing::Message() << width << "x" << height);
    const source_bitmap source = random_bitmap(width, height, random);
    tilecut_test::temp_dir dir;
    dir.write("src.bmp", bmp_of(source));
    // Another array, one tile, first: --array must pick T.
    ASSERT_EQ(
        view_test::run_job(dir, "src.bmp 0 0 8 8 other 0 1 2 3\r\n" + job("src.bmp", source, "T"))
            .status,
        0);
    // The listing is kept before the second run overwrites output.txt.
    const std::optional<std::string> first = dir.read("output.txt");
    ASSERT_TRUE(first.has_value());
    // A listing does not record its width, so columns are width/8, 8 for a 64-pixel-wide bitmap.
    expect_drawn_bitmap(dir, {"output.txt", "--array", "T", "--columns", std::to_string(width / 8)},
                        source, false);
    // The second run uses the same two entries, so the whole listing, the one-tile array included,
    // must come out equal.
    ASSERT_EQ(view_test::run_job(dir, "x.bmp 0 0 8 8 other 0 1 2 3\r\n" + job("x.bmp", source, "T"))
                  .status,
              0);
    EXPECT_EQ(dir.read("output.txt"), first);
  }
}

}  // namespace

namespace {

// Every output kind under every kind of array type: what tilecut-view draws
// is the slot each source pixel got, whatever the pixel values were.
TEST(RoundTrip, EveryOutputKindAndArrayTypeGivesBackTheSlots) {
  // Values outside 0 to 3 show that the drawing gives back slots, not the source's pixel values.
  const std::uint8_t values[4] = {7, 200, 3, 91};  // the pixel values of slots 0 to 3
  // Each format line maps slot k to values[k], so slot 1 is pixel value 200.
  const std::string colour_indices = " 7 200 3 91\r\n";
  struct output_kind {
    const char* name;                 // the entry's output name
    std::vector<std::string> source;  // what tilecut-view reads
    bool needs_columns;  // an array or raw file does not say how wide it was
  };
  const output_kind kinds[] = {{"T", {"output.txt", "--array", "T"}, true},
                               {"T.fr", {"T.fr"}, false},
                               {"T.2bpp", {"T.2bpp"}, true}};
  // The empty list runs tilecut with its default array type.
  const std::vector<std::vector<std::string>> type_options = {
      {}, {"--array-type", "const unsigned short"}, {"--array-type", "const uint16_t"}};
  const std::pair<int, int> sheet_sizes[] = {{8, 8}, {24, 16}, {40, 32}};
  std::mt19937 random(16);
  for (const auto& [width, height] : sheet_sizes) {
    std::vector<std::uint8_t> slots;
    const std::vector<std::uint8_t> pixels =
        tilecut_test::make_pixels(width, height, [&](int, int) {
          // The comparison with picture.indices relies on make_pixels calling this in the same
          // order its result is laid out.
          slots.push_back(static_cast<std::uint8_t>(random() % 4));
          return values[slots.back()];
        });
    tilecut_test::bmp_layout layout;
    layout.width = width;
    layout.height = height;
    layout.pixels = pixels;
    for (const output_kind& kind : kinds) {
      for (const std::vector<std::string>& options : type_options) {
        SCOPED_TRACE(::testing::Message() << width << "x" << height << " " << kind.name << " "
                                          << ::testing::PrintToString(options));
        // A fresh directory per case keeps outputs of one kind or type from being read by the
        // next.
        tilecut_test::temp_dir dir;
        dir.write("src.bmp", tilecut_test::build_bmp(layout));
        dir.write("format.txt", "src.bmp 0 0 " + std::to_string(width) + " " +
                                    std::to_string(height) + " " + kind.name + colour_indices);
        ASSERT_EQ(tilecut_test::run_tilecut(dir, options).status, 0);
        std::vector<std::string> arguments = kind.source;
        arguments.insert(arguments.end(), {"-o", "x.bmp"});
        // Only the .fr kind carries its own width.
        if (kind.needs_columns) {
          arguments.insert(arguments.end(), {"--columns", std::to_string(width / 8)});
        }
        const auto drawn = view_test::run_view(dir, arguments);
        ASSERT_EQ(drawn.status, 0) << drawn.output;
        view_test::decoded_picture picture;
        ASSERT_TRUE(view_test::decode_bmp(dir.read("x.bmp").value_or(""), picture));
        EXPECT_EQ(picture.width, width);
        EXPECT_EQ(picture.height, height);
        EXPECT_EQ(picture.indices, slots);
      }
    }
  }
}

}  // namespace
