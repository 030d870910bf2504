#include "tiles/listing.h"

#include <algorithm>

#include "common/messages.h"
#include "platform/files.h"
#include "tiles/fast_path.h"

#if defined(TILECUT_FAST_SSE2)
#include <emmintrin.h>
#elif defined(TILECUT_FAST_NEON)
#include <arm_neon.h>
#endif

namespace tilecut {
namespace {

// Text is written in blocks of this size, which keep the writes aligned to
// the file's pages; 256 KiB takes a quarter of the system time that 64 KiB
// does and still fits the caches.
constexpr std::size_t block_size = 1 << 18;
constexpr std::string_view line_end = "\r\n";
constexpr std::size_t line_length = tile_line_length;

void append(listing& out, std::string_view text) {
  out.buffer.insert(out.buffer.end(), text.begin(), text.end());
}

// Writes the first `bytes` of the buffer and keeps the rest.
void write_front(listing& out, std::size_t bytes) {
  if (!out.failed && std::fwrite(out.buffer.data(), 1, bytes, out.file) != bytes) {
    out.failed = true;
    report(messages::cannot_write, out.name);
  }
  out.buffer.erase(out.buffer.begin(), out.buffer.begin() + static_cast<std::ptrdiff_t>(bytes));
}

void flush_if_full(listing& out) {
  while (out.buffer.size() >= block_size) write_front(out, block_size);
}

}  // namespace

void format_tile_line_plain(const std::uint16_t* words, char* at) {
  static constexpr char hex[] = "0123456789ABCDEF";
  *at++ = '\t';
  for (int r = 0; r < tile_size; ++r) {
    const unsigned word = words[r];
    *at++ = '0';
    *at++ = 'x';
    *at++ = hex[(word >> 12) & 0xF];
    *at++ = hex[(word >> 8) & 0xF];
    *at++ = hex[(word >> 4) & 0xF];
    *at++ = hex[word & 0xF];
    *at++ = ',';
    *at++ = ' ';
  }
  *at++ = '\r';
  *at = '\n';
}

#if defined(TILECUT_FAST_SSE2)

namespace {

// Upper-case hex digits of sixteen values 0 to 15.
__m128i hex_digits(__m128i values) {
  const __m128i past_9 = _mm_cmpgt_epi8(values, _mm_set1_epi8(9));
  const __m128i digits = _mm_add_epi8(values, _mm_set1_epi8('0'));
  return _mm_add_epi8(digits, _mm_and_si128(past_9, _mm_set1_epi8('A' - '0' - 10)));
}

}  // namespace

// All eight words at once.
void format_tile_line(const std::uint16_t* words, char* at) {
  const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words));
  // High byte first, so that each word's digits come out most significant first.
  const __m128i swapped = _mm_or_si128(_mm_slli_epi16(w, 8), _mm_srli_epi16(w, 8));
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i high = _mm_and_si128(_mm_srli_epi16(swapped, 4), nibble);
  const __m128i low = _mm_and_si128(swapped, nibble);
  // Four digits a word: words 0 to 3, then 4 to 7.
  const __m128i digits[2] = {hex_digits(_mm_unpacklo_epi8(high, low)),
                             hex_digits(_mm_unpackhi_epi8(high, low))};
  // "0x", four digits, ", ": eight bytes a word.
  const __m128i frame = _mm_set1_epi64x(0x202C000000007830);
  const __m128i zero = _mm_setzero_si128();
  *at = '\t';
  for (int half = 0; half < 2; ++half) {
    const __m128i pairs[2] = {_mm_unpacklo_epi32(digits[half], zero),
                              _mm_unpackhi_epi32(digits[half], zero)};
    for (int i = 0; i < 2; ++i) {
      const __m128i text = _mm_or_si128(frame, _mm_slli_epi64(pairs[i], 16));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 1 + 32 * half + 16 * i), text);
    }
  }
  at[line_length - 2] = '\r';
  at[line_length - 1] = '\n';
}

#elif defined(TILECUT_FAST_NEON)

