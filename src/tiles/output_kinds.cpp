// Every kind of output, in the order an output name is tried against them.
// A new kind is a class of its own file and one line here.
#include <span>

#include "formats/output_name.h"
#include "tiles/fr_file.h"
#include "tiles/listing.h"
#include "tiles/map_output.h"
#include "tiles/raw_tile_file.h"
#include "tiles/tile_output.h"

namespace tilecut {
namespace {

bool takes_any_name(std::string_view) { return true; }
bool takes_no_name(std::string_view) { return false; }
bool is_tile_name(std::string_view name) { return is_fr_name(name) || is_raw_tile_name(name); }

template <class output>
std::unique_ptr<tile_output> make(const output_context& context) {
  return std::make_unique<output>(context);
}

struct output_kind_entry {
  bool (*takes)(std::string_view output_name);
  std::unique_ptr<tile_output> (*make)(const output_context& context);
};

constexpr output_kind_entry output_kinds[] = {
    {is_fr_name, make<fr_output>},
    {is_raw_tile_name, make<raw_tile_output>},
    {takes_any_name, make<listing_output>},  // last: an array takes every other name
};

// A map run's: its maps, and its set when that is a raw file; the listing
// holds array maps, and the set when that is an array.
constexpr output_kind_entry map_run_kinds[] = {
    {is_tile_name, make<tile_name_in_map_run>},
    {is_raw_map_name, make<raw_map_output>},
    {takes_no_name, make<raw_set_output>},
    {takes_any_name, make<listing_output>},
};

}  // namespace

run_outputs::run_outputs(const output_context& context) {
  const bool map_run = context.map != nullptr;
  const std::span<const output_kind_entry> table =
      map_run ? std::span<const output_kind_entry>(map_run_kinds) : std::span<const output_kind_entry>(output_kinds);
  for (const output_kind_entry& entry : table) {
    if (entry.make == make<raw_set_output> && !is_raw_tile_name(context.map->settings.set_name)) {
      continue;
    }
    kinds_.push_back({entry.takes, entry.make(context)});
  }
}

tile_output& run_outputs::for_name(std::string_view output_name) {
  for (kind& k : kinds_) {
    if (k.takes(output_name)) return *k.output;
  }
  return *kinds_.back().output;
}

bool run_outputs::begin_run() {
  for (kind& k : kinds_) {
    if (!k.output->begin_run()) return false;
  }
  return true;
}

bool run_outputs::end_run() {
  bool ended = true;
  for (kind& k : kinds_) ended = k.output->end_run() && ended;
  return ended;
}

}  // namespace tilecut
