#include "bitmap/run_length.h"

#include <algorithm>
#include <cstring>

namespace tilecut {
namespace {

constexpr std::uint8_t escape_end_of_row = 0;
constexpr std::uint8_t escape_end_of_bitmap = 1;
constexpr std::uint8_t escape_move = 2;

// Pixel i of a run whose pixels come from `bytes`: one per byte for RLE8; for
// RLE4 two per byte, high nibble first.
std::uint8_t pixel_of(const std::uint8_t* bytes, std::size_t i, int bits) {
  if (bits == 8) return bytes[i];
  const std::uint8_t pair = bytes[i / 2];
  return static_cast<std::uint8_t>(i % 2 == 0 ? pair >> 4 : pair & 0x0F);
}

// The write position. x and row may be moved beyond the rows by a move
// escape; only a write there is an error. 64 bits hold any position a stream
// can reach.
struct cursor {
  const decoded_rows& rows;
  std::uint64_t x = 0;
  std::uint64_t row = 0;

  bool fits(std::uint64_t count) const {
    return row < rows.rows && x <= rows.row_pixels && count <= rows.row_pixels - x;
  }

  // Stores `count` pixels, pixel i taken from `bytes` (a repeated run when
  // `repeat` is set: its one or two pixels over and over).
  void put(const std::uint8_t* bytes, std::size_t count, int bits, bool repeat) {
    const std::uint64_t room = x < rows.stride ? rows.stride - x : 0;
    const auto stored = static_cast<std::size_t>(std::min<std::uint64_t>(count, room));
    if (stored > 0) {
      std::uint8_t* start = rows.out + static_cast<std::size_t>(row * rows.stride + x);
      if (bits == 8 && repeat) {
        std::memset(start, bytes[0], stored);
      } else if (bits == 8) {
        std::memcpy(start, bytes, stored);
      } else {
        for (std::size_t i = 0; i < stored; ++i)
          start[i] = pixel_of(bytes, repeat ? i % 2 : i, bits);
      }
    }
    x += count;
  }
};

}  // namespace

bool decode_run_length(std::span<const std::uint8_t> stream, int bits, const decoded_rows& rows) {
  cursor at_pixel{rows};
  std::size_t at = 0;
  while (at < stream.size()) {
    const std::uint8_t count = stream[at++];
    if (at >= stream.size()) return false;
    const std::uint8_t code = stream[at++];
    if (count > 0) {
      if (!at_pixel.fits(count)) return false;
      at_pixel.put(&stream[at - 1], count, bits, true);
      continue;
    }
    switch (code) {
      case escape_end_of_row:
        at_pixel.x = 0;
        ++at_pixel.row;
        break;
      case escape_end_of_bitmap:
        return true;
      case escape_move:
        if (stream.size() - at < 2) return false;
        at_pixel.x += stream[at];
        at_pixel.row += stream[at + 1];
        at += 2;
        break;
      default: {
        // An absolute run of `code` pixels; its bytes are padded to an even
        // count, a pad byte missing at the very end of the stream is no loss.
        const std::size_t bytes = bits == 8 ? code : (code + 1u) / 2;
        if (stream.size() - at < bytes || !at_pixel.fits(code)) return false;
        at_pixel.put(&stream[at], code, bits, false);
        at += bytes + (bytes & 1u);
        break;
      }
    }
  }
  return true;
}

}  // namespace tilecut
