#include "common/messages.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "platform/terminal.h"

namespace tilecut {
namespace {

// The Japanese texts of the table are UTF-8 in the program too.
static_assert(std::string_view("が").size() == 3, "compile with a UTF-8 execution character set");

// Each stream is asked once, at its first message, whether a person reads it.
const std::optional<terminal_style>& style_of(std::FILE* stream) {
  static const std::optional<terminal_style> out_style = terminal_style_of(stdout);
  static const std::optional<terminal_style> error_style = terminal_style_of(stderr);
  return stream == stderr ? error_style : out_style;
}

// The text cut at its "%s" and "%d", with the name and the number put in.
std::vector<line_piece> fill_in(std::string_view text, std::string_view name,
                                std::string_view number) {
  std::vector<line_piece> pieces;
  std::size_t start = 0;
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    if (text[at] != '%' || (text[at + 1] != 's' && text[at + 1] != 'd')) continue;
    pieces.push_back({text.substr(start, at - start), false});
    pieces.push_back({text[at + 1] == 's' ? name : number, true});
    start = at + 2;
    ++at;
  }
  pieces.push_back({text.substr(start), false});
  return pieces;
}

void write_bytes(std::FILE* stream, const std::vector<line_piece>& pieces) {
  for (const line_piece& piece : pieces) {
    std::fwrite(piece.bytes.data(), 1, piece.bytes.size(), stream);
  }
}

void write_message(std::FILE* stream, const message& text, std::string_view name,
                   std::string_view number) {
  const std::optional<terminal_style>& style = style_of(stream);
  if (!style) {
    write_bytes(stream, fill_in(text.cp932, name, number));
    return;
  }
  const std::string_view words =
      style->language == terminal_language::japanese ? text.japanese : text.english;
  if (write_terminal_line(stream, *style, fill_in(words, name, number))) return;
  // The terminal's encoding cannot hold the Japanese; English is ASCII.
  const std::vector<line_piece> english = fill_in(text.english, name, number);
  if (!write_terminal_line(stream, terminal_style{}, english)) write_bytes(stream, english);
}

}  // namespace

void report(const message& text, std::string_view name, std::string_view number) {
  write_message(stdout, text, name, number);
}

void report_error(const message& text, std::string_view name) {
  write_message(stderr, text, name, {});
}

}  // namespace tilecut
