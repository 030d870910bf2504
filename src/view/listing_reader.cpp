#include "view/listing_reader.h"

#include "view/view_messages.h"

namespace tilecut {

int read_listing(std::string_view text, std::string_view name, std::vector<tile_array>& arrays) {
  listing_fault fault;
  if (parse_listing(text, arrays, fault)) return 0;
  if (fault.line > 0) {
    report_line(view_messages::bad_line, name, fault.line);
  } else {
    report(view_messages::corrupt_data, name);
  }
  return -1;
}

}  // namespace tilecut
