/*
 * Prints every message in one of two modes. By default, report writes to standard output: the raw
 * code page 932 bytes when that stream is not a terminal, otherwise the Japanese or English text
 * through write_terminal_line, falling back to English and then to raw bytes. use_build_messages
 * switches the whole program to compiler-style lines, "PLACE: error: TEXT [TAG]", on one chosen
 * stream, and use_legacy_messages switches back. set_message_place sets the job-list line that
 * later build messages begin with. The terminal answers and the build setting live in
 * function-local statics that every call shares.
 */
#include "common/messages.h"

#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal.h"

namespace tilecut {
namespace {

// The Japanese texts of the table are UTF-8 in the program too.
static_assert(std::string_view("が").size() == 3, "compile with a UTF-8 execution character set");

// Each stream is asked once, at its first message, whether a person reads it.
const std::optional<terminal_style>& style_of(std::FILE* stream) {
  // Control passes both declarations on the first call, so both streams are queried then,
  // whichever one is asked about.
  static const std::optional<terminal_style> out_style = terminal_style_of(stdout);
  static const std::optional<terminal_style> error_style = terminal_style_of(stderr);
  return stream == stderr ? error_style : out_style;
}

// The text cut at its "%s" and "%d", with the name and the number put in.
std::vector<line_piece> fill_in(std::string_view text, std::string_view name,
                                std::string_view number) {
  std::vector<line_piece> pieces;
  std::size_t start = 0;
  // Stopping one byte short guarantees that text[at + 1] exists, so a lone '%' at the very end
  // stays text. "a%sb" with name "X" gives "a", "X", "b".
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    if (text[at] != '%' || (text[at + 1] != 's' && text[at + 1] != 'd')) continue;
    pieces.push_back({text.substr(start, at - start), false});
    // The number is flagged like the name, so it is written byte for byte too.
    pieces.push_back({text[at + 1] == 's' ? name : number, true});
    start = at + 2;
    ++at;
  }
  // The tail is always pushed, even when empty, so a text with no slot gives a single piece.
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
  // The code page 932 form goes out with no conversion.
  if (!style) {
    write_bytes(stream, fill_in(text.cp932, name, number));
    return;
  }
  const std::string_view words =
      style->language == terminal_language::japanese ? text.japanese : text.english;
  if (write_terminal_line(stream, *style, fill_in(words, name, number))) return;
  // The terminal's encoding cannot hold the Japanese; English is ASCII.
  const std::vector<line_piece> english = fill_in(text.english, name, number);
  // A default terminal_style is the last attempt before writing the English bytes raw.
  if (!write_terminal_line(stream, terminal_style{}, english)) write_bytes(stream, english);
}

// What use_build_messages and set_message_place set: one run's messages.
struct build_setting {
  bool on = false;
  bool colour = false;
  std::FILE* stream = stderr;
  terminal_style style;
  std::string place;  // "format.txt:12", escaped; empty for none
};

build_setting& build() {
  static build_setting setting;
  return setting;
}

constexpr std::string_view error_colour = "\x1b[01;31m";
constexpr std::string_view warning_colour = "\x1b[01;35m";
constexpr std::string_view colour_end = "\x1b[m";

// The build form's pieces: the name for "%s", figure k for "%k" ("%d" is 1).
// Every piece but the text's own is escaped, and kept alive in `kept`.
std::vector<line_piece> fill_in_build(std::string_view text, std::string_view name,
                                      std::initializer_list<figure> figures, bool japanese,
                                      std::deque<std::string>& kept) {
  std::vector<line_piece> pieces;
  std::size_t start = 0;
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    if (text[at] != '%') continue;
    const char slot = text[at + 1];
    std::string_view filled;
    if (slot == 's') {
      filled = name;
    } else if (slot == 'd' || (slot >= '1' && slot <= '9')) {
      // "%d" and "%1" both take figure 0, and "%3" takes figure 2. A slot past the given figures
      // is filled with an empty string, so it still disappears from the text.
      const std::size_t k = slot == 'd' ? 0 : static_cast<std::size_t>(slot - '1');
      if (k < figures.size()) {
        const figure& f = figures.begin()[k];
        filled = japanese ? f.japanese : f.english;
      }
    } else {
      // Any other character after '%', such as "%%", leaves both bytes in the text.
      continue;
    }
    pieces.push_back({text.substr(start, at - start), false});
    // A deque never moves its earlier strings on push_back, so the views already held in pieces
    // stay valid.
    kept.push_back(escaped_name(filled));
    // A name goes out byte for byte; a figure is text of the table's kind.
    pieces.push_back({kept.back(), slot == 's'});
    start = at + 2;
    ++at;
  }
  pieces.push_back({text.substr(start), false});
  return pieces;
}

