#include "view/raw_reader.h"

#include "common/byte_order.h"
#include "view/picture.h"
#include "view/view_messages.h"

namespace tilecut {

bool is_raw_tile_name(std::string_view name) {
  return name.find(".fr") == std::string_view::npos && name.ends_with(".2bpp");
}

int read_raw_sheet(std::span<const std::uint8_t> file, std::string_view name, std::int64_t columns,
                   tile_sheet& sheet) {
  constexpr std::size_t tile_bytes = 2 * tile_side;
  if (file.size() % tile_bytes != 0) {
    report(view_messages::corrupt_data, name);
    return -1;
  }
  tile_array array;
  array.words.resize(file.size() / 2);
  for (std::size_t i = 0; i < array.words.size(); ++i) read_u16le(file, 2 * i, array.words[i]);
  sheet = sheet_of_array(array, columns);
  return 0;
}

}  // namespace tilecut
