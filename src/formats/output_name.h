#pragma once

#include <string>
#include <string_view>

// Which output an entry's output name names; the names are case sensitive.
// tilecut writes by this rule and tilecut-view reads by it.
namespace tilecut {

enum class output_kind {
  array,      // an array appended to the listing
  fr_file,    // an FR tile file: the name holds ".fr"
  raw_tiles,  // a raw 2bpp tile file: the name ends in ".2bpp" and holds no ".fr"
};

// A name holding ".fr" anywhere (also "x.fr.2bpp" and "dir.fr/a") is an FR tile file's.
inline bool is_fr_name(std::string_view name) { return name.find(".fr") != std::string_view::npos; }

inline bool is_raw_tile_name(std::string_view name) {
  return !is_fr_name(name) && name.ends_with(".2bpp");
}

// In a map run (--tileset), a name ending in ".tilemap" names a raw map file;
// its attribute map (--flips) is the same stem with ".attrmap".
inline constexpr std::string_view raw_map_suffix = ".tilemap";
inline constexpr std::string_view attribute_map_suffix = ".attrmap";

inline bool is_raw_map_name(std::string_view name) { return name.ends_with(raw_map_suffix); }

inline std::string attribute_map_name(std::string_view map_name) {
  std::string name(map_name.substr(0, map_name.size() - raw_map_suffix.size()));
  name += attribute_map_suffix;
  return name;
}

// An array map's attribute map in the listing: NAME_attr.
inline constexpr std::string_view attribute_array_suffix = "_attr";

inline output_kind output_kind_of(std::string_view name) {
  if (is_fr_name(name)) return output_kind::fr_file;
  if (is_raw_tile_name(name)) return output_kind::raw_tiles;
  return output_kind::array;
}

}  // namespace tilecut
