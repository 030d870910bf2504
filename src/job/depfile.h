#pragma once

#include <string>
#include <string_view>

#include "common/name_list.h"

// The dependency file a build system reads to know when to run tilecut again:
// a Make rule, as compilers write with -MD -MP, which Make, Ninja and CMake's
// DEPFILE all read.
namespace tilecut {

// What a run wrote and what it read.
struct run_files {
  name_list targets;        // the listing, every FR and raw tile file the run created, the header
  name_list prerequisites;  // the job list and every bitmap the run tried to load
};

// The rule "targets: prerequisites", then an empty rule for each
// prerequisite, so that a deleted bitmap does not stop the build. Each name
// gets the directory in front (unless it is empty or the name is absolute)
// and Make's escapes for spaces, tabs, '#' and '$'.
std::string make_rule(const run_files& files, std::string_view directory);

// Writes the text to the file whole or not at all: into a temporary file
// beside it, renamed over it. Prints its own message, naming the file as
// `name`, and returns -1 on failure; 0 on success.
int write_depfile(std::string_view file, std::string_view name, std::string_view text);

}  // namespace tilecut
