#include "bitmap/bitmap_header.h"

#include <algorithm>

#include "common/byte_order.h"
#include "common/messages.h"

namespace tilecut {
namespace {

constexpr std::size_t file_header_size = 14;
constexpr std::uint32_t os2_info_size = 12;
constexpr std::uint32_t smallest_windows_info_size = 40;

int reject(const message& text, std::string_view name) {
  report(text, name);
  return -1;
}

bool known_info_size(std::uint32_t size) {
  return size == os2_info_size || size >= smallest_windows_info_size;
}

// The file holds the whole information header, so these reads cannot fail.
void read_os2_fields(std::span<const std::uint8_t> file, bitmap_header& header) {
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
    default:
      return false;
  }
}

}  // namespace

int read_bitmap_header(std::span<const std::uint8_t> file, std::string_view name,
                       bitmap_header& header) {
  if (file.size() < 2 || file[0] != 'B' || file[1] != 'M') {
    return reject(messages::not_bmp, name);
  }
  if (!read_u32le(file, 14, header.info_size)) return reject(messages::corrupt_data, name);
  if (!known_info_size(header.info_size)) return reject(messages::unsupported_format, name);
  if (file.size() < file_header_size + std::uint64_t{header.info_size}) {
    return reject(messages::corrupt_data, name);
  }
  read_u32le(file, 10, header.pixel_array_offset);
  if (header.info_size == os2_info_size) {
    read_os2_fields(file, header);
  } else {
    read_windows_fields(file, header);
  }
  if (header.bit_count != 1 && header.bit_count != 4 && header.bit_count != 8) {
    return reject(messages::not_256_colours, name);
  }
  if (header.colour_count == 0) header.colour_count = std::uint32_t{1} << header.bit_count;
  if (!known_compression(header)) return reject(messages::unsupported_format, name);
  return 0;
}

std::int64_t row_stride(std::uint16_t bit_count, std::int32_t width) {
  const std::int64_t bits = std::int64_t{bit_count} * width + 31;
  return (bits & ~std::int64_t{31}) / 8;
}

bool colour_rgb(std::span<const std::uint8_t> file, const bitmap_header& header,
                std::int64_t index, std::uint32_t& rgb) {
  if (index < 0 || index >= std::int64_t{header.colour_count}) return false;
  // Entries reaching into the pixel array are pixels, not colours.
  const auto table_end =
      std::min<std::int64_t>(static_cast<std::int64_t>(file.size()), header.pixel_array_offset);
  const std::int64_t entry = std::int64_t{file_header_size} + header.info_size +
                             std::int64_t{header.colour_entry_size} * index;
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
