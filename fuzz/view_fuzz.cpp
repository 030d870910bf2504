// libFuzzer target for tilecut-view's readers: one input is one file, read
// as an FR tile file, a listing, a raw tile file or a map.
//
// Byte 0 picks the reader: 0 the FR tile file, 1 the listing, 2 the raw tile
// file, 3 a map run's listing (each array of bytes NAME drawn as a map of
// its first tile array, flipped as the first NAME_attr says), 4 raw map
// files (byte 1 the base, byte 2 the set's tiles, byte 3 odd when an
// attribute map follows; then the set, then the map, and after its half the
// attribute map), any other the one tilecut-view itself would take (FR by
// its magic, else a listing by its first line, else raw). The rest is the
// file.
//
// Beyond not crashing: a file that reads gives whole tiles in the grid it
// claims, a listing written back with tilecut's own formatter reads back as
// the same arrays, and a map draws exactly when each byte names a set tile
// and the attribute map is as long, each tile its set tile flipped.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/fr_format.h"
#include "formats/listing_format.h"
#include "formats/raw_tile_format.h"
#include "platform/files.h"
#include "view/fr_reader.h"
#include "view/listing_reader.h"
#include "view/map_reader.h"
#include "view/picture.h"
#include "view/raw_reader.h"

namespace {

// Pictures past this many tiles are not drawn: the drawing is linear in
// them and the readers are what is fuzzed.
constexpr std::size_t max_drawn_tiles = 1024;

[[noreturn]] void invariant_broken(const char* what) {
  std::fprintf(stderr, "view_fuzz: %s\n", what);
  std::abort();
}

void silence_messages_once() {
  static const bool silenced = std::freopen(tilecut::platform::null_device, "w", stdout) != nullptr;
  if (!silenced) std::abort();
}

void draw_if_small(const tilecut::tile_sheet& sheet) {
  if (sheet.words.size() % tilecut::tile_size != 0) invariant_broken("a sheet of part tiles");
  if (sheet.tile_count() == 0 || sheet.columns <= 0 || sheet.tile_count() > max_drawn_tiles) return;
  tilecut::picture picture;
  if (tilecut::draw_sheet(sheet, {1, true}, picture) != 0) invariant_broken("a small sheet not drawn");
}

void fuzz_fr(std::span<const std::uint8_t> file) {
  tilecut::fr_contents contents;
  if (!tilecut::parse_fr_file(file, contents)) return;
  const auto tiles = static_cast<std::size_t>(contents.columns * contents.rows);
  if (contents.columns < 0 || contents.rows < 0 || contents.words.size() != tiles * 8) {
    invariant_broken("an FR file's words do not fill its grid");
  }
  tilecut::tile_sheet sheet;
  if (tilecut::read_fr_sheet(file, "in.fr", sheet) != 0) invariant_broken("parsed but not read");
  draw_if_small(sheet);
}

// The arrays as tilecut writes them.
std::string written_back(const std::vector<tilecut::tile_array>& arrays) {
  std::string text;
  for (const tilecut::tile_array& array : arrays) {
    text += tilecut::array_opening_line("const unsigned short", array.name);
    for (std::size_t at = 0; at + 8 <= array.words.size(); at += 8) {
      char line[tilecut::tile_line_length];
      tilecut::format_tile_line(array.words.data() + at, line);
      text.append(line, sizeof line);
    }
    text += tilecut::array_closing_line;
  }
  return text;
}

void fuzz_listing(std::string_view text) {
  std::vector<tilecut::tile_array> arrays;
  if (tilecut::read_listing(text, "in.txt", arrays) != 0) return;
  std::vector<tilecut::tile_array> again;
  tilecut::listing_fault fault;
  if (!tilecut::parse_listing(written_back(arrays), again, fault)) {
    invariant_broken("a listing written back does not read");
  }
  if (again.size() != arrays.size()) invariant_broken("a listing written back lost arrays");
  for (std::size_t i = 0; i < arrays.size(); ++i) {
    if (again[i].name != arrays[i].name || again[i].words != arrays[i].words) {
      invariant_broken("a listing written back reads differently");
    }
    draw_if_small(tilecut::sheet_of_array(arrays[i], 16));
  }
}

void fuzz_raw(std::span<const std::uint8_t> file) {
  tilecut::tile_sheet sheet;
  const bool read = tilecut::read_raw_sheet(file, "in.2bpp", 16, sheet) == 0;
  if (read != (file.size() % tilecut::tile_bytes == 0)) invariant_broken("raw length rule");
  if (read) draw_if_small(sheet);
}

void fuzz_map(const tilecut::tile_map& map, std::span<const std::uint16_t> set_words, int base) {
  constexpr std::int64_t columns = 16;
  const std::size_t set_tiles = set_words.size() / tilecut::tile_size;
  bool fits = !map.attributes || map.attributes->size() == map.numbers.size();
  for (const std::uint8_t byte : map.numbers) {
    fits = fits && static_cast<std::size_t>((byte - base) & 0xFF) < set_tiles;
  }
  tilecut::tile_sheet sheet;
  const bool drawn = tilecut::sheet_of_map(map, set_words, base, columns, sheet) == 0;
  if (drawn != fits) invariant_broken("a map drawn or refused against the rule");
  if (!drawn) return;
  if (sheet.tile_count() != map.numbers.size()) invariant_broken("a map's tiles miscounted");
  for (std::size_t at = 0; at < sheet.tile_count(); ++at) {
    // Flipped again as its attribute byte says, each tile is its set tile.
    std::uint16_t back[tilecut::tile_size];
    const std::uint8_t attributes = map.attributes ? (*map.attributes)[at] : 0;
    tilecut::flip_tile(sheet.words.data() + at * tilecut::tile_size, attributes, back);
    const std::size_t number = static_cast<std::size_t>((map.numbers[at] - base) & 0xFF);
    if (!std::equal(back, back + tilecut::tile_size,
                    set_words.begin() + static_cast<std::ptrdiff_t>(number * tilecut::tile_size))) {
      invariant_broken("a map's tile is not its set tile flipped");
    }
  }
  draw_if_small(sheet);
}

void fuzz_map_listing(std::string_view text) {
  std::vector<tilecut::tile_array> tiles;
  std::vector<tilecut::byte_array> bytes;
  if (tilecut::read_map_listing(text, "in.txt", tiles, bytes) != 0) return;
  const std::vector<std::uint16_t> no_tiles;
  const std::vector<std::uint16_t>& set = tiles.empty() ? no_tiles : tiles.front().words;
  for (const tilecut::byte_array& numbers : bytes) {
    const std::string attributes_name = numbers.name + "_attr";
    tilecut::tile_map map{numbers.name, numbers.bytes, attributes_name, std::nullopt};
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
      if (it->name == attributes_name) map.attributes = std::span(it->bytes);
    }
    fuzz_map(map, set, 0);
  }
}

