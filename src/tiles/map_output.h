#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tiles/tile_output.h"
#include "tiles/tile_set.h"

// A map run (--tileset): each entry's walked tiles go to one tile set, each
// new tile once, and the entry gets a map of one byte per tile (and, with
// flips, an attribute map), as a raw .tilemap file or an array.
namespace tilecut {

struct map_settings {
  std::string set_name;    // --tileset as given: a raw tile file's name or an array's
  std::string set_path;    // the same, absolute, for a raw set
  int base = 0;            // --base: the number of the set's first tile
  std::size_t max_tiles = tile_set::most_tiles;  // --max-tiles
  bool flips = false;      // --flips
};

struct map_run {
  explicit map_run(const map_settings& given) : settings(given), set(given.flips) {}
  map_settings settings;
  tile_set set;
};

// One entry's map and attribute map (one byte per walked tile, row-major).
struct entry_map {
  std::vector<std::uint8_t> numbers;
  std::vector<std::uint8_t> attributes;
};

// Looks the entry's tiles up in the set, adding the new ones, and gives its
// map. When the new tiles would pass --max-tiles, adds none, prints the
// message naming `name` and returns false.
bool map_entry(map_run& run, const entry_tiles& tiles, std::string_view name, entry_map& map);

// The set's tiles as a raw 2bpp file stores them.
std::string set_file_bytes(const tile_set& set);

// .tilemap files, each with its .attrmap beside it when flips count: both
// created empty before the bitmap is read.
class raw_map_output final : public entry_file_output {
 public:
  using entry_file_output::entry_file_output;
  ~raw_map_output() override;
  bool begin_entry(std::string_view output_name) override;
  bool write_entry(std::string_view output_name, const entry_tiles& tiles) override;
  bool end_entry(bool failure_reported) override;

 private:
  std::FILE* attribute_file_ = nullptr;
  std::string attribute_name_;
};

// FR and raw tile names in a map run: the entry is skipped before anything
// is made.
class tile_name_in_map_run final : public tile_output {
 public:
  explicit tile_name_in_map_run(const output_context&) {}
  bool begin_entry(std::string_view output_name) override;
  bool write_entry(std::string_view, const entry_tiles&) override { return false; }
};

// The set as a raw 2bpp file, written whole at the end of the run.
class raw_set_output final : public tile_output {
 public:
  explicit raw_set_output(const output_context& context) : context_(context) {}
  bool write_entry(std::string_view, const entry_tiles&) override { return false; }
  bool end_run() override;

 private:
  const output_context& context_;
};

}  // namespace tilecut
