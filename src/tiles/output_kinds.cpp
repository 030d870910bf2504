// Every kind of output, in the order an output name is tried against them.
// A new kind is a class of its own file and one line here.
#include "formats/output_name.h"
#include "tiles/fr_file.h"
#include "tiles/listing.h"
#include "tiles/raw_tile_file.h"
#include "tiles/tile_output.h"

namespace tilecut {
namespace {

bool takes_any_name(std::string_view) { return true; }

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

}  // namespace

run_outputs::run_outputs(const output_context& context) {
  for (const output_kind_entry& entry : output_kinds) {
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
