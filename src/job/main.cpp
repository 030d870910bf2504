#include <CLI/CLI.hpp>

#include "job/run.h"
#include "platform/files.h"
#include "tiles/listing.h"

namespace {

constexpr int status_usage = 2;  // the command line was not understood

// Every option of the command line, each filling one field of the options.
void add_options(CLI::App& app, tilecut::run_options& options, std::string& palette_argument) {
  const auto not_empty = [](const std::string& value) {
    return value.empty() ? std::string("must not be empty") : std::string();
  };
  app.add_option("job-list", options.job_list,
                 "The job list (default: format.txt of the directory); its names stay relative "
                 "to the current directory, or to -C's")
      ->option_text("FILE")
      ->check(not_empty);
  app.add_option("-C", options.directory,
                 "Run in DIR: read DIR/format.txt, write DIR/output.txt and the FR and raw "
                 "(.2bpp) tile files there")
      ->option_text("DIR")
      ->check(not_empty);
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
        tilecut::colour_list list;
        std::string reason;
        if (!tilecut::read_colour_list(argument, list, reason)) return reason;
        options.palette = std::move(list);
        return std::string();
      });
  app.add_option("--header", options.header,
                 "After the run, write FILE: a C header declaring the listing's arrays")
      ->option_text("FILE")
      ->check(not_empty);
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
  app.set_version_flag("--version", "tilecut " TILECUT_VERSION);
  app.failure_message(CLI::FailureMessage::help);
  std::string palette_argument;
  add_options(app, options, palette_argument);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? tilecut::status_converted : status_usage;
  }
  return tilecut::run(options);
}
