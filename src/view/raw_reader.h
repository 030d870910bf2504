#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "formats/raw_tile_format.h"
#include "view/tile_sheet.h"

namespace tilecut {

// Reads the tiles of a raw 2bpp tile file, laid out `columns` tiles wide
// (fewer when it has fewer tiles). Prints the message (with the file's name)
// and returns -1 when the length is not a whole number of tiles.
int read_raw_sheet(std::span<const std::uint8_t> file, std::string_view name, std::int64_t columns,
                   tile_sheet& sheet);

}  // namespace tilecut
