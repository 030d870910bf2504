/*
 * Writes the array listing, a text file built in a memory buffer and written out in fixed blocks,
 * and records every array it defines so that the C header can declare them. create_listing must
 * come first; the append helpers then fill the buffer, flush_if_full writes whole blocks, and
 * close_listing writes the rest and closes the file. listing_sink turns encoded tiles into one
 * line each. listing_output drives a run: begin_run creates the file, write_entry adds one array
 * per entry (or a map array in a map run), and end_run writes the tile set, closes the listing and
 * writes the header.
 */
#include "tiles/listing.h"

#include <algorithm>

#include "common/messages.h"
#include "formats/output_name.h"
#include "platform/files.h"
#include "tiles/c_header.h"
#include "tiles/map_output.h"

namespace tilecut {
namespace {

// Text is written in blocks of this size, which keep the writes aligned to
// the file's pages; 256 KiB takes a quarter of the system time that 64 KiB
// does and still fits the caches.
constexpr std::size_t block_size = 1 << 18;
// Every tile takes one line of this fixed length, so put_tiles can count how many lines fit in the
// rest of a block by dividing.
constexpr std::size_t line_length = tile_line_length;

// Writes nothing to the file; the buffer grows until flush_if_full or a flush writes it out.
void append(listing& out, std::string_view text) {
  out.buffer.insert(out.buffer.end(), text.begin(), text.end());
}

// Writes the first `bytes` of the buffer and keeps the rest.
void write_front(listing& out, std::size_t bytes) {
  // After the first failure, bytes are still dropped from the buffer, so it stops growing, but
  // they are no longer written and the error is reported only once.
  if (!out.failed && std::fwrite(out.buffer.data(), 1, bytes, out.file) != bytes) {
    out.failed = true;
    report_run(messages::cannot_write, out.name, {platform::failure_reason()});
  }
  out.buffer.erase(out.buffer.begin(), out.buffer.begin() + static_cast<std::ptrdiff_t>(bytes));
}

// Leaves less than one block buffered: with 600 KiB buffered, it makes two writes of 256 KiB and
// keeps 88 KiB.
void flush_if_full(listing& out) {
  while (out.buffer.size() >= block_size) write_front(out, block_size);
}

}  // namespace

int create_listing(listing& out, const std::string& name) {
  // Resets every field, so a listing struct can be reused for another file.
  out.name = name;
  out.failed = false;
  out.buffer.clear();
  // Room for a whole block plus the spare that the last line past the block's end needs.
  out.buffer.reserve(block_size + 4096);
  out.file = platform::create_file(name);
  if (!out.file) return -1;
  // The listing buffers its own text in large blocks; stdio's buffer would
  // only hide a failing write until the close.
  std::setvbuf(out.file, nullptr, _IONBF, 0);
  return 0;
}

int flush_listing(listing& out) {
  // Returns -1 whenever an earlier write failed, even when nothing is buffered now.
  if (!out.buffer.empty()) write_front(out, out.buffer.size());
  return out.failed ? -1 : 0;
}

int close_listing(listing& out) {
  // Its result is not checked here: a failed write has already set `failed`. A close error is
  // reported only when nothing was reported before, and clearing `file` makes a second close do
  // nothing.
  flush_listing(out);
  if (out.file && std::fclose(out.file) != 0 && !out.failed) {
    out.failed = true;
    report_run(messages::cannot_write, out.name, {platform::failure_reason()});
  }
  out.file = nullptr;
  return out.failed ? -1 : 0;
}

void write_listing_start(listing& out) {
  // A type that needs no <stdint.h> leaves the listing's start empty.
  if (!type_needs_stdint(out.array_type)) return;
  append(out, stdint_include);
  append(out, listing_line_end);
}

void write_array_open(listing& out, std::string_view array_name) {
  // Recorded with zero counts: listing_sink adds the tiles as they come, and the caller sets the
  // columns and rows.
  out.arrays.push_back({std::string(array_name), 0, 0, 0});
  append(out, array_opening_line(out.array_type, array_name));
  flush_if_full(out);
}

void write_array_close(listing& out) {
  append(out, array_closing_line);
  flush_if_full(out);
}

void write_byte_array(listing& out, std::string_view array_name, const std::vector<std::uint8_t>& bytes,
                      array_kind kind) {
  // A byte array is written in one go and keeps a tile count of 0.
  out.arrays.push_back({std::string(array_name), 0, 0, 0, kind});
  append(out, array_opening_line(byte_array_type, array_name));
  append(out, byte_array_lines(bytes.data(), bytes.size()));
  append(out, array_closing_line);
  flush_if_full(out);
}

void listing_sink::put_tiles(const std::uint16_t* words, std::size_t tile_count) {
  // The count goes to the most recently opened array, so the caller must open the array before
  // sending tiles.
  if (!out_.arrays.empty()) out_.arrays.back().tiles += static_cast<std::int64_t>(tile_count);
  std::vector<char>& buffer = out_.buffer;
  while (tile_count > 0) {
    // The lines that fill the block, the last one reaching past its end.
    const std::size_t used = buffer.size();
    // With a block full or over, room is 0 and a single line is formatted. Otherwise one line more
    // than fits is written, so the buffer reaches the block's end and flush_if_full writes exactly
    // one block. For example, with 100 bytes left and 40-byte lines, room is 2, three lines are
    // formatted, and the 20 bytes past the end stay buffered.
    const std::size_t room = used < block_size ? (block_size - used) / line_length : 0;
    const std::size_t lines = std::min(tile_count, room + 1);
    buffer.resize(used + lines * line_length);
    char* at = buffer.data() + used;
    for (std::size_t i = 0; i < lines; ++i) {
      format_tile_line(words + i * tile_size, at + i * line_length);
    }
    words += lines * tile_size;
    tile_count -= lines;
    flush_if_full(out_);
  }
}

listing_output::listing_output(const output_context& context) : context_(context) {
  // context_ is held by reference, so the context must outlive this output.
  listing_.array_type = context.array_type;
}

bool listing_output::begin_run() {
  if (create_listing(listing_, context_.listing_path) != 0) {
    report_run(messages::listing_cannot_create, context_.listing_name, {platform::failure_reason()});
    return false;
  }
  // create_listing stored the path as the name; messages use the listing's display name instead.
  listing_.name = context_.listing_name;
  if (context_.targets) add_once(*context_.targets, context_.listing_target);
  write_listing_start(listing_);
  return true;
}

bool listing_output::write_map_entry(std::string_view output_name, const entry_tiles& tiles) {
  entry_map map;
  // A map that the tile set cannot hold is refused before anything is appended, so no array is
  // recorded for that entry.
  if (!map_entry(*context_.map, tiles, output_name, map)) return false;
  write_byte_array(listing_, output_name, map.numbers, array_kind::map);
  listed_array& array = listing_.arrays.back();
  array.columns = tiles_across(tiles.region);
  array.rows = tiles_down(tiles.region);
  // With flips on, the attribute map follows as its own array, named output_name plus the suffix;
  // it is recorded without columns or rows.
  if (context_.map->settings.flips) {
    std::string attributes(output_name);
    attributes += attribute_array_suffix;
    write_byte_array(listing_, attributes, map.attributes, array_kind::map_attributes);
  }
  return !listing_.failed;
}

// The set after the maps, as an array of TYPE.
void listing_output::write_tile_set() {
  const map_settings& settings = context_.map->settings;
  write_array_open(listing_, settings.set_name);
  listing_.arrays.back().kind = array_kind::tile_set;
  listing_sink sink(listing_);
  for (const stored_tile& tile : context_.map->set.tiles()) {
    std::uint16_t words[tile_size];
    for (std::size_t row = 0; row < tile_size; ++row) {
      // Rebuilds each 16-bit word from the stored bytes, low byte first: bytes 0x34, 0x12 give
      // 0x1234. The words then go through the sink, so they are counted as tiles of the set's
      // array.
      words[row] = static_cast<std::uint16_t>(tile[2 * row] | tile[2 * row + 1] << 8);
    }
    sink.put_tiles(words, 1);
  }
  write_array_close(listing_);
}

bool listing_output::write_entry(std::string_view output_name, const entry_tiles& tiles) {
  if (context_.map) return write_map_entry(output_name, tiles);
  write_array_open(listing_, output_name);
  listed_array& array = listing_.arrays.back();
  array.columns = tiles_across(tiles.region);
  array.rows = tiles_down(tiles.region);
  listing_sink sink(listing_);
  encode_tiles(tiles.rows, tiles.region, tiles.colours, sink);
  write_array_close(listing_);
  // `failed` never resets, so after one failed write every later entry also returns false.
  return !listing_.failed;
}

bool listing_output::end_run() {
  // The set is written here only when its name is not a raw tile name.
  if (context_.map && !is_raw_tile_name(context_.map->settings.set_name)) write_tile_set();
  bool written = close_listing(listing_) == 0;
  // The header goes with every run that read the job list, also one whose
  // listing could not be created or that stopped early.
  if (!context_.header_name.empty()) {
    // The header write is placed left of the &&, so it runs even when closing the listing failed.
    written = write_c_header(context_.header_path, context_.header_name, context_.array_type,
                             listing_.arrays) == 0 && written;
    if (context_.targets) add_once(*context_.targets, context_.header_name);
  }
  return written;
}

}  // namespace tilecut
