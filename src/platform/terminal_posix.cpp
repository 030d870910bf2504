// The POSIX side of terminal.h: isatty, the locale variables and iconv.
#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/terminal.h"

namespace tilecut {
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

terminal_style locale_style() { return style_of_locale(messages_locale()); }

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

}  // namespace tilecut
