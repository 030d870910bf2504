/*
 * Buffers one raw tile file's bytes and writes them a block at a time. raw_tile_output makes a
 * sink for each entry over that entry's open file, runs encode_tiles into it, and succeeds when
 * finish returns 0. The encoder either asks place_tiles for room and fills it in place, or passes
 * words to put_tiles, which stores each one low byte first. After the first failed write the
 * message is printed once, and later blocks are cleared without being written.
 */
#include "tiles/raw_tile_file.h"
#include "platform/files.h"

#include "formats/raw_tile_format.h"
#include "common/messages.h"

namespace tilecut {
namespace {

// The listing's block size: large writes, still inside the caches.
constexpr std::size_t block_size = 1 << 18;

}  // namespace

raw_tile_sink::raw_tile_sink(std::FILE* file, std::string_view name) : file_(file), name_(name) {
  buffer_.reserve(block_size);
}

void raw_tile_sink::write_buffer() {
  if (!failed_ && !buffer_.empty() &&
      std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
    failed_ = true;
    report(messages::cannot_write, name_, {platform::failure_reason()});
  }
  buffer_.clear();
}

void raw_tile_sink::make_room(std::size_t bytes) {
  // A row bigger than a block is still taken whole: the buffer is written first and then grows
  // past block_size for that row.
  if (buffer_.size() + bytes > block_size) write_buffer();
}

void raw_tile_sink::put_tiles(const std::uint16_t* words, std::size_t tile_count) {
  std::uint8_t* out = place_tiles(tile_count);
  // Eight words a tile, so word i lands at byte 2 * i and tile t starts at t * tile_bytes.
  for (std::size_t i = 0; i < tile_count * tile_size; ++i) store_word(out + 2 * i, words[i]);
}

std::uint8_t* raw_tile_sink::place_tiles(std::size_t tile_count) {
  const std::size_t bytes = tile_count * tile_bytes;
  make_room(bytes);
  const std::size_t at = buffer_.size();
  buffer_.resize(at + bytes);
  return buffer_.data() + at;
}

int raw_tile_sink::finish() {
  write_buffer();
  // The flush is skipped after a failed write, so that failure's message stays the only one.
  if (!failed_ && std::fflush(file_) != 0) {
    failed_ = true;
    report(messages::cannot_write, name_, {platform::failure_reason()});
  }
  return failed_ ? -1 : 0;
}

bool raw_tile_output::write_entry(std::string_view output_name, const entry_tiles& tiles) {
  raw_tile_sink sink(file_, output_name);
  encode_tiles(tiles.rows, tiles.region, tiles.colours, sink);
  return sink.finish() == 0;
}

}  // namespace tilecut
