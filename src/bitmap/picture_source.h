#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "bitmap/bitmap_header.h"
#include "bitmap/pixel_rows.h"
#include "bitmap/png_image.h"

// Any picture tilecut reads, BMP or PNG, as the same rows of pixel values and
// the colours those values have: the tiles depend only on the values, never
// on how the file stores them.
namespace tilecut {

// Where the colour of a pixel value comes from.
struct picture_colours {
  enum class kind { bmp_table, png_palette, png_grey } from = kind::bmp_table;
  std::span<const std::uint8_t> file;  // a bitmap's bytes, for its colour table
  bitmap_header bmp;
  std::vector<std::uint8_t> palette;  // PLTE: red, green, blue each
  std::uint8_t grey_depth = 8;
};

struct picture_source {
  bitmap_pixels pixels;
  picture_colours colours;
};

// Reads the picture by its first bytes: the PNG signature, else a bitmap,
// checked as read_bitmap_header and open_pixel_rows check it. Prints the
// message and returns -1 when it cannot give its rows.
int open_picture(std::span<const std::uint8_t> file, std::string_view name,
                 std::size_t memory_limit, picture_source& picture);

// Blue byte of the colour that pixel value `index` has: its colour-table or
// PLTE entry, or a grey level scaled to 8 bits. False when it has none.
bool value_blue(const picture_colours& colours, std::int64_t index, std::uint8_t& blue);

}  // namespace tilecut
