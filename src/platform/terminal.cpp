// The part of the terminal layer that asks nothing of the system.
#include "platform/terminal.h"

#include <string>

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

}  // namespace tilecut
