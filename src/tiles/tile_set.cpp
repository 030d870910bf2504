#include "tiles/tile_set.h"

#include <cstring>

namespace tilecut {
namespace {

std::uint8_t reversed_bits(std::uint8_t byte) {
  byte = static_cast<std::uint8_t>((byte & 0xF0u) >> 4 | (byte & 0x0Fu) << 4);
  byte = static_cast<std::uint8_t>((byte & 0xCCu) >> 2 | (byte & 0x33u) << 2);
  return static_cast<std::uint8_t>((byte & 0xAAu) >> 1 | (byte & 0x55u) << 1);
}

std::size_t first_slot(const stored_tile& tile, std::size_t slot_mask) {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  std::memcpy(&low, tile.data(), 8);
  std::memcpy(&high, tile.data() + 8, 8);
  const std::uint64_t mixed = (low ^ (high * 0x9E3779B97F4A7C15u)) * 0xBF58476D1CE4E5B9u;
  return static_cast<std::size_t>(mixed >> 32) & slot_mask;
}

// Room for four forms of each tile with the table at most half full.
std::size_t slots_for(std::size_t tiles) {
  std::size_t slots = 64;
  while (slots < 8 * tiles) slots *= 2;
  return slots;
}

}  // namespace

stored_tile flipped(const stored_tile& tile, std::uint8_t flips) {
  stored_tile out{};
  for (std::size_t row = 0; row < tile_size; ++row) {
    const std::size_t from = (flips & y_flip_bit) != 0 ? tile_size - 1 - row : row;
    for (std::size_t plane = 0; plane < 2; ++plane) {
      const std::uint8_t byte = tile[2 * from + plane];
      out[2 * row + plane] = (flips & x_flip_bit) != 0 ? reversed_bits(byte) : byte;
    }
  }
  return out;
}

// The table starts small and doubles as tiles come: an entry's own new tiles
// may be few or a quarter million.
tile_set::tile_set(bool flips, std::size_t capacity)
    : flips_(flips), capacity_(capacity), slot_mask_(slots_for(0) - 1), slots_(slots_for(0)) {}

std::optional<tile_match> tile_set::find(const stored_tile& tile) const {
  for (std::size_t at = first_slot(tile, slot_mask_);; at = (at + 1) & slot_mask_) {
    const slot& s = slots_[at];
    if (s.number < 0) return std::nullopt;
    if (s.key == tile) return tile_match{static_cast<std::uint32_t>(s.number), s.attributes};
  }
}

void tile_set::insert(const stored_tile& key, std::uint32_t number, std::uint8_t attributes) {
  std::size_t at = first_slot(key, slot_mask_);
  while (slots_[at].number >= 0) {
    // A form already there (a tile symmetric across or down) keeps its first
    // meaning: the unflipped tile before any flip.
    if (slots_[at].key == key) return;
    at = (at + 1) & slot_mask_;
  }
  slots_[at] = slot{key, static_cast<std::int32_t>(number), attributes};
}

bool tile_set::add(const stored_tile& tile) {
  if (tiles_.size() >= capacity_) return false;
  if (8 * (tiles_.size() + 1) > slots_.size()) {
    slots_.assign(slots_for(2 * (tiles_.size() + 1)), slot{});
    slot_mask_ = slots_.size() - 1;
    for (std::size_t n = 0; n < tiles_.size(); ++n) insert_forms(tiles_[n], static_cast<std::uint32_t>(n));
  }
  const auto number = static_cast<std::uint32_t>(tiles_.size());
  tiles_.push_back(tile);
  insert_forms(tile, number);
  return true;
}

void tile_set::insert_forms(const stored_tile& tile, std::uint32_t number) {
  insert(tile, number, 0);
  if (flips_) {
    // A tile flipped across is found as the set tile with the X bit: the set
    // tile is that tile flipped back, as the hardware draws it.
    for (const std::uint8_t flips : {x_flip_bit, y_flip_bit, std::uint8_t(x_flip_bit | y_flip_bit)}) {
      insert(flipped(tile, flips), number, flips);
    }
  }
}

}  // namespace tilecut
