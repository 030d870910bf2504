#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tiles/listing.h"

namespace tilecut {

// The include guard for a header file: its file name (without directories)
// in upper case, each byte that is not a letter or digit made '_', and
// "TILECUT_" in front when that would not start with a letter.
std::string include_guard(std::string_view header_path);

// True when the name can be declared in a header that C and C++ compile: an
// ASCII identifier that is no C or C++ keyword and not reserved (it does not
// start with "__" or '_' and an upper-case letter).
bool declarable_name(std::string_view name);

// Each name of the listing once, in first-seen order, with the tiles of its
// first definition; a name that is not declarable, or that a macro of the
// header (the guard, NAME_TILES, NAME_COLUMNS, NAME_ROWS) would replace, is left out with a message.
std::vector<listed_array> header_arrays(std::span<const listed_array> arrays,
                                        std::string_view guard);

// The header's text: the guard, <stdint.h> when the type needs it, then for
// each array "extern TYPE NAME[];" and "#define NAME_TILES N", NAME_COLUMNS
// and NAME_ROWS (its tiles across and down), in C linkage for C++. Lines end in CR LF, as the
// listing's do.
std::string c_header_text(std::string_view guard, std::string_view array_type,
                          std::span<const listed_array> arrays);

// Writes the header for the listing's arrays to `file`, whole or not at all:
// to a new file beside it, renamed into place. The guard comes from the file's
// name and the messages name it as `name`. Prints the message and returns -1
// when it cannot be written.
int write_c_header(std::string_view file, std::string_view name,
                   std::string_view array_type, std::span<const listed_array> arrays);

}  // namespace tilecut
