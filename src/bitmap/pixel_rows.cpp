#include "bitmap/pixel_rows.h"

#include "bitmap/run_length.h"
#include "common/messages.h"
#include "platform/buffer.h"

namespace tilecut {
namespace {

pixel_rows rows_at(const std::uint8_t* pixel_array, std::int64_t stride,
                   const bitmap_header& header) {
  pixel_rows rows;
  rows.width = header.width;
  rows.rows = header.height < 0 ? -header.height : header.height;
  rows.step = static_cast<std::ptrdiff_t>(header.height < 0 ? stride : -stride);
  rows.top_row = pixel_array + pixel_offset(stride, header.height, 0, 0);
  return rows;
}

int reject_damaged(std::string_view name, const figure& part) {
  report(messages::corrupt_data, name, {part});
  return -1;
}

// A zeroed buffer for 8-bit rows that tilecut builds itself, counted against
// the memory limit; null after printing the message.
platform::byte_buffer allocate_rows(std::uint64_t bytes, std::size_t memory_limit) {
  if (bytes > memory_limit) {
    report(messages::out_of_memory);
    return nullptr;
  }
  platform::byte_buffer rows = platform::allocate_buffer(static_cast<std::size_t>(bytes), true);
  if (!rows) report(messages::out_of_memory);
  return rows;
}

// Spreads each stored row of 1- or 4-bit pixels to one byte a pixel, keeping
// the stored order: a 1-bit row holds pixel x in bit 7 - x % 8 of byte x / 8,
// a 4-bit row holds even x in the high nibble of byte x / 2.
void unpack_rows(const std::uint8_t* packed, std::int64_t packed_stride, int bits,
                 std::int32_t width, std::int64_t rows, std::uint8_t* out,
                 std::int64_t out_stride) {
  const auto count = static_cast<std::size_t>(width);
  const auto in_step = static_cast<std::size_t>(packed_stride);
  const auto out_step = static_cast<std::size_t>(out_stride);
  for (std::size_t r = 0; r < static_cast<std::size_t>(rows); ++r) {
    const std::uint8_t* in = packed + r * in_step;
    std::uint8_t* row = out + r * out_step;
    if (bits == 1) {
      for (std::size_t x = 0; x < count; ++x) row[x] = (in[x / 8] >> (7 - x % 8)) & 1u;
    } else {
      for (std::size_t x = 0; x < count; ++x) {
        row[x] = static_cast<std::uint8_t>(x % 2 == 0 ? in[x / 2] >> 4 : in[x / 2] & 0x0F);
      }
    }
  }
}

}  // namespace

bool stored_rows_fit(std::span<const std::uint8_t> file, const bitmap_header& header) {
  // Held in 64 bits: a height of -2^31 has no 32-bit magnitude.
  const std::int64_t rows = header.height < 0 ? -std::int64_t{header.height} : header.height;
  const std::uint64_t stored = static_cast<std::uint64_t>(row_stride(header.bit_count, header.width)) *
                               static_cast<std::uint64_t>(rows);
  const std::uint64_t offset = header.pixel_array_offset;
  return header.width > 0 && rows > 0 && offset <= file.size() && stored <= file.size() - offset;
}

std::int64_t pixel_offset(std::int64_t stride, std::int32_t height, std::int32_t x,
                          std::int32_t y) {
  if (height < 0) return x + stride * y;
  return x + stride * (std::int64_t{height} - y - 1);
}

int open_pixel_rows(std::span<const std::uint8_t> file, const bitmap_header& header,
                    std::string_view name, std::size_t memory_limit, bitmap_pixels& pixels) {
  // Held in 64 bits: a height of -2^31 has no 32-bit magnitude.
  const std::int64_t rows = header.height < 0 ? -std::int64_t{header.height} : header.height;
  if (header.width <= 0 || rows == 0) return reject_damaged(name, damage::size);
  const std::int64_t stride = row_stride(8, header.width);
  const std::uint64_t bytes = static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(rows);
  const std::uint64_t offset = header.pixel_array_offset;

  if (header.compression == compression_none) {
    const std::int64_t stored_stride = row_stride(header.bit_count, header.width);
    if (!stored_rows_fit(file, header)) return reject_damaged(name, damage::rows);
    const std::uint8_t* pixel_array = file.data() + static_cast<std::size_t>(offset);
    if (header.bit_count == 8) {
      pixels.rows = rows_at(pixel_array, stride, header);
      return 0;
    }
    platform::byte_buffer unpacked = allocate_rows(bytes, memory_limit);
    if (!unpacked) return -1;
    unpack_rows(pixel_array, stored_stride, header.bit_count, header.width, rows, unpacked.get(),
                stride);
    pixels.rows = rows_at(unpacked.get(), stride, header);
    pixels.decoded = std::move(unpacked);
    return 0;
  }

  if (offset >= file.size()) return reject_damaged(name, damage::rows);
  platform::byte_buffer decoded = allocate_rows(bytes, memory_limit);
  if (!decoded) return -1;
  // An RLE4 row holds the pixels of its padding too.
  const std::int64_t row_pixels = header.bit_count == 4 ? 2 * row_stride(4, header.width) : stride;
  const decoded_rows target{decoded.get(), static_cast<std::size_t>(stride),
                            static_cast<std::size_t>(row_pixels), static_cast<std::size_t>(rows)};
  if (!decode_run_length(file.subspan(static_cast<std::size_t>(offset)), header.bit_count,
                         target)) {
    return reject_damaged(name, damage::run_length);
  }
  pixels.rows = rows_at(decoded.get(), stride, header);
  pixels.decoded = std::move(decoded);
  return 0;
}

}  // namespace tilecut
