/*
 * Parses tilecut's command line into run_options and passes them to run. Most options fill their
 * field while CLI11 parses. -C and -W are only collected in ordered_arguments and are applied
 * afterwards by apply_ordered, because each -C builds on the one before and later -W settings
 * override earlier ones; --color is converted there too. A parse error is reworded by
 * usage_reason, and it, like an unknown warning name, is reported with exit status 2 before
 * anything runs.
 */
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "common/messages.h"
#include "job/run.h"
#include "platform/files.h"
#include "tiles/listing.h"

namespace {

constexpr int status_usage = 2;  // the command line was not understood

// What the command line gives that is checked after it is parsed: options
// whose order counts, and -C, each relative to the one before.
struct ordered_arguments {
  std::vector<std::string> warnings;  // what follows each -W, in order
  std::vector<std::string> directories;
  // Stays "auto" unless --color is given; the IsMember check admits only auto, always and never.
  std::string colour = "auto";
};

// Every option of the command line, each filling one field of the options.
void add_options(CLI::App& app, tilecut::run_options& options, std::string& palette_argument,
                 ordered_arguments& ordered) {
  // A CLI11 check accepts on an empty string and refuses with any other, which becomes the error's
  // text; this one refuses an empty argument such as -C "".
  const auto not_empty = [](const std::string& value) {
    return value.empty() ? std::string("must not be empty") : std::string();
  };
  app.add_option("job-list", options.job_list,
                 "The job list (default: format.txt of the directory); its names stay relative "
                 "to the current directory, or to -C's")
      ->option_text("FILE")
      ->check(not_empty);
  // expected(1) with no extra arguments takes exactly one DIR per -C, and TakeAll keeps every
  // occurrence in command-line order instead of only the last, which apply_ordered needs to join
  // them.
  app.add_option("-C", ordered.directories,
                 "Run in DIR: read DIR/format.txt, write DIR/output.txt and the FR and raw "
                 "(.2bpp) tile files there; each -C is relative to the one before")
      ->option_text("DIR")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(not_empty);
  app.add_flag("-k,--keep-going", options.keep_going,
               "A picture that cannot be opened skips its entry instead of stopping the run");
  // No check here: a warning name is only judged in apply_ordered, so an unknown one is reported
  // after parsing succeeds.
  app.add_option("-W", ordered.warnings,
                 "-WNAME, -Wno-NAME, -Werror, -Werror=NAME, -Wno-error=NAME, -Wall: turn a "
                 "warning on or off, or make it an error (unmapped, partial-tile, empty, "
                 "duplicate-output, name, fields, bom); later ones win")
      ->option_text("NAME")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  // Sets the flag in the warning settings directly; the -W options in ordered.warnings are applied
  // to the same settings after parsing.
  app.add_flag("-w", options.warnings.silenced, "Write no warning at all");
  app.add_option("--color", ordered.colour,
                 "Colour error: and warning: (auto: when standard error is a terminal and "
                 "NO_COLOR is not set)")
      ->option_text("WHEN")
      ->check(CLI::IsMember({"auto", "always", "never"}));
  app.add_option("--listing", options.listing,
                 "Write the listing to FILE instead of output.txt")
      ->option_text("FILE")
      ->check(not_empty);
  app.add_option("--output-dir", options.output_dir,
                 "Write the listing and the FR and raw tile files under DIR (made if missing) "
                 "instead of beside the art")
      ->option_text("DIR")
      ->check(not_empty);
  app.add_option("-M,--depfile", options.depfile,
                 "After the run, write FILE: a Make rule naming the files written and read")
      ->option_text("FILE")
      ->check(not_empty);
  app.add_option("--array-type", options.array_type,
                 "Write TYPE before each array's name in the listing instead of short")
      ->option_text("TYPE")
      ->check([](const std::string& type) {
        return tilecut::valid_array_type(type)
                   ? std::string()
                   : std::string("must be one line of printable ASCII, not empty");
      });
  app.add_option("--palette", palette_argument,
                 "Match every pixel by colour: COLOURS is #rrggbb,#rgb,transparent,... or a file "
                 "of colours (one a line, or a GIMP palette); a pixel's value is its colour's "
                 "position")
      ->option_text("COLOURS")
      ->check([&options](const std::string& argument) {
        // The check both validates and converts: a colour list that reads stores itself in
        // options.palette, while palette_argument keeps only the raw text.
        tilecut::colour_list list;
        std::string reason;
        if (!tilecut::read_colour_list(argument, list, reason)) return reason;
        options.palette = std::move(list);
        return std::string();
      });
  CLI::Option* tileset =
      app.add_option("--tileset", options.tileset,
                     "A map run: each distinct tile once to SET (a .2bpp file, or an array in the "
                     "listing), and for each entry a map: a .tilemap file or an array")
          ->option_text("SET")
          ->check([](const std::string& name) {
            if (name.empty()) return std::string("must not be empty");
            // Refuses any name holding ".fr" anywhere, not only as its ending.
            if (name.find(".fr") != std::string::npos) {
              return std::string("names an FR tile file; a set is a .2bpp file or an array");
            }
            return std::string();
          });
  // needs(tileset) makes --base without --tileset a parse error; the same holds for --max-tiles
  // and --flips below.
  app.add_option("--base", options.base, "With --tileset: the number of the set's first tile (0-255)")
      ->option_text("N")
      ->check(CLI::Range(0, 255))
      ->needs(tileset);
  app.add_option("--max-tiles", options.max_tiles,
                 "With --tileset: the most tiles the set may hold (1-256); an entry that would "
                 "pass it is skipped")
      ->option_text("N")
      ->check(CLI::Range(1, 256))
      ->needs(tileset);
  app.add_flag("--flips", options.flips,
               "With --tileset: a flipped tile repeats the set's; each map gets an attribute map")
      ->needs(tileset);
  app.add_option("--header", options.header,
                 "After the run, write FILE: a C header declaring the listing's arrays")
      ->option_text("FILE")
      ->check(not_empty);
}

// Applies what was checked after parsing; false, with the reason, for a
// warning that has no such name.
bool apply_ordered(const ordered_arguments& ordered, tilecut::run_options& options,
                   std::string& reason) {
  // Each -C is joined onto the directory built so far, so "-C a -C b" gives a/b, while an absolute
  // one such as "-C /x" replaces it, since join_names returns an absolute name as it is.
  for (const std::string& directory : ordered.directories) {
    options.directory = tilecut::platform::join_names(options.directory, directory);
  }
  // Applied in command-line order so that a later -W wins; the first name apply_warning_option
  // refuses stops the run with its reason.
  for (const std::string& option : ordered.warnings) {
    if (!tilecut::apply_warning_option(options.warnings, option)) {
      reason = "-W" + option + ": no such warning";
      return false;
    }
  }
  // Only "always" and "never" are matched; anything else, which after the check can only be
  // "auto", gives automatic.
  options.colour_choice = ordered.colour == "always"  ? tilecut::run_options::colour::always
                          : ordered.colour == "never" ? tilecut::run_options::colour::never
                                                      : tilecut::run_options::colour::automatic;
  return true;
}

// A parse error in tilecut's words: what was wrong and with which argument.
std::string usage_reason(const CLI::ParseError& error) {
  const std::string what = error.what();
  const std::size_t colon = what.find(": ");
  // For an argument that is neither an option nor the one job list, only the text after the first
  // ": " of CLI11's message is kept.
  if (dynamic_cast<const CLI::ExtrasError*>(&error) && colon != std::string::npos) {
    return "neither an option tilecut knows nor the one job list: " + what.substr(colon + 2);
  }
  // When the message begins with an option, the text before its first ':' is taken as the option's
  // name, and the reason is shortened to that name followed by "needs a value".
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) && what.starts_with("-")) {
    return what.substr(0, what.find(':')) + " needs a value";
  }
  return what;
}

}  // namespace

