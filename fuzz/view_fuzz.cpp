// libFuzzer target for tilecut-view's readers: one input is one file, read
// as an FR tile file, a listing or a raw tile file.
//
// Byte 0 picks the reader: 0 the FR tile file, 1 the listing, 2 the raw tile
// file, any other the one tilecut-view itself would take (FR by its magic,
// else a listing by its first line, else raw). The rest is the file.
//
// Beyond not crashing: a file that reads gives whole tiles in the grid it
// claims, and a listing written back with tilecut's own formatter reads back
// as the same arrays.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/fr_format.h"
#include "formats/listing_format.h"
#include "formats/raw_tile_format.h"
#include "platform/files.h"
#include "view/fr_reader.h"
#include "view/listing_reader.h"
#include "view/picture.h"
#include "view/raw_reader.h"

namespace {

// Pictures past this many tiles are not drawn: the drawing is linear in
// them and the readers are what is fuzzed.
constexpr std::size_t max_drawn_tiles = 1024;

[[noreturn]] void invariant_broken(const char* what) {
  std::fprintf(stderr, "view_fuzz: %s\n", what);
  std::abort();
}

void silence_messages_once() {
  static const bool silenced = std::freopen(tilecut::platform::null_device, "w", stdout) != nullptr;
  if (!silenced) std::abort();
}

void draw_if_small(const tilecut::tile_sheet& sheet) {
  if (sheet.words.size() % tilecut::tile_size != 0) invariant_broken("a sheet of part tiles");
  if (sheet.tile_count() == 0 || sheet.columns <= 0 || sheet.tile_count() > max_drawn_tiles) return;
  tilecut::picture picture;
  if (tilecut::draw_sheet(sheet, {1, true}, picture) != 0) invariant_broken("a small sheet not drawn");
}

void fuzz_fr(std::span<const std::uint8_t> file) {
  tilecut::fr_contents contents;
  if (!tilecut::parse_fr_file(file, contents)) return;
  const auto tiles = static_cast<std::size_t>(contents.columns * contents.rows);
  if (contents.columns < 0 || contents.rows < 0 || contents.words.size() != tiles * 8) {
    invariant_broken("an FR file's words do not fill its grid");
  }
  tilecut::tile_sheet sheet;
  if (tilecut::read_fr_sheet(file, "in.fr", sheet) != 0) invariant_broken("parsed but not read");
  draw_if_small(sheet);
}

// The arrays as tilecut writes them.
std::string written_back(const std::vector<tilecut::tile_array>& arrays) {
  std::string text;
  for (const tilecut::tile_array& array : arrays) {
    text += tilecut::array_opening_line("const unsigned short", array.name);
    for (std::size_t at = 0; at + 8 <= array.words.size(); at += 8) {
      char line[tilecut::tile_line_length];
      tilecut::format_tile_line(array.words.data() + at, line);
      text.append(line, sizeof line);
    }
    text += tilecut::array_closing_line;
  }
  return text;
}

void fuzz_listing(std::string_view text) {
  std::vector<tilecut::tile_array> arrays;
  if (tilecut::read_listing(text, "in.txt", arrays) != 0) return;
  std::vector<tilecut::tile_array> again;
  tilecut::listing_fault fault;
  if (!tilecut::parse_listing(written_back(arrays), again, fault)) {
    invariant_broken("a listing written back does not read");
  }
  if (again.size() != arrays.size()) invariant_broken("a listing written back lost arrays");
  for (std::size_t i = 0; i < arrays.size(); ++i) {
    if (again[i].name != arrays[i].name || again[i].words != arrays[i].words) {
      invariant_broken("a listing written back reads differently");
    }
    draw_if_small(tilecut::sheet_of_array(arrays[i], 16));
  }
}

void fuzz_raw(std::span<const std::uint8_t> file) {
  tilecut::tile_sheet sheet;
  const bool read = tilecut::read_raw_sheet(file, "in.2bpp", 16, sheet) == 0;
  if (read != (file.size() % tilecut::tile_bytes == 0)) invariant_broken("raw length rule");
  if (read) draw_if_small(sheet);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  silence_messages_once();
  if (size == 0) return 0;
  const std::span<const std::uint8_t> file(data + 1, size - 1);
  const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
  switch (data[0]) {
    case 0:
      fuzz_fr(file);
      break;
    case 1:
      fuzz_listing(text);
      break;
    case 2:
      fuzz_raw(file);
      break;
    default:
      if (tilecut::is_fr_file(file)) {
        fuzz_fr(file);
      } else if (tilecut::is_listing(text)) {
        fuzz_listing(text);
      } else {
        fuzz_raw(file);
      }
  }
  return 0;
}
