/*
 * Parses tilecut-view's command line into view_options and hands them to run_view. CLI11 checks
 * each option's range and its needs and excludes. map_misuse then checks the pairings those rules
 * cannot express. An optional name reaches options only when its option was given, so an absent
 * option stays unset rather than holding an empty string. Help and version end with
 * view_status_drawn, and any misuse ends with view_status_usage.
 */
#include <CLI/CLI.hpp>

#include "formats/output_name.h"
#include "platform/files.h"
#include "view/view_run.h"

namespace {

// What the options' own needs and excludes cannot say: a raw map goes with
// --tileset and nothing else does, and --base with one of the two sets.
std::string map_misuse(const tilecut::view_options& options, bool base_given) {
  // Whether the input is a raw map is judged by its name alone.
  const bool raw_map = tilecut::is_raw_map_name(options.input);
  if (options.tileset && !raw_map) return "--tileset needs a .tilemap file to draw";
  if (!options.tileset && raw_map) return "a .tilemap file is drawn with --tileset SET";
  // --base is judged by whether it appeared, not by its value, so even --base 0 needs one of the
  // two sets.
  if (base_given && !options.tileset && !options.tileset_array) {
    return "--base needs --tileset or --tileset-array";
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  tilecut::platform::set_binary_output();
  tilecut::view_options options;
  CLI::App app{"Draws the tiles that tilecut wrote as a picture.", "tilecut-view"};
  // TILECUT_VERSION is joined by string-literal concatenation, so it must expand to a string
  // literal.
  app.set_version_flag("--version", "tilecut-view " TILECUT_VERSION);
  app.add_option("file", options.input,
                 "An FR tile file, a raw tile file (.2bpp), a raw map (.tilemap) or a listing such "
                 "as output.txt")
      ->required();
  app.add_option("-o,--output", options.output,
                 "The picture (.png or .bmp); for a listing without --array, the directory that "
                 "receives NAME.png for each array")
      ->required();
  std::string array_name;
  // The Option pointer is kept so that its count can later tell whether --array was given, and so
  // that --tileset-array can name it in needs.
  CLI::Option* array =
      app.add_option("--array", array_name, "Draw only the first array of this name");
  app.add_option("--columns", options.columns,
                 "Tiles across for an array, a raw tile file or a map")
      ->check(CLI::Range(1, 1 << 20))
      ->capture_default_str();
  app.add_option("--scale", options.draw.scale, "Picture pixels per tile pixel, across and down")
      ->check(CLI::Range(1, 64))
      ->capture_default_str();
  app.add_flag("--grid", options.draw.grid, "Draw one-pixel lines between tiles");
  std::string tileset_name;
  CLI::Option* tileset = app.add_option("--tileset", tileset_name,
                                        "Draw the .tilemap file as a map of this raw tile set "
                                        "(.2bpp)")
                             ->option_text("SET");
  std::string attrmap_name;
  CLI::Option* attrmap =
      app.add_option("--attrmap", attrmap_name,
                     "With --tileset: the map's attribute map, whose bits flip its tiles")
          ->option_text("FILE")
          ->needs(tileset);
  std::string tileset_array_name;
  CLI::Option* tileset_array =
      app.add_option("--tileset-array", tileset_array_name,
                     "Draw the --array of a listing as a map of this tile array of the listing, "
                     "flipped as ARRAY_attr says when the listing holds it")
          ->option_text("SET")
          ->needs(array)
          ->excludes(tileset);
  CLI::Option* base =
      app.add_option("--base", options.base,
                     "With --tileset or --tileset-array: the byte that names the set's first tile")
          ->option_text("N")
          ->check(CLI::Range(0, 255));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // app.exit prints the help, the version or the error and returns its status; 0 means help or
    // version was asked for, which counts as drawn.
    const int status = app.exit(error);
    return status == 0 ? tilecut::view_status_drawn : tilecut::view_status_usage;
  }
  // Names are copied only for options that appeared, because an empty optional is what marks an
  // option as absent.
  if (array->count() > 0) options.array = array_name;
  if (tileset->count() > 0) options.tileset = tileset_name;
  if (attrmap->count() > 0) options.attrmap = attrmap_name;
  if (tileset_array->count() > 0) options.tileset_array = tileset_array_name;
  if (const std::string misuse = map_misuse(options, base->count() > 0); !misuse.empty()) {
    // A ValidationError goes through app.exit so that the message is printed the way CLI11 prints
    // its own errors.
    app.exit(CLI::ValidationError(misuse));
    return tilecut::view_status_usage;
  }
  return tilecut::run_view(options);
}