void fuzz_raw_map(std::span<const std::uint8_t> file) {
  if (file.size() < 3) return;
  const int base = file[0];
  const std::size_t set_size = std::size_t{file[1]} * tilecut::tile_bytes;
  const bool attributes = (file[2] & 1u) != 0;
  file = file.subspan(3);
  if (file.size() < set_size) return;
  std::vector<std::uint16_t> set;
  if (!tilecut::parse_raw_tiles(file.first(set_size), set)) {
    invariant_broken("a whole set not read");
  }
  file = file.subspan(set_size);
  tilecut::tile_map map{"in.tilemap", file, "in.attrmap", std::nullopt};
  if (attributes) {
    map.numbers = file.first(file.size() / 2);
    map.attributes = file.subspan(file.size() / 2);
  }
  fuzz_map(map, set, base);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  silence_messages_once();
  if (size == 0) return 0;
  const std::span<const std::uint8_t> file(data + 1, size - 1);
  const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
  switch (data[0]) {
    case 0:
      fuzz_fr(file);
      break;
    case 1:
      fuzz_listing(text);
      break;
    case 2:
      fuzz_raw(file);
      break;
    case 3:
      fuzz_map_listing(text);
      break;
    case 4:
      fuzz_raw_map(file);
      break;
    default:
      if (tilecut::is_fr_file(file)) {
        fuzz_fr(file);
      } else if (tilecut::is_listing(text)) {
        fuzz_listing(text);
      } else {
        fuzz_raw(file);
      }
  }
  return 0;
}
