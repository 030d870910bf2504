#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/tile_word.h"

// The listing: C arrays of tile words, one after another.
//
//   TYPE NAME[]={
//   \t0xFFFF, 0xD5AB, 0xABD5, 0xD5AB, 0xABD5, 0xD5AB, 0xABD5, 0xFFFF, 
//   };
//
// One line per tile, eight words "0x%04X, " after a tab; every line ends in
// CR LF. A listing whose TYPE needs <stdint.h> starts with its #include.
namespace tilecut {

inline constexpr std::string_view default_array_type = "short";
inline constexpr std::string_view listing_line_end = "\r\n";

// An array type is written into the listing as it is: it must be one line of
// printable ASCII, and not empty.
bool valid_array_type(std::string_view type);

// True when the type names one of <stdint.h>'s types (uint16_t,
// int_least16_t, uintmax_t, ...), which C declares only after that header.
bool type_needs_stdint(std::string_view type);
inline constexpr std::string_view stdint_include = "#include <stdint.h>";

// "TYPE NAME[]={" and "};", each with its line end.
std::string array_opening_line(std::string_view type, std::string_view name);
inline constexpr std::string_view array_closing_line = "};\r\n";

// A tile's line: a tab, eight "0x%04X, " words, CR LF.
inline constexpr std::size_t tile_line_length = 1 + tile_size * 8 + 2;

// Formats one tile's eight words as its line at `at`, tile_line_length bytes.
// The plain version writes a byte at a time; the other gives the same bytes
// with the build's fast path, where it has one.
void format_tile_line_plain(const std::uint16_t* words, char* at);
void format_tile_line(const std::uint16_t* words, char* at);

// A map run's arrays of bytes (the maps, their attribute maps):
//
//   const unsigned char NAME[]={
//   \t0x00, 0x01, 0x01, 0x02, ...
//   };
//
// sixteen "0x%02X, " bytes after a tab to a line (the last line fewer).
inline constexpr std::string_view byte_array_type = "const unsigned char";
inline constexpr std::size_t bytes_per_line = 16;

// The lines of the bytes, each with its line end.
std::string byte_array_lines(const std::uint8_t* bytes, std::size_t count);

// One array of a listing: its name and its words, eight a tile.
struct tile_array {
  std::string name;
  std::vector<std::uint16_t> words;
};

// The first line that is neither blank nor a preprocessor line opens an array.
bool is_listing(std::string_view text);

// Why a listing could not be read: the number of the first line that does not
// fit where it stands, or 0 when the text ends inside an array.
struct listing_fault {
  std::int64_t line = 0;
};

// Reads every array: "TYPE NAME[]={" for any TYPE valid_array_type takes,
// then one line of eight words ("0x" and one to four hex digits, each
// followed by a comma) per tile, then "};". Lines end in CR LF or LF; blank
// lines and, between arrays, preprocessor lines are skipped. False, with the
// fault, at the first thing that does not fit.
bool parse_listing(std::string_view text, std::vector<tile_array>& arrays, listing_fault& fault);

// One array of bytes of a map run's listing.
struct byte_array {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// Reads the arrays of a map run's listing: tile arrays as parse_listing reads
// them, and byte arrays, "const unsigned char NAME[]={" then lines of bytes
// ("0x" and one or two hex digits, each followed by a comma), then "};".
bool parse_map_listing(std::string_view text, std::vector<tile_array>& tiles,
                       std::vector<byte_array>& bytes, listing_fault& fault);

}  // namespace tilecut
