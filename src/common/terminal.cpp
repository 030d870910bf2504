#include "common/terminal.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#endif

namespace tilecut {
namespace {

bool names_utf8(std::string_view codeset) {
  std::string lower;
  for (const char c : codeset)
    lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return lower == "utf-8" || lower == "utf8";
}

}  // namespace

terminal_style style_of_locale(std::string_view locale) {
  terminal_style style;
  const std::size_t dot = locale.find('.');
  if (!locale.starts_with("ja") || dot == std::string_view::npos) return style;
  // language_territory.codeset@modifier: without a codeset the encoding is
  // unknown, and English in ASCII is the one form sure to be readable.
  std::string_view codeset = locale.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  if (codeset.empty()) return style;
  style.language = terminal_language::japanese;
  style.codeset = names_utf8(codeset) ? "UTF-8" : std::string(codeset);
  return style;
}

#ifdef _WIN32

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

#else

namespace {

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, as
// setlocale would pick it for messages. Read from the variables themselves,
// so the answer does not depend on which locales are installed.
std::string_view messages_locale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return {};
}

bool append_converted(iconv_t converter, std::string_view utf8, std::string& out) {
  constexpr std::size_t failed = static_cast<std::size_t>(-1);
  std::string in(utf8);
  char* src = in.data();
  std::size_t src_left = in.size();
  char block[256];
  // Convert the text, then, with no input, end a stateful encoding's shift
  // sequence. A full block (E2BIG) just means another round.
  bool input = true;
  for (;;) {
    char* dst = block;
    std::size_t dst_left = sizeof block;
    const std::size_t result = input ? iconv(converter, &src, &src_left, &dst, &dst_left)
                                     : iconv(converter, nullptr, nullptr, &dst, &dst_left);
    out.append(block, sizeof block - dst_left);
    if (result == failed) {
      if (errno != E2BIG) return false;
    } else if (input) {
      input = false;
    } else {
      return true;
    }
  }
}

}  // namespace

std::optional<terminal_style> terminal_style_of(std::FILE* stream) {
  if (!isatty(fileno(stream))) return std::nullopt;
  return style_of_locale(messages_locale());
}

bool write_terminal_line(std::FILE* stream, const terminal_style& style,
                         std::span<const line_piece> pieces) {
  std::string line;
  const bool convert = style.language == terminal_language::japanese && style.codeset != "UTF-8";
  if (!convert) {
    for (const line_piece& piece : pieces) line += piece.bytes;
  } else {
    const iconv_t converter = iconv_open(style.codeset.c_str(), "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    bool converted = true;
    for (const line_piece& piece : pieces) {
      if (piece.is_name) {
        line += piece.bytes;
      } else if (!append_converted(converter, piece.bytes, line)) {
        converted = false;
        break;
      }
    }
    iconv_close(converter);
    if (!converted) return false;
  }
  std::fwrite(line.data(), 1, line.size(), stream);
  return true;
}

#endif

}  // namespace tilecut
