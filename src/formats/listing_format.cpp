/*
 * Formats tile words and bytes as lines of C array source and reads such listings back.
 * format_tile_line writes one tab-led line of eight "0xHHHH, " words, through SSE2 or NEON when
 * built with them and through format_tile_line_plain otherwise; array_opening_line and
 * byte_array_lines write the rest of an array. The parsers walk the text a line at a time with
 * next_line and trim, taking preprocessor lines or an opening "TYPE NAME[]={" outside an array,
 * and word or byte lines up to an exact "};" inside one.
 */
#include "formats/listing_format.h"

#include <algorithm>
#include <optional>

#include "platform/fast_path.h"

#if defined(TILECUT_FAST_SSE2)
#include <emmintrin.h>
#elif defined(TILECUT_FAST_NEON)
#include <arm_neon.h>
#endif

namespace tilecut {

// Writes 67 characters from at (tab, eight words of "0x", four upper-case digits and ", ", then CR
// LF) and no terminating zero.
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
  // Bytes above 9 get 7 more: 11 becomes '0' + 11, then 'B'. The signed byte compare is enough
  // since values are 0 to 15.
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
  // The 16-bit shift pulls bits in from the neighbouring byte, but the mask keeps only each byte's
  // own high nibble.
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
    // Each 32-bit group of four digits is one word; spreading them over 64-bit lanes and shifting
    // by 16 puts the digits in bytes 2 to 5 of an 8-byte slot, between "0x" and ", ".
    const __m128i pairs[2] = {_mm_unpacklo_epi32(digits[half], zero),
                              _mm_unpackhi_epi32(digits[half], zero)};
    for (int i = 0; i < 2; ++i) {
      const __m128i text = _mm_or_si128(frame, _mm_slli_epi64(pairs[i], 16));
      // Each store writes two words, 16 bytes; the four stores cover bytes 1 to 64 after the tab.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 1 + 32 * half + 16 * i), text);
    }
  }
  // The stores end just before these two bytes, so the line end follows the last ", " directly.
  at[tile_line_length - 2] = '\r';
  at[tile_line_length - 1] = '\n';
}

#elif defined(TILECUT_FAST_NEON)

// All eight words at once.
void format_tile_line(const std::uint16_t* words, char* at) {
  // High byte first, so that each word's digits come out most significant first.
  const uint8x16_t bytes = vrev16q_u8(vld1q_u8(reinterpret_cast<const std::uint8_t*>(words)));
  // A per-byte shift, so unlike the SSE2 form no mask is needed for the high nibbles.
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
  // An index of 0xFF is out of range for vqtbx1q_u8, which then keeps the frame byte; place 2
  // takes digit 0, so the first word's digits land right after "0x". The second row takes the
  // half's last two words.
  static constexpr std::uint8_t places[2][16] = {
      {0xFF, 0xFF, 0, 1, 2, 3, 0xFF, 0xFF, 0xFF, 0xFF, 4, 5, 6, 7, 0xFF, 0xFF},
      {0xFF, 0xFF, 8, 9, 10, 11, 0xFF, 0xFF, 0xFF, 0xFF, 12, 13, 14, 15, 0xFF, 0xFF}};
  const uint8x16_t frame = vld1q_u8(frame_bytes);
  const uint8x16_t first_pair = vld1q_u8(places[0]);
  const uint8x16_t second_pair = vld1q_u8(places[1]);
  auto* text = reinterpret_cast<std::uint8_t*>(at + 1);
  *at = '\t';
  for (int half = 0; half < 2; ++half) {
    // Each half covers four words, 32 bytes, as two stores of two words.
    vst1q_u8(text + 32 * half, vqtbx1q_u8(frame, digits[half], first_pair));
    vst1q_u8(text + 32 * half + 16, vqtbx1q_u8(frame, digits[half], second_pair));
  }
  at[tile_line_length - 2] = '\r';
  at[tile_line_length - 1] = '\n';
}

#else

void format_tile_line(const std::uint16_t* words, char* at) { format_tile_line_plain(words, at); }

#endif


