#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tiles/tile_encoder.h"

namespace tilecut {

// One array definition the listing received, for the header that declares it.
struct listed_array {
  std::string name;
  std::int64_t tiles = 0;
};

inline constexpr std::string_view default_array_type = "short";

// An array type is written into the listing as it is: it must be one line of
// printable ASCII, and not empty.
bool valid_array_type(std::string_view type);

// An output text file written in large blocks: the array listing. Lines end
// in CR LF on every platform.
struct listing {
  std::FILE* file = nullptr;
  std::string name;          // for the message when a write fails
  std::vector<char> buffer;  // text not yet written
  bool failed = false;       // a write failed; reported once, later writes dropped

  // Written before each array's name.
  std::string array_type{default_array_type};
  // Every array definition, in the order written.
  std::vector<listed_array> arrays;
};

// Creates (truncating) the named file. Returns -1, printing nothing, when it
// cannot be created.
int create_listing(listing& out, const std::string& name);

// Writes what is buffered. Returns -1 once a write has failed.
int flush_listing(listing& out);

// Flushes and closes. Returns -1 when any write or the close failed.
int close_listing(listing& out);

// "TYPE NAME[]={": opens an array and records it in `arrays`.
void write_array_open(listing& out, std::string_view array_name);
void write_array_close(listing& out);

// A tile's line of the listing: a tab, eight "0x%04X, " words, CR LF.
inline constexpr std::size_t tile_line_length = 1 + tile_size * 8 + 2;

// Formats one tile's eight words as its line at `at`, tile_line_length bytes.
// The plain version writes a byte at a time; the other gives the same bytes
// with the build's fast path, where it has one.
void format_tile_line_plain(const std::uint16_t* words, char* at);
void format_tile_line(const std::uint16_t* words, char* at);

// Sends the encoder's words to the listing, one line per tile, counting them
// as tiles of the array last opened.
class listing_sink final : public tile_sink {
 public:
  explicit listing_sink(listing& out) : out_(out) {}
  void put_tiles(const std::uint16_t* words, std::size_t tile_count) override;

 private:
  listing& out_;
};

}  // namespace tilecut
