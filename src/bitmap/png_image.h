#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "bitmap/pixel_rows.h"

// PNG pictures: the chunks are read here, with the same bounds-checked
// readers as bitmaps; inflating and CRCs are libdeflate's; the rows are
// unfiltered and de-interlaced here. A palette picture gives its indices as
// pixel values, a grey one its samples (the high byte of a 16-bit sample).
namespace tilecut {

inline constexpr std::uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The file starts with the PNG signature.
bool is_png(std::span<const std::uint8_t> file);

enum class png_colour_type : std::uint8_t {
  grey = 0,
  rgb = 2,
  palette = 3,
  grey_alpha = 4,
  rgba = 6,
};

// What tilecut keeps of a PNG's chunks.
struct png_info {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t bit_depth = 0;
  png_colour_type colour_type = png_colour_type::grey;
  bool interlaced = false;
  std::vector<std::uint8_t> palette;  // PLTE: red, green, blue for each entry
  std::vector<std::uint8_t> transparency;  // tRNS, as stored
  std::vector<std::span<const std::uint8_t>> image_data;  // the IDAT chunks' data, in order
};

// Reads and checks the chunks: the signature, every chunk's CRC, IHDR first
// and with values a PNG may hold, PLTE for a palette picture,
// image data, IEND. False when the file is damaged.
bool read_png_info(std::span<const std::uint8_t> file, png_info& info);

// A picture of RGB, RGBA or grey with alpha: its pixels have colours, not values.
bool is_full_colour(const png_info& info);

// Bytes the inflated image data holds: every pass's rows, each a filter byte
// and its packed samples; 0 when that would not fit 64 bits.
std::uint64_t inflated_size(const png_info& info);

// Inflates and unfilters the image data into `samples`: every pass's rows, each
// a filter byte and its samples. Prints the message and returns -1 as
// open_png_rows does.
int open_png_samples(const png_info& info, std::string_view name, std::size_t memory_limit,
                     platform::byte_buffer& samples);

// The colour of one pixel: RGB (16-bit channels give their high byte) and
// alpha (0 for the colour tRNS names, else an alpha channel's, else 255).
// A palette index that PLTE does not hold has no colour.
struct pixel_colour {
  bool has_colour = true;
  std::uint32_t rgb = 0;  // 0xRRGGBB
  std::uint8_t alpha = 255;
  std::uint32_t index = 0;  // the palette index, for a picture that has one
};

pixel_colour png_pixel_colour(const png_info& info, const std::uint8_t* samples, std::uint32_t x,
                              std::uint32_t y);

// A palette or grey picture whose pixels' colours follow from their values
// alone: all but a 16-bit grey picture with tRNS, which names a whole sample.
bool png_colour_follows_value(const png_info& info);

// The colour of a palette index, or of a grey sample (a 16-bit one whole).
pixel_colour png_value_colour(const png_info& info, unsigned sample);

// Decodes a palette or grey picture into 8-bit rows of pixel values. Prints
// the message and returns -1 for image data that is damaged or would not
// inflate to the rows, or rows larger than memory_limit.
int open_png_rows(const png_info& info, std::string_view name, std::size_t memory_limit,
                  bitmap_pixels& pixels);

}  // namespace tilecut
