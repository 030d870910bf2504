#pragma once

#include <cstddef>
#include <cstdint>

// The two-bit-plane tile: eight rows of eight pixels, each row one 16-bit
// word. Pixel j (0 = leftmost) keeps bit 0 of its slot in bit 7 - j (the low
// byte, plane 0) and bit 1 in bit 15 - j (the high byte, plane 1). Every file
// stores a word low byte first.
namespace tilecut {

inline constexpr int tile_size = 8;  // pixels across and down a tile; also words a tile
inline constexpr std::size_t tile_bytes = 2 * tile_size;  // one tile as stored

// The word of eight slots (0 to 3), left to right.
inline std::uint16_t word_of_slots(const std::uint8_t* slots) {
  unsigned word = 0;
  for (int j = 0; j < tile_size; ++j) {
    const unsigned slot = slots[j];
    word = (word << 1) | (slot & 1u) | ((slot & 2u) << 7);
  }
  return static_cast<std::uint16_t>(word);
}

// The slot of pixel j of a word.
inline std::uint8_t word_slot(std::uint16_t word, int j) {
  const unsigned bits = word;  // shifted as unsigned, not as the int it would promote to
  const unsigned plane0 = (bits >> (7 - j)) & 1u;
  const unsigned plane1 = (bits >> (15 - j)) & 1u;
  return static_cast<std::uint8_t>(plane0 | plane1 << 1);
}

// A word as a file stores it: low byte first.
inline void store_word(std::uint8_t* out, std::uint16_t word) {
  out[0] = static_cast<std::uint8_t>(word);
  out[1] = static_cast<std::uint8_t>(word >> 8);
}

inline std::uint16_t load_word(const std::uint8_t* in) {
  return static_cast<std::uint16_t>(in[0] | in[1] << 8);
}

}  // namespace tilecut