// Accepts any printable ASCII, blanks included, so "static const uint16_t" passes; an empty type
// or one holding a tab or control byte does not.
bool valid_array_type(std::string_view type) {
  return !type.empty() &&
         std::all_of(type.begin(), type.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

namespace {

bool is_identifier_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// "16_t" with end "_t" passes; "_t" alone fails, since at least one digit is needed.
bool starts_digits_then(std::string_view word, std::string_view end) {
  std::size_t digits = 0;
  while (digits < word.size() && word[digits] >= '0' && word[digits] <= '9') ++digits;
  return digits > 0 && word.substr(digits) == end;
}

// The types <stdint.h> declares: exact, least and fast widths, intmax_t and intptr_t.
bool is_stdint_type(std::string_view word) {
  // For "uint_least16_t", the 'u', "int" and "_least" come off, leaving "16_t". "int" alone leaves
  // nothing and fails.
  if (word.starts_with('u')) word.remove_prefix(1);
  if (!word.starts_with("int")) return false;
  word.remove_prefix(3);
  if (word == "max_t" || word == "ptr_t") return true;
  for (std::string_view width : {"_least", "_fast"}) {
    if (word.starts_with(width)) return starts_digits_then(word.substr(width.size()), "_t");
  }
  return starts_digits_then(word, "_t");
}

}  // namespace

bool type_needs_stdint(std::string_view type) {
  std::size_t at = 0;
  // Each run of identifier characters is judged whole, so "const uint8_t*" finds "uint8_t", while
  // "myuint8_t" is one word and does not count.
  while (at < type.size()) {
    if (!is_identifier_char(type[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < type.size() && is_identifier_char(type[end])) ++end;
    if (is_stdint_type(type.substr(at, end - at))) return true;
    at = end;
  }
  return false;
}

std::string array_opening_line(std::string_view type, std::string_view name) {
  std::string line;
  line.reserve(type.size() + name.size() + 7);
  line += type;
  line += ' ';
  line += name;
  line += "[]={";
  line += listing_line_end;
  return line;
}

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Blanks go from both ends but CR only from the end, where a CRLF line keeps it after next_line
// cuts at LF.
std::string_view trim(std::string_view line) {
  while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && (is_blank(line.back()) || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

// The next line of the text, without its line end; false at the end.
bool next_line(std::string_view text, std::size_t& at, std::string_view& line) {
  // After a final LF, at equals the size, so no empty last line is produced.
  if (at >= text.size()) return false;
  const std::size_t end = text.find('\n', at);
  const std::size_t stop = end == std::string_view::npos ? text.size() : end;
  line = text.substr(at, stop - at);
  at = stop + 1;
  return true;
}

// The array name of a trimmed opening line "TYPE NAME[]={", or nothing, and
// its TYPE. The name holds no blank, so it is what follows the last one.
std::optional<std::string_view> array_opening(std::string_view line, std::string_view* type_out = nullptr) {
  constexpr std::string_view suffix = "[]={";
  if (!line.ends_with(suffix)) return std::nullopt;
  line.remove_suffix(suffix.size());
  // For "static const uint16_t tiles[]={" the name is "tiles" and the type "static const
  // uint16_t"; "tiles[]={" with no blank, or a blank right before "[]", is no opening.
  const std::size_t blank = line.find_last_of(" \t");
  if (blank == std::string_view::npos || blank + 1 == line.size()) return std::nullopt;
  const std::string_view type = trim(line.substr(0, blank));
  if (!valid_array_type(type)) return std::nullopt;
  if (type_out) *type_out = type;
  return line.substr(blank + 1);
}

bool is_preprocessor_line(std::string_view trimmed) { return trimmed.starts_with('#'); }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// One word "0xHHHH," and the blanks after it.
bool scan_word(std::string_view& rest, std::uint16_t& word) {
  // At most four digits are taken, so the value fits 16 bits; "0x12345," fails at the fifth digit
  // and "0x," with none.
  if (rest.size() < 3 || rest[0] != '0' || (rest[1] != 'x' && rest[1] != 'X')) return false;
  rest.remove_prefix(2);
  unsigned value = 0;
  int digits = 0;
  while (!rest.empty() && hex_value(rest.front()) >= 0) {
    if (++digits > 4) return false;
    value = value << 4 | static_cast<unsigned>(hex_value(rest.front()));
    rest.remove_prefix(1);
  }
  if (digits == 0 || rest.empty() || rest.front() != ',') return false;
  rest.remove_prefix(1);
  while (!rest.empty() && is_blank(rest.front())) rest.remove_prefix(1);
  word = static_cast<std::uint16_t>(value);
  return true;
}

// A tile line: exactly eight words.
bool scan_tile_line(std::string_view line, std::vector<std::uint16_t>& words) {
  // Words go into a local tile first, so a line that fails adds nothing to the array.
  std::uint16_t tile[tile_size];
  for (std::uint16_t& word : tile) {
    if (!scan_word(line, word)) return false;
  }
  if (!line.empty()) return false;
  words.insert(words.end(), std::begin(tile), std::end(tile));
  return true;
}

// A line of one to sixteen bytes "0xHH,".
bool scan_byte_line(std::string_view line, std::vector<std::uint8_t>& bytes) {
  std::size_t count = 0;
  while (!line.empty()) {
    std::uint16_t value = 0;
    // Each value is read as a word and then held to 0xFF, so "0x100," fails; bytes read earlier on
    // a failing line stay appended.
    if (++count > bytes_per_line || !scan_word(line, value) || value > 0xFF) return false;
    bytes.push_back(static_cast<std::uint8_t>(value));
  }
  return count > 0;
}

}  // namespace

// Three bytes give one line "\t0xHH, 0xHH, 0xHH, " and the line end; zero bytes give an empty
// string. The reserve counts six characters a byte plus a tab and line end per line.
std::string byte_array_lines(const std::uint8_t* bytes, std::size_t count) {
  constexpr char hex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(count * 6 + (count / bytes_per_line + 1) * 3);
  for (std::size_t i = 0; i < count; ++i) {
    if (i % bytes_per_line == 0) text += '\t';
    text += "0x";
    text += hex[bytes[i] >> 4];
    text += hex[bytes[i] & 0xF];
    text += ", ";
    if (i % bytes_per_line == bytes_per_line - 1 || i + 1 == count) text += listing_line_end;
  }
  return text;
}

// Only the first line that is neither blank nor preprocessor decides; empty text, or text of only
// such lines, gives false.
bool is_listing(std::string_view text) {
  std::size_t at = 0;
  std::string_view line;
  while (next_line(text, at, line)) {
    line = trim(line);
    if (!line.empty() && !is_preprocessor_line(line)) return array_opening(line).has_value();
  }
  return false;
}

bool parse_listing(std::string_view text, std::vector<tile_array>& arrays, listing_fault& fault) {
  arrays.clear();
  bool inside = false;
  std::size_t at = 0;
  std::int64_t number = 0;
  std::string_view line;
  while (next_line(text, at, line)) {
    // Every line is counted, blank ones too, so fault.line is the line's 1-based place in the
    // text.
    ++number;
    line = trim(line);
    if (line.empty()) continue;
    if (!inside) {
      if (is_preprocessor_line(line)) continue;
      const std::optional<std::string_view> opened = array_opening(line);
      // Outside an array, any line but a preprocessor line or an opening is a fault, comments
      // included.
      if (!opened) {
        fault.line = number;
        return false;
      }
      arrays.push_back(tile_array{std::string(*opened), {}});
      inside = true;
    } else if (line == "};") {
      inside = false;
    } else if (!scan_tile_line(line, arrays.back().words)) {
      fault.line = number;
      return false;
    }
  }
  if (inside) {
    fault.line = 0;
    return false;
  }
  return true;
}

bool parse_map_listing(std::string_view text, std::vector<tile_array>& tiles,
                       std::vector<byte_array>& bytes, listing_fault& fault) {
  tiles.clear();
  bytes.clear();
  enum class inside { nothing, tile_lines, byte_lines } in = inside::nothing;
  std::size_t at = 0;
  std::int64_t number = 0;
  std::string_view line;
  while (next_line(text, at, line)) {
    ++number;
    line = trim(line);
    if (line.empty()) continue;
    bool fits = true;
    if (in == inside::nothing) {
      if (is_preprocessor_line(line)) continue;
      std::string_view type;
      const std::optional<std::string_view> opened = array_opening(line, &type);
      fits = opened.has_value();
      // Only an exact match with byte_array_type opens byte lines; every other valid type opens
      // tile lines.
      if (fits && type == byte_array_type) {
        bytes.push_back(byte_array{std::string(*opened), {}});
        in = inside::byte_lines;
      } else if (fits) {
        tiles.push_back(tile_array{std::string(*opened), {}});
        in = inside::tile_lines;
      }
    } else if (line == "};") {
      in = inside::nothing;
    } else {
      fits = in == inside::tile_lines ? scan_tile_line(line, tiles.back().words)
                                 : scan_byte_line(line, bytes.back().bytes);
    }
    if (!fits) {
      fault.line = number;
      return false;
    }
  }
  fault.line = 0;
  return in == inside::nothing;
}

}  // namespace tilecut