int main(int argc, char** argv) {
  // Messages are bytes: no CR may be added before their LF.
  tilecut::platform::set_binary_output();
  tilecut::run_options options;
  CLI::App app{
      "Cuts the regions that format.txt lists out of 1-, 4- or 8-bit BMP files into 8 x 8 "
      "two-bit-plane tiles: C arrays in output.txt, FR tile files or raw .2bpp tile files.",
      "tilecut"};
  app.footer("Without options, tilecut runs format.txt of the current directory. See tilecut(1).");
  // TILECUT_VERSION has to be a string literal, because it is joined to "tilecut " at compile
  // time.
  app.set_version_flag("--version", "tilecut " TILECUT_VERSION);
  std::string palette_argument;
  ordered_arguments ordered;
  add_options(app, options, palette_argument, ordered);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& done) {
    // --help and --version end the parse by throwing CLI::Success. app.exit prints their text, and
    // a 0 from it becomes status_converted.
    return app.exit(done) == 0 ? tilecut::status_converted : status_usage;
  } catch (const CLI::ParseError& error) {
    tilecut::report_usage_error(usage_reason(error));
    return status_usage;
  }
  std::string reason;
  // Runs only after a full parse, so that every -C and -W has been collected before any is
  // applied.
  if (!apply_ordered(ordered, options, reason)) {
    tilecut::report_usage_error(reason);
    return status_usage;
  }
  // Legacy messages are kept only for a bare "tilecut" (argc counts the program's own name) whose
  // standard output is not a terminal; any argument at all, even -w, switches to build messages.
  options.legacy_messages = argc <= 1 && !tilecut::standard_output_is_terminal();
  return tilecut::run(options);
}
