#pragma once

#include <string_view>
#include <vector>

#include "formats/listing_format.h"

namespace tilecut {

// Reads every array of a listing (see formats/listing_format.h), whatever
// array type tilecut wrote it with; from a map run's listing, its tile arrays
// alone. Prints the message (with the file's name) and returns -1 at the
// first line that does not fit where it stands, or when the text ends inside
// an array.
int read_listing(std::string_view text, std::string_view name, std::vector<tile_array>& arrays);

// Reads a map run's listing: its tile arrays and its arrays of bytes (the
// maps and attribute maps). Fails as read_listing does.
int read_map_listing(std::string_view text, std::string_view name, std::vector<tile_array>& tiles,
                     std::vector<byte_array>& bytes);

}  // namespace tilecut
