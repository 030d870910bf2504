#include "bitmap/picture_source.h"

#include "common/messages.h"

namespace tilecut {
namespace {

int open_png(std::span<const std::uint8_t> file, std::string_view name, std::size_t memory_limit,
             picture_source& picture) {
  png_info info;
  if (!read_png_info(file, info)) {
    report(messages::corrupt_data, name);
    return -1;
  }
  if (is_full_colour(info)) {
    report(messages::full_colour, name);
    return -1;
  }
  if (open_png_rows(info, name, memory_limit, picture.pixels) != 0) return -1;
  picture_colours& colours = picture.colours;
  if (info.colour_type == png_colour_type::palette) {
    colours.from = picture_colours::kind::png_palette;
    colours.palette = std::move(info.palette);
  } else {
    colours.from = picture_colours::kind::png_grey;
    colours.grey_depth = info.bit_depth;
  }
  return 0;
}

}  // namespace

int open_picture(std::span<const std::uint8_t> file, std::string_view name,
                 std::size_t memory_limit, picture_source& picture) {
  if (is_png(file)) return open_png(file, name, memory_limit, picture);
  picture.colours.from = picture_colours::kind::bmp_table;
  picture.colours.file = file;
  if (read_bitmap_header(file, name, picture.colours.bmp) != 0) return -1;
  return open_pixel_rows(file, picture.colours.bmp, name, memory_limit, picture.pixels);
}

bool value_blue(const picture_colours& colours, std::int64_t index, std::uint8_t& blue) {
  switch (colours.from) {
    case picture_colours::kind::bmp_table:
      return colour_blue(colours.file, colours.bmp, index, blue);
    case picture_colours::kind::png_palette:
      if (index < 0 || static_cast<std::uint64_t>(index) >= colours.palette.size() / 3) return false;
      blue = colours.palette[3 * static_cast<std::size_t>(index) + 2];
      return true;
    case picture_colours::kind::png_grey: {
      // A 16-bit sample's value is its high byte, which is its level in 8 bits.
      const std::int64_t levels = colours.grey_depth == 16 ? 256 : std::int64_t{1} << colours.grey_depth;
      if (index < 0 || index >= levels) return false;
      blue = colours.grey_depth == 16 ? static_cast<std::uint8_t>(index)
                                      : static_cast<std::uint8_t>(index * 255 / (levels - 1));
      return true;
    }
  }
  return false;
}

}  // namespace tilecut
