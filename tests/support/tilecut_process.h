#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tilecut_test {

struct run_result {
  int status = -1;     // exit status, or -1 when the process did not exit normally
  std::string output;  // everything written to standard output
  std::string error;   // everything written to standard error
};

// Where a program's standard output goes and which locale variables it sees.
struct process_setup {
  bool terminal = false;  // a pseudo-terminal (raw: no line-end translation) instead of a pipe
  // LC_ALL, LC_MESSAGES and LANG as the program sees them; an empty one is unset.
  std::string lc_all;
  std::string lc_messages;
  std::string lang;
  // Standard error on a pseudo-terminal of its own too (raw), and NO_COLOR
  // as the program sees it (empty: unset).
  bool error_terminal = false;
  std::string no_color = {};
};

// What run_program can do beyond starting a program: cap the size of the
// files it writes (RLIMIT_FSIZE), give it a pseudo-terminal, and start the
// build machine's own programs (make, groff). None of them on Windows.
#if defined(_WIN32)
inline constexpr bool can_limit_file_size = false;
inline constexpr bool can_use_terminal = false;
inline constexpr bool can_run_host_programs = false;
#else
inline constexpr bool can_limit_file_size = true;
inline constexpr bool can_use_terminal = true;
inline constexpr bool can_run_host_programs = true;
#endif

// Runs a program of the build (its path first, then its arguments) in the
// directory, through the build's emulator when it has one (a cross build run
// under qemu-user). A file_size_limit above 0 caps the size of any file it
// writes (RLIMIT_FSIZE, SIGXFSZ ignored), so that a write fails part way.
run_result run_program(const temp_dir& dir, std::vector<std::string> words,
                       std::uint64_t file_size_limit = 0);

// Runs a program with its output and locale set up as told.
run_result run_program(const temp_dir& dir, std::vector<std::string> words,
                       const process_setup& setup);

// Runs a program of the build machine (make, groff), never under a cross
// build's emulator.
run_result run_host_program(const temp_dir& dir, std::vector<std::string> words);

// Runs the built tilecut binary in the directory, with the arguments, its
// output to a pipe and LC_ALL, LC_MESSAGES and LANG unset (messages of a run
// with arguments in English).
run_result run_tilecut(const temp_dir& dir, const std::vector<std::string>& arguments = {});

}  // namespace tilecut_test
