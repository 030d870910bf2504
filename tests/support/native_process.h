#pragma once

// The system's side of run_program: process_posix.cpp or process_windows.cpp.

#include <cstdint>
#include <string>
#include <vector>

#include "support/tilecut_process.h"

namespace tilecut_test {

// Starts words[0] with the rest as its arguments, in the directory, and
// collects its standard output and exit status.
run_result run_native(const temp_dir& dir, const std::vector<std::string>& words,
                      std::uint64_t file_size_limit);

}  // namespace tilecut_test
