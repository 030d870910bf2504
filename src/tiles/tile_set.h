#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/tile_word.h"

// The tile set of a map run: each distinct tile once, in the order first
// seen, found by a hash of its 16 bytes rather than a search through the set.
namespace tilecut {

// A tile as a raw 2bpp file stores it: eight rows, each word low byte first.
using stored_tile = std::array<std::uint8_t, tile_bytes>;

// The attribute bits of a map entry for a repeat that is flipped (the Game
// Boy Color's layout).
inline constexpr std::uint8_t x_flip_bit = 0x20;
inline constexpr std::uint8_t y_flip_bit = 0x40;

stored_tile flipped(const stored_tile& tile, std::uint8_t flips);

struct tile_match {
  std::uint32_t number = 0;      // the set tile's place, from 0
  std::uint8_t attributes = 0;  // x_flip_bit and y_flip_bit
};

// Up to a capacity of tiles (256 for a run's set), each with its flipped
// forms when flips count.
class tile_set {
 public:
  static constexpr std::size_t most_tiles = 256;

  explicit tile_set(bool flips, std::size_t capacity = most_tiles);

  std::size_t size() const { return tiles_.size(); }
  const std::vector<stored_tile>& tiles() const { return tiles_; }

  // The set tile this one repeats: the same tile first, then (with flips) the
  // one it equals flipped across, then down, then both.
  std::optional<tile_match> find(const stored_tile& tile) const;

  // Appends a tile the set does not hold; false when it is full.
  bool add(const stored_tile& tile);

 private:
  struct slot {
    stored_tile key{};
    std::int32_t number = -1;  // -1: empty
    std::uint8_t attributes = 0;
  };
  void insert(const stored_tile& key, std::uint32_t number, std::uint8_t attributes);
  void insert_forms(const stored_tile& tile, std::uint32_t number);

  bool flips_;
  std::size_t capacity_;
  std::size_t slot_mask_;  // slots - 1
  std::vector<stored_tile> tiles_;
  std::vector<slot> slots_;
};

}  // namespace tilecut
