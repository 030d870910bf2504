#include "job/convert_entry.h"

#include "bitmap/picture_source.h"
#include "common/messages.h"

namespace tilecut {
namespace {

entry_result reject(const message& text, std::string_view name) {
  report(text, name);
  return entry_result::rejected;
}

tile_region region_of(const job_entry& entry) {
  return {entry.x, entry.y, entry.width, entry.height};
}

colour_indices colours_of(const job_entry& entry) {
  colour_indices colours;
  for (int k = 0; k < 4; ++k) colours.index[k] = entry.colour_index[k];
  return colours;
}

// Every tile of the walk, taken whole, lies inside the rows; a region of no
// tiles lies anywhere.
bool walk_inside(const tile_region& region, const pixel_rows& rows) {
  if (region.width <= 0 || region.height <= 0) return true;
  const std::int64_t right = region.x + tiles_across(region) * tile_size;
  const std::int64_t bottom = region.y + tiles_down(region) * tile_size;
  return region.x >= 0 && region.y >= 0 && right <= rows.width && bottom <= rows.rows;
}

}  // namespace

entry_result convert_entry(const bitmap_image& image, const job_entry& entry, tile_output& output,
                           std::size_t memory_limit, const colour_list* palette) {
  const std::string_view name = entry.bitmap_name;
  picture_source picture;
  if (open_picture(image.view(), name, memory_limit, palette != nullptr, picture) != 0) {
    return entry_result::rejected;
  }
  tile_region region = region_of(entry);
  if (const message* refused = output.refusal(region)) return reject(*refused, name);
  if (!walk_inside(region, picture.pixels.rows)) return reject(messages::region_outside, name);

  // By colour, the walked pixels become values of their own rows, whose top
  // left is the region's.
  const pixel_rows* rows = &picture.pixels.rows;
  bitmap_pixels matched;
  if (palette) {
    const picture_area walked{region.x, region.y,
                              static_cast<std::int32_t>(tiles_across(region) * tile_size),
                              static_cast<std::int32_t>(tiles_down(region) * tile_size)};
    if (match_colours(picture, walked, *palette, name, memory_limit, matched) != 0) {
      return entry_result::rejected;
    }
    rows = &matched.rows;
    region.x = 0;
    region.y = 0;
  }
  entry_tiles tiles{*rows, region, colours_of(entry), {}};
  for (std::size_t k = 0; k < 4; ++k) {
    std::uint8_t blue = 0;
    const std::int64_t index = tiles.colours.index[k];
    if (palette ? listed_blue(*palette, index, blue) : value_blue(picture.colours, index, blue)) {
      tiles.blue[k] = blue;
    }
  }
  return output.write_entry(entry.output_name, tiles) ? entry_result::converted
                                                      : entry_result::rejected;
}

}  // namespace tilecut
