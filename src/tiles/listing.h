#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "formats/listing_format.h"
#include "tiles/tile_encoder.h"
#include "tiles/tile_output.h"

namespace tilecut {

// What an array of the listing holds, which says how the header declares it.
enum class array_kind {
  tiles,           // an entry's tiles: TYPE, NAME_TILES, NAME_COLUMNS, NAME_ROWS
  tile_set,        // a map run's set: TYPE, NAME_TILES
  map,             // a map: bytes, NAME_COLUMNS, NAME_ROWS
  map_attributes,  // its attribute map: bytes
};

// One array definition the listing received, for the header that declares it.
struct listed_array {
  std::string name;
  std::int64_t tiles = 0;
  std::int64_t columns = 0;  // tiles across and down
  std::int64_t rows = 0;
  array_kind kind = array_kind::tiles;
};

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

// Text for the listing's start: the #include its array type needs, if any.
void write_listing_start(listing& out);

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

// A whole array of bytes, "const unsigned char NAME[]={" to "};", recorded
// in `arrays` as `kind`.
void write_byte_array(listing& out, std::string_view array_name, const std::vector<std::uint8_t>& bytes,
                      array_kind kind);

// Sends the encoder's words to the listing, one line per tile, counting them
// as tiles of the array last opened.
class listing_sink final : public tile_sink {
 public:
  explicit listing_sink(listing& out) : out_(out) {}
  void put_tiles(const std::uint16_t* words, std::size_t tile_count) override;

 private:
  listing& out_;
};

// The listing as an output of the run: arrays appended to one file, and at
// the end the C header declaring them, when one is asked for.
class listing_output final : public tile_output {
 public:
  explicit listing_output(const output_context& context);
  bool begin_run() override;
  bool write_entry(std::string_view output_name, const entry_tiles& tiles) override;
  bool end_run() override;

  const std::vector<listed_array>& arrays() const { return listing_.arrays; }

 private:
  bool write_map_entry(std::string_view output_name, const entry_tiles& tiles);
  void write_tile_set();

  const output_context& context_;
  listing listing_;
};

}  // namespace tilecut
