/*
 * Rebuilds the tiles of a map run's picture from a tile set and a map of bytes. sheet_of_map
 * checks the attribute map's length and the picture's size, then turns each map byte into a set
 * tile. It copies that tile through flip_tile and lays the sheet out. report_past_end and hex_byte
 * shape the message for a byte that names no tile.
 */
#include "view/map_reader.h"

#include <cstdio>
#include <string>

#include "view/picture.h"
#include "view/view_messages.h"

namespace tilecut {
namespace {

std::uint8_t reversed(unsigned byte) {
  unsigned out = 0;
  // Bit j moves to bit 7 - j; e.g. 0x01 becomes 0x80 and 0xC0 becomes 0x03.
  for (unsigned j = 0; j < 8; ++j) out |= ((byte >> j) & 1u) << (7 - j);
  return static_cast<std::uint8_t>(out);
}

// Each plane's byte of a row reversed: pixel j goes to 7 - j.
std::uint16_t mirrored_row(std::uint16_t word) {
  const unsigned bits = word;
  return static_cast<std::uint16_t>(reversed(bits & 0xFFu) | reversed(bits >> 8) << 8);
}

std::string hex_byte(std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", unsigned{byte});
  return text;
}

int report_past_end(const tile_map& map, std::size_t at, std::int64_t columns, std::size_t tiles) {
  // The map index splits into a column and a row; e.g. index 13 with 5 columns is (3, 2).
  const auto place = static_cast<std::int64_t>(at);
  report_figures(view_messages::past_set_end, map.name,
                 {std::to_string(place % columns), std::to_string(place / columns),
                  hex_byte(map.numbers[at]), std::to_string(tiles)});
  return -1;
}

}  // namespace

void flip_tile(const std::uint16_t* words, std::uint8_t attributes, std::uint16_t* out) {
  for (int row = 0; row < tile_size; ++row) {
    // A Y flip reads the rows bottom up and an X flip mirrors each row; both together turn the
    // tile half round.
    const int from = (attributes & map_y_flip) != 0 ? tile_size - 1 - row : row;
    out[row] = (attributes & map_x_flip) != 0 ? mirrored_row(words[from]) : words[from];
  }
}

int sheet_of_map(const tile_map& map, std::span<const std::uint16_t> set_words, int base,
                 std::int64_t columns, tile_sheet& sheet) {
  const std::size_t count = map.numbers.size();
  if (map.attributes && map.attributes->size() != count) {
    report_figures(view_messages::attribute_length, map.attributes_name,
                   {std::to_string(map.attributes->size()), std::to_string(count)});
    return -1;
  }
  // Each tile of the map takes 64 pixels; the words are sized before drawing
  // would refuse the picture.
  if (count > static_cast<std::size_t>(max_picture_pixels / (tile_size * tile_size))) {
    report(view_messages::out_of_memory);
    return -1;
  }
  const std::size_t set_tiles = set_words.size() / tile_size;
  sheet = tile_sheet{};
  sheet.words.resize(count * tile_size);
  for (std::size_t at = 0; at < count; ++at) {
    // Subtracting base modulo 256 wraps round; with base 0x80, byte 0x81 is tile 1 and byte 0x7F
    // is tile 255.
    const auto number = static_cast<std::size_t>((map.numbers[at] - base) & 0xFF);
    // Stops at the first bad byte; the sheet is then left partly filled.
    if (number >= set_tiles) return report_past_end(map, at, columns, set_tiles);
    const std::uint8_t attributes = map.attributes ? (*map.attributes)[at] : 0;
    flip_tile(set_words.data() + number * tile_size, attributes,
              sheet.words.data() + at * tile_size);
  }
  lay_out(sheet, columns);
  return 0;
}

}  // namespace tilecut
