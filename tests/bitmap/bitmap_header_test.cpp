/*
 * Tests `row_stride`, `read_bitmap_header` and `colour_blue` against BMP files made by `build_bmp`
 * from a `bmp_layout`. Each test builds a file, reads its header, and then checks the fields or
 * looks up colour-table entries by index. `colour_blue` answers whether an entry lies in the table
 * the header declares and before the pixels, and gives that entry's blue byte.
 */
#include "bitmap/bitmap_header.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/bmp_builder.h"

namespace tilecut {
namespace {

using tilecut_test::bmp_layout;
using tilecut_test::build_bmp;

// The span points into the string and is good only while the string lives.
std::span<const std::uint8_t> bytes_of(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A row is bit_count × width bits, rounded up to whole 4-byte words. At 8 bits, width 5 is 5
// bytes, which becomes 8. At 1 bit, width 33 is 33 bits, which is 5 bytes, which becomes 8. The
// last case, 2147483647 bytes rounded up to 2147483648, no longer fits in 32 bits, hence the
// 64-bit stride.
TEST(RowStride, RoundsRowsUpToWholeWords) {
  struct Case {
    std::uint16_t bit_count;
    std::int32_t width;
    std::int64_t stride;
  };
  const Case cases[] = {
      {8, 1, 4},  {8, 4, 4},  {8, 5, 8},  {8, 16, 16}, {8, 17, 20},
      {1, 16, 4}, {1, 32, 4}, {1, 33, 8}, {8, 0, 0},   {8, 2147483647, 2147483648}};
  for (const Case& c : cases) {
    EXPECT_EQ(row_stride(c.bit_count, c.width), c.stride)
        << c.bit_count << " bits, width " << c.width;
  }
}

// A top-down file stores a negative height, which the header keeps as -16. The pixel offset is the
// 14-byte file header, plus the 124-byte information header, plus 16 entries of 4 bytes each (64).
TEST(BitmapHeader, ReadsTheFields) {
  bmp_layout layout;
  layout.width = 24;
  layout.height = 16;
  layout.top_down = true;
  layout.info_size = 124;
  layout.palette_entries = 16;
  const std::string file = build_bmp(layout);
  bitmap_header header;
  ASSERT_EQ(read_bitmap_header(bytes_of(file), "x.bmp", header), 0);
  EXPECT_EQ(header.info_size, 124u);
  EXPECT_EQ(header.width, 24);
  EXPECT_EQ(header.height, -16);
  EXPECT_EQ(header.bit_count, 8);
  EXPECT_EQ(header.pixel_array_offset, 14u + 124u + 64u);
}

// Blue of entry n is 10 + n, so entry 3 reads 13 whichever size of information header it follows.
TEST(ColourTable, FollowsTheInformationHeader) {
  for (std::uint32_t info_size : {40u, 108u, 124u}) {
    bmp_layout layout;
    layout.info_size = info_size;
    layout.palette_entries = 4;
    layout.blue = [](std::uint32_t n) { return static_cast<std::uint8_t>(10 + n); };
    const std::string file = build_bmp(layout);
    bitmap_header header;
    ASSERT_EQ(read_bitmap_header(bytes_of(file), "x.bmp", header), 0);
    std::uint8_t blue = 0;
    ASSERT_TRUE(colour_blue(bytes_of(file), header, 3, blue));
    EXPECT_EQ(blue, 13) << info_size;
    // Past the four entries the bytes are pixels; far past them, or before
    // the table, there is no entry at all.
    EXPECT_FALSE(colour_blue(bytes_of(file), header, 100000, blue));
    EXPECT_FALSE(colour_blue(bytes_of(file), header, -1000, blue));
  }
}

// The 12-byte OS/2 header holds 16-bit unsigned sizes, so a width of 40000 fits. Its colour
// entries are 3 bytes each.
TEST(BitmapHeader, ReadsAnOs2Header) {
  bmp_layout layout;
  layout.info_size = 12;
  layout.width = 40000;  // 16 bits, unsigned
  layout.height = 33;
  layout.bit_count = 4;
  layout.palette_entries = 16;
  const std::string file = build_bmp(layout);
  bitmap_header header;
  ASSERT_EQ(read_bitmap_header(bytes_of(file), "x.bmp", header), 0);
  EXPECT_EQ(header.width, 40000);
  EXPECT_EQ(header.height, 33);
  EXPECT_EQ(header.bit_count, 4);
  EXPECT_EQ(header.compression, compression_none);
  EXPECT_EQ(header.colour_count, 16u);
  EXPECT_EQ(header.colour_entry_size, 3u);
}

// Blue of entry n is n ^ 0x5A, so a hit on the wrong entry shows. A count of 0 means 2 to the bit
// count: 16 entries at 4 bits. Even so, entry 6 is absent when only 6 entries precede the pixels.
// A declared count of 2 with 1 stored entry leaves entry 1 absent. At 1 bit there are 2 entries
// even with 256 stored.
TEST(ColourTable, HoldsOnlyTheEntriesItDeclaresBeforeThePixels) {
  struct Case {
    const char* what;
    std::uint16_t bit_count;
    std::uint32_t info_size;
    std::uint32_t palette_entries;
    std::optional<std::uint32_t> colours_used;
    std::int64_t index;
    bool present;
  };
  const Case cases[] = {
      {"OS/2: 3-byte entries", 8, 12, 256, {}, 200, true},
      {"count at 46 limits the table", 8, 40, 256, 16, 16, false},
      {"last declared entry", 8, 40, 256, 16, 15, true},
      {"count 0: 2 to the bit count", 4, 40, 16, 0, 15, true},
      {"count 0, but the pixels follow entry 5", 4, 40, 6, 0, 6, false},
      {"a declared count past the pixels", 1, 40, 1, 2, 1, false},
      {"1 bit, 2 entries", 1, 40, 2, {}, 1, true},
      {"1 bit: no entry 2", 1, 40, 256, 0, 2, false},
  };
  for (const Case& c : cases) {
    bmp_layout layout;
    layout.bit_count = c.bit_count;
    layout.info_size = c.info_size;
    layout.palette_entries = c.palette_entries;
    layout.colours_used = c.colours_used;
    layout.blue = [](std::uint32_t n) { return static_cast<std::uint8_t>(n ^ 0x5A); };
    const std::string file = build_bmp(layout);
    bitmap_header header;
    ASSERT_EQ(read_bitmap_header(bytes_of(file), "x.bmp", header), 0) << c.what;
    std::uint8_t blue = 0;
    EXPECT_EQ(colour_blue(bytes_of(file), header, c.index, blue), c.present) << c.what;
    if (c.present) {
      EXPECT_EQ(blue, c.index ^ 0x5A) << c.what;
    }
  }
}

}  // namespace
}  // namespace tilecut
