#include <bit>
#include <cstring>

#include "platform/fast_path.h"
#include "tiles/tile_encoder.h"

#if defined(TILECUT_FAST_SSE2)
#include <emmintrin.h>
#elif defined(TILECUT_FAST_NEON)
#include <arm_neon.h>
#endif

namespace tilecut {
namespace {

#if defined(TILECUT_FAST_SSE2) || defined(TILECUT_FAST_NEON)

bool in_byte_range(std::int32_t index) { return index >= 0 && index <= 255; }

// An index outside 0 to 255 matches nothing; a byte stands in for it that
// gives the same first matches. Slot 0's stand-in is a value that no other
// index names: its pixels match no index and take slot 0 either way. A later
// slot's stand-in is slot 0's value, whose pixels slot 0 takes first.
struct colour_bytes {
  std::uint8_t value[4];
};

colour_bytes bytes_of(const colour_indices& colours) {
  std::int32_t first = colours.index[0];
  if (!in_byte_range(first)) {
    first = 0;
    while (first == colours.index[1] || first == colours.index[2] || first == colours.index[3]) {
      ++first;
    }
  }
  colour_bytes b;
  for (int k = 0; k < 4; ++k) {
    const std::int32_t index = in_byte_range(colours.index[k]) ? colours.index[k] : first;
    b.value[k] = static_cast<std::uint8_t>(index);
  }
  return b;
}

#endif

#if defined(TILECUT_FAST_SSE2)

// The four colour indices as bytes to compare sixteen pixels with at once.
struct colour_vectors {
  __m128i value[4];
};

colour_vectors vectors_of(const colour_indices& colours) {
  const colour_bytes b = bytes_of(colours);
  colour_vectors v;
  for (int k = 0; k < 4; ++k) v.value[k] = _mm_set1_epi8(static_cast<char>(b.value[k]));
  return v;
}

// The words of one pixel row of two tiles side by side: the first tile's in
// 16-bit lane 0, the second's in lane 4, the other lanes 0.
__m128i row_words(__m128i pixels, const colour_vectors& c) {
  __m128i match[4];
  for (int k = 0; k < 4; ++k) match[k] = _mm_cmpeq_epi8(pixels, c.value[k]);
  // First match wins. Slot 1 or 3 (bit 0): no match with 0, and a match with
  // 1, or with 3 but not 2. Slot 2 or 3 (bit 1): no match with 0 or 1, and a
  // match with 2 or 3.
  const __m128i bit0 =
      _mm_andnot_si128(match[0], _mm_or_si128(match[1], _mm_andnot_si128(match[2], match[3])));
  const __m128i bit1 =
      _mm_andnot_si128(_mm_or_si128(match[0], match[1]), _mm_or_si128(match[2], match[3]));
  // Pixel j of a tile weighs 1 << (7 - j); the sum over each 8 bytes of the
  // weights its mask keeps is that tile's plane byte.
  const __m128i weight = _mm_set1_epi64x(0x0102040810204080);
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_sad_epu8(_mm_and_si128(bit0, weight), zero);
  const __m128i high = _mm_sad_epu8(_mm_and_si128(bit1, weight), zero);
  return _mm_or_si128(low, _mm_slli_epi64(high, 8));
}

// Loads the 16 pixels of two tiles, or the 8 of one (the rest 0) where the
// pixel row may end with that tile.
template <bool pair>
__m128i load_pixels(const std::uint8_t* at) {
  if constexpr (pair) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  } else {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
  }
}

// Rows 0 to 3 of two tiles from `at`: the first tile's four words in the low
// 64 bits, the second's in the high 64.
template <bool pair>
__m128i four_rows(const std::uint8_t* at, std::ptrdiff_t step, const colour_vectors& c) {
  const __m128i r0 = row_words(load_pixels<pair>(at), c);
  const __m128i r1 = row_words(load_pixels<pair>(at + step), c);
  const __m128i r2 = row_words(load_pixels<pair>(at + 2 * step), c);
  const __m128i r3 = row_words(load_pixels<pair>(at + 3 * step), c);
  return _mm_or_si128(_mm_or_si128(r0, _mm_slli_epi64(r1, 16)),
                      _mm_or_si128(_mm_slli_epi64(r2, 32), _mm_slli_epi64(r3, 48)));
}

#elif defined(TILECUT_FAST_NEON)

struct colour_vectors {
  uint8x16_t value[4];
};

colour_vectors vectors_of(const colour_indices& colours) {
  const colour_bytes b = bytes_of(colours);
  colour_vectors v;
  for (int k = 0; k < 4; ++k) v.value[k] = vdupq_n_u8(b.value[k]);
  return v;
}

// One pixel row of two tiles side by side, as two masks of plane bits: each
// pixel's byte keeps its weight 1 << (7 - j) where its slot has that bit.
struct plane_bits {
  uint8x16_t low;
  uint8x16_t high;
};

plane_bits row_bits(uint8x16_t pixels, const colour_vectors& c) {
  uint8x16_t match[4];
  for (int k = 0; k < 4; ++k) match[k] = vceqq_u8(pixels, c.value[k]);
  // First match wins, as in the SSE2 version: bit 0 is slot 1, or slot 3
  // without a match with 2; bit 1 is slot 2 or 3 without a match with 0 or 1.
  const uint8x16_t bit0 = vbicq_u8(vorrq_u8(match[1], vbicq_u8(match[3], match[2])), match[0]);
  const uint8x16_t bit1 = vbicq_u8(vorrq_u8(match[2], match[3]), vorrq_u8(match[0], match[1]));
  const uint8x16_t weight = vreinterpretq_u8_u64(vdupq_n_u64(0x0102040810204080));
  return {vandq_u8(bit0, weight), vandq_u8(bit1, weight)};
}

// Sums each 8 bytes of eight rows' masks, row by row: byte 2r of the result is
// the first tile's plane byte of row r, byte 2r + 1 the second tile's. The
// weights are distinct bits, so no sum carries.
uint8x16_t plane_bytes(const uint8x16_t (&rows)[8]) {
  const uint8x16_t r01 = vpaddq_u8(rows[0], rows[1]);
  const uint8x16_t r23 = vpaddq_u8(rows[2], rows[3]);
  const uint8x16_t r45 = vpaddq_u8(rows[4], rows[5]);
  const uint8x16_t r67 = vpaddq_u8(rows[6], rows[7]);
  return vpaddq_u8(vpaddq_u8(r01, r23), vpaddq_u8(r45, r67));
}

// The 16 pixels of two tiles, or the 8 of one (the rest 0) where the pixel
// row may end with that tile.
template <bool pair>
uint8x16_t load_pixels(const std::uint8_t* at) {
  if constexpr (pair) {
    return vld1q_u8(at);
  } else {
    return vcombine_u8(vld1_u8(at), vdup_n_u8(0));
  }
}

// The eight words of each of two tiles from `at`: the first tile's in
// `first`, the second's in `second`, low byte first as the lanes are stored.
struct tile_pair_words {
  uint8x16_t first;
  uint8x16_t second;
};

template <bool pair>
tile_pair_words tile_pair(const std::uint8_t* at, std::ptrdiff_t step, const colour_vectors& c) {
  uint8x16_t low[8];
  uint8x16_t high[8];
  for (int r = 0; r < tile_size; ++r) {
    const plane_bits bits = row_bits(load_pixels<pair>(at + r * step), c);
    low[r] = bits.low;
    high[r] = bits.high;
  }
  const uint8x16_t low_bytes = plane_bytes(low);
  const uint8x16_t high_bytes = plane_bytes(high);
  // Words in the order row 0 of both tiles, row 1 of both, and so on.
  const uint16x8_t rows_0_to_3 = vreinterpretq_u16_u8(vzip1q_u8(low_bytes, high_bytes));
  const uint16x8_t rows_4_to_7 = vreinterpretq_u16_u8(vzip2q_u8(low_bytes, high_bytes));
  return {vreinterpretq_u8_u16(vuzp1q_u16(rows_0_to_3, rows_4_to_7)),
          vreinterpretq_u8_u16(vuzp2q_u16(rows_0_to_3, rows_4_to_7))};
}

#endif

}  // namespace

