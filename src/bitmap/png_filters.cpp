#include "bitmap/png_filters.h"

#include <cstdlib>

#include "platform/fast_path.h"

#if defined(TILECUT_FAST_SSE2)
#include <emmintrin.h>
#elif defined(TILECUT_FAST_NEON)
#include <arm_neon.h>
#endif

namespace tilecut {
namespace {

// Each filter keeps its left (and upper-left) bytes in registers, one per byte
// of a pixel: reading them back from the row just written would make every
// byte wait for the store before it.
template <std::size_t Step>
void undo_sub(std::uint8_t* row, std::size_t length) {
  std::uint8_t left[Step] = {};
  for (std::size_t i = 0; i < length; i += Step) {
    for (std::size_t k = 0; k < Step; ++k) {
      left[k] = static_cast<std::uint8_t>(left[k] + row[i + k]);
      row[i + k] = left[k];
    }
  }
}

// Sub on one-byte pixels is a running sum along the row: 16 bytes at a time it
// takes four shifted adds and the sum so far, instead of 16 dependent adds.
#if defined(TILECUT_FAST_SSE2)
std::size_t undo_sub_bytes_fast(std::uint8_t* row, std::size_t length, std::uint8_t& left) {
  __m128i carry = _mm_set1_epi8(static_cast<char>(left));
  std::size_t i = 0;
  for (; i + 16 <= length; i += 16) {
    __m128i sum = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 1));
    sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 2));
    sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 4));
    sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 8));
    sum = _mm_add_epi8(sum, carry);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), sum);
    const __m128i high = _mm_unpackhi_epi8(sum, sum);
    carry = _mm_shuffle_epi32(_mm_unpackhi_epi16(high, high), 0xFF);
  }
  if (i > 0) left = row[i - 1];
  return i;
}
#elif defined(TILECUT_FAST_NEON)
std::size_t undo_sub_bytes_fast(std::uint8_t* row, std::size_t length, std::uint8_t& left) {
  const uint8x16_t zero = vdupq_n_u8(0);
  uint8x16_t carry = vdupq_n_u8(left);
  std::size_t i = 0;
  for (; i + 16 <= length; i += 16) {
    uint8x16_t sum = vld1q_u8(row + i);
    sum = vaddq_u8(sum, vextq_u8(zero, sum, 15));
    sum = vaddq_u8(sum, vextq_u8(zero, sum, 14));
    sum = vaddq_u8(sum, vextq_u8(zero, sum, 12));
    sum = vaddq_u8(sum, vextq_u8(zero, sum, 8));
    sum = vaddq_u8(sum, carry);
    vst1q_u8(row + i, sum);
    carry = vdupq_laneq_u8(sum, 15);
  }
  if (i > 0) left = row[i - 1];
  return i;
}
#else
std::size_t undo_sub_bytes_fast(std::uint8_t*, std::size_t, std::uint8_t&) { return 0; }
#endif

template <>
void undo_sub<1>(std::uint8_t* row, std::size_t length) {
  std::uint8_t left = 0;
  for (std::size_t i = undo_sub_bytes_fast(row, length, left); i < length; ++i) {
    left = static_cast<std::uint8_t>(left + row[i]);
    row[i] = left;
  }
}

void undo_up(std::uint8_t* row, const std::uint8_t* previous, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) row[i] = static_cast<std::uint8_t>(row[i] + previous[i]);
}

template <std::size_t Step, bool HasPrevious>
void undo_average(std::uint8_t* row, const std::uint8_t* previous, std::size_t length) {
  unsigned left[Step] = {};
  for (std::size_t i = 0; i < length; i += Step) {
    for (std::size_t k = 0; k < Step; ++k) {
      const unsigned above = HasPrevious ? previous[i + k] : 0u;
      left[k] = (row[i + k] + ((left[k] + above) >> 1)) & 0xFFu;
      row[i + k] = static_cast<std::uint8_t>(left[k]);
    }
  }
}

// The neighbour of a, b and c nearest to a + b - c, ties to a, then b.
inline int paeth(int a, int b, int c) {
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  const int nearer_bc = pb <= pc ? b : c;
  return pa <= pb && pa <= pc ? a : nearer_bc;
}

template <std::size_t Step>
void undo_paeth(std::uint8_t* row, const std::uint8_t* previous, std::size_t length) {
  int left[Step] = {};
  int upper_left[Step] = {};
  for (std::size_t i = 0; i < length; i += Step) {
    for (std::size_t k = 0; k < Step; ++k) {
      const int above = previous[i + k];
      left[k] = (row[i + k] + paeth(left[k], above, upper_left[k])) & 0xFF;
      upper_left[k] = above;
      row[i + k] = static_cast<std::uint8_t>(left[k]);
    }
  }
}

template <std::size_t Step>
bool undo_filter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* previous,
                 std::size_t length) {
  switch (filter) {
    case 0:
      return true;
    case 1:
      undo_sub<Step>(row, length);
      return true;
    case 2:
      if (previous) undo_up(row, previous, length);
      return true;
    case 3:
      if (previous) {
        undo_average<Step, true>(row, previous, length);
      } else {
        undo_average<Step, false>(row, nullptr, length);
      }
      return true;
    case 4:
      // With no row above, Paeth's predictor is always the left byte.
      if (previous) {
        undo_paeth<Step>(row, previous, length);
      } else {
        undo_sub<Step>(row, length);
      }
      return true;
    default:
      return false;
  }
}

}  // namespace

bool unfilter_row(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* previous,
                  std::size_t length, std::size_t step) {
  // The bytes of a pixel: 1 for any depth below 8 and grey or palette at 8,
  // then 2 (grey with alpha, 16-bit grey), 3, 4, 6 and 8.
  switch (step) {
    case 1:
      return undo_filter<1>(filter, row, previous, length);
    case 2:
      return undo_filter<2>(filter, row, previous, length);
    case 3:
      return undo_filter<3>(filter, row, previous, length);
    case 4:
      return undo_filter<4>(filter, row, previous, length);
    case 6:
      return undo_filter<6>(filter, row, previous, length);
    case 8:
      return undo_filter<8>(filter, row, previous, length);
    default:
      return false;
  }
}

}  // namespace tilecut
