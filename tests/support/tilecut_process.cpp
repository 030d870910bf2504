#include "support/tilecut_process.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "support/native_process.h"

namespace tilecut_test {
namespace {

#if !defined(_WIN32)

// The build's emulator command, words separated by ';' (as CMake lists are),
// empty for a native build.
std::vector<std::string> emulator_words() {
  std::vector<std::string> words;
  const std::string_view list = TILECUT_EMULATOR;
  std::size_t at = 0;
  while (at < list.size()) {
    const std::size_t end = std::min(list.find(';', at), list.size());
    if (end > at) words.emplace_back(list.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

#endif

}  // namespace

run_result run_program(const temp_dir& dir, std::vector<std::string> words,
                       std::uint64_t file_size_limit) {
  if (file_size_limit > 0 && !can_limit_file_size) {
    throw std::logic_error("no file size limit on this system");
  }
#if !defined(_WIN32)
  // A test under qemu-user cannot start a program for another CPU by itself.
  // (A Windows test starts Windows programs itself, even under Wine, so the
  // emulator that runs the tests is not needed for tilecut there.)
  std::vector<std::string> emulator = emulator_words();
  words.insert(words.begin(), emulator.begin(), emulator.end());
#endif
  return run_native(dir, words, file_size_limit);
}

run_result run_tilecut(const temp_dir& dir) { return run_program(dir, {TILECUT_BINARY}); }

}  // namespace tilecut_test
