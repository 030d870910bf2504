#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "formats/output_name.h"
#include "formats/tile_word.h"

// The raw 2bpp tile file: the tile words in walk order, each low byte
// (plane 0) first, tile_bytes a tile, and nothing else. Its name ends in
// ".2bpp" (is_raw_tile_name): the file has no magic to know it by.
namespace tilecut {

// The words of the file; false when its length is not a whole number of tiles.
inline bool parse_raw_tiles(std::span<const std::uint8_t> file, std::vector<std::uint16_t>& words) {
  if (file.size() % tile_bytes != 0) return false;
  words.resize(file.size() / 2);
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = load_word(file.data() + 2 * i);
  return true;
}

}  // namespace tilecut
