/*
 * Encodes a png_layout as PNG bytes for tests. build_png writes IHDR, the extra chunks, PLTE for
 * palette pictures, then IDAT chunks and IEND. The IDAT data is the output of png_filtered_rows,
 * compressed by zlib_stream. png_filtered_rows walks one full pass or the seven Adam7 passes,
 * packs each row with packed_row, and filters it with the layout's filter types in rotation. The
 * rotation counts rows across all passes.
 */
#include "support/png_builder.h"

#include <libdeflate.h>

#include <cstdlib>

namespace tilecut_test {
namespace {

// The first column and row of a pass, and its column and row steps.
struct pass {
  std::uint32_t x0, y0, dx, dy;
};
// The seven Adam7 passes, in the order PNG stores them.
const std::vector<pass> adam7 = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                 {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// Samples per pixel: grey and palette pictures have one.
unsigned channels(std::uint8_t colour_type) {
  switch (colour_type) {
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 1;
  }
}

void put_u32be(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The packed samples of the pixels x0, x0 + dx, ... of row y.
std::string packed_row(const png_layout& layout, std::uint32_t y, std::uint32_t x0,
                       std::uint32_t dx) {
  const unsigned n = channels(layout.colour_type);
  std::string row;
  unsigned bits = 0;
  unsigned used = 0;
  for (std::uint32_t x = x0; x < layout.width; x += dx) {
    for (unsigned c = 0; c < n; ++c) {
      const std::uint8_t value = layout.samples[(std::size_t{y} * layout.width + x) * n + c];
      if (layout.bit_depth == 16) {
        row += static_cast<char>(value);
        row += '\x5A';
      } else if (layout.bit_depth == 8) {
        row += static_cast<char>(value);
      } else {
        // Depths below 8 are packed most significant first; at depth 2, the values 1, 2, 3, 0 give
        // 0b01101100, that is 0x6C.
        bits = bits << layout.bit_depth | value;
        used += layout.bit_depth;
        if (used == 8) {
          row += static_cast<char>(bits);
          bits = used = 0;
        }
      }
    }
  }
  // A partly filled last byte is shifted to the left and padded with zero bits: at depth 4, a lone
  // 5 gives 0x50.
  if (used > 0) row += static_cast<char>(bits << (8 - used));
  return row;
}

unsigned paeth(unsigned a, unsigned b, unsigned c) {
  const int p = static_cast<int>(a + b) - static_cast<int>(c);
  const int pa = std::abs(p - static_cast<int>(a));
  const int pb = std::abs(p - static_cast<int>(b));
  const int pc = std::abs(p - static_cast<int>(c));
  // On ties, a is preferred over b, and b over c.
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

std::string filtered(std::uint8_t type, const std::string& row, const std::string& previous,
                     std::size_t step) {
  std::string out(1, static_cast<char>(type));
  for (std::size_t i = 0; i < row.size(); ++i) {
    const unsigned x = static_cast<std::uint8_t>(row[i]);
    // a is the byte one pixel to the left, b the byte above, c the byte above and to the left.
    // Each is zero off the left edge or on a pass's first row.
    const unsigned a = i >= step ? static_cast<std::uint8_t>(row[i - step]) : 0u;
    const unsigned b = previous.empty() ? 0u : static_cast<std::uint8_t>(previous[i]);
    const unsigned c = !previous.empty() && i >= step ? static_cast<std::uint8_t>(previous[i - step]) : 0u;
    const unsigned predictions[5] = {0, a, b, (a + b) / 2, paeth(a, b, c)};
    // Types above 4 pick a predictor by type % 5, while the filter byte written keeps the given
    // type.
    out += static_cast<char>((x - predictions[type % 5]) & 0xFF);
  }
  return out;
}

}  // namespace

std::string png_filtered_rows(const png_layout& layout) {
  const std::vector<pass> passes = layout.interlaced ? adam7 : std::vector<pass>{{0, 0, 1, 1}};
  // Bytes per whole pixel, at least 1: 8-bit RGB gives 3, 16-bit RGBA gives 8, and 2-bit grey
  // gives 1.
  const std::size_t step = std::max<std::size_t>(1, channels(layout.colour_type) * layout.bit_depth / 8);
  std::string raw;
  std::size_t row_number = 0;
  for (const pass& p : passes) {
    // A pass that starts past the right edge has no pixels and writes no rows.
    if (p.x0 >= layout.width) continue;
    // Reset for each pass, so the first row of each pass filters as if the row above were zeros.
    std::string previous;
    for (std::uint32_t y = p.y0; y < layout.height; y += p.dy) {
      const std::string row = packed_row(layout, y, p.x0, p.dx);
      // row_number runs on across passes, so the filter rotation does not restart with each pass.
      const std::uint8_t type = layout.filters[row_number++ % layout.filters.size()];
      raw += filtered(type, row, previous, step);
      previous = row;
    }
  }
  return raw;
}

std::string zlib_stream(const std::string& bytes) {
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(9);
  // Sized to libdeflate's bound, then cut to the length actually written.
  std::string out(libdeflate_zlib_compress_bound(compressor, bytes.size()), '\0');
  out.resize(libdeflate_zlib_compress(compressor, bytes.data(), bytes.size(), out.data(), out.size()));
  libdeflate_free_compressor(compressor);
  return out;
}

std::string png_chunk(const std::string& type, const std::string& data) {
  std::string chunk;
  put_u32be(chunk, static_cast<std::uint32_t>(data.size()));
  const std::string type_and_data = type + data;
  chunk += type_and_data;
  // The CRC covers the type and the data, not the length.
  put_u32be(chunk, libdeflate_crc32(0, type_and_data.data(), type_and_data.size()));
  return chunk;
}

std::string build_png(const png_layout& layout) {
  std::string header;
  put_u32be(header, layout.width);
  put_u32be(header, layout.height);
  header += static_cast<char>(layout.bit_depth);
  header += static_cast<char>(layout.colour_type);
  // Compression method and filter method, both 0.
  header += std::string(2, '\0');
  header += static_cast<char>(layout.interlaced ? 1 : 0);
  std::string file = "\x89PNG\r\n\x1a\n" + png_chunk("IHDR", header);
  for (const auto& [type, data] : layout.extra_chunks) file += png_chunk(type, data);
  if (layout.colour_type == 3) {
    file += png_chunk("PLTE", std::string(layout.palette.begin(), layout.palette.end()));
  }
  const std::string stream = zlib_stream(png_filtered_rows(layout));
  // Rounds up: a 100-byte stream over 3 chunks gives parts of 34, 34 and 32. A stream shorter than
  // the chunk count gives fewer chunks.
  const std::size_t part = (stream.size() + static_cast<std::size_t>(layout.image_data_chunks) - 1) /
                           static_cast<std::size_t>(layout.image_data_chunks);
  for (std::size_t at = 0; at < stream.size(); at += part) file += png_chunk("IDAT", stream.substr(at, part));
  return file + png_chunk("IEND", "");
}

}  // namespace tilecut_test
