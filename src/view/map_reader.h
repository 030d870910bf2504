#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "view/tile_sheet.h"

// A map run's map drawn back: tilecut wrote each distinct tile once to a set,
// and for each entry a map of one byte a tile, row-major, naming the set's
// tiles from --base on, and with --flips an attribute map beside it.
namespace tilecut {

// The attribute bits tilecut writes (the Game Boy Color's layout): the set
// tile, flipped across or down, gives the picture's tile. Other bits are not
// tilecut's and are ignored.
inline constexpr std::uint8_t map_x_flip = 0x20;
inline constexpr std::uint8_t map_y_flip = 0x40;

struct tile_map {
  std::string_view name;  // the map's file or array, for messages
  std::span<const std::uint8_t> numbers;
  std::string_view attributes_name;
  std::optional<std::span<const std::uint8_t>> attributes;  // none: nothing flipped
};

// The eight words of a tile, flipped as the attribute byte says.
void flip_tile(const std::uint16_t* words, std::uint8_t attributes, std::uint16_t* out);

// The picture's tiles: map byte b is set tile (b - base) mod 256, flipped as
// its attribute byte says, laid out `columns` wide as a raw tile file is.
// Prints the message and returns -1 when the attribute map is not as long as
// the map, when a byte names a tile past the set's end (with its place in
// `columns`-wide rows), or when the map has more tiles than a picture may.
int sheet_of_map(const tile_map& map, std::span<const std::uint16_t> set_words, int base,
                 std::int64_t columns, tile_sheet& sheet);

}  // namespace tilecut
