#pragma once

#include <string>

#include <optional>

#include "bitmap/colour_list.h"
#include "common/warnings.h"
#include "formats/listing_format.h"

namespace tilecut {

// Exit statuses of a run.
inline constexpr int status_converted = 0;         // every entry converted
inline constexpr int status_failed = 1;            // an entry was rejected or an output failed
inline constexpr int status_bitmap_missing = 255;  // stopped at a bitmap that cannot be opened

// What the command line asks of a run; the defaults are the run without
// arguments. Every file the command line names is named from the directory
// tilecut started in, whatever -C says.
struct run_options {
  std::string directory;  // -C: the directory the job list's names are read from; empty for the current one
  std::string job_list;   // the operand: the job list; empty for format.txt of the directory
  std::string depfile;    // --depfile: where to write the run's Make rule; empty for none
  std::string array_type{default_array_type};  // --array-type: before each array's name
  std::string header;  // --header: the C header declaring the listing's arrays; empty for none
  std::string listing;     // --listing: the listing; empty for output.txt of the output directory
  std::string output_dir;  // --output-dir: where the listing and tile files go; empty for the directory
  std::optional<colour_list> palette;  // --palette: match every pixel by colour
  bool keep_going = false;             // -k: a picture that cannot be opened skips its entry
  // --tileset: a map run, writing each distinct tile once to SET and a map
  // for each entry; empty for none. --base, --max-tiles and --flips go with it.
  std::string tileset;
  int base = 0;
  int max_tiles = 256;
  bool flips = false;

  // The run without arguments, standard output not a terminal, writes its
  // messages as it always has: Shift_JIS on standard output, no warnings.
  // Every other run writes them for a build, to standard error.
  bool legacy_messages = true;
  warning_settings warnings;                     // -W..., -w
  enum class colour { automatic, always, never };  // --color
  colour colour_choice = colour::automatic;
};

// Writes a command line's fault as a build message, "tilecut: error: WHAT;
// see --help", in the locale's language.
void report_usage_error(std::string_view what);

// Runs the job list, writing the listing and the FR and raw tile files it
// names, then the header and the dependency file, if asked for. Returns the
// exit status.
int run(const run_options& options);

}  // namespace tilecut
