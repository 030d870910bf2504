#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// What a person's terminal takes: the one place that asks the system whether
// a stream is a terminal, which language its user reads and how it encodes
// text, with a side for each system (terminal_posix.cpp: isatty, the locale
// variables and iconv; terminal_windows.cpp: the console, in UTF-16). In
// namespace tilecut rather than tilecut::platform: the messages are its one
// caller, and speak of styles and lines, not of systems.
namespace tilecut {

enum class terminal_language { english, japanese };

struct terminal_style {
  terminal_language language = terminal_language::english;
  // How Japanese text is encoded for it: "UTF-8", or a codeset name that
  // iconv knows. English text is ASCII and goes out as it is.
  std::string codeset = "UTF-8";
};

// The style of a stream that a person reads (a terminal; on Windows, a
// console), or nothing when the stream is a pipe or a file.
std::optional<terminal_style> terminal_style_of(std::FILE* stream);

// The style of the locale that LC_ALL, LC_MESSAGES or LANG name, for a pipe
// or a file that a person reads later (a build log).
terminal_style locale_style();

// The style a POSIX locale name gives, as LC_ALL, LC_MESSAGES or LANG hold it
// ("ja_JP.UTF-8", "en_GB.utf8", "C"): Japanese when it starts with "ja" and
// names a codeset, English otherwise.
terminal_style style_of_locale(std::string_view locale);

// One piece of a line: UTF-8 text from the message table, or a name from the
// user, which is written byte for byte.
struct line_piece {
  std::string_view bytes;
  bool is_name = false;
};

// Writes one line to a terminal in its encoding. Writes nothing and returns
// false when a text cannot be converted to it.
bool write_terminal_line(std::FILE* stream, const terminal_style& style,
                         std::span<const line_piece> pieces);

}  // namespace tilecut
