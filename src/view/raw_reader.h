#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "view/tile_sheet.h"

namespace tilecut {

// The name of a raw 2bpp tile file, by tilecut's own rule: it ends in ".2bpp"
// and holds no ".fr" (a name holding ".fr" is an FR tile file's).
bool is_raw_tile_name(std::string_view name);

// Reads the tiles of a raw 2bpp tile file, sixteen bytes a tile, each word low
// byte first, laid out `columns` tiles wide (fewer when it has fewer tiles).
// Prints the message (with the file's name) and returns -1 when the length is
// not a whole number of tiles.
int read_raw_sheet(std::span<const std::uint8_t> file, std::string_view name, std::int64_t columns,
                   tile_sheet& sheet);

}  // namespace tilecut
