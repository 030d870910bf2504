/*
 * Reads a raw 2bpp file into a sheet laid out columns wide; a length that is not whole tiles fails
 * before the sheet is touched.
 */
#include "view/raw_reader.h"

#include "view/picture.h"
#include "view/view_messages.h"

namespace tilecut {

int read_raw_sheet(std::span<const std::uint8_t> file, std::string_view name, std::int64_t columns,
                   tile_sheet& sheet) {
  tile_array array;
  if (!parse_raw_tiles(file, array.words)) {
    report(view_messages::corrupt_data, name);
    return -1;
  }
  sheet = sheet_of_array(array, columns);
  return 0;
}

}  // namespace tilecut
