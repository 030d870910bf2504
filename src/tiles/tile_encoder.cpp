/*
 * Cuts a region into whole 8 by 8 tiles and encodes each tile's pixel rows as two-plane words,
 * passing them to a sink one row of tiles at a time. The tile counts round the region up to whole
 * tiles. Each row of tiles goes through encode_tile_strip_fast, either straight into room the sink
 * offers or into a word vector that is then given to put_tiles.
 */
#include "tiles/tile_encoder.h"

#include <bit>
#include <vector>

namespace tilecut {
namespace {

std::int64_t tiles_over(std::int32_t length) {
  // Rounds up: a length of 17 gives (17 + 7) / 8 = 3 tiles. The 64-bit sum keeps a length near the
  // int32 maximum from overflowing.
  return length > 0 ? (std::int64_t{length} + tile_size - 1) / tile_size : 0;
}

}  // namespace

std::int64_t tiles_across(const tile_region& region) {
  // A region with no height has no tiles across either, so the two counts are 0 together.
  return region.height > 0 ? tiles_over(region.width) : 0;
}

std::int64_t tiles_down(const tile_region& region) {
  return region.width > 0 ? tiles_over(region.height) : 0;
}

std::uint8_t colour_slot(std::uint8_t value, const colour_indices& colours) {
  for (std::uint8_t slot = 0; slot < 4; ++slot) {
    if (colours.index[slot] == value) return slot;
  }
  // A pixel that matches no index takes slot 0, as does every pixel when an index lies outside 0
  // to 255 and so matches nothing.
  return 0;
}

std::uint16_t encode_tile_row_scalar(const std::uint8_t* pixels, const colour_indices& colours) {
  std::uint8_t slots[tile_size];
  for (int j = 0; j < tile_size; ++j) slots[j] = colour_slot(pixels[j], colours);
  return word_of_slots(slots);
}

std::uint16_t tile_row_word(const std::uint8_t* pixels, const colour_indices& colours) {
  return encode_tile_row_scalar(pixels, colours);
}

std::uint8_t* tile_sink::place_tiles(std::size_t /*tile_count*/) { return nullptr; }

void encode_tiles(const pixel_rows& image, const tile_region& region, const colour_indices& colours,
                  tile_sink& sink) {
  const std::int64_t across_64 = tiles_across(region);
  const std::int64_t down = tiles_down(region);
  if (across_64 == 0 || down == 0) return;
  const auto across = static_cast<std::size_t>(across_64);
  // Only for a sink that takes its words through put_tiles.
  std::vector<std::uint16_t> words;
  for (std::int64_t tile_y = 0; tile_y < down; ++tile_y) {
    std::uint8_t* out = sink.place_tiles(across);
    const bool in_place = out != nullptr;
    if (!in_place) {
      words.resize(across * tile_size);
      // Low byte first is the word itself on a little-endian machine; the
      // loop below turns it round on any other.
      out = reinterpret_cast<std::uint8_t*>(words.data());
    }
    // For example, a region at y = 5 has its row of tiles 2 start at pixel row 5 + 2 * 8 = 21.
    const auto y = static_cast<std::int32_t>(region.y + tile_y * tile_size);
    encode_tile_strip_fast(image.row(y) + region.x, image.step, across, colours, out);
    if (!in_place) {
      if constexpr (std::endian::native != std::endian::little) {
        for (std::uint16_t& w : words) w = static_cast<std::uint16_t>((w >> 8) | (w << 8));
      }
      sink.put_tiles(words.data(), across);
    }
  }
}

}  // namespace tilecut
