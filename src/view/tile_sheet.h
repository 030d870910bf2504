#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/tile_word.h"

namespace tilecut {

// Grey levels of slots 0 to 3 (0 black, 255 white).
using slot_greys = std::array<std::uint8_t, 4>;

// The light-to-dark ramp used when nothing tells the colours: white, light
// grey, dark grey, black.
inline constexpr slot_greys grey_ramp = {255, 170, 85, 0};

// Tiles to draw: eight words each, laid out `columns` wide and `rows` down in
// walk order. Cells past the last tile are drawn in slot 0.
struct tile_sheet {
  std::vector<std::uint16_t> words;
  std::int64_t columns = 0;
  std::int64_t rows = 0;
  slot_greys greys = grey_ramp;

  std::size_t tile_count() const { return words.size() / tile_size; }
};

}  // namespace tilecut
