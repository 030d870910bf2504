/*
 * Turns each entry's tiles into a map of tile numbers against one tile set shared by the whole
 * run, and writes maps and the set as raw files. lookup_sink receives the encoder's rows and looks
 * each tile up, first in the run's set and then in the tiles this entry has added. map_entry adds
 * the new tiles to the run's set only when all of them fit under max_tiles. raw_map_output writes
 * a numbers file for each entry, plus an attribute file when flips are on, and raw_set_output
 * writes the whole set when the run ends.
 */
#include "tiles/map_output.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/messages.h"
#include "formats/output_name.h"
#include "platform/files.h"

namespace tilecut {
namespace {

// Looks each row of tiles up as the encoder fills it in place, so that no
// buffer of the whole region's tiles is needed. The entry's new tiles gather
// apart and join the set only when they all fit, so that an entry that does
// not fit adds nothing.
class lookup_sink final : public tile_sink {
 public:
  lookup_sink(const map_run& run, entry_map& map, std::size_t tile_count)
      : run_(run), map_(map), added_(run.settings.flips, tile_count) {
    // One byte per tile in each map; tile_count is only a capacity hint.
    map_.numbers.reserve(tile_count);
    map_.attributes.reserve(tile_count);
  }

  void put_tiles(const std::uint16_t* words, std::size_t tile_count) override {
    // Goes through place_tiles so that the previous row is looked up before row_ is reused; words
    // are stored low byte first.
    std::uint8_t* out = place_tiles(tile_count);
    for (std::size_t i = 0; i < tile_count * tile_size; ++i) store_word(out + 2 * i, words[i]);
  }

  std::uint8_t* place_tiles(std::size_t tile_count) override {
    // The encoder fills the returned memory after this call, so a row is looked up on the next
    // call or in finish; without finish the last row would be lost.
    look_up_row();
    row_.resize(tile_count * tile_bytes);
    return row_.data();
  }

  // Looks up the last row; the set's new tiles, in first-seen order.
  const tile_set& finish() {
    look_up_row();
    return added_;
  }

 private:
  void look_up_row() {
    const tile_set& set = run_.set;
    for (std::size_t at = 0; at < row_.size(); at += tile_bytes) {
      std::copy_n(row_.data() + at, tile_bytes, tile_.begin());
      // A tile found in the run's set keeps that number. A new tile is numbered after the whole
      // set, by its place among the added tiles, which matches its number once map_entry adds them
      // in the same order.
      std::optional<tile_match> match = set.find(tile_);
      std::size_t number = 0;
      if (match) {
        number = match->number;
      } else {
        match = added_.find(tile_);
        if (!match) {
          added_.add(tile_);
          // A tile added for the first time has attributes 0.
          match = tile_match{static_cast<std::uint32_t>(added_.size() - 1), 0};
        }
        number = set.size() + match->number;
      }
      // The base is added and the sum wraps to one byte: base 200 and number 70 give 270 & 0xFF =
      // 14.
      map_.numbers.push_back(static_cast<std::uint8_t>((static_cast<std::size_t>(run_.settings.base) + number) & 0xFFu));
      map_.attributes.push_back(match->attributes);
    }
    // Emptied, so that finish does not look up the same row a second time.
    row_.clear();
  }

  const map_run& run_;
  entry_map& map_;
  tile_set added_;
  std::vector<std::uint8_t> row_;
  stored_tile tile_{};
};

}  // namespace

bool map_entry(map_run& run, const entry_tiles& tiles, std::string_view name, entry_map& map) {
  map.numbers.clear();
  map.attributes.clear();
  const auto count = static_cast<std::size_t>(tiles_across(tiles.region) * tiles_down(tiles.region));
  lookup_sink sink(run, map, count);
  encode_tiles(tiles.rows, tiles.region, tiles.colours, sink);
  const tile_set& added = sink.finish();
  // The limit is checked after the whole entry has been looked up: with 250 tiles in the set, 10
  // added and a maximum of 256, 260 is over the limit, the map is cleared and the set is left
  // unchanged.
  if (run.set.size() + added.size() > run.settings.max_tiles) {
    report(messages::tile_set_full, name,
           {std::to_string(run.set.size()), std::to_string(added.size()),
            std::to_string(run.settings.max_tiles)});
    map.numbers.clear();
    map.attributes.clear();
    return false;
  }
  for (const stored_tile& tile : added.tiles()) run.set.add(tile);
  return true;
}

std::string set_file_bytes(const tile_set& set) {
  std::string bytes;
  bytes.reserve(set.size() * tile_bytes);
  // The set file is each tile's bytes back to back, in set order.
  for (const stored_tile& tile : set.tiles()) bytes.append(tile.begin(), tile.end());
  return bytes;
}

raw_map_output::~raw_map_output() {
  // Closes an attribute file that no end_entry has closed.
  if (attribute_file_) std::fclose(attribute_file_);
}

bool raw_map_output::begin_entry(std::string_view output_name) {
  // The numbers file is opened first; the attribute file is only attempted when that succeeds.
  if (!entry_file_output::begin_entry(output_name)) return false;
  if (!context_.map->settings.flips) return true;
  attribute_name_ = attribute_map_name(output_name);
  attribute_file_ =
      platform::create_file(platform::join_names(context_.entry_file_directory, attribute_name_));
  if (!attribute_file_) {
    report(messages::cannot_create, attribute_name_, {platform::failure_reason()});
    return false;
  }
  if (context_.targets) {
    add_once(*context_.targets,
             platform::join_names(context_.entry_file_target_directory, attribute_name_));
  }
  return true;
}

bool raw_map_output::write_entry(std::string_view output_name, const entry_tiles& tiles) {
  entry_map map;
  if (!map_entry(*context_.map, tiles, output_name, map)) return false;
  const auto write = [](std::FILE* file, const std::vector<std::uint8_t>& bytes,
                        std::string_view name) {
    // fflush makes a failing write show up here rather than at the close.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0) {
      return true;
    }
    report(messages::cannot_write, name, {platform::failure_reason()});
    return false;
  };
  bool written = write(file_, map.numbers, output_name);
  // Both files are attempted: the first result sits right of the &&, so the attribute write runs
  // even when the numbers write failed.
  if (attribute_file_) written = write(attribute_file_, map.attributes, attribute_name_) && written;
  return written;
}

bool raw_map_output::end_entry(bool failure_reported) {
  bool closed = true;
  if (attribute_file_) {
    // A close failure after a failure has already been reported counts as closed and is not
    // reported a second time.
    closed = std::fclose(attribute_file_) == 0 || failure_reported;
    if (!closed) report(messages::cannot_write, attribute_name_, {platform::failure_reason()});
    attribute_file_ = nullptr;
  }
  return entry_file_output::end_entry(failure_reported) && closed;
}

bool tile_name_in_map_run::begin_entry(std::string_view output_name) {
  // In a map run, an entry that names tiles is refused with a message.
  report(messages::names_tiles, output_name);
  return false;
}

bool raw_set_output::end_run() {
  const map_settings& settings = context_.map->settings;
  // The target is recorded before the write, so it is added even when the write fails.
  if (context_.targets) add_once(*context_.targets, settings.set_name);
  // write_whole_file writes to a new file beside the set and renames it over the set, so the set
  // file is replaced whole or not at all.
  if (platform::write_whole_file(settings.set_path, set_file_bytes(context_.map->set))) return true;
  report_run(messages::cannot_write, settings.set_name, {platform::failure_reason()});
  return false;
}

}  // namespace tilecut
