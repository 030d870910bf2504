#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The FR tile file: a 16-byte header, then the body, every field little-endian.
//
//   0  "FRBM"
//   4  u16  the file's length in 16-byte units, rounded up (low 16 bits)
//   6  u16  0
//   8  u8   tiles across: width / 8 (low 8 bits)
//   9  u8   tiles down: height / 8 (low 8 bits)
//  10  u8   1
//  11  u8   0
//  12  4 x u8  shade of slots 0 to 3
//  16  body: the tile words in walk order, each low byte first, in width / 8 + 1
//      columns of tiles (one more than a width that is a multiple of 8 has:
//      files in use have this size); bytes no word reaches are 0.
//
// Files written from 1-bit sources by earlier versions stored one byte a tile
// row (plane 0 alone) in the same columns; the reader still takes them.
namespace tilecut {

inline constexpr std::size_t fr_header_size = 16;
inline constexpr std::size_t fr_shade_offset = 12;

// The length of an FR tile file for a region; bit_count 1 gives the
// one-byte-a-row layout of old 1-bit files, any other the word layout.
std::int64_t output_size(std::uint16_t bit_count, std::int32_t width, std::int32_t height);

// Fills the 16 header bytes of a file of `size` bytes for the region, with
// shade bytes 0.
void write_fr_header(std::uint8_t* header, std::int64_t size, std::int32_t width,
                     std::int32_t height);

// A file starts with "FRBM".
bool is_fr_file(std::span<const std::uint8_t> file);

// What an FR tile file holds: the walked tiles, `columns` across and `rows`
// down in walk order, eight words each, and the header's shade bytes.
struct fr_contents {
  std::vector<std::uint16_t> words;
  std::int64_t columns = 0;
  std::int64_t rows = 0;
  std::uint8_t shades[4] = {0, 0, 0, 0};
};

// Reads a file back. The extra column of tiles is taken as walked when it
// holds a non-zero byte (the width was not a multiple of 8). False when the
// header and the length do not describe a file tilecut writes.
bool parse_fr_file(std::span<const std::uint8_t> file, fr_contents& contents);

}  // namespace tilecut