std::vector<line_piece> build_line(severity level, std::string_view text, std::string_view name,
                                   std::initializer_list<figure> figures, std::string_view tag,
                                   bool at_place, bool japanese, bool colour,
                                   std::deque<std::string>& kept) {
  const build_setting& setting = build();
  std::vector<line_piece> line;
  // The job-list line appears only when the caller asks for it and a place is set; otherwise the
  // line begins "tilecut".
  const std::string_view place = at_place && !setting.place.empty() ? std::string_view(setting.place)
                                                                     : std::string_view("tilecut");
  line.push_back({place, true});
  line.push_back({": ", false});
  // A note has no severity word, and the colour codes wrap only that word.
  if (level != severity::note) {
    if (colour) line.push_back({level == severity::error ? error_colour : warning_colour, false});
    line.push_back({level == severity::error ? "error:" : "warning:", false});
    if (colour) line.push_back({colour_end, false});
    line.push_back({" ", false});
  }
  std::vector<line_piece> words = fill_in_build(text, name, figures, japanese, kept);
  line.insert(line.end(), words.begin(), words.end());
  if (!tag.empty()) {
    line.push_back({" [", false});
    line.push_back({tag, false});
    line.push_back({"]", false});
  }
  line.push_back({"\n", false});
  return line;
}

void write_build(severity level, std::string_view japanese, std::string_view english,
                 std::string_view name, std::initializer_list<figure> figures,
                 std::string_view tag, bool at_place) {
  const build_setting& setting = build();
  std::deque<std::string> kept;
  const bool in_japanese = setting.style.language == terminal_language::japanese;
  if (in_japanese &&
      write_terminal_line(setting.stream, setting.style,
                          build_line(level, japanese, name, figures, tag, at_place, true,
                                     setting.colour, kept))) {
    return;
  }
  // English is ASCII, which every terminal and log takes.
  kept.clear();
  // The Japanese line was a temporary that is already gone, so nothing still refers to the strings
  // cleared from kept.
  const std::vector<line_piece> line =
      build_line(level, english, name, figures, tag, at_place, false, setting.colour, kept);
  if (!write_terminal_line(setting.stream, terminal_style{}, line)) write_bytes(setting.stream, line);
}

}  // namespace

void report(const message& text, std::string_view name, std::string_view number) {
  if (build().on) {
    // The number becomes figure %1 (and %d) through figure's implicit constructor.
    write_build(severity::error, text.build_japanese, text.build_english, name, {number}, {}, true);
    return;
  }
  write_message(stdout, text, name, number);
}

void report(const message& text, std::string_view name, std::initializer_list<figure> figures) {
  if (build().on) {
    write_build(severity::error, text.build_japanese, text.build_english, name, figures, {}, true);
    return;
  }
  // The legacy form has only "%d", so it takes the English text of the first figure alone.
  write_message(stdout, text, name, figures.size() > 0 ? figures.begin()->english : "");
}

void report_run(const message& text, std::string_view name, std::initializer_list<figure> figures) {
  if (build().on) {
    write_build(severity::error, text.build_japanese, text.build_english, name, figures, {}, false);
    return;
  }
  write_message(stdout, text, name, figures.size() > 0 ? figures.begin()->english : "");
}

void report_error(const message& text, std::string_view name,
                  std::initializer_list<figure> figures) {
  if (build().on) {
    write_build(severity::error, text.build_japanese, text.build_english, name, figures, {}, false);
    return;
  }
  // The legacy form here gets no number: the figures are dropped.
  write_message(stderr, text, name, {});
}

void use_build_messages(bool colour, std::FILE* stream) {
  build_setting& setting = build();
  setting.on = true;
  setting.colour = colour;
  setting.stream = stream;
  // A console or terminal says how it takes text; a pipe or a file takes the
  // locale's.
  const std::optional<terminal_style>& console = style_of(stderr);
  // When standard error is not a terminal, the style comes from the locale instead.
  setting.style = console ? *console : locale_style();
}

// Assigning a fresh setting also clears the place and resets the stream to standard error.
void use_legacy_messages() { build() = build_setting{}; }

bool build_messages_on() { return build().on; }

bool standard_output_is_terminal() { return style_of(stdout).has_value(); }
bool standard_error_is_terminal() { return style_of(stderr).has_value(); }

void set_message_place(std::string_view job_list, long line) {
  std::string& place = build().place;
  place.clear();
  // A line of 0 or less leaves the place empty, so later lines begin with "tilecut".
  if (line <= 0) return;
  place = escaped_name(job_list);
  place += ':';
  place += std::to_string(line);
}

void write_build_message(severity level, const build_message& text, std::string_view name,
                         std::initializer_list<figure> figures, std::string_view tag,
                         bool at_place) {
  // In the legacy mode this prints nothing at all.
  if (!build().on) return;
  write_build(level, text.japanese, text.english, name, figures, tag, at_place);
}

std::string place_text(std::int64_t x, std::int64_t y) {
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on "(" + string.
  std::string text = "(";
  // place_text(3, -5) gives "(3, -5)".
  text += std::to_string(x);
  text += ", ";
  text += std::to_string(y);
  text += ')';
  return text;
}

std::string escaped_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // Only bytes below 0x20 and 0x7F are escaped. Bytes from 0x80 up pass through unchanged, so
    // multibyte names keep their encoding; a tab becomes "\x09".
    if (byte >= 0x20 && byte != 0x7F) {
      out += c;
      continue;
    }
    constexpr char hex[] = "0123456789abcdef";
    out += "\\x";
    out += hex[byte >> 4];
    out += hex[byte & 0xF];
  }
  return out;
}

}  // namespace tilecut
