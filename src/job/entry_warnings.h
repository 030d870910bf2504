#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "bitmap/pixel_rows.h"
#include "job/job_scanner.h"
#include "tiles/tile_encoder.h"

// The warnings about one entry, each checked where the run meets its subject.
// Each returns true when a warning it wrote is an error, so that the entry is
// skipped.
namespace tilecut {

// -Wfields: fewer than ten fields, numbers too long or cut short.
bool warn_fields(const job_scanner& scanner, int filled, const job_entry& entry);

// -Wduplicate-output, against the output names of the entries before, which
// `seen` holds with their lines and gains this entry's.
bool warn_duplicate_output(const job_entry& entry, long line, std::map<std::string, long>& seen);

// -Wname: an array name the header would leave out. In a map run a
// .tilemap name is a file's, not an array's.
bool warn_array_name(const job_entry& entry, bool map_run);

// -Wempty, -Wpartial-tile and -Wunmapped, over the tiles the entry walks in
// `rows` (the region in the rows' own places; `picture_x`, `picture_y` are
// where the rows' left top lies in the picture).
bool warn_tiles(const job_entry& entry, const pixel_rows& rows, const tile_region& region,
                std::int32_t picture_x, std::int32_t picture_y, bool map_run);

}  // namespace tilecut
