// run_native on Windows: CreateProcessW with standard output on a pipe.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "support/native_process.h"

namespace tilecut_test {
namespace {

// A word as UTF-16, read in the ANSI code page: the C runtime gives a
// program its arguments in that code page, so each word reaches it as the
// bytes the test wrote (which need not be text at all).
std::wstring wide(const std::string& text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int count = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(count), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), length, out.data(), count);
  return out;
}

// One argument quoted as the C runtime splits a command line: backslashes
// are literal unless they precede a quote.
void append_quoted(std::wstring& line, const std::wstring& word) {
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  // Before the closing quote too.
  line.append(2 * backslashes, L'\\');
  line += L'"';
}

struct handle {
  HANDLE value = nullptr;
  ~handle() {
    if (value && value != INVALID_HANDLE_VALUE) CloseHandle(value);
  }
};

// An inheritable handle to the null device, for the child's standard input.
HANDLE open_null_device() {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherit, OPEN_EXISTING, 0, nullptr);
}

// A new file for the child's standard error, inheritable; it is read back
// once the child has gone. In the temporary directory, not the test's, so that
// it never shows among the files a run leaves.
HANDLE create_error_file(std::filesystem::path& path) {
  static unsigned serial = 0;
  path =
      std::filesystem::temp_directory_path() /
      ("tilecut-stderr-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(serial++));
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
}

std::string read_and_remove(const std::filesystem::path& path) {
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return bytes;
}

}  // namespace

// The launch's file size limit and terminal are refused by run_program; the
// locale variables mean nothing to the Windows console.
run_result run_native(const temp_dir& dir, std::vector<std::string> words, const launch&) {
  // The program's path taken from the test's directory, not the child's.
  const std::wstring program = std::filesystem::absolute(wide(words.at(0))).wstring();
  std::wstring line;
  append_quoted(line, program);
  for (std::size_t i = 1; i < words.size(); ++i) {
    line += L' ';
    append_quoted(line, wide(words[i]));
  }

  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  handle read_end;
  handle write_end;
  if (!CreatePipe(&read_end.value, &write_end.value, &inherit, 0)) {
    throw std::runtime_error("CreatePipe failed, error " + std::to_string(GetLastError()));
  }
  // Only the child's end is inherited.
  SetHandleInformation(read_end.value, HANDLE_FLAG_INHERIT, 0);
  handle input{open_null_device()};
  std::filesystem::path error_path;
  handle error{create_error_file(error_path)};
  if (error.value == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create a file");

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.value;
  startup.hStdOutput = write_end.value;
  startup.hStdError = error.value;
  PROCESS_INFORMATION process{};
  const std::wstring directory = dir.path().wstring();
  // Under Wine a start now and then fails before the program runs, with
  // ERROR_INTERNAL_ERROR, when the machine is busy; tried again, it starts.
  constexpr int attempts = 3;
  for (int attempt = 1;; ++attempt) {
    if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       directory.c_str(), &startup, &process)) {
      break;
    }
    const DWORD error_code = GetLastError();
    if (error_code != ERROR_INTERNAL_ERROR || attempt == attempts) {
      throw std::runtime_error("CreateProcessW failed for " + words[0] + ", error " +
                               std::to_string(error_code));
    }
    std::fprintf(stderr, "CreateProcessW: internal error starting %s, trying again\n",
                 words[0].c_str());
  }
  handle child{process.hProcess};
  handle thread{process.hThread};
  // The child holds its own copy now; ours must go for the pipe to end.
  CloseHandle(write_end.value);
  write_end.value = nullptr;

  run_result result;
  char block[4096];
  DWORD got = 0;
  while (ReadFile(read_end.value, block, sizeof block, &got, nullptr) && got > 0) {
    result.output.append(block, got);
  }
  WaitForSingleObject(child.value, INFINITE);
  DWORD code = 0;
  // A crash ends the process with an exception code, not an exit status.
  if (GetExitCodeProcess(child.value, &code) && code <= 255) result.status = static_cast<int>(code);
  CloseHandle(error.value);
  error.value = nullptr;
  result.error = read_and_remove(error_path);
  // Still shown with the test's own output, as when it was not captured.
  std::fwrite(result.error.data(), 1, result.error.size(), stderr);
  return result;
}

}  // namespace tilecut_test
