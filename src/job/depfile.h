#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// The dependency file a build system reads to know when to run tilecut again:
// a Make rule, as compilers write with -MD -MP, which Make, Ninja and CMake's
// DEPFILE all read.
namespace tilecut {

// File names, each once, in the order they were first added.
struct name_list {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
};

void add_once(name_list& list, std::string_view name);

// What a run wrote and what it read, as names from the job list's directory.
struct run_files {
  name_list targets;             // output.txt and every FR and raw tile file the run created
  name_list prerequisites;       // format.txt and every bitmap the run tried to load
  name_list targets_from_start;  // the header: named from where tilecut started
};

// The rule "targets: prerequisites", then an empty rule for each
// prerequisite, so that a deleted bitmap does not stop the build. Each name
// but those of targets_from_start gets the directory in front (unless it is
// empty or the name is absolute); every name gets Make's escapes for spaces,
// tabs, '#' and '$'.
std::string make_rule(const run_files& files, std::string_view directory);

// Writes the text to the file whole or not at all: into a temporary file
// beside it, renamed over it. Prints its own message, naming the file as
// `name`, and returns -1 on failure; 0 on success.
int write_depfile(const std::filesystem::path& file, std::string_view name, std::string_view text);

}  // namespace tilecut
