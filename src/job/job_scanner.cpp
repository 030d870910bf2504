/*
 * Splits the job list's text into whitespace-separated fields and fills one job_entry per call: a
 * bitmap name, four numbers, an output name and four more numbers. Every helper advances the
 * scanner's shared position `at` over only what it consumes, so successive scan_entry calls walk
 * the text in order. Each call also clears the previous entry's notes before recording its own.
 */
#include "job/job_scanner.h"

namespace tilecut {
namespace {

constexpr char end_of_file_mark = '\x1a';

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

void skip_space(job_scanner& s) {
  while (s.at < s.text.size() && is_space(s.text[s.at])) ++s.at;
}

bool scan_name(job_scanner& s, std::string& name) {
  skip_space(s);
  const std::size_t start = s.at;
  while (s.at < s.text.size() && !is_space(s.text[s.at])) ++s.at;
  if (s.at == start) return false;
  name.assign(s.text.substr(start, s.at - start));
  return true;
}

// An optional sign and decimal digits; the value wraps modulo 2^32. A sign
// with no digit after it is consumed and does not match. A number that
// wrapped, or that something other than whitespace ends, is noted.
bool scan_number(job_scanner& s, std::int32_t& number) {
  skip_space(s);
  const std::size_t start = s.at;
  bool negative = false;
  if (s.at < s.text.size() && (s.text[s.at] == '+' || s.text[s.at] == '-')) {
    negative = s.text[s.at] == '-';
    ++s.at;
  }
  if (s.at >= s.text.size() || !is_digit(s.text[s.at])) return false;
  std::uint32_t value = 0;
  bool too_long = false;
  while (s.at < s.text.size() && is_digit(s.text[s.at])) {
    const auto digit = static_cast<std::uint32_t>(s.text[s.at] - '0');
    // Becomes true once value * 10 + digit would pass 2^32 - 1. With value 429496729, digit 5
    // gives (4294967295 - 5) / 10 = 429496729, which still fits, while digit 6 gives 429496728 and
    // is noted as too long.
    too_long = too_long || value > (0xFFFFFFFFu - digit) / 10u;
    value = value * 10u + digit;
    ++s.at;
  }
  // Negating in unsigned arithmetic keeps the wrap, so "-1" becomes 0xFFFFFFFF and the cast reads
  // it back as -1.
  if (negative) value = 0u - value;
  number = static_cast<std::int32_t>(value);
  // A number ended by a non-space byte, as in "12px", matches but is noted, and the 'p' stays for
  // the next field.
  const char stopped_at = s.at < s.text.size() && !is_space(s.text[s.at]) ? s.text[s.at] : '\0';
  if (too_long || stopped_at != '\0') {
    std::size_t end = s.at;
    while (end < s.text.size() && !is_space(s.text[end])) ++end;
    s.notes.push_back({s.text.substr(start, end - start), too_long, stopped_at, number});
  }
  return true;
}

}  // namespace

job_scanner make_job_scanner(std::string_view contents) {
  job_scanner scanner;
  // Drops everything from the first 0x1A on; with none, find gives npos and substr keeps the whole
  // text.
  scanner.text = contents.substr(0, contents.find(end_of_file_mark));
  return scanner;
}

int scan_entry(job_scanner& s, job_entry& entry) {
  s.notes.clear();
  skip_space(s);
  // Taken after the skip, so it is the offset of the first field's first byte rather than of the
  // whitespace before it.
  s.entry_start = s.at;
  if (!scan_name(s, entry.bitmap_name)) return -1;
  std::int32_t* const numbers_before[] = {&entry.x, &entry.y, &entry.width, &entry.height};
  // Starts at 1 because the bitmap name is already read, so each return is how many of the ten
  // fields matched in order.
  int filled = 1;
  for (std::int32_t* field : numbers_before) {
    if (!scan_number(s, *field)) return filled;
    ++filled;
  }
  if (!scan_name(s, entry.output_name)) return filled;
  ++filled;
  for (std::int32_t& field : entry.colour_index) {
    if (!scan_number(s, field)) return filled;
    ++filled;
  }
  return filled;
}

}  // namespace tilecut
