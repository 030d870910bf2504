#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tilecut_test {

struct run_result {
  int status = -1;     // exit status, or -1 when the process did not exit normally
  std::string output;  // everything written to standard output
};

// Whether run_program can cap the size of the files a program writes
// (RLIMIT_FSIZE): not on Windows.
#if defined(_WIN32)
inline constexpr bool can_limit_file_size = false;
#else
inline constexpr bool can_limit_file_size = true;
#endif

// Runs a program (its path first, then its arguments) in the directory, through
// the build's emulator when it has one (a cross build run under qemu-user).
// A file_size_limit above 0 caps the size of any file it writes (RLIMIT_FSIZE,
// SIGXFSZ ignored), so that a write fails part way; only where
// can_limit_file_size.
run_result run_program(const temp_dir& dir, std::vector<std::string> words,
                       std::uint64_t file_size_limit = 0);

// Runs the built tilecut binary in the directory.
run_result run_tilecut(const temp_dir& dir);

}  // namespace tilecut_test
