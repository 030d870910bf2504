#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "formats/fr_format.h"
#include "platform/buffer.h"
#include "tiles/tile_encoder.h"
#include "tiles/tile_output.h"

namespace tilecut {

// A whole FR tile file in memory: the 16-byte header, then the body.
struct fr_buffer {
  platform::byte_buffer bytes;
  std::size_t size = 0;
};

// Allocates the file for a region with a non-negative width and height and
// fills the header (shade bytes 0); the body is zero. Prints the message and
// returns -1 when the file would be larger than memory_limit.
int setup_fr_buffer(fr_buffer& fr, std::uint16_t bit_count, std::int32_t width, std::int32_t height,
                    std::size_t memory_limit);

// Shade bytes of slots 0 to 3 (header bytes 12 to 15).
void set_shade_bytes(fr_buffer& fr, const std::uint8_t shades[4]);

// Stores the encoder's words in the body, low byte first; the encoder fills
// each row of tiles that fits in place. The caller sizes the region so that
// the walk fits the body.
class fr_body_sink final : public tile_sink {
 public:
  explicit fr_body_sink(fr_buffer& fr) : fr_(fr) {}
  void put_tiles(const std::uint16_t* words, std::size_t tile_count) override;
  std::uint8_t* place_tiles(std::size_t tile_count) override;

 private:
  fr_buffer& fr_;
  std::size_t at_ = fr_header_size;
};

// Writes the whole buffer in one block. Prints the message with the file's
// name and returns -1 when the write fails.
int write_fr_file(std::FILE* file, std::string_view name, const fr_buffer& fr);

// FR tile files as an output of the run: the whole file is built in memory
// and written in one block.
class fr_output final : public entry_file_output {
 public:
  using entry_file_output::entry_file_output;
  // The body holds whole rows of tiles only, and no negative size.
  const message* refusal(const tile_region& region) const override;
  bool write_entry(std::string_view output_name, const entry_tiles& tiles) override;
};

}  // namespace tilecut
