/*
 * Parses a PNG's chunks into png_info, inflates its image data with libdeflate and undoes the row
 * filters. It then answers colour queries on the result. read_png_info checks the signature, CRCs
 * and chunk order, keeping spans to the IDAT data inside the file. open_png_samples inflates into
 * one buffer laid out pass by pass, each row after its filter byte, and unfilters it in place.
 * open_png_rows turns those samples into one 8-bit value per pixel. png_pixel_colour and
 * png_value_colour read colours from the samples or from a value. inflated_size, unfilter_passes,
 * spread_values and stored_row must step through the passes identically.
 */
#include "bitmap/png_image.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bitmap/png_filters.h"
#include "common/byte_order.h"
#include "common/messages.h"

namespace tilecut {
namespace {

constexpr std::size_t signature_size = sizeof png_signature;
constexpr std::uint32_t largest_dimension = 0x7FFFFFFF;
// Deflate packs at most 1032 bytes into one: image data shorter than the
// rows over this is damaged, and never inflated.
constexpr std::uint64_t deflate_max_ratio = 1032;

// A pass's first pixel (x0, y0) and its spacing (dx, dy) across and down.
struct adam7_pass {
  std::uint32_t x0, y0, dx, dy;
};
// The seven Adam7 passes, in stored order.
constexpr adam7_pass adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
// A picture that is not interlaced is treated as one pass covering every pixel.
constexpr adam7_pass whole_picture = {0, 0, 1, 1};

std::span<const adam7_pass> passes_of(const png_info& info) {
  if (info.interlaced) return adam7;
  return {&whole_picture, 1};
}

// Counts positions start, start + step, … below size. Size 10, start 4, step 8 gives (10 - 4 + 7)
// / 8 = 1; a size of 3 gives 0.
std::uint32_t pass_extent(std::uint32_t size, std::uint32_t start, std::uint32_t step) {
  return size > start ? (size - start + step - 1) / step : 0;
}

unsigned channels_of(png_colour_type type) {
  switch (type) {
    case png_colour_type::rgb:
      return 3;
    case png_colour_type::grey_alpha:
      return 2;
    case png_colour_type::rgba:
      return 4;
    case png_colour_type::grey:
    case png_colour_type::palette:
      break;
  }
  return 1;
}

// Bits are rounded up to whole bytes: 10 palette pixels at depth 1 take 2 bytes; 5 RGB pixels at
// 16 bits take 240 bits, which is 30 bytes.
std::uint64_t row_bytes(const png_info& info, std::uint32_t width) {
  const std::uint64_t bits = std::uint64_t{width} * channels_of(info.colour_type) * info.bit_depth;
  return (bits + 7) / 8;
}

// The bit depths a PNG may have for each colour type.
bool valid_depth(png_colour_type type, std::uint8_t depth) {
  switch (type) {
    case png_colour_type::grey:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case png_colour_type::palette:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case png_colour_type::rgb:
    case png_colour_type::grey_alpha:
    case png_colour_type::rgba:
      return depth == 8 || depth == 16;
  }
  return false;
}

// IHDR is exactly 13 bytes: width, height, then depth, colour type, compression, filter and
// interlace bytes. Compression and filter methods must be 0, and interlace only 0 or 1.
bool read_header_chunk(std::span<const std::uint8_t> data, png_info& info) {
  if (data.size() != 13) return false;
  if (!read_u32be(data, 0, info.width) || !read_u32be(data, 4, info.height)) return false;
  const std::uint8_t type = data[9];
  if (type != 0 && type != 2 && type != 3 && type != 4 && type != 6) return false;
  info.bit_depth = data[8];
  info.colour_type = static_cast<png_colour_type>(type);
  info.interlaced = data[12] == 1;
  return info.width >= 1 && info.width <= largest_dimension && info.height >= 1 &&
         info.height <= largest_dimension && valid_depth(info.colour_type, info.bit_depth) &&
         data[10] == 0 && data[11] == 0 && data[12] <= 1;
}

bool is_letter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool chunk_is(std::span<const std::uint8_t> type, const char* name) {
  return std::memcmp(type.data(), name, 4) == 0;
}

}  // namespace

bool is_png(std::span<const std::uint8_t> file) {
  return file.size() >= signature_size &&
         std::equal(std::begin(png_signature), std::end(png_signature), file.begin());
}

// Each chunk is a length, a four-letter type, its data and a CRC over type and data. The first
// chunk must be IHDR, and the loop ends only at IEND. A later PLTE or tRNS replaces an earlier
// one, and IDAT data is kept in file order.
bool read_png_info(std::span<const std::uint8_t> file, png_info& info) {
  info = png_info{};
  if (!is_png(file)) return false;
  bool have_header = false;
  std::size_t at = signature_size;
  for (;;) {
    std::uint32_t length = 0;
    if (!read_u32be(file, at, length) || length > largest_dimension) return false;
    // read_u32be succeeded, so at + 4 is within the file. The rest must hold the type, the data
    // and the CRC: length + 8 bytes.
    if (file.size() - at - 4 < std::uint64_t{length} + 8) return false;
    const std::span<const std::uint8_t> type_and_data = file.subspan(at + 4, length + 4);
    const std::span<const std::uint8_t> type = type_and_data.first(4);
    const std::span<const std::uint8_t> data = type_and_data.subspan(4);
    std::uint32_t crc = 0;
    read_u32be(file, at + 8 + length, crc);
    if (libdeflate_crc32(0, type_and_data.data(), type_and_data.size()) != crc) return false;
    if (!std::all_of(type.begin(), type.end(), is_letter)) return false;
    at += std::size_t{length} + 12;
    if (!have_header) {
      if (!chunk_is(type, "IHDR") || !read_header_chunk(data, info)) return false;
      have_header = true;
    } else if (chunk_is(type, "PLTE")) {
      if (data.empty() || data.size() % 3 != 0 || data.size() > 3 * 256) return false;
      info.palette.assign(data.begin(), data.end());
    } else if (chunk_is(type, "tRNS")) {
      info.transparency.assign(data.begin(), data.end());
    } else if (chunk_is(type, "IDAT")) {
      info.image_data.push_back(data);
    } else if (chunk_is(type, "IEND")) {
      break;
    } else if ((type[0] & 0x20) == 0) {
      return false;  // a critical chunk no decoder may skip
    }
  }
  // Needs image data and, for a palette type, a PLTE.
  if (info.image_data.empty()) return false;
  return info.colour_type != png_colour_type::palette || !info.palette.empty();
}

// The types with more than one channel.
bool is_full_colour(const png_info& info) {
  return info.colour_type == png_colour_type::rgb ||
         info.colour_type == png_colour_type::grey_alpha ||
         info.colour_type == png_colour_type::rgba;
}

// Sums, per pass, the rows times their bytes plus one filter byte. A non-interlaced 10×4 palette
// picture at 8 bits needs (10 + 1) × 4 = 44 bytes.
std::uint64_t inflated_size(const png_info& info) {
  std::uint64_t total = 0;
  for (const adam7_pass& pass : passes_of(info)) {
    const std::uint32_t width = pass_extent(info.width, pass.x0, pass.dx);
    const std::uint32_t height = pass_extent(info.height, pass.y0, pass.dy);
    if (width == 0 || height == 0) continue;
    total += (row_bytes(info, width) + 1) * height;
  }
  return total;
}

namespace {

// The value of sample j of an unfiltered row of one-channel samples: the
// sample itself, or its high byte at 16 bits.
std::uint8_t sample_value(const std::uint8_t* row, std::uint32_t j, std::uint8_t depth) {
  // Below 8 bits, samples are packed from the high bits. At depth 2, sample 5 starts at bit 10,
  // shifts by 8 - 2 - 2 = 4, and is (row[1] >> 4) & 3.
  switch (depth) {
    case 8:
      return row[j];
    case 16:
      return row[2 * std::size_t{j}];
    default: {
      const std::size_t bit = std::size_t{j} * depth;
      const unsigned shift = 8u - depth - static_cast<unsigned>(bit % 8);
      return static_cast<std::uint8_t>((row[bit / 8] >> shift) & ((1u << depth) - 1u));
    }
  }
}

int damaged(std::string_view name) {
  report(messages::corrupt_data, name, {damage::png_image_data});
  return -1;
}

int out_of_memory() {
  report(messages::out_of_memory);
  return -1;
}

struct decompressor_release {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Inflates all image data, which must give exactly `size` bytes.
bool inflate_image_data(const png_info& info, std::uint8_t* out, std::size_t size) {
  // A single IDAT is inflated where it lies; several are joined, since the zlib call takes one
  // contiguous input.
  std::vector<std::uint8_t> joined;
  std::span<const std::uint8_t> data = info.image_data.front();
  if (info.image_data.size() > 1) {
    for (std::span<const std::uint8_t> part : info.image_data) {
      joined.insert(joined.end(), part.begin(), part.end());
    }
    data = joined;
  }
  const std::unique_ptr<libdeflate_decompressor, decompressor_release> decompressor(
      libdeflate_alloc_decompressor());
  // With no size returned, libdeflate succeeds only when the output fills exactly `size` bytes, so
  // short data fails here.
  return decompressor && libdeflate_zlib_decompress(decompressor.get(), data.data(), data.size(),
                                                    out, size, nullptr) == LIBDEFLATE_SUCCESS;
}

// Unfilters every pass's rows in place; false at a filter type that is none.
bool unfilter_passes(const png_info& info, std::uint8_t* raw) {
  // Bytes per pixel for the filters, at least 1: RGBA at 16 bits gives 8, and grey at 4 bits gives
  // 0, raised to 1.
  const std::size_t step =
      std::max<std::size_t>(1, channels_of(info.colour_type) * info.bit_depth / 8);
  for (const adam7_pass& pass : passes_of(info)) {
    const std::uint32_t width = pass_extent(info.width, pass.x0, pass.dx);
    const std::uint32_t height = pass_extent(info.height, pass.y0, pass.dy);
    if (width == 0 || height == 0) continue;
    const auto length = static_cast<std::size_t>(row_bytes(info, width));
    // Each pass's first row has no row above it.
    const std::uint8_t* previous = nullptr;
    for (std::uint32_t y = 0; y < height; ++y) {
      // raw[0] is the row's filter byte; the filtered bytes follow it.
      if (!unfilter_row(raw[0], raw + 1, previous, length, step)) return false;
      previous = raw + 1;
      raw += length + 1;
    }
  }
  return true;
}

// Spreads the unfiltered samples of every pass into 8-bit rows.
void spread_values(const png_info& info, const std::uint8_t* raw, std::uint8_t* rows) {
  const std::size_t width = info.width;
  for (const adam7_pass& pass : passes_of(info)) {
    const std::uint32_t pass_width = pass_extent(info.width, pass.x0, pass.dx);
    const std::uint32_t pass_height = pass_extent(info.height, pass.y0, pass.dy);
    if (pass_width == 0 || pass_height == 0) continue;
    const auto length = static_cast<std::size_t>(row_bytes(info, pass_width));
    for (std::uint32_t y = 0; y < pass_height; ++y) {
      const std::uint8_t* row = raw + 1;
      // Row y of a pass is picture row y0 + y·dy, and its sample j lands in column x0 + j·dx. In
      // the pass starting at x 4 with dx 8, j = 1 is column 12.
      std::uint8_t* out = rows + (std::size_t{pass.y0} + std::size_t{y} * pass.dy) * width + pass.x0;
      for (std::uint32_t j = 0; j < pass_width; ++j) {
        out[std::size_t{j} * pass.dx] = sample_value(row, j, info.bit_depth);
      }
      raw += length + 1;
    }
  }
}

}  // namespace

int open_png_samples(const png_info& info, std::string_view name, std::size_t memory_limit,
                     platform::byte_buffer& samples) {
  const std::uint64_t size = inflated_size(info);
  // A size of 0 or one over memory_limit is reported as running out of memory.
  if (size == 0 || size > memory_limit) return out_of_memory();
  std::uint64_t compressed = 0;
  for (std::span<const std::uint8_t> part : info.image_data) compressed += part.size();
  // For example, 1,032,000 inflated bytes need at least 1000 compressed bytes, or the data is
  // reported damaged without inflating.
  if (size / deflate_max_ratio > compressed) return damaged(name);

  samples = platform::allocate_buffer(static_cast<std::size_t>(size), false);
  if (!samples) return out_of_memory();
  if (!inflate_image_data(info, samples.get(), static_cast<std::size_t>(size)) ||
      !unfilter_passes(info, samples.get())) {
    // On failure the buffer is freed, so `samples` is left empty.
    samples.reset();
    return damaged(name);
  }
  return 0;
}

int open_png_rows(const png_info& info, std::string_view name, std::size_t memory_limit,
                  bitmap_pixels& pixels) {
  // The value rows are checked against the limit before anything is inflated.
  const std::uint64_t value_bytes = std::uint64_t{info.width} * info.height;
  if (value_bytes > memory_limit) return out_of_memory();
  platform::byte_buffer raw;
  if (open_png_samples(info, name, memory_limit, raw) != 0) return -1;
  pixels.rows.width = static_cast<std::int32_t>(info.width);
  pixels.rows.rows = static_cast<std::int32_t>(info.height);
  // 8-bit samples in one pass are the rows already, each after its filter byte.
  if (info.bit_depth == 8 && !info.interlaced) {
    pixels.rows.top_row = raw.get() + 1;
    // Each row is width + 1 bytes on from the last, stepping over the next row's filter byte.
    pixels.rows.step = static_cast<std::ptrdiff_t>(info.width) + 1;
    pixels.decoded = std::move(raw);
    return 0;
  }
  platform::byte_buffer rows =
      platform::allocate_buffer(static_cast<std::size_t>(value_bytes), false);
  if (!rows) return out_of_memory();
  spread_values(info, raw.get(), rows.get());
  pixels.rows.top_row = rows.get();
  pixels.rows.step = static_cast<std::ptrdiff_t>(info.width);
  pixels.decoded = std::move(rows);
  return 0;
}

namespace {

// Where pixel (x, y) is stored: its pass's row and its place in that row.
const std::uint8_t* stored_row(const png_info& info, const std::uint8_t* samples, std::uint32_t x,
                               std::uint32_t y, std::uint32_t& column) {
  if (!info.interlaced) {
    column = x;
    // Without interlacing, each stored row is its whole width plus the filter byte.
    return samples + (row_bytes(info, info.width) + 1) * y + 1;
  }
  for (const adam7_pass& pass : passes_of(info)) {
    const std::uint32_t width = pass_extent(info.width, pass.x0, pass.dx);
    const std::uint32_t height = pass_extent(info.height, pass.y0, pass.dy);
    if (width == 0 || height == 0) continue;
    const std::uint64_t row_length = row_bytes(info, width) + 1;
    // The first pass matching the pixel holds it. For (5, 3), only the last pass {0, 1, 1, 2}
    // matches, at column 5 of its row 1.
    if (x >= pass.x0 && y >= pass.y0 && (x - pass.x0) % pass.dx == 0 &&
        (y - pass.y0) % pass.dy == 0) {
      column = (x - pass.x0) / pass.dx;
      return samples + row_length * ((y - pass.y0) / pass.dy) + 1;
    }
    samples += row_length * height;
  }
  // Null only for a pixel that lies outside the picture.
  return nullptr;
}

// Sample `channel` of pixel `column`: its full value, 16 bits or fewer.
unsigned full_sample(const std::uint8_t* row, std::uint32_t column, unsigned channels,
                     unsigned channel, std::uint8_t depth) {
  const std::size_t n = std::size_t{column} * channels + channel;
  // 16-bit samples are stored big-endian, two bytes each.
  if (depth == 16) return unsigned{row[2 * n]} << 8 | row[2 * n + 1];
  return sample_value(row, static_cast<std::uint32_t>(n), depth);
}

// A sample as 8 bits: scaled up from fewer, the high byte of 16.
std::uint8_t eight_bits(unsigned sample, std::uint8_t depth) {
  // Fewer bits are scaled to the full range: at depth 2, sample 1 gives 85 and sample 3 gives 255.
  if (depth == 16) return static_cast<std::uint8_t>(sample >> 8);
  return static_cast<std::uint8_t>(sample * 255 / ((1u << depth) - 1));
}

unsigned transparency_sample(const png_info& info, std::size_t channel) {
  // tRNS holds one big-endian 16-bit sample per channel, for grey and RGB.
  return unsigned{info.transparency[2 * channel]} << 8 | info.transparency[2 * channel + 1];
}

}  // namespace

bool png_colour_follows_value(const png_info& info) {
  switch (info.colour_type) {
    case png_colour_type::palette:
      return true;
    case png_colour_type::grey:
      // A 16-bit sample's value is its high byte, but tRNS names a whole sample.
      return info.bit_depth < 16 || info.transparency.size() < 2;
    // RGB, grey with alpha and RGBA colours come from several samples.
    default:
      return false;
  }
}

pixel_colour png_value_colour(const png_info& info, unsigned sample) {
  pixel_colour colour;
  if (info.colour_type == png_colour_type::palette) {
    colour.index = sample;
    // A palette index past the PLTE entries has no colour; colour.index keeps it for the message.
    colour.has_colour = std::size_t{sample} * 3 + 3 <= info.palette.size();
    if (colour.has_colour) {
      const std::uint8_t* entry = info.palette.data() + 3 * std::size_t{sample};
      colour.rgb = std::uint32_t{entry[0]} << 16 | std::uint32_t{entry[1]} << 8 | entry[2];
    }
    // tRNS may be shorter than PLTE; indexes past it keep the default alpha.
    if (sample < info.transparency.size()) colour.alpha = info.transparency[sample];
    return colour;
  }
  colour.rgb = std::uint32_t{eight_bits(sample, info.bit_depth)} * 0x010101u;
  // The grey case compares the full sample with tRNS, so callers pass the 16-bit sample, not its
  // high byte.
  if (info.transparency.size() >= 2 && sample == transparency_sample(info, 0)) colour.alpha = 0;
  return colour;
}

pixel_colour png_pixel_colour(const png_info& info, const std::uint8_t* samples, std::uint32_t x,
                              std::uint32_t y) {
  std::uint32_t column = 0;
  const std::uint8_t* row = stored_row(info, samples, x, y, column);
  // A pixel outside the picture gets a default pixel_colour.
  if (!row) return pixel_colour{};
  const unsigned channels = channels_of(info.colour_type);
  const std::uint8_t depth = info.bit_depth;
  const auto sample = [&](unsigned channel) { return full_sample(row, column, channels, channel, depth); };
  switch (info.colour_type) {
    case png_colour_type::palette:
    case png_colour_type::grey:
      return png_value_colour(info, sample(0));
    case png_colour_type::grey_alpha: {
      pixel_colour colour;
      colour.rgb = std::uint32_t{eight_bits(sample(0), depth)} * 0x010101u;
      colour.alpha = eight_bits(sample(1), depth);
      return colour;
    }
    case png_colour_type::rgb:
    case png_colour_type::rgba: {
      pixel_colour colour;
      const unsigned r = sample(0), g = sample(1), b = sample(2);
      colour.rgb = std::uint32_t{eight_bits(r, depth)} << 16 |
                   std::uint32_t{eight_bits(g, depth)} << 8 | eight_bits(b, depth);
      if (info.colour_type == png_colour_type::rgba) {
        colour.alpha = eight_bits(sample(3), depth);
      } else if (info.transparency.size() >= 6 && r == transparency_sample(info, 0) &&
                 g == transparency_sample(info, 1) && b == transparency_sample(info, 2)) {
        colour.alpha = 0;
      }
      return colour;
    }
  }
  return pixel_colour{};
}

}  // namespace tilecut
