// run_native on POSIX: fork, a pipe or a pseudo-terminal for standard output,
// a temporary file for standard error, execvp.
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "support/native_process.h"

namespace tilecut_test {
namespace {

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
                            int parent_end, int child_end, int error_file, int error_parent) {
  dup2(child_end, STDOUT_FILENO);
  dup2(error_file, STDERR_FILENO);
  close(parent_end);
  close(child_end);
  if (error_parent >= 0) close(error_parent);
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
    set_locale_variable("NO_COLOR", how.setup->no_color);
  }
  // By path, or, for an emulator named without one, through PATH.
  execvp(argv[0], argv.data());
  _exit(127);
}

}  // namespace

run_result run_native(const temp_dir& dir, std::vector<std::string> words, const launch& how) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int parent_end = -1;
  int child_end = -1;
  open_output(how.setup && how.setup->terminal, parent_end, child_end);
  std::FILE* error_file = std::tmpfile();
  if (!error_file) throw std::runtime_error("tmpfile failed");
  int error_parent = -1;
  int error_child = fileno(error_file);
  if (how.setup && how.setup->error_terminal) open_output(true, error_parent, error_child);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) run_child(dir, argv, how, parent_end, child_end, error_child, error_parent);
  close(child_end);
  if (error_parent >= 0) close(error_child);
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
  if (error_parent >= 0) {
    while ((got = read(error_parent, block, sizeof block)) > 0) {
      result.error.append(block, static_cast<std::size_t>(got));
    }
    close(error_parent);
  }
  std::rewind(error_file);
  while ((got = static_cast<ssize_t>(std::fread(block, 1, sizeof block, error_file))) > 0) {
    result.error.append(block, static_cast<std::size_t>(got));
  }
  std::fclose(error_file);
  // Still shown with the test's own output, as when it was not captured.
  std::fwrite(result.error.data(), 1, result.error.size(), stderr);
  return result;
}

}  // namespace tilecut_test
