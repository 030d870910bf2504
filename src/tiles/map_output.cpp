#include "tiles/map_output.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/messages.h"
#include "formats/output_name.h"
#include "platform/files.h"

namespace tilecut {
namespace {

// The encoder's tiles, as stored, in walk order.
class stored_tiles_sink final : public tile_sink {
 public:
  explicit stored_tiles_sink(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  void put_tiles(const std::uint16_t* words, std::size_t tile_count) override {
    std::uint8_t* out = place_tiles(tile_count);
    for (std::size_t i = 0; i < tile_count * tile_size; ++i) store_word(out + 2 * i, words[i]);
  }
  std::uint8_t* place_tiles(std::size_t tile_count) override {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + tile_count * tile_bytes);
    return bytes_.data() + at;
  }

 private:
  std::vector<std::uint8_t>& bytes_;
};

}  // namespace

bool map_entry(map_run& run, const entry_tiles& tiles, std::string_view name, entry_map& map) {
  std::vector<std::uint8_t> bytes;
  stored_tiles_sink sink(bytes);
  encode_tiles(tiles.rows, tiles.region, tiles.colours, sink);
  const std::size_t count = bytes.size() / tile_bytes;
  map.numbers.assign(count, 0);
  map.attributes.assign(count, 0);

  // The entry's new tiles gather apart and join the set only when they all
  // fit, so that an entry that does not fit adds nothing.
  tile_set& set = run.set;
  tile_set added(run.settings.flips, count);
  std::vector<std::uint32_t> numbers(count);
  for (std::size_t i = 0; i < count; ++i) {
    stored_tile tile;
    std::copy_n(bytes.data() + i * tile_bytes, tile_bytes, tile.begin());
    std::optional<tile_match> match = set.find(tile);
    std::uint32_t number = 0;
    if (match) {
      number = match->number;
    } else {
      match = added.find(tile);
      if (!match) {
        added.add(tile);
        match = tile_match{static_cast<std::uint16_t>(added.size() - 1), 0};
      }
      number = static_cast<std::uint32_t>(set.size() + match->number);
    }
    numbers[i] = number;
    map.attributes[i] = match->attributes;
  }
  if (set.size() + added.size() > run.settings.max_tiles) {
    report(messages::tile_set_full, name,
           {std::to_string(set.size()), std::to_string(added.size()),
            std::to_string(run.settings.max_tiles)});
    return false;
  }
  for (const stored_tile& tile : added.tiles()) set.add(tile);
  for (std::size_t i = 0; i < count; ++i) {
    map.numbers[i] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(run.settings.base) + numbers[i]) & 0xFFu);
  }
  return true;
}

std::string set_file_bytes(const tile_set& set) {
  std::string bytes;
  bytes.reserve(set.size() * tile_bytes);
  for (const stored_tile& tile : set.tiles()) bytes.append(tile.begin(), tile.end());
  return bytes;
}

raw_map_output::~raw_map_output() {
  if (attribute_file_) std::fclose(attribute_file_);
}

bool raw_map_output::begin_entry(std::string_view output_name) {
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
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0) {
      return true;
    }
    report(messages::cannot_write, name, {platform::failure_reason()});
    return false;
  };
  bool written = write(file_, map.numbers, output_name);
  if (attribute_file_) written = write(attribute_file_, map.attributes, attribute_name_) && written;
  return written;
}

bool raw_map_output::end_entry(bool failure_reported) {
  bool closed = true;
  if (attribute_file_) {
    closed = std::fclose(attribute_file_) == 0 || failure_reported;
    if (!closed) report(messages::cannot_write, attribute_name_, {platform::failure_reason()});
    attribute_file_ = nullptr;
  }
  return entry_file_output::end_entry(failure_reported) && closed;
}

bool tile_name_in_map_run::begin_entry(std::string_view output_name) {
  report(messages::names_tiles, output_name);
  return false;
}

bool raw_set_output::end_run() {
  const map_settings& settings = context_.map->settings;
  if (context_.targets) add_once(*context_.targets, settings.set_name);
  if (platform::write_whole_file(settings.set_path, set_file_bytes(context_.map->set))) return true;
  report_run(messages::cannot_write, settings.set_name, {platform::failure_reason()});
  return false;
}

}  // namespace tilecut
