#pragma once

// The system's side of run_program: process_posix.cpp or process_windows.cpp.

#include <cstdint>
#include <string>
#include <vector>

#include "support/tilecut_process.h"

namespace tilecut_test {

struct launch {
  std::uint64_t file_size_limit = 0;
  const process_setup* setup = nullptr;  // none: the environment as it is, output to a pipe
};

// Starts words[0] with the rest as its arguments, in the directory, and
// collects its standard output, standard error and exit status.
run_result run_native(const temp_dir& dir, std::vector<std::string> words, const launch& how);

}  // namespace tilecut_test
