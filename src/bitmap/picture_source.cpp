/*
 * Opens a BMP or PNG file into a picture_source and matches its pixels to positions in a colour
 * list. open_picture, or open_png for a PNG, fills `pixels` with 8-bit value rows or, for
 * full-colour data, only the width and height. It records in `colours.from` which of five sources
 * gives a pixel's colour. value_blue, value_colour and colour_at all switch on that kind. A
 * full-colour bitmap is read straight from the `colours.file` span, so the file's bytes must
 * outlive the picture. match_colours builds a new buffer of list positions and uses a 256-entry
 * table whenever value rows exist.
 */
#include "bitmap/picture_source.h"

#include <cstdint>

#include "common/messages.h"

namespace tilecut {
namespace {

// PNG counterpart of open_picture. When the colours cannot be derived from a value (full colour,
// or 16-bit grey with tRNS), it only inflates the samples into png_samples. Otherwise it builds
// 8-bit value rows.
int open_png(std::span<const std::uint8_t> file, std::string_view name, std::size_t memory_limit,
             bool by_colour, picture_source& picture) {
  png_info info;
  if (!read_png_info(file, info)) {
    report(messages::corrupt_data, name, {damage::png_chunks});
    return -1;
  }
  // Without by_colour, a full-colour PNG has no value rows to give, so it is refused before any
  // inflating.
  if (!by_colour && is_full_colour(info)) {
    report(messages::full_colour, name);
    return -1;
  }
  picture_colours& colours = picture.colours;
  if (by_colour && !png_colour_follows_value(info)) {
    // Only width and height are set here; top_row stays null, so colour_at must read these pixels
    // through png_samples.
    if (open_png_samples(info, name, memory_limit, picture.png_samples) != 0) return -1;
    picture.pixels.rows.width = static_cast<std::int32_t>(info.width);
    picture.pixels.rows.rows = static_cast<std::int32_t>(info.height);
    colours.from = picture_colours::kind::png_direct;
  } else {
    if (open_png_rows(info, name, memory_limit, picture.pixels) != 0) return -1;
    colours.from = info.colour_type == png_colour_type::palette ? picture_colours::kind::png_palette
                                                                : picture_colours::kind::png_grey;
  }
  // The IDAT spans point into the file and are spent once inflated; clearing them leaves the
  // stored info holding the header, PLTE and tRNS.
  info.image_data.clear();
  colours.png = std::move(info);
  return 0;
}

}  // namespace

int open_picture(std::span<const std::uint8_t> file, std::string_view name,
                 std::size_t memory_limit, bool by_colour, picture_source& picture) {
  if (is_png(file)) return open_png(file, name, memory_limit, by_colour, picture);
  // Set before the header is read so a bitmap with a colour table needs nothing more; it is
  // overwritten only for full colour.
  picture.colours.from = picture_colours::kind::bmp_table;
  picture.colours.file = file;
  bitmap_header& header = picture.colours.bmp;
  if (read_bitmap_header(file, name, header, by_colour) != 0) return -1;
  if (!is_full_colour(header)) {
    return open_pixel_rows(file, header, name, memory_limit, picture.pixels);
  }
  // Every pixel of a full-colour bitmap is read where it is stored.
  if (header.height == INT32_MIN || !stored_rows_fit(file, header)) {
    report(messages::corrupt_data, name, {header.height == INT32_MIN ? damage::size : damage::rows});
    return -1;
  }
  picture.colours.from = picture_colours::kind::bmp_direct;
  picture.pixels.rows.width = header.width;
  // A negative height is a top-down bitmap: -40 gives 40 rows.
  picture.pixels.rows.rows = header.height < 0 ? -header.height : header.height;
  return 0;
}

// Direct kinds have no colour per value, so they give false.
bool value_blue(const picture_colours& colours, std::int64_t index, std::uint8_t& blue) {
  switch (colours.from) {
    case picture_colours::kind::bmp_table:
      return colour_blue(colours.file, colours.bmp, index, blue);
    case picture_colours::kind::bmp_direct:
    case picture_colours::kind::png_direct:
      return false;
    case picture_colours::kind::png_palette: {
      const std::vector<std::uint8_t>& palette = colours.png.palette;
      // A palette index indexes PLTE triples: index 2 takes blue from palette[8].
      if (index < 0 || static_cast<std::uint64_t>(index) >= palette.size() / 3) return false;
      blue = palette[3 * static_cast<std::size_t>(index) + 2];
      return true;
    }
    case picture_colours::kind::png_grey: {
      // A 16-bit sample's value is its high byte, which is its level in 8 bits.
      const std::uint8_t depth = colours.png.bit_depth;
      const std::int64_t levels = depth == 16 ? 256 : std::int64_t{1} << depth;
      if (index < 0 || index >= levels) return false;
      // At depth 4 there are 16 levels, so index 5 scales to 5 * 255 / 15 = 85.
      blue = depth == 16 ? static_cast<std::uint8_t>(index)
                         : static_cast<std::uint8_t>(index * 255 / (levels - 1));
      return true;
    }
  }
  return false;
}

// Only 16-bit grey reaches the shift. Value 0x12 becomes sample 0x1200, whose high byte is again
// 0x12, so png_value_colour sees a full 16-bit sample.
pixel_colour value_colour(const picture_colours& colours, std::uint8_t value) {
  switch (colours.from) {
    case picture_colours::kind::bmp_table: {
      pixel_colour colour;
      colour.index = value;
      colour.has_colour = colour_rgb(colours.file, colours.bmp, value, colour.rgb);
      return colour;
    }
    case picture_colours::kind::png_palette:
    case picture_colours::kind::png_grey:
      return png_value_colour(colours.png, colours.png.bit_depth == 16 ? unsigned{value} << 8 : value);
    case picture_colours::kind::bmp_direct:
    case picture_colours::kind::png_direct:
      break;
  }
  // Direct kinds have no colour for a value; their pixels go through colour_at instead.
  pixel_colour none;
  none.has_colour = false;
  return none;
}

// For a full-colour bitmap, the pixel's bytes are found from the stored row via pixel_offset (at x
// 0), plus x times the bytes per pixel.
pixel_colour colour_at(const picture_source& picture, std::int32_t x, std::int32_t y) {
  const picture_colours& colours = picture.colours;
  if (colours.from == picture_colours::kind::png_direct) {
    return png_pixel_colour(colours.png, picture.png_samples.get(), static_cast<std::uint32_t>(x),
                            static_cast<std::uint32_t>(y));
  }
  if (colours.from == picture_colours::kind::bmp_direct) {
    pixel_colour colour;
    const bitmap_header& header = colours.bmp;
    const std::int64_t stride = row_stride(header.bit_count, header.width);
    const std::uint32_t bytes = header.bit_count / 8u;
    const auto at = static_cast<std::size_t>(header.pixel_array_offset +
                                             pixel_offset(stride, header.height, 0, y) +
                                             std::int64_t{x} * bytes);
    std::uint32_t bits = 0;
    // Bytes are little-endian: 0x10, 0x20, 0x30 give bits 0x302010, which masked_colour splits by
    // the header's masks.
    for (std::uint32_t i = 0; i < bytes; ++i) bits |= std::uint32_t{colours.file[at + i]} << (8 * i);
    masked_colour(header, bits, colour.rgb, colour.alpha);
    return colour;
  }
  // Every other kind has value rows, indexed by row y and column x.
  return value_colour(colours, picture.pixels.rows.row(y)[x]);
}

namespace {

// The position a pixel takes: that of `transparent` at alpha 0, else that of
// its colour when it is opaque; -1 when the list has none for it.
int position_for(const pixel_colour& colour, const colour_lookup& lookup,
                 std::optional<std::uint8_t> transparent) {
  if (colour.alpha == 0) return transparent ? *transparent : -1;
  // Partly transparent pixels and indexes without a colour get no position; report_unmatched names
  // them.
  if (colour.alpha != 255 || !colour.has_colour) return -1;
  const std::optional<std::uint8_t> position = lookup.position_of(colour.rgb);
  return position ? *position : -1;
}

int report_unmatched(const pixel_colour& colour, std::int32_t x, std::int32_t y,
                     std::string_view name) {
  // Partial alpha is reported first, whatever the colour. Every path returns -1 so the caller can
  // return it directly.
  if (colour.alpha != 0 && colour.alpha != 255) {
    report(messages::half_transparent, name, place_text(x, y) + " " + std::to_string(colour.alpha));
    return -1;
  }
  const std::string what = colour.alpha == 0    ? std::string("transparent")
                           : colour.has_colour ? colour_text(colour.rgb)
                                               : "index " + std::to_string(colour.index);
  report(messages::colour_not_listed, name, place_text(x, y) + " " + what);
  return -1;
}

// Only the two direct kinds lack value rows.
bool has_value_rows(const picture_colours& colours) {
  return colours.from != picture_colours::kind::bmp_direct &&
         colours.from != picture_colours::kind::png_direct;
}

}  // namespace

int match_colours(const picture_source& picture, const picture_area& area,
                  const colour_list& list, std::string_view name, std::size_t memory_limit,
                  bitmap_pixels& matched) {
  // The product is taken in 64 bits: a 1000×1000 area needs 1,000,000 bytes, compared with
  // memory_limit.
  const std::uint64_t size = std::uint64_t(area.width) * std::uint64_t(area.height);
  if (size > memory_limit) {
    report(messages::out_of_memory);
    return -1;
  }
  matched.decoded = platform::allocate_buffer(static_cast<std::size_t>(size), false);
  if (!matched.decoded) {
    report(messages::out_of_memory);
    return -1;
  }
  const colour_lookup lookup(list);
  const std::optional<std::uint8_t> transparent = list.transparent_position();
  // A picture of values has at most 256 colours: each is matched once.
  const bool by_value = has_value_rows(picture.colours);
  // int16 holds -1 beside positions 0 to 255. A value no pixel uses may map to -1 without any
  // error.
  std::int16_t value_positions[256] = {};
  if (by_value) {
    for (int value = 0; value < 256; ++value) {
      value_positions[value] = static_cast<std::int16_t>(position_for(
          value_colour(picture.colours, static_cast<std::uint8_t>(value)), lookup, transparent));
    }
  }
  std::uint8_t* out = matched.decoded.get();
  for (std::int32_t y = 0; y < area.height; ++y) {
    const std::uint8_t* values = by_value ? picture.pixels.rows.row(area.y + y) + area.x : nullptr;
    for (std::int32_t x = 0; x < area.width; ++x) {
      const int position =
          by_value ? value_positions[values[x]]
                   : position_for(colour_at(picture, area.x + x, area.y + y), lookup, transparent);
      // Stops at the first unmatched pixel, row by row, recomputing its colour for the message.
      // matched.rows is left unset.
      if (position < 0) {
        return report_unmatched(colour_at(picture, area.x + x, area.y + y), area.x + x,
                                area.y + y, name);
      }
      *out++ = static_cast<std::uint8_t>(position);
    }
  }
  // The output is contiguous and top-down, one byte per pixel, so its step is the area's width.
  matched.rows.top_row = matched.decoded.get();
  matched.rows.step = area.width;
  matched.rows.width = area.width;
  matched.rows.rows = area.height;
  return 0;
}

bool listed_blue(const colour_list& list, std::int64_t index, std::uint8_t& blue) {
  // Out-of-range positions and transparent entries have no blue. Otherwise it is the low byte of
  // the entry's rgb.
  if (index < 0 || static_cast<std::uint64_t>(index) >= list.colours.size()) return false;
  const listed_colour& colour = list.colours[static_cast<std::size_t>(index)];
  if (colour.transparent) return false;
  blue = static_cast<std::uint8_t>(colour.rgb);
  return true;
}

}  // namespace tilecut
