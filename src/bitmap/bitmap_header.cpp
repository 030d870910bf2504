/*
 * Reads a BMP file's headers into bitmap_header and turns its colour-table entries or full-colour
 * pixels into 0xRRGGBB. read_bitmap_header checks the magic and the information header size, makes
 * sure the file holds that header, then fills the fields from the OS/2 1.x or the Windows layout.
 * Full-colour depths leave through read_masks, while palette depths must pass the bit count and
 * compression checks. Each refusal prints one message and returns -1. colour_rgb reads the table
 * after the information header, never past the file end or the pixel array offset.
 */
#include "bitmap/bitmap_header.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "common/byte_order.h"
#include "common/messages.h"

namespace tilecut {
namespace {

// The file header is 14 bytes, so the information header and its size field begin at offset 14.
constexpr std::size_t file_header_size = 14;
constexpr std::uint32_t os2_info_size = 12;
constexpr std::uint32_t smallest_windows_info_size = 40;

int reject(const message& text, std::string_view name, std::initializer_list<figure> figures = {}) {
  report(text, name, figures);
  return -1;
}

int reject_damaged(std::string_view name) { return reject(messages::corrupt_data, name, {damage::headers}); }

// Exactly 12, or any size from 40 up: 40, 108 and 124 pass, while 16 and 39 do not.
bool known_info_size(std::uint32_t size) {
  return size == os2_info_size || size >= smallest_windows_info_size;
}

// The file holds the whole information header, so these reads cannot fail.
void read_os2_fields(std::span<const std::uint8_t> file, bitmap_header& header) {
  // The 16-bit fields widen into the signed ones, so width and height stay within 0 to 65535;
  // table entries after this header are 3 bytes with no reserved fourth.
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  read_u16le(file, 18, width);
  read_u16le(file, 20, height);
  read_u16le(file, 24, header.bit_count);
  header.width = width;
  header.height = height;  // OS/2 1.x rows are always stored bottom-up
  header.compression = compression_none;
  header.colour_count = 0;
  header.colour_entry_size = 3;
}

// Width and height keep their sign; compression and colour count come straight from the file, and
// each table entry has a reserved fourth byte.
void read_windows_fields(std::span<const std::uint8_t> file, bitmap_header& header) {
  read_s32le(file, 18, header.width);
  read_s32le(file, 22, header.height);
  read_u16le(file, 28, header.bit_count);
  read_u32le(file, 30, header.compression);
  read_u32le(file, 46, header.colour_count);
  header.colour_entry_size = 4;
}

bool known_compression(const bitmap_header& header) {
  switch (header.compression) {
    case compression_none:
      return true;
    // Run-length streams are bottom-up by definition; a top-down one is not valid.
    case compression_rle8:
      return header.bit_count == 8 && header.height >= 0;
    case compression_rle4:
      return header.bit_count == 4 && header.height >= 0;
    // Bit fields and every other code are refused for a 1, 4 or 8-bit bitmap.
    default:
      return false;
  }
}

bool full_colour_depth(std::uint16_t bit_count) {
  return bit_count == 16 || bit_count == 24 || bit_count == 32;
}

// The masks a full-colour bitmap's pixels are read with: the defaults of its
// depth, or bit fields after (or, in a larger header, inside) the information
// header. Only a bit-field alpha mask makes alpha: the fourth byte of a plain
// 32-bit pixel is not.
bool read_masks(std::span<const std::uint8_t> file, bitmap_header& header) {
  const bool bitfields = header.compression == compression_bitfields ||
                         header.compression == compression_alpha_bitfields;
  if (!bitfields) {
    if (header.compression != compression_none) return false;
    // Plain 16 bits is 5-5-5 with the top bit unused; 24 and 32 bits take blue in the lowest byte,
    // and alpha_mask is not set here.
    if (header.bit_count == 16) {
      header.red_mask = 0x7C00, header.green_mask = 0x03E0, header.blue_mask = 0x001F;
    } else {
      header.red_mask = 0xFF0000, header.green_mask = 0x00FF00, header.blue_mask = 0x0000FF;
    }
    return true;
  }
  // Bit fields are refused for 24-bit pixels.
  if (header.bit_count == 24 || header.info_size == os2_info_size) return false;
  // Offset 54 is just past a 40-byte information header: the masks follow it there, or lie inside
  // a header of 52 bytes or more; a file too short for them is refused.
  const std::size_t at = file_header_size + 40;
  const bool alpha_present =
      header.compression == compression_alpha_bitfields || header.info_size >= 56;
  if (!read_u32le(file, at, header.red_mask) || !read_u32le(file, at + 4, header.green_mask) ||
      !read_u32le(file, at + 8, header.blue_mask)) {
    return false;
  }
  if (alpha_present && !read_u32le(file, at + 12, header.alpha_mask)) return false;
  return true;
}

// A channel's bits scaled to 8 bits; 0 for an empty mask.
std::uint8_t channel_of(std::uint32_t bits, std::uint32_t mask) {
  if (mask == 0) return 0;
  unsigned shift = 0;
  while ((mask >> shift & 1u) == 0) ++shift;
  const std::uint64_t top = mask >> shift;
  const std::uint64_t value = (bits & mask) >> shift;
  // Scaled in 64 bits, since 255 times a 32-bit mask overflows 32: for mask 0x7C00 the shift is 10
  // and top is 31, so a field of 16 gives 16 * 255 / 31 = 131.
  return static_cast<std::uint8_t>(value * 255 / top);
}

}  // namespace

bool is_full_colour(const bitmap_header& header) { return full_colour_depth(header.bit_count); }

void masked_colour(const bitmap_header& header, std::uint32_t bits, std::uint32_t& rgb,
                   std::uint8_t& alpha) {
  rgb = std::uint32_t{channel_of(bits, header.red_mask)} << 16 |
        std::uint32_t{channel_of(bits, header.green_mask)} << 8 |
        channel_of(bits, header.blue_mask);
  alpha = header.alpha_mask == 0 ? 255 : channel_of(bits, header.alpha_mask);
}

int read_bitmap_header(std::span<const std::uint8_t> file, std::string_view name,
                       bitmap_header& header, bool full_colour) {
  if (file.size() < 2 || file[0] != 'B' || file[1] != 'M') {
    return reject(messages::not_bmp, name);
  }
  // Fails for a file shorter than 18 bytes.
  if (!read_u32le(file, 14, header.info_size)) return reject_damaged(name);
  if (!known_info_size(header.info_size)) {
    const std::string size = std::to_string(header.info_size);
    return reject(messages::unsupported_format, name,
                  {figure("ヘッダーサイズ " + size, "header size " + size)});
  }
  // Summed in 64 bits so a huge declared size cannot wrap past the check.
  if (file.size() < file_header_size + std::uint64_t{header.info_size}) return reject_damaged(name);
  // Cannot fail here: the file holds at least 14 + 12 = 26 bytes.
  read_u32le(file, 10, header.pixel_array_offset);
  if (header.info_size == os2_info_size) {
    read_os2_fields(file, header);
  } else {
    read_windows_fields(file, header);
  }
  if (full_colour && full_colour_depth(header.bit_count)) {
    if (!read_masks(file, header)) {
      return reject(messages::unsupported_format, name, {figure("ビットフィールド", "bit fields")});
    }
    // Full colour uses no colour table, so no entries are counted.
    header.colour_count = 0;
    return 0;
  }
  if (header.bit_count != 1 && header.bit_count != 4 && header.bit_count != 8) {
    return reject(messages::not_256_colours, name, {std::to_string(header.bit_count)});
  }
  // For example, 4 bits gives 16 entries.
  if (header.colour_count == 0) header.colour_count = std::uint32_t{1} << header.bit_count;
  if (!known_compression(header)) {
    const std::string compression = std::to_string(header.compression);
    // The message tells a top-down run-length bitmap apart.
    const bool top_down = header.height < 0;
    return reject(messages::unsupported_format, name,
                  {figure((top_down ? "上から下の行、圧縮 " : "圧縮 ") + compression,
                          (top_down ? "top-down rows, compression " : "compression ") + compression)});
  }
  return 0;
}

std::int64_t row_stride(std::uint16_t bit_count, std::int32_t width) {
  const std::int64_t bits = std::int64_t{bit_count} * width + 31;
  // Rounds up to a multiple of 32 bits: 5 pixels of 4 bits are 20 bits, (20 + 31) & ~31 = 32, so 4
  // bytes.
  return (bits & ~std::int64_t{31}) / 8;
}

bool colour_rgb(std::span<const std::uint8_t> file, const bitmap_header& header,
                std::int64_t index, std::uint32_t& rgb) {
  // The declared count bounds the index before any offset is formed.
  if (index < 0 || index >= std::int64_t{header.colour_count}) return false;
  // Entries reaching into the pixel array are pixels, not colours.
  const auto table_end =
      std::min<std::int64_t>(static_cast<std::int64_t>(file.size()), header.pixel_array_offset);
  // After a 40-byte header, entry 2 of 4-byte entries starts at 14 + 40 + 8 = 62.
  const std::int64_t entry = std::int64_t{file_header_size} + header.info_size +
                             std::int64_t{header.colour_entry_size} * index;
  // A 4-byte entry must fit whole, reserved byte included, not just its three colour bytes.
  if (entry + 3 > table_end || entry + header.colour_entry_size > table_end) return false;
  // Blue, green, red.
  const auto at = static_cast<std::size_t>(entry);
  rgb = std::uint32_t{file[at + 2]} << 16 | std::uint32_t{file[at + 1]} << 8 | file[at];
  return true;
}

bool colour_blue(std::span<const std::uint8_t> file, const bitmap_header& header,
                 std::int64_t index, std::uint8_t& blue) {
  std::uint32_t rgb = 0;
  if (!colour_rgb(file, header, index, rgb)) return false;
  blue = static_cast<std::uint8_t>(rgb);
  return true;
}

}  // namespace tilecut
