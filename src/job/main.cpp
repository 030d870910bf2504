#include <cstdio>
#include <string>
#include <string_view>

#include "job/run.h"
#include "tiles/listing.h"

namespace {

int usage_error(const char* why) {
  std::fprintf(stderr, "tilecut: %s\nusage: tilecut [--array-type TYPE] [--header FILE]\n", why);
  return tilecut::status_usage;
}

}  // namespace

int main(int argc, char** argv) {
  tilecut::run_options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option != "--array-type" && option != "--header") return usage_error("unknown option");
    if (i + 1 == argc) return usage_error("an option without its value");
    const std::string value = argv[++i];
    if (option == "--array-type") {
      if (!tilecut::valid_array_type(value)) {
        return usage_error("--array-type: must be one line of printable ASCII, not empty");
      }
      options.array_type = value;
    } else {
      if (value.empty()) return usage_error("--header: must not be empty");
      options.header = value;
    }
  }
  return tilecut::run(options);
}
