#include "view/view_messages.h"

#include <string>

namespace tilecut {
namespace {

// A '%' is never the second byte of a Shift_JIS character (those are 0x40 and
// up), so the Shift_JIS form is cut at its figures like the others.
std::string with_figures(std::string_view text, std::initializer_list<std::string_view> figures) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char next = at + 1 < text.size() ? text[at + 1] : '\0';
    const bool figure = text[at] == '%' && next >= '1' && next <= '9' &&
                        static_cast<std::size_t>(next - '1') < figures.size();
    if (figure) {
      out += figures.begin()[next - '1'];
      ++at;
    } else {
      out += text[at];
    }
  }
  return out;
}

}  // namespace

void report_line(const message& text, std::string_view name, std::int64_t line) {
  report(text, name, std::to_string(line));
}

void report_figures(const message& text, std::string_view name,
                    std::initializer_list<std::string_view> figures) {
  const std::string cp932 = with_figures(text.cp932, figures);
  const std::string japanese = with_figures(text.japanese, figures);
  const std::string english = with_figures(text.english, figures);
  report(message{cp932, japanese, english}, name);
}

}  // namespace tilecut
