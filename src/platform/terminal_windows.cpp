// The Windows side of terminal.h: a console, written in UTF-16.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>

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

bool write_terminal_line(std::FILE* stream, const terminal_style&,
                         std::span<const line_piece> pieces) {
  HANDLE console = console_of(stream);
  if (!console) return false;
  // Names come from the job list and the command line, in the ANSI code page
  // that the file system reads them in.
  std::wstring line;
  for (const line_piece& piece : pieces)
    line += widen(piece.bytes, piece.is_name ? CP_ACP : CP_UTF8);
  std::fflush(stream);  // what went through the C stream first stays first
  DWORD written = 0;
  WriteConsoleW(console, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  return true;
}

}  // namespace tilecut
