/*
 * Parses the --palette argument into a colour_list and indexes its opaque colours for lookup by
 * RGB. read_colour_list first reads the argument as comma-separated tokens; if any token is not a
 * colour it starts over, reading the whole argument as a file name, a GIMP palette when the first
 * line says so, else one hex colour a line. Either way list_is_whole then applies the count and
 * duplicate rules. colour_lookup fills an open-addressing table that position_of probes from the
 * same first slot.
 */
#include "bitmap/colour_list.h"

#include <algorithm>
#include <cstdio>

#include "platform/files.h"

namespace tilecut {
namespace {

// A palette file larger than this is no palette.
constexpr std::size_t largest_palette_file = std::size_t{1} << 20;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Most significant digit first, so "1aF" gives 0x1AF; empty text is no number. Callers pass 3 or 6
// digits.
bool hex_digits(std::string_view text, std::uint32_t& value) {
  value = 0;
  for (char c : text) {
    const int digit = hex_digit(c);
    if (digit < 0) return false;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return !text.empty();
}

// "#rrggbb" or "#rgb".
bool parse_hash_colour(std::string_view token, std::uint32_t& rgb) {
  if (!token.starts_with('#')) return false;
  token.remove_prefix(1);
  std::uint32_t value = 0;
  if (token.size() == 6) return hex_digits(token, rgb);
  if (token.size() != 3 || !hex_digits(token, value)) return false;
  // Each digit doubles: "#1aF" gives 0x11AAFF.
  const std::uint32_t r = value >> 8 & 0xF, g = value >> 4 & 0xF, b = value & 0xF;
  rgb = (r * 0x11) << 16 | (g * 0x11) << 8 | b * 0x11;
  return true;
}

bool parse_token(std::string_view token, listed_colour& colour) {
  // `transparent` carries rgb 0; a bare "rrggbb" is not a token, so an argument holding one is
  // read as a file name.
  if (token == "transparent") {
    colour = {true, 0};
    return true;
  }
  colour.transparent = false;
  return parse_hash_colour(token, colour.rgb);
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // A trailing carriage return is stripped too, so CRLF files read the same.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(trim(text.substr(0, end)));
    // Blank lines stay as empty views so line numbers in reasons match the file; a final newline
    // adds no empty last line, as the loop ends on empty text.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// A GIMP palette line "R G B" (decimal, 0 to 255), a name may follow.
bool parse_gimp_colour(std::string_view line, std::uint32_t& rgb) {
  rgb = 0;
  for (int channel = 0; channel < 3; ++channel) {
    line = trim(line);
    std::size_t digits = 0;
    unsigned value = 0;
    // At most three digits a channel, each field ended by a space, tab or the line's end: "255 128
    // 0 Orange" gives 0xFF8000, while "2550" or "256" fails. Text after the third field is the
    // name and is ignored.
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9' && digits < 3) {
      value = value * 10 + static_cast<unsigned>(line[digits] - '0');
      ++digits;
    }
    if (digits == 0 || value > 255) return false;
    if (digits < line.size() && line[digits] != ' ' && line[digits] != '\t') return false;
    rgb = rgb << 8 | value;
    line.remove_prefix(digits);
  }
  return true;
}

bool read_gimp_palette(const std::vector<std::string_view>& lines, colour_list& list,
                       std::string& reason) {
  // Starts past the "GIMP Palette" line; reasons count lines from 1.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty() || line.starts_with('#') || line.starts_with("Name:") ||
        line.starts_with("Columns:")) {
      continue;
    }
    std::uint32_t rgb = 0;
    if (!parse_gimp_colour(line, rgb)) {
      reason = "line " + std::to_string(i + 1) + " is no colour";
      return false;
    }
    list.colours.push_back({false, rgb});
  }
  return true;
}

bool read_plain_palette(const std::vector<std::string_view>& lines, colour_list& list,
                        std::string& reason) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (line.empty()) continue;
    if (line.starts_with('#')) line.remove_prefix(1);
    std::uint32_t rgb = 0;
    // Exactly six hex digits: the "#rgb" short form is not taken here.
    if (line.size() != 6 || !hex_digits(line, rgb)) {
      reason = "line " + std::to_string(i + 1) + " is no colour";
      return false;
    }
    list.colours.push_back({false, rgb});
  }
  return true;
}

