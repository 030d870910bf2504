#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "bitmap/bitmap_header.h"
#include "bitmap/colour_list.h"
#include "bitmap/pixel_rows.h"
#include "bitmap/png_image.h"

// Any picture tilecut reads, BMP or PNG, as the same rows of pixel values and
// the colours those values have: the tiles depend only on the values, never
// on how the file stores them.
namespace tilecut {

// Where the colour of a pixel value comes from.
struct picture_colours {
  // bmp_direct: a full-colour bitmap, whose pixels are read from the file;
  // png_direct: a PNG whose pixels are read from its samples.
  enum class kind { bmp_table, bmp_direct, png_palette, png_grey, png_direct } from = kind::bmp_table;
  std::span<const std::uint8_t> file;  // a bitmap's bytes, for its colour table
  bitmap_header bmp;
  png_info png;  // a PNG's depth, PLTE and tRNS
};

struct picture_source {
  bitmap_pixels pixels;  // the width and height; the rows of values unless read from samples
  picture_colours colours;
  // A PNG read by colour whose colours do not follow from values (full
  // colour, or 16-bit grey with tRNS): its unfiltered samples, which every
  // pixel's colour is read from.
  platform::byte_buffer png_samples;
};

// Reads the picture by its first bytes: the PNG signature, else a bitmap,
// checked as read_bitmap_header and open_pixel_rows check it. `by_colour`
// (--palette): every pixel is to be matched by its colour, so a full-colour
// PNG is read too. Prints the message and returns -1 when it cannot give its
// pixels.
int open_picture(std::span<const std::uint8_t> file, std::string_view name,
                 std::size_t memory_limit, bool by_colour, picture_source& picture);

// The colour of pixel (x, y), which lies inside the picture.
pixel_colour colour_at(const picture_source& picture, std::int32_t x, std::int32_t y);

// The colour of a pixel value, in a picture that has rows of values.
pixel_colour value_colour(const picture_colours& colours, std::uint8_t value);

// A rectangle of the picture, all of it inside.
struct picture_area {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
};

// Gives every pixel of the area the position of its colour in the list (a
// pixel of alpha 0 that of `transparent`), as rows of values whose top left
// is the area's. Prints the message naming the first pixel, row by row, whose
// colour the list lacks (an index with no colour lacks one) or whose alpha is
// neither 0 nor 255, and returns -1; also when the rows would pass
// memory_limit.
int match_colours(const picture_source& picture, const picture_area& area,
                  const colour_list& list, std::string_view name, std::size_t memory_limit,
                  bitmap_pixels& matched);

// Blue byte of the colour that pixel value `index` has: its colour-table or
// PLTE entry, or a grey level scaled to 8 bits. False when it has none.
bool value_blue(const picture_colours& colours, std::int64_t index, std::uint8_t& blue);

// The same under --palette: the list's colour at position `index`.
bool listed_blue(const colour_list& list, std::int64_t index, std::uint8_t& blue);

}  // namespace tilecut
