#pragma once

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

inline output_kind output_kind_of(std::string_view name) {
  if (is_fr_name(name)) return output_kind::fr_file;
  if (is_raw_tile_name(name)) return output_kind::raw_tiles;
  return output_kind::array;
}

}  // namespace tilecut
