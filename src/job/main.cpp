#include <CLI/CLI.hpp>

#include "job/run.h"
#include "tiles/listing.h"

int main(int argc, char** argv) {
  tilecut::run_options options;
  CLI::App app{"Cuts tiles out of bitmaps as the job list format.txt says.", "tilecut"};
  app.add_option("--array-type", options.array_type,
                 "The type before each array's name in the listing (default short)")
      ->check(
          [](const std::string& type) {
            return tilecut::valid_array_type(type) ? std::string()
                                                   : "not one line of printable ASCII";
          },
          "TYPE");
  std::string header;
  CLI::Option* header_option =
      app.add_option("--header", header, "Also write a C header declaring the listing's arrays")
          ->check([](const std::string& path) { return path.empty() ? "empty" : std::string(); },
                  "FILE");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? tilecut::status_converted : tilecut::status_usage;
  }
  if (header_option->count() > 0) options.header = header;
  return tilecut::run(options);
}
