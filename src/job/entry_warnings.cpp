/*
 * Checks one entry for the warnings and returns whether any written warning counts as an error.
 * Each check formats its figures in Japanese and English and passes them to warn. warn_fields and
 * warn_array_name look only at the scanned entry. warn_duplicate_output keeps a map of output
 * names across entries. warn_tiles scans the walked pixels once, counting the values that the
 * entry's four colour indices do not name.
 */
#include "job/entry_warnings.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/warnings.h"
#include "formats/output_name.h"
#include "tiles/c_header.h"

namespace tilecut {
namespace {

struct field_name {
  std::string_view japanese;
  std::string_view english;
};
// Indexed by field position in the job line; field_value below uses the same positions.
constexpr field_name field_names[job_entry_fields] = {
    {"画像名", "picture"}, {"x", "x"},         {"y", "y"},         {"幅", "width"},
    {"高さ", "height"},    {"出力名", "output name"}, {"色 1", "colour 1"}, {"色 2", "colour 2"},
    {"色 3", "colour 3"},  {"色 4", "colour 4"},
};

std::string field_value(const job_entry& entry, int field) {
  switch (field) {
    case 1: return std::to_string(entry.x);
    case 2: return std::to_string(entry.y);
    case 3: return std::to_string(entry.width);
    case 4: return std::to_string(entry.height);
    case 5: return entry.output_name;
    // The default case covers field 0, the picture name, and fields 6 to 9, the four colour
    // indices.
    default: return field >= 6 ? std::to_string(entry.colour_index[field - 6]) : entry.bitmap_name;
  }
}

// An array output is one whose name is neither an FR nor a raw tile file's, nor, in a map run, a
// .tilemap file's.
bool names_array(std::string_view output_name, bool map_run) {
  return output_kind_of(output_name) == output_kind::array &&
         !(map_run && is_raw_map_name(output_name));
}

}  // namespace

bool warn_fields(const job_scanner& scanner, int filled, const job_entry& entry) {
  // Each result is OR-ed into error instead of returning early, so every note is written even
  // after one turns out to be an error.
  bool error = false;
  for (const number_note& note : scanner.notes) {
    if (note.too_long) {
      error |= warn(warning::fields, build_messages::fields_digits, {},
                    {note.text, std::to_string(note.value)});
    }
    if (note.stopped_at != '\0') {
      error |= warn(warning::fields, build_messages::fields_trailing, {},
                    {note.text, std::string(1, note.stopped_at)});
    }
  }
  if (filled < job_entry_fields) {
    std::string japanese, english;
    // Lists each unfilled field with the value the entry holds for it; for example, filled 8 lists
    // colour 3 and colour 4.
    for (int field = filled; field < job_entry_fields; ++field) {
      const std::string value = field_value(entry, field);
      if (field > filled) {
        japanese += "、";
        english += ", ";
      }
      japanese += field_names[field].japanese;
      japanese += " = ";
      japanese += value;
      english += field_names[field].english;
      english += " = ";
      english += value;
    }
    error |= warn(warning::fields, build_messages::fields_short, {},
                  {std::to_string(filled), figure(japanese, english)});
  }
  return error;
}

bool warn_duplicate_output(const job_entry& entry, long line, std::map<std::string, long>& seen) {
  // emplace keeps the first line for a name, so every later duplicate cites the first entry, not
  // the one just before it.
  const auto [earlier, first] = seen.emplace(entry.output_name, line);
  if (first) return false;
  return warn(warning::duplicate_output, build_messages::duplicate_output, entry.output_name,
              {std::to_string(earlier->second)});
}

bool warn_array_name(const job_entry& entry, bool map_run) {
  if (!names_array(entry.output_name, map_run) || declarable_name(entry.output_name)) {
    return false;
  }
  return warn(warning::name, build_messages::bad_name, entry.output_name);
}

bool warn_tiles(const job_entry& entry, const pixel_rows& rows, const tile_region& region,
                std::int32_t picture_x, std::int32_t picture_y, bool map_run) {
  const std::int64_t across = tiles_across(region);
  const std::int64_t down = tiles_down(region);
  if (across == 0 || down == 0) {
    // A region of no tiles warns only for an array name; other outputs get no warning here.
    if (!names_array(entry.output_name, map_run)) return false;
    return warn(warning::empty, build_messages::empty, entry.output_name);
  }
  bool error = false;
  const std::int64_t walked_width = across * tile_size;
  const std::int64_t walked_height = down * tile_size;
  if (walked_width != region.width || walked_height != region.height) {
    // Example: if a 20 by 8 region is walked as 24 by 8, the pixels outside it number 192 - 160 =
    // 32.
    const std::int64_t outside =
        walked_width * walked_height - std::int64_t{region.width} * region.height;
    error |= warn(warning::partial_tile, build_messages::partial_tile, entry.bitmap_name,
                  {std::to_string(region.width), std::to_string(region.height),
                   std::to_string(outside)});
  }

  // Each value the walk meets: how often, and where first, row by row.
  std::array<bool, 256> named{};
  for (const std::int32_t index : entry.colour_index) {
    if (index >= 0 && index < 256) named[static_cast<std::size_t>(index)] = true;
  }
  std::array<std::uint64_t, 256> count{};
  std::array<std::int64_t, 256> first_x{}, first_y{};
  for (std::int64_t y = 0; y < walked_height; ++y) {
    // convert_entry tests walk_inside before calling, so each row from region.x to walked_width
    // stays inside the rows.
    const std::uint8_t* row = rows.row(static_cast<std::int32_t>(region.y + y)) + region.x;
    for (std::int64_t x = 0; x < walked_width; ++x) {
      const std::uint8_t value = row[x];
      if (named[value]) continue;
      // Rows are scanned top to bottom and left to right, so the place kept is the value's
      // topmost, then leftmost, pixel in picture coordinates.
      if (count[value]++ == 0) {
        first_x[value] = picture_x + region.x + x;
        first_y[value] = picture_y + region.y + y;
      }
    }
  }
  std::vector<int> unnamed;
  for (int value = 0; value < 256; ++value) {
    if (count[static_cast<std::size_t>(value)] > 0) unnamed.push_back(value);
  }
  if (unnamed.empty()) return error;
  // Stable, so values with equal counts keep ascending order: counts 10, 10 and 3 for values 5, 7
  // and 9 list 5, 7, 9.
  std::stable_sort(unnamed.begin(), unnamed.end(), [&count](int a, int b) {
    return count[static_cast<std::size_t>(a)] > count[static_cast<std::size_t>(b)];
  });
  std::string japanese, english;
  // At most four values are described; the rest are only counted.
  for (std::size_t i = 0; i < unnamed.size() && i < 4; ++i) {
    const auto value = static_cast<std::size_t>(unnamed[i]);
    const std::string place = place_text(first_x[value], first_y[value]);
    if (i > 0) {
      japanese += "; ";
      english += "; ";
    }
    japanese += "値 " + std::to_string(value) + ": " + std::to_string(count[value]) + " 画素、最初は " + place;
    english += "value " + std::to_string(value) + ": " + std::to_string(count[value]) +
               (count[value] == 1 ? " pixel at " : " pixels, the first at ") + place;
  }
  if (unnamed.size() > 4) {
    japanese += "; ほか " + std::to_string(unnamed.size() - 4) + " 個の値";
    english += "; and " + std::to_string(unnamed.size() - 4) + " more";
  }
  error |= warn(warning::unmapped, build_messages::unmapped, entry.bitmap_name,
                {figure(japanese, english)});
  return error;
}

}  // namespace tilecut