bool read_palette_file(std::string_view name, colour_list& list, std::string& reason) {
  std::string text;
  // Any status but read, whatever the cause, gets this one reason.
  if (platform::read_file_to_end(name, largest_palette_file, text) != platform::read_status::read) {
    reason = "neither a list of colours nor a palette file that can be read";
    return false;
  }
  const std::vector<std::string_view> lines = lines_of(text);
  // Only an exact first line, after trimming, selects the GIMP reader.
  if (!lines.empty() && lines.front() == "GIMP Palette") return read_gimp_palette(lines, list, reason);
  return read_plain_palette(lines, list, reason);
}

bool list_is_whole(const colour_list& list, std::string& reason) {
  if (list.colours.empty()) {
    reason = "no colour";
    return false;
  }
  if (list.colours.size() > most_listed_colours) {
    reason = "more than 256 colours";
    return false;
  }
  for (std::size_t i = 0; i < list.colours.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      const listed_colour& a = list.colours[i];
      const listed_colour& b = list.colours[j];
      // Two transparent entries clash whatever their rgb; opaque ones clash on equal rgb only.
      if (a.transparent == b.transparent && (a.transparent || a.rgb == b.rgb)) {
        reason = (a.transparent ? std::string("transparent") : colour_text(a.rgb)) + " is listed twice";
        return false;
      }
    }
  }
  return true;
}

}  // namespace

colour_lookup::colour_lookup(const colour_list& list) {
  static_assert(slot_count == std::size_t{1} << 9);
  // At most 256 colours go into 512 slots, so an empty slot always remains and probing here and in
  // position_of always ends. Transparent entries are skipped, so position_of never finds one.
  for (std::size_t i = 0; i < list.colours.size() && i < most_listed_colours; ++i) {
    const listed_colour& colour = list.colours[i];
    if (colour.transparent) continue;
    std::size_t at = first_slot(colour.rgb);
    while (slots_[at].position >= 0 && slots_[at].rgb != colour.rgb) at = (at + 1) % slot_count;
    // A colour listed twice keeps its first position (a read list never has one twice).
    if (slots_[at].position < 0) slots_[at] = {colour.rgb, static_cast<std::int16_t>(i)};
  }
}

std::optional<std::uint8_t> colour_lookup::position_of(std::uint32_t rgb) const {
  for (std::size_t at = first_slot(rgb);; at = (at + 1) % slot_count) {
    // An empty slot ends the probe: the colour was never inserted.
    if (slots_[at].position < 0) return std::nullopt;
    if (slots_[at].rgb == rgb) return static_cast<std::uint8_t>(slots_[at].position);
  }
}

std::optional<std::uint8_t> colour_list::transparent_position() const {
  // The first transparent entry; a whole list holds at most one.
  for (std::size_t i = 0; i < colours.size(); ++i) {
    if (colours[i].transparent) return static_cast<std::uint8_t>(i);
  }
  return std::nullopt;
}

bool read_colour_list(std::string_view argument, colour_list& list, std::string& reason) {
  list = colour_list{};
  bool every_token_a_colour = true;
  std::string_view rest = argument;
  for (;;) {
    const std::size_t comma = rest.find(',');
    listed_colour colour;
    // An empty token, as after a trailing comma, is no colour, so "#fff," is read as a file name.
    if (!parse_token(rest.substr(0, comma), colour)) {
      every_token_a_colour = false;
      break;
    }
    list.colours.push_back(colour);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (!every_token_a_colour) {
    list = colour_list{};
    // The whole argument, commas included, is then the file name.
    if (!read_palette_file(argument, list, reason)) return false;
  }
  return list_is_whole(list, reason);
}

std::string colour_text(std::uint32_t rgb) {
  char text[8];
  // Eight bytes hold '#', six digits and the terminator; rgb is masked to 24 bits.
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
  return text;
}

}  // namespace tilecut
