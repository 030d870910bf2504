/*
 * Turns an FR tile file into a tile sheet: parse_fr_file checks and splits the file, then its
 * words, grid and shade bytes fill a new sheet.
 */
#include "view/fr_reader.h"

#include <algorithm>

#include "formats/fr_format.h"
#include "view/view_messages.h"

namespace tilecut {
namespace {

// Shade bytes of 0 all round are no colours at all: the grey ramp instead.
slot_greys greys_of(const std::uint8_t (&shades)[4]) {
  if (std::all_of(std::begin(shades), std::end(shades), [](std::uint8_t s) { return s == 0; })) {
    return grey_ramp;
  }
  slot_greys greys{};
  // Each grey is 255 minus its shade, so shade 0 is white; shades {0, 85, 170, 255} give {255,
  // 170, 85, 0}.
  for (std::size_t k = 0; k < 4; ++k) greys[k] = static_cast<std::uint8_t>(255 - shades[k]);
  return greys;
}

}  // namespace

int read_fr_sheet(std::span<const std::uint8_t> file, std::string_view name, tile_sheet& sheet) {
  fr_contents contents;
  if (!parse_fr_file(file, contents)) {
    report(view_messages::corrupt_data, name);
    return -1;
  }
  // The sheet is reset only after a good parse, so a failed read leaves the caller's sheet as it
  // was.
  sheet = tile_sheet{};
  sheet.words = std::move(contents.words);
  sheet.columns = contents.columns;
  sheet.rows = contents.rows;
  sheet.greys = greys_of(contents.shades);
  return 0;
}

}  // namespace tilecut
