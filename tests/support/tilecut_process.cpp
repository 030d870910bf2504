#include "support/tilecut_process.h"

#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <utility>

namespace tilecut_test {

temp_dir::temp_dir() {
  std::random_device seed;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = base / ("tilecut-test-" + std::to_string(seed()));
    if (std::filesystem::create_directory(path_)) return;
  }
  throw std::runtime_error("cannot make a temporary directory");
}

temp_dir::~temp_dir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void temp_dir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + name);
}

std::optional<std::string> temp_dir::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

namespace {

// The words that start a program before its path: a cross build's emulator
// and its arguments, none when programs run directly.
std::vector<std::string> emulator_words() {
  std::vector<std::string> words;
  const std::string joined = TILECUT_EMULATOR;
  for (std::size_t at = 0; at < joined.size();) {
    const std::size_t end = std::min(joined.find(';', at), joined.size());
    if (end > at) words.push_back(joined.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

struct launch {
  std::uint64_t file_size_limit = 0;
  const process_setup* setup = nullptr;  // none: the environment as it is, output to a pipe
  bool built_program = true;             // one of the build's, run under its emulator if any
};

void set_locale_variable(const char* variable, const std::string& value) {
  if (value.empty()) {
    unsetenv(variable);
  } else {
    setenv(variable, value.c_str(), 1);
  }
}

// The output's two ends: the child writes to `child_end`, the parent reads
// `parent_end`.
void open_output(bool terminal, int& parent_end, int& child_end) {
  if (terminal) {
    termios raw{};
    cfmakeraw(&raw);
    if (openpty(&parent_end, &child_end, nullptr, &raw, nullptr) != 0) {
      throw std::runtime_error("openpty failed");
    }
    return;
  }
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
  parent_end = ends[0];
  child_end = ends[1];
}

[[noreturn]] void run_child(const temp_dir& dir, std::vector<char*>& argv, const launch& how,
                            int parent_end, int child_end, int error_file) {
  dup2(child_end, STDOUT_FILENO);
  dup2(error_file, STDERR_FILENO);
  close(parent_end);
  close(child_end);
  if (chdir(dir.path().c_str()) != 0) _exit(126);
  if (how.file_size_limit > 0) {
    std::signal(SIGXFSZ, SIG_IGN);  // a failing write returns EFBIG instead
    const rlimit limit{how.file_size_limit, how.file_size_limit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
  }
  if (how.setup) {
    set_locale_variable("LC_ALL", how.setup->lc_all);
    set_locale_variable("LC_MESSAGES", how.setup->lc_messages);
    set_locale_variable("LANG", how.setup->lang);
  }
  execv(argv[0], argv.data());
  _exit(127);
}

run_result run_launched(const temp_dir& dir, std::vector<std::string> words, const launch& how) {
  if (how.built_program) {
    const std::vector<std::string> emulator = emulator_words();
    words.insert(words.begin(), emulator.begin(), emulator.end());
  }
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int parent_end = -1;
  int child_end = -1;
  open_output(how.setup && how.setup->terminal, parent_end, child_end);
  std::FILE* error_file = std::tmpfile();
  if (!error_file) throw std::runtime_error("tmpfile failed");
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) run_child(dir, argv, how, parent_end, child_end, fileno(error_file));
  close(child_end);
  run_result result;
  char block[4096];
  ssize_t got = 0;
  // A pipe ends with 0, a pseudo-terminal with EIO once the child has gone.
  while ((got = read(parent_end, block, sizeof block)) > 0) {
    result.output.append(block, static_cast<std::size_t>(got));
  }
  close(parent_end);
  int wait_status = 0;
  waitpid(child, &wait_status, 0);
  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  std::rewind(error_file);
  while ((got = static_cast<ssize_t>(std::fread(block, 1, sizeof block, error_file))) > 0) {
    result.error.append(block, static_cast<std::size_t>(got));
  }
  std::fclose(error_file);
  // Still shown with the test's own output, as when it was not captured.
  std::fwrite(result.error.data(), 1, result.error.size(), stderr);
  return result;
}

}  // namespace

run_result run_program(const temp_dir& dir, std::vector<std::string> words,
                       std::uint64_t file_size_limit) {
  return run_launched(dir, std::move(words), {file_size_limit, nullptr, true});
}

run_result run_program(const temp_dir& dir, std::vector<std::string> words,
                       const process_setup& setup) {
  return run_launched(dir, std::move(words), {0, &setup, true});
}

run_result run_host_program(const temp_dir& dir, std::vector<std::string> words) {
  return run_launched(dir, std::move(words), {0, nullptr, false});
}

run_result run_tilecut(const temp_dir& dir, const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {TILECUT_BINARY};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return run_program(dir, std::move(words));
}

}  // namespace tilecut_test
