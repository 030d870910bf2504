#pragma once

#include <string>

#include "tiles/listing.h"

namespace tilecut {

// Exit statuses of a run.
inline constexpr int status_converted = 0;         // every entry converted
inline constexpr int status_failed = 1;            // an entry was rejected or an output failed
inline constexpr int status_bitmap_missing = 255;  // stopped at a bitmap that cannot be opened

// What the command line asks of a run; the defaults are the run without
// arguments.
struct run_options {
  std::string directory;  // -C: the job list's directory; empty for the current one
  std::string depfile;    // --depfile: where to write the run's Make rule; empty for none
  std::string array_type{default_array_type};  // --array-type: before each array's name
  std::string header;  // --header: the C header declaring the listing's arrays; empty for none
};

// Runs the job list "format.txt" of the directory, writing the listing
// "output.txt" and the FR and raw tile files it names there, then the header
// and the dependency file, if asked for. Returns the exit status.
int run(const run_options& options);

}  // namespace tilecut