// All eight words at once.
void format_tile_line(const std::uint16_t* words, char* at) {
  // High byte first, so that each word's digits come out most significant first.
  const uint8x16_t bytes = vrev16q_u8(vld1q_u8(reinterpret_cast<const std::uint8_t*>(words)));
  const uint8x16_t high = vshrq_n_u8(bytes, 4);
  const uint8x16_t low = vandq_u8(bytes, vdupq_n_u8(0x0F));
  static constexpr std::uint8_t hex_table[16] = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                 '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  const uint8x16_t hex = vld1q_u8(hex_table);
  // Four digits a word: words 0 to 3, then 4 to 7.
  const uint8x16_t digits[2] = {vqtbl1q_u8(hex, vzip1q_u8(high, low)),
                                vqtbl1q_u8(hex, vzip2q_u8(high, low))};
  // "0x", four digits, ", " for two words: the digits are looked up into the
  // places an index names, the frame stays where the index is out of range.
  static constexpr std::uint8_t frame_bytes[16] = {'0', 'x', 0, 0, 0, 0, ',', ' ',
                                                   '0', 'x', 0, 0, 0, 0, ',', ' '};
  static constexpr std::uint8_t places[2][16] = {
      {0xFF, 0xFF, 0, 1, 2, 3, 0xFF, 0xFF, 0xFF, 0xFF, 4, 5, 6, 7, 0xFF, 0xFF},
      {0xFF, 0xFF, 8, 9, 10, 11, 0xFF, 0xFF, 0xFF, 0xFF, 12, 13, 14, 15, 0xFF, 0xFF}};
  const uint8x16_t frame = vld1q_u8(frame_bytes);
  const uint8x16_t first_pair = vld1q_u8(places[0]);
  const uint8x16_t second_pair = vld1q_u8(places[1]);
  auto* text = reinterpret_cast<std::uint8_t*>(at + 1);
  *at = '\t';
  for (int half = 0; half < 2; ++half) {
    vst1q_u8(text + 32 * half, vqtbx1q_u8(frame, digits[half], first_pair));
    vst1q_u8(text + 32 * half + 16, vqtbx1q_u8(frame, digits[half], second_pair));
  }
  at[line_length - 2] = '\r';
  at[line_length - 1] = '\n';
}

#else

void format_tile_line(const std::uint16_t* words, char* at) { format_tile_line_plain(words, at); }

#endif

bool valid_array_type(std::string_view type) {
  return !type.empty() &&
         std::all_of(type.begin(), type.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

int create_listing(listing& out, const std::string& name) {
  out.name = name;
  out.failed = false;
  out.buffer.clear();
  out.buffer.reserve(block_size + 4096);
  out.file = platform::create_file(name);
  if (!out.file) return -1;
  // The listing buffers its own text in large blocks; stdio's buffer would
  // only hide a failing write until the close.
  std::setvbuf(out.file, nullptr, _IONBF, 0);
  return 0;
}

int flush_listing(listing& out) {
  if (!out.buffer.empty()) write_front(out, out.buffer.size());
  return out.failed ? -1 : 0;
}

int close_listing(listing& out) {
  flush_listing(out);
  if (out.file && std::fclose(out.file) != 0 && !out.failed) {
    out.failed = true;
    report(messages::cannot_write, out.name);
  }
  out.file = nullptr;
  return out.failed ? -1 : 0;
}

void write_array_open(listing& out, std::string_view array_name) {
  out.arrays.push_back({std::string(array_name), 0});
  append(out, out.array_type);
  append(out, " ");
  append(out, array_name);
  append(out, "[]={");
  append(out, line_end);
  flush_if_full(out);
}

void write_array_close(listing& out) {
  append(out, "};");
  append(out, line_end);
  flush_if_full(out);
}

void listing_sink::put_tiles(const std::uint16_t* words, std::size_t tile_count) {
  if (!out_.arrays.empty()) out_.arrays.back().tiles += static_cast<std::int64_t>(tile_count);
  std::vector<char>& buffer = out_.buffer;
  while (tile_count > 0) {
    // The lines that fill the block, the last one reaching past its end.
    const std::size_t used = buffer.size();
    const std::size_t room = used < block_size ? (block_size - used) / line_length : 0;
    const std::size_t lines = std::min(tile_count, room + 1);
    buffer.resize(used + lines * line_length);
    char* at = buffer.data() + used;
    for (std::size_t i = 0; i < lines; ++i) {
      format_tile_line(words + i * tile_size, at + i * line_length);
    }
    words += lines * tile_size;
    tile_count -= lines;
    flush_if_full(out_);
  }
}

}  // namespace tilecut
