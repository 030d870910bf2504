#pragma once

#include <cstddef>
#include <string>

#include "bitmap/bitmap_image.h"
#include "bitmap/colour_list.h"
#include "job/job_scanner.h"
#include "tiles/tile_output.h"

namespace tilecut {

// No image, decoded rows or FR file larger than this is allocated: a hostile
// header must not make the run ask for terabytes.
inline constexpr std::size_t default_memory_limit = std::size_t{1} << 30;

enum class entry_result { converted, rejected };

// Checks the loaded picture and the entry's region, in a fixed order (the
// output's own refusal among them), and either has the output write the
// entry's tiles or prints why not and writes nothing. With a palette (from
// --palette) every walked pixel's value is the position of its colour there.
entry_result convert_entry(const bitmap_image& image, const job_entry& entry, tile_output& output,
                           std::size_t memory_limit = default_memory_limit,
                           const colour_list* palette = nullptr, bool map_run = false);

}  // namespace tilecut