void encode_tile_strip_fast(const std::uint8_t* top_left, std::ptrdiff_t step,
                            std::size_t tile_count, const colour_indices& colours,
                            std::uint8_t* out) {
  std::size_t t = 0;
#if defined(TILECUT_FAST_SSE2)
  if constexpr (std::endian::native == std::endian::little) {
    const colour_vectors c = vectors_of(colours);
    for (; t + 2 <= tile_count; t += 2) {
      const std::uint8_t* at = top_left + t * tile_size;
      const __m128i upper = four_rows<true>(at, step, c);
      const __m128i lower = four_rows<true>(at + 4 * step, step, c);
      // Each tile's words in order, low byte first as the lanes are stored.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + t * tile_bytes),
                       _mm_unpacklo_epi64(upper, lower));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (t + 1) * tile_bytes),
                       _mm_unpackhi_epi64(upper, lower));
    }
    if (t < tile_count) {
      const std::uint8_t* at = top_left + t * tile_size;
      const __m128i upper = four_rows<false>(at, step, c);
      const __m128i lower = four_rows<false>(at + 4 * step, step, c);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + t * tile_bytes),
                       _mm_unpacklo_epi64(upper, lower));
      ++t;
    }
  }
#elif defined(TILECUT_FAST_NEON)
  const colour_vectors c = vectors_of(colours);
  for (; t + 2 <= tile_count; t += 2) {
    const tile_pair_words words = tile_pair<true>(top_left + t * tile_size, step, c);
    vst1q_u8(out + t * tile_bytes, words.first);
    vst1q_u8(out + (t + 1) * tile_bytes, words.second);
  }
  if (t < tile_count) {
    const tile_pair_words words = tile_pair<false>(top_left + t * tile_size, step, c);
    vst1q_u8(out + t * tile_bytes, words.first);
    ++t;
  }
#endif
  for (; t < tile_count; ++t) {
    for (int r = 0; r < tile_size; ++r) {
      const std::uint16_t word =
          encode_tile_row_scalar(top_left + r * step + t * tile_size, colours);
      std::uint8_t* at = out + t * tile_bytes + 2 * static_cast<std::size_t>(r);
      at[0] = static_cast<std::uint8_t>(word);
      at[1] = static_cast<std::uint8_t>(word >> 8);
    }
  }
}

}  // namespace tilecut
