/*
 * Turns one job entry into tiles. It opens the picture, lets the output refuse the region, and
 * checks that the walked tiles lie inside the rows. With a palette it swaps pixel values for
 * palette positions, then runs the tile warnings when build messages are on. Last, it hands rows,
 * region, colour indices and blue values to the output. A failing step prints its own message and
 * yields rejected, so nothing is written for that entry.
 */
#include "job/convert_entry.h"

#include <string>

#include "bitmap/picture_source.h"
#include "common/messages.h"
#include "job/entry_warnings.h"

namespace tilecut {
namespace {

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
  // Both edges are 64-bit, so a large x plus the walk's width cannot overflow. The walk covers
  // whole tiles, tiles_across(region) * tile_size pixels across, which can differ from
  // region.width.
  const std::int64_t right = region.x + tiles_across(region) * tile_size;
  const std::int64_t bottom = region.y + tiles_down(region) * tile_size;
  return region.x >= 0 && region.y >= 0 && right <= rows.width && bottom <= rows.rows;
}

entry_result reject_outside(const tile_region& region, const pixel_rows& rows,
                            std::string_view name) {
  // Computed as walk_inside computes them, so the message names the same right and bottom edges
  // that failed the test.
  const std::int64_t right = region.x + tiles_across(region) * tile_size;
  const std::int64_t bottom = region.y + tiles_down(region) * tile_size;
  report(messages::region_outside, name,
         {std::to_string(region.x), std::to_string(region.y), std::to_string(region.width),
          std::to_string(region.height), std::to_string(right), std::to_string(bottom),
          std::to_string(rows.width), std::to_string(rows.rows)});
  return entry_result::rejected;
}

}  // namespace

entry_result convert_entry(const bitmap_image& image, const job_entry& entry, tile_output& output,
                           std::size_t memory_limit, const colour_list* palette, bool map_run) {
  const std::string_view name = entry.bitmap_name;
  picture_source picture;
  if (open_picture(image.view(), name, memory_limit, palette != nullptr, picture) != 0) {
    return entry_result::rejected;
  }
  tile_region region = region_of(entry);
  // The output's own refusal is checked before the bounds test. A refusal for lying outside gets
  // the full coordinates; any other refusal is reported with the region's height alone.
  if (const message* refused = output.refusal(region)) {
    if (refused == &messages::region_outside) return reject_outside(region, picture.pixels.rows, name);
    report(*refused, name, {std::to_string(region.height)});
    return entry_result::rejected;
  }
  if (!walk_inside(region, picture.pixels.rows)) return reject_outside(region, picture.pixels.rows, name);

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
    // The matched rows begin at the walk's top left, so the region moves to 0,0. entry.x -
    // region.x then gives warn_tiles the picture offset: entry.x with a palette, 0 without.
    region.x = 0;
    region.y = 0;
  }
  if (build_messages_on() && warn_tiles(entry, *rows, region, entry.x - region.x, entry.y - region.y, map_run)) {
    return entry_result::rejected;
  }
  entry_tiles tiles{*rows, region, colours_of(entry), {}};
  for (std::size_t k = 0; k < 4; ++k) {
    std::uint8_t blue = 0;
    const std::int64_t index = tiles.colours.index[k];
    // A colour whose blue cannot be looked up keeps the blue given by the {} in the initialiser
    // above.
    if (palette ? listed_blue(*palette, index, blue) : value_blue(picture.colours, index, blue)) {
      tiles.blue[k] = blue;
    }
  }
  return output.write_entry(entry.output_name, tiles) ? entry_result::converted
                                                      : entry_result::rejected;
}

}  // namespace tilecut
