#include "formats/fr_format.h"

#include <algorithm>

#include "common/byte_order.h"
#include "formats/tile_word.h"

namespace tilecut {
namespace {

constexpr std::uint64_t byte_wrap = 256;  // header bytes 8 and 9 keep the low 8 bits

// How a body is laid out: `down` rows of tiles, each tile row of
// `stored_columns` tiles taking `bytes_per_row` bytes a tile.
struct fr_layout {
  std::uint64_t down = 0;
  std::uint64_t stored_columns = 0;
  std::uint64_t bytes_per_row = 2;
};

bool fixed_fields_valid(std::span<const std::uint8_t> file) {
  std::uint16_t length_units = 0;
  std::uint16_t reserved = 1;
  if (!read_u16le(file, 4, length_units) || !read_u16le(file, 6, reserved)) return false;
  const auto expected_units = static_cast<std::uint16_t>((file.size() + 15) / 16);
  return length_units == expected_units && reserved == 0 && file[10] == 1 && file[11] == 0;
}

// The body holds bytes_per_row * (width / 8 + 1) * height bytes. Tiles down
// comes from the header; when the header's count wrapped (or is 0 for a body
// that is not empty), the smallest count with the same low 8 bits that fits.
bool find_layout(std::uint64_t body, std::uint64_t across_byte, std::uint64_t down_byte,
                 fr_layout& layout) {
  if (body == 0) return down_byte == 0;
  for (std::uint64_t down = down_byte == 0 ? byte_wrap : down_byte; tile_size * down <= body;
       down += byte_wrap) {
    const std::uint64_t column_bytes = tile_size * down;
    if (body % column_bytes != 0) continue;
    const std::uint64_t per_tile_row = body / column_bytes;
    // The word layout is taken first: both fit only past 2040 pixels across.
    if (per_tile_row % 2 == 0 && (per_tile_row / 2 - 1) % byte_wrap == across_byte) {
      layout = {down, per_tile_row / 2, 2};
      return true;
    }
    if ((per_tile_row - 1) % byte_wrap == across_byte) {
      layout = {down, per_tile_row, 1};
      return true;
    }
  }
  return false;
}

// The walk stores width / 8 + 1 columns when the width is not a multiple of
// 8, and then fills the whole body; otherwise the last `down` tiles' worth of
// the body stays 0.
std::uint64_t walked_columns(std::span<const std::uint8_t> body, const fr_layout& layout) {
  const std::uint64_t tail = layout.bytes_per_row * tile_size * layout.down;
  const auto tail_start = body.end() - static_cast<std::ptrdiff_t>(tail);
  const bool tail_blank =
      std::all_of(tail_start, body.end(), [](std::uint8_t b) { return b == 0; });
  return tail_blank ? layout.stored_columns - 1 : layout.stored_columns;
}

bool read_words(std::span<const std::uint8_t> body, const fr_layout& layout, std::size_t count,
                std::vector<std::uint16_t>& words) {
  words.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (layout.bytes_per_row == 2) {
      if (!read_u16le(body, 2 * i, words[i])) return false;
    } else {
      if (i >= body.size()) return false;
      words[i] = body[i];  // plane 0 only
    }
  }
  return true;
}

}  // namespace

std::int64_t output_size(std::uint16_t bit_count, std::int32_t width, std::int32_t height) {
  const std::int64_t bytes_per_column = bit_count == 1 ? 1 : 2;
  return bytes_per_column * (width / 8 + 1) * std::int64_t{height} +
         static_cast<std::int64_t>(fr_header_size);
}

void write_fr_header(std::uint8_t* header, std::int64_t size, std::int32_t width,
                     std::int32_t height) {
  header[0] = 'F';
  header[1] = 'R';
  header[2] = 'B';
  header[3] = 'M';
  // Fields narrower than their values keep the low bits.
  store_u16le(header + 4, static_cast<std::uint16_t>((size + 15) / 16));
  store_u16le(header + 6, 0);
  header[8] = static_cast<std::uint8_t>(width / 8);
  header[9] = static_cast<std::uint8_t>(height / 8);
  header[10] = 1;
  header[11] = 0;
  std::fill_n(header + fr_shade_offset, 4, std::uint8_t{0});
}

bool is_fr_file(std::span<const std::uint8_t> file) {
  return file.size() >= 4 && file[0] == 'F' && file[1] == 'R' && file[2] == 'B' && file[3] == 'M';
}

bool parse_fr_file(std::span<const std::uint8_t> file, fr_contents& contents) {
  if (file.size() < fr_header_size || !is_fr_file(file) || !fixed_fields_valid(file)) {
    return false;
  }
  const std::span<const std::uint8_t> body = file.subspan(fr_header_size);
  fr_layout layout;
  if (!find_layout(body.size(), file[8], file[9], layout)) return false;
  contents = fr_contents{};
  std::copy_n(file.begin() + fr_shade_offset, 4, contents.shades);
  if (layout.down == 0) return true;
  const std::uint64_t columns = walked_columns(body, layout);
  const std::uint64_t count = columns * layout.down * tile_size;
  if (!read_words(body, layout, static_cast<std::size_t>(count), contents.words)) return false;
  contents.columns = static_cast<std::int64_t>(columns);
  contents.rows = static_cast<std::int64_t>(layout.down);
  return true;
}

}  // namespace tilecut
