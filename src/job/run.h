#pragma once

#include <optional>
#include <string>

#include "tiles/listing.h"

namespace tilecut {

// Exit statuses of a run.
inline constexpr int status_converted = 0;         // every entry converted
inline constexpr int status_failed = 1;            // an entry was rejected or an output failed
inline constexpr int status_usage = 2;             // the command line was not understood
inline constexpr int status_bitmap_missing = 255;  // stopped at a bitmap that cannot be opened

struct run_options {
  std::string array_type{default_array_type};  // before each array's name in the listing
  std::optional<std::string> header;           // a C header declaring the listing's arrays
};

// Runs the job list "format.txt" of the current directory, writing the
// listing "output.txt" and the tile files it names, then the header when one
// is asked for. Returns the exit status.
int run(const run_options& options = {});

}  // namespace tilecut
