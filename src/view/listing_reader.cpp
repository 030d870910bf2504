#include "view/listing_reader.h"

#include <limits>

#include "view/view_messages.h"

namespace tilecut {
namespace {

// How far a reading got: a text that ends inside an array got to its end.
std::int64_t reach(const listing_fault& fault) {
  return fault.line > 0 ? fault.line : std::numeric_limits<std::int64_t>::max();
}

int report_fault(const listing_fault& fault, std::string_view name) {
  if (fault.line > 0) {
    report_line(view_messages::bad_line, name, fault.line);
  } else {
    report(view_messages::corrupt_data, name);
  }
  return -1;
}

}  // namespace

int read_listing(std::string_view text, std::string_view name, std::vector<tile_array>& arrays) {
  listing_fault fault;
  if (parse_listing(text, arrays, fault)) return 0;
  // A map run's maps are arrays of bytes, which a listing of tiles alone
  // does not hold: its tile set is still drawn. Of a listing that is
  // neither, the reading that got further tells what is wrong.
  std::vector<byte_array> maps;
  listing_fault map_fault;
  if (parse_map_listing(text, arrays, maps, map_fault)) return 0;
  arrays.clear();
  return report_fault(reach(map_fault) > reach(fault) ? map_fault : fault, name);
}

int read_map_listing(std::string_view text, std::string_view name, std::vector<tile_array>& tiles,
                     std::vector<byte_array>& bytes) {
  listing_fault fault;
  return parse_map_listing(text, tiles, bytes, fault) ? 0 : report_fault(fault, name);
}

}  // namespace tilecut
