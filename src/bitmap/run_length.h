#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tilecut {

// Where a run-length stream's pixels go: `rows` rows of one byte per pixel,
// `stride` bytes apart, stored bottom-up as in an uncompressed file. A stream
// may write `row_pixels` pixels a row (a row's padding included, which some
// encoders fill); those at or past `stride` are checked but not stored.
struct decoded_rows {
  std::uint8_t* out;  // stride * rows zero bytes
  std::size_t stride;
  std::size_t row_pixels;
  std::size_t rows;
};

// Decodes an RLE8 (bits 8) or RLE4 (bits 4) stream. False when the stream is
// cut off inside a run or escape, or would write past the end of a row or
// past the last row. Pixels the stream never writes stay 0.
bool decode_run_length(std::span<const std::uint8_t> stream, int bits, const decoded_rows& rows);

}  // namespace tilecut
