// The Windows side of terminal.h: a console, written in UTF-16.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/terminal.h"

namespace tilecut {
namespace {

HANDLE console_of(std::FILE* stream) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) ? handle : nullptr;
}

std::wstring widen(std::string_view bytes, UINT code_page) {
  if (bytes.empty()) return {};
  const int length = static_cast<int>(bytes.size());
  const int size = MultiByteToWideChar(code_page, 0, bytes.data(), length, nullptr, 0);
  if (size <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(code_page, 0, bytes.data(), length, wide.data(), size);
  return wide;
}

}  // namespace

// A console takes UTF-16 through WriteConsoleW, whatever its code page; the
// language is the user's display language.
std::optional<terminal_style> terminal_style_of(std::FILE* stream) {
  if (!console_of(stream)) return std::nullopt;
  terminal_style style;
  if (PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE) {
    style.language = terminal_language::japanese;
  }
  return style;
}

// Outside a console the variables a POSIX shell on Windows sets (MSYS2,
// Cygwin) say the locale, as on POSIX.
terminal_style locale_style() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return style_of_locale(value);
  }
  return terminal_style{};
}

bool write_terminal_line(std::FILE* stream, const terminal_style& style,
                         std::span<const line_piece> pieces) {
  HANDLE console = console_of(stream);
  if (!console) {
    // A pipe or a file: UTF-8 or ASCII as it is; other codesets are left to
    // the caller's English.
    if (style.language == terminal_language::japanese && style.codeset != "UTF-8") return false;
    std::string line;
    for (const line_piece& piece : pieces) line += piece.bytes;
    std::fwrite(line.data(), 1, line.size(), stream);
    return true;
  }
  // Names come from the job list and the command line, in the ANSI code page
  // that the file system reads them in.
  std::wstring line;
  for (const line_piece& piece : pieces)
    line += widen(piece.bytes, piece.is_name ? CP_ACP : CP_UTF8);
  // Colour codes are read, not shown, once the console processes them
  // (Windows 10 and later; an older console keeps its mode). Asked for only
  // by a line that holds one.
  const bool coloured = std::any_of(pieces.begin(), pieces.end(), [](const line_piece& piece) {
    return !piece.is_name && piece.bytes.find('\x1b') != std::string_view::npos;
  });
  DWORD mode = 0;
  if (coloured && GetConsoleMode(console, &mode) && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) {
    SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
  std::fflush(stream);  // what went through the C stream first stays first
  DWORD written = 0;
  WriteConsoleW(console, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  return true;
}

}  // namespace tilecut
