#include "support/tilecut_process.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "support/native_process.h"

namespace tilecut_test {
namespace {

// The words that start a program of the build before its path: a cross
// build's emulator and its arguments, none when programs run directly. A
// Windows test starts Windows programs itself, even under Wine: there the
// emulator that runs the tests is not needed again.
std::vector<std::string> emulator_words() {
  std::vector<std::string> words;
#if !defined(_WIN32)
  const std::string_view joined = TILECUT_EMULATOR;
  for (std::size_t at = 0; at < joined.size();) {
    const std::size_t end = std::min(joined.find(';', at), joined.size());
    if (end > at) words.emplace_back(joined.substr(at, end - at));
    at = end + 1;
  }
#endif
  return words;
}

run_result run_built(const temp_dir& dir, std::vector<std::string> words, const launch& how) {
  std::vector<std::string> emulator = emulator_words();
  words.insert(words.begin(), emulator.begin(), emulator.end());
  return run_native(dir, std::move(words), how);
}

}  // namespace

run_result run_program(const temp_dir& dir, std::vector<std::string> words,
                       std::uint64_t file_size_limit) {
  if (file_size_limit > 0 && !can_limit_file_size) {
    throw std::logic_error("no file size limit on this system");
  }
  return run_built(dir, std::move(words), {file_size_limit, nullptr});
}

run_result run_program(const temp_dir& dir, std::vector<std::string> words,
                       const process_setup& setup) {
  if (setup.terminal && !can_use_terminal) throw std::logic_error("no terminal on this system");
  return run_built(dir, std::move(words), {0, &setup});
}

run_result run_host_program(const temp_dir& dir, std::vector<std::string> words) {
  if (!can_run_host_programs) throw std::logic_error("no build machine programs here");
  return run_native(dir, std::move(words), {});
}

run_result run_tilecut(const temp_dir& dir, const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {TILECUT_BINARY};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // LC_ALL, LC_MESSAGES and LANG unset: a run with arguments writes English.
  return run_program(dir, std::move(words), process_setup{});
}

}  // namespace tilecut_test
