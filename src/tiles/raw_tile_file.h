#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tiles/tile_encoder.h"
#include "tiles/tile_output.h"

namespace tilecut {

// Writes the encoder's words to a raw 2bpp tile file: each word low byte
// first, in walk order, and nothing else. Rows of tiles are filled in place in
// a block buffer and written as the block fills, so a large region never
// needs a buffer of its own size.
class raw_tile_sink final : public tile_sink {
 public:
  // The file is open for binary writing and stays owned by the caller.
  raw_tile_sink(std::FILE* file, std::string_view name);
  void put_tiles(const std::uint16_t* words, std::size_t tile_count) override;
  std::uint8_t* place_tiles(std::size_t tile_count) override;

  // Writes what is still buffered and flushes the file. Prints the message
  // with the file's name, once, and returns -1 when any write failed.
  int finish();

 private:
  // Writes the buffer once a new row would take it past a block.
  void make_room(std::size_t bytes);
  void write_buffer();

  std::FILE* file_;
  std::string name_;
  std::vector<std::uint8_t> buffer_;
  bool failed_ = false;
};

// Raw 2bpp tile files as an output of the run. The checks are an array's:
// the words need no whole rows of tiles.
class raw_tile_output final : public entry_file_output {
 public:
  using entry_file_output::entry_file_output;
  bool write_entry(std::string_view output_name, const entry_tiles& tiles) override;
};

}  // namespace tilecut
