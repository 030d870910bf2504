#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tilecut {

// The header fields tilecut reads, little-endian. Offsets are those of a
// Windows information header (40 bytes or more); a 12-byte OS/2 1.x header
// keeps 16-bit width, height and bit count at 18, 20 and 24 instead.
struct bitmap_header {
  std::uint32_t pixel_array_offset = 0;  // 10: where the pixel rows (or run-length stream) begin
  std::uint32_t info_size = 0;           // 14: size the information header declares
  std::int32_t width = 0;                // 18
  std::int32_t height = 0;               // 22: negative when rows are stored top-down
  std::uint16_t bit_count = 0;           // 28: 1, 4 or 8 once the header is accepted
  std::uint32_t compression = 0;         // 30: none for an OS/2 header
  std::uint32_t colour_count = 0;        // 46 when not 0, else 2 to the bit count
  std::uint32_t colour_entry_size = 4;   // bytes of a colour-table entry: 3 after an OS/2 header
  // A full-colour bitmap's channels (16, 24 or 32 bits): where each lies in a
  // pixel; alpha 0 when the pixels have none.
  std::uint32_t red_mask = 0, green_mask = 0, blue_mask = 0, alpha_mask = 0;
};

inline constexpr std::uint32_t compression_none = 0;
inline constexpr std::uint32_t compression_rle8 = 1;
inline constexpr std::uint32_t compression_rle4 = 2;
inline constexpr std::uint32_t compression_bitfields = 3;
inline constexpr std::uint32_t compression_alpha_bitfields = 6;

// Checks, in this order, the magic, the information header size (12, or 40
// and more), that the file holds its headers, the bit count (1, 4 or 8) and
// the compression (none, RLE8 for 8 bits, RLE4 for 4 bits; run-length rows
// only bottom-up). Prints the message of the first check that fails and
// returns -1; 0 when all pass.
// `full_colour` (--palette) also takes 16, 24 and 32 bits per pixel,
// uncompressed or with bit fields, and reads their channel masks.
int read_bitmap_header(std::span<const std::uint8_t> file, std::string_view name,
                       bitmap_header& header, bool full_colour = false);

bool is_full_colour(const bitmap_header& header);

// The colour of a full-colour pixel's bits: 0xRRGGBB, each channel scaled to
// 8 bits, and its alpha (255 when the pixels have none).
void masked_colour(const bitmap_header& header, std::uint32_t bits, std::uint32_t& rgb,
                   std::uint8_t& alpha);

// Bytes of one stored row: the row's bits rounded up to whole 32-bit words.
std::int64_t row_stride(std::uint16_t bit_count, std::int32_t width);

// Blue byte of colour-table entry `index`; the table follows the information
// header. False when the table declares fewer entries, or when the entry does
// not lie wholly inside the file and before the pixel array.
bool colour_blue(std::span<const std::uint8_t> file, const bitmap_header& header,
                 std::int64_t index, std::uint8_t& blue);

// The whole colour of entry `index`, as 0xRRGGBB; false as for colour_blue.
bool colour_rgb(std::span<const std::uint8_t> file, const bitmap_header& header,
                std::int64_t index, std::uint32_t& rgb);

}  // namespace tilecut
