/*
 * Reads the input file whole and picks one way to draw it. A given `--tileset` means a raw map, a
 * raw tile file is known by its name, an FR file by its bytes, and a listing by its text; anything
 * else is reported as not tiles. Each way builds a `tile_sheet`, and `draw_to` turns the sheet
 * into one picture file. A listing can give one named array, every array as its own picture in a
 * directory, or a map made from a byte array and a tile array. The bytes read stay in local
 * `std::string`s while the spans from `bytes_of` point into them, so each string must outlive the
 * sheet or map built from it.
 */
#include "view/view_run.h"

#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "formats/output_name.h"
#include "formats/raw_tile_format.h"
#include "platform/files.h"
#include "view/fr_reader.h"
#include "view/listing_reader.h"
#include "view/map_reader.h"
#include "view/picture_file.h"
#include "view/raw_reader.h"
#include "view/view_messages.h"

namespace tilecut {
namespace {

// Returns 0 with the whole file in `bytes`, or -1 after reporting. A missing file is reported
// under its name. A file over `max_input_size`, a lack of memory, and any status the switch does
// not name all end in the out-of-memory report below.
int read_input(const std::string& name, std::string& bytes) {
  switch (platform::read_file_to_end(name, max_input_size, bytes)) {
    case platform::read_status::read:
      return 0;
    case platform::read_status::missing:
      report(view_messages::file_missing, name);
      return -1;
    case platform::read_status::too_large:
    case platform::read_status::no_memory:
      break;
  }
  report(view_messages::out_of_memory);
  return -1;
}

// The span points into the string's own storage, so it is good only while that string lives
// unchanged.
std::span<const std::uint8_t> bytes_of(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// An empty sheet, or one with zero columns, is refused here with `no_tiles` under `tiles_name`
// before anything is drawn. Otherwise the result is -1 when drawing fails, else whatever
// `write_picture` returns.
int draw_to(const tile_sheet& sheet, std::string_view tiles_name, const draw_options& options,
            const std::string& output) {
  if (sheet.tile_count() == 0 || sheet.columns == 0) {
    report(view_messages::no_tiles, tiles_name);
    return -1;
  }
  picture image;
  if (draw_sheet(sheet, options, image) != 0) return -1;
  return write_picture(image, output);
}

// The picture format is judged from the output name alone. The ways that write one picture check
// it before they read or parse anything further.
bool valid_output_name(const std::string& output) {
  if (format_of(output) != picture_format::unknown) return true;
  report(view_messages::unsupported_format, output);
  return false;
}

// The picture name of an array: NAME, or NAME.2, NAME.3 ... for a name
// already taken, so that no picture of the run overwrites another.
std::string picture_stem(const std::string& array_name, std::set<std::string>& taken) {
  std::string stem = array_name;
  // The name taken is recorded in `taken` as a side effect, so later arrays see it. Example: with
  // "a" and "a.2" already taken, "a" fails, "a.2" fails, and "a.3" is inserted and returned.
  for (int n = 2; !taken.insert(stem).second; ++n) stem = array_name + "." + std::to_string(n);
  return stem;
}

// A name that would reach outside the directory, or that Windows reads as a
// path or a stream (a\b, c:b), is refused on every system alike.
bool names_a_file(const std::string& array_name) {
  return array_name != "." && array_name != ".." &&
         array_name.find_first_of("/\\:") == std::string::npos;
}

// Makes the output directory first, and on failure draws nothing. Each array goes to DIR/STEM.png,
// always as PNG, so no output name is checked. A refused name or a failed picture marks the run
// failed but moves on to the next array, so one bad array does not stop the rest. A refused name
// takes no stem from `taken`.
int draw_every_array(const std::vector<tile_array>& arrays, const view_options& options) {
  if (!platform::make_directories(options.output)) {
    report(view_messages::cannot_write, options.output);
    return view_status_failed;
  }
  // Only ever lowered to failed, so the result is drawn just when every array was written.
  int status = view_status_drawn;
  std::set<std::string> taken;
  for (const tile_array& array : arrays) {
    if (!names_a_file(array.name)) {
      report(view_messages::bad_picture_name, array.name);
      status = view_status_failed;
      continue;
    }
    const std::string output =
        platform::join_names(options.output, picture_stem(array.name, taken) + ".png");
    if (draw_to(sheet_of_array(array, options.columns), array.name, options.draw, output) != 0) {
      status = view_status_failed;
    }
  }
  return status;
}

// Short-circuits: the sheet is drawn only when `sheet_of_map` built it from the map bytes, the set
// words, `base` and `columns`.
int draw_map(const tile_map& map, std::span<const std::uint16_t> set_words,
             const view_options& options) {
  tile_sheet sheet;
  if (sheet_of_map(map, set_words, options.base, options.columns, sheet) != 0 ||
      draw_to(sheet, map.name, options.draw, options.output) != 0) {
    return view_status_failed;
  }
  return view_status_drawn;
}

// The output name is checked before the tile set is even read. The set is parsed into 16-bit
// words, and a parse failure is reported as corrupt data under the set's name.
int draw_raw_map(const std::string& map_bytes, const view_options& options) {
  if (!valid_output_name(options.output)) return view_status_failed;
  std::string set_bytes;
  if (read_input(*options.tileset, set_bytes) != 0) return view_status_failed;
  std::vector<std::uint16_t> set_words;
  if (!parse_raw_tiles(bytes_of(set_bytes), set_words)) {
    report(view_messages::corrupt_data, *options.tileset);
    return view_status_failed;
  }
  // Name, map bytes, an empty attribute name and no attributes; the attribute map, when given,
  // fills the last two below.
  tile_map map{options.input, bytes_of(map_bytes), {}, std::nullopt};
  std::string attribute_bytes;
  if (options.attrmap) {
    // `attribute_bytes` must stay alive until `draw_map` returns, because `map.attributes` is a
    // span into it.
    if (read_input(*options.attrmap, attribute_bytes) != 0) return view_status_failed;
    map.attributes_name = *options.attrmap;
    map.attributes = bytes_of(attribute_bytes);
  }
  return draw_map(map, set_words, options);
}

// Returns the first array with that exact name, or nullptr; later arrays of the same name are
// never reached.
template <typename Array>
const Array* first_named(const std::vector<Array>& arrays, std::string_view name) {
  for (const Array& array : arrays) {
    if (array.name == name) return &array;
  }
  return nullptr;
}

// The map is the byte array `--array`, with NAME_attr when the listing holds
// it; the set is the tile array `--tileset-array`.
int draw_listing_map(std::string_view text, const view_options& options) {
  std::vector<tile_array> tiles;
  std::vector<byte_array> bytes;
  // The listing is split into tile arrays and byte arrays.
  if (read_map_listing(text, options.input, tiles, bytes) != 0) return view_status_failed;
  const byte_array* numbers = first_named(bytes, *options.array);
  const tile_array* set = first_named(tiles, *options.tileset_array);
  if (numbers == nullptr || set == nullptr) {
    // When both arrays are missing, only the map array is named.
    report(view_messages::no_array, numbers == nullptr ? *options.array : *options.tileset_array);
    return view_status_failed;
  }
  // The attribute name is set even when no such array exists; `attributes` then stays empty, and
  // the map is drawn without them.
  const std::string attributes_name = numbers->name + std::string(attribute_array_suffix);
  const byte_array* attributes = first_named(bytes, attributes_name);
  tile_map map{numbers->name, numbers->bytes, attributes_name, std::nullopt};
  // The span points into `bytes`, which must stay unchanged until `draw_map` returns.
  if (attributes != nullptr) map.attributes = std::span<const std::uint8_t>(attributes->bytes);
  return draw_map(map, set->words, options);
}

// Without `--array`, every array is drawn into the directory `output`. With it, the first array of
// that name is drawn to `output`, whose format `run_view` has already checked. No match is
// reported as `no_array`.
int draw_listing(std::string_view text, const view_options& options) {
  std::vector<tile_array> arrays;
  if (read_listing(text, options.input, arrays) != 0) return view_status_failed;
  if (!options.array) return draw_every_array(arrays, options);
  for (const tile_array& array : arrays) {
    if (array.name != *options.array) continue;
    const tile_sheet sheet = sheet_of_array(array, options.columns);
    return draw_to(sheet, array.name, options.draw, options.output) == 0 ? view_status_drawn
                                                                         : view_status_failed;
  }
  report(view_messages::no_array, *options.array);
  return view_status_failed;
}

}  // namespace

// The input is read before any output name is checked, so a missing input is reported first. The
// order of the tests matters: a raw tile file is known only by its name and is taken before the
// content checks.
int run_view(const view_options& options) {
  std::string bytes;
  if (read_input(options.input, bytes) != 0) return view_status_failed;
  // The command line let --tileset through only with a raw map.
  if (options.tileset) return draw_raw_map(bytes, options);
  const std::span<const std::uint8_t> file = bytes_of(bytes);
  // A raw tile file has no magic to know it by: its name tells.
  if (is_raw_tile_name(options.input)) {
    // Checked only after the input is read.
    if (!valid_output_name(options.output)) return view_status_failed;
    tile_sheet sheet;
    if (read_raw_sheet(file, options.input, options.columns, sheet) != 0 ||
        draw_to(sheet, options.input, options.draw, options.output) != 0) {
      return view_status_failed;
    }
    return view_status_drawn;
  }
  // An FR file is known by its own bytes.
  if (is_fr_file(file)) {
    if (!valid_output_name(options.output)) return view_status_failed;
    tile_sheet sheet;
    if (read_fr_sheet(file, options.input, sheet) != 0 ||
        draw_to(sheet, options.input, options.draw, options.output) != 0) {
      return view_status_failed;
    }
    return view_status_drawn;
  }
  // The same bytes, seen as text for the listing reader.
  const std::string_view text(bytes);
  if (is_listing(text)) {
    // With `--array` the output is one picture, so its format is checked. Without it the output
    // names a directory, which has no picture format.
    if (options.array && !valid_output_name(options.output)) return view_status_failed;
    return options.tileset_array ? draw_listing_map(text, options) : draw_listing(text, options);
  }
  // Input matched by none of the ways above.
  report(view_messages::not_tiles, options.input);
  return view_status_failed;
}

}  // namespace tilecut
