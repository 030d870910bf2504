/*
 * Builds the C header that declares the listing's arrays and writes it whole. write_c_header runs
 * the three steps in order: include_guard derives the guard macro from the header's name;
 * header_arrays keeps each array whose name can be declared and whose macros collide with nothing
 * already defined, counting the guard too; c_header_text renders the kept arrays. The guard is
 * worked out before the filtering because header_arrays treats it as a name already taken.
 */
#include "tiles/c_header.h"
#include "common/warnings.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string_view>

#include "common/messages.h"
#include "platform/files.h"

namespace tilecut {
namespace {

// The header ends its lines the same way the listing does.
constexpr std::string_view line_end = listing_line_end;
// The macros the header defines for each array: NAME_TILES, NAME_COLUMNS, NAME_ROWS.
constexpr std::string_view tiles_suffix = "_TILES";
constexpr std::string_view columns_suffix = "_COLUMNS";
constexpr std::string_view rows_suffix = "_ROWS";
// header_arrays reserves all three macro names for every array, whatever its kind, so a map named
// "a" still blocks a later array named "a_TILES".
constexpr std::string_view macro_suffixes[] = {tiles_suffix, columns_suffix, rows_suffix};

// Keywords of C (up to C23) and of C++ (up to C++20) that are not reserved
// names: a declaration named by one of them fails in one language or the other.
constexpr std::string_view keywords[] = {
    "alignas",
    "alignof",
    "and",
    "and_eq",
    "asm",
    "auto",
    "bitand",
    "bitor",
    "bool",
    "break",
    "case",
    "catch",
    "char",
    "char16_t",
    "char32_t",
    "char8_t",
    "class",
    "co_await",
    "co_return",
    "co_yield",
    "compl",
    "concept",
    "const",
    "const_cast",
    "consteval",
    "constexpr",
    "constinit",
    "continue",
    "decltype",
    "default",
    "delete",
    "do",
    "double",
    "dynamic_cast",
    "else",
    "enum",
    "explicit",
    "export",
    "extern",
    "false",
    "float",
    "for",
    "friend",
    "goto",
    "if",
    "inline",
    "int",
    "long",
    "mutable",
    "namespace",
    "new",
    "noexcept",
    "not",
    "not_eq",
    "nullptr",
    "operator",
    "or",
    "or_eq",
    "private",
    "protected",
    "public",
    "register",
    "reinterpret_cast",
    "requires",
    "restrict",
    "return",
    "short",
    "signed",
    "sizeof",
    "static",
    "static_assert",
    "static_cast",
    "struct",
    "switch",
    "template",
    "this",
    "thread_local",
    "throw",
    "true",
    "try",
    "typedef",
    "typeid",
    "typename",
    "typeof",
    "typeof_unqual",
    "union",
    "unsigned",
    "using",
    "virtual",
    "void",
    "volatile",
    "wchar_t",
    "while",
    "xor",
    "xor_eq",
};

// Plain ASCII ranges, so the result depends neither on the locale nor on whether char is signed: a
// byte of 0x80 or above is never a letter or a digit.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Examples: "2x" fails because it starts with a digit, "x-1" fails on its '-', and "x2" and a lone
// "_" pass.
bool is_identifier(std::string_view name) {
  if (name.empty() || is_digit(name[0])) return false;
  for (char c : name) {
    if (!is_letter(c) && !is_digit(c) && c != '_') return false;
  }
  return true;
}

// Names the implementation keeps for itself, among them _Bool, _Pragma and
// the compilers' own extensions such as __attribute__.
bool is_reserved(std::string_view name) {
  // "_x" is not reserved, but "__x" and "_X" are; a name of one character is never reserved.
  return name.size() >= 2 && name[0] == '_' &&
         (name[1] == '_' || (name[1] >= 'A' && name[1] <= 'Z'));
}

// An exact, case-sensitive linear scan, so "Int" is accepted.
bool is_keyword(std::string_view name) {
  for (std::string_view keyword : keywords) {
    if (keyword == name) return true;
  }
  return false;
}

}  // namespace

// Worked examples: "out/tiles.h" gives "TILES_H"; "1.h" gives "1_H", which starts with a digit and
// becomes "TILECUT_1_H"; a name with no file part gives "TILECUT_".
std::string include_guard(std::string_view header_path) {
  std::string guard;
  // The name's own bytes: a std::filesystem::path would re-encode them on Windows.
  for (char c : platform::file_name_part(header_path)) {
    if (c >= 'a' && c <= 'z') {
      guard += static_cast<char>(c - 'a' + 'A');
    } else {
      // Upper-case letters and digits are kept; dots, '_', '-' and every non-ASCII byte become
      // '_'.
      guard += is_letter(c) || is_digit(c) ? c : '_';
    }
  }
  // The prefix keeps the guard from starting with a digit or with '_' and a capital, which would
  // be a reserved name.
  if (guard.empty() || !is_letter(guard[0])) guard.insert(0, "TILECUT_");
  return guard;
}

bool declarable_name(std::string_view name) {
  return is_identifier(name) && !is_keyword(name) && !is_reserved(name);
}

std::vector<listed_array> header_arrays(std::span<const listed_array> arrays,
                                        std::string_view guard) {
  std::vector<listed_array> kept;
  // A repeated name is skipped with no message, even when its first occurrence was left out.
  std::set<std::string, std::less<>> seen;
  // Every name the header defines or declares, its macros included.
  std::set<std::string, std::less<>> taken{std::string(guard)};
  for (const listed_array& array : arrays) {
    // The name is marked as seen before the checks below, which is why a second copy of a left-out
    // name is skipped silently.
    if (!seen.insert(array.name).second) continue;
    std::vector<std::string> defined{array.name};
    for (std::string_view suffix : macro_suffixes) defined.push_back(array.name + std::string(suffix));
    // First-seen order decides which array wins. With "a" listed first, a later "a_TILES" clashes;
    // with "a_TILES" listed first, it is "a" that clashes, because one of its macros would be
    // a_TILES.
    const bool clashes = std::any_of(defined.begin(), defined.end(),
                                     [&taken](const std::string& name) { return taken.contains(name); });
    // When build messages are on, an undeclarable name that clashes with nothing gets no message
    // here; a clash gets the build-form warning under warning::name.
    if (!declarable_name(array.name) || clashes) {
      // A build has heard of an undeclarable name at its entry (-Wname).
      if (!build_messages_on()) {
        report(messages::name_left_out_of_header, array.name);
      } else if (clashes) {
        warn(warning::name,
             {messages::name_left_out_of_header.build_japanese,
              messages::name_left_out_of_header.build_english},
             array.name);
      }
      continue;
    }
    // Only kept arrays reserve names, so an array that was left out never blocks a later one.
    taken.insert(defined.begin(), defined.end());
    kept.push_back(array);
  }
  return kept;
}

std::string c_header_text(std::string_view guard, std::string_view array_type,
                          std::span<const listed_array> arrays) {
  std::string text;
  // Appends the parts and then a line end; called with an empty list, it writes a blank line.
  const auto line = [&text](std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) text += part;
    text += line_end;
  };
  line({"#ifndef ", guard});
  line({"#define ", guard});
  line({});
  if (type_needs_stdint(array_type)) {
    line({stdint_include});
    line({});
  }
  line({"#ifdef __cplusplus"});
  line({"extern \"C\" {"});
  line({"#endif"});
  line({});
  for (const listed_array& array : arrays) {
    // Tile arrays and tile sets are declared with the run's array type and get NAME_TILES; maps
    // and attribute maps use the byte type. Tile arrays and maps also get NAME_COLUMNS and
    // NAME_ROWS; for example, tiles "hero" 2 across and 3 down gets hero_COLUMNS 2 and hero_ROWS
    // 3.
    const bool of_tiles = array.kind == array_kind::tiles || array.kind == array_kind::tile_set;
    line({"extern ", of_tiles ? array_type : byte_array_type, " ", array.name, "[];"});
    if (of_tiles) line({"#define ", array.name, tiles_suffix, " ", std::to_string(array.tiles)});
    if (array.kind == array_kind::tiles || array.kind == array_kind::map) {
      line({"#define ", array.name, columns_suffix, " ", std::to_string(array.columns)});
      line({"#define ", array.name, rows_suffix, " ", std::to_string(array.rows)});
    }
  }
  line({});
  line({"#ifdef __cplusplus"});
  line({"}"});
  line({"#endif"});
  line({});
  line({"#endif"});
  return text;
}

int write_c_header(std::string_view file, std::string_view name,
                   std::string_view array_type, std::span<const listed_array> arrays) {
  // The guard comes from `name`, not from `file`, so the same header name gives the same guard
  // wherever the file is written.
  const std::string guard = include_guard(name);
  const std::vector<listed_array> kept = header_arrays(arrays, guard);
  const std::string text = c_header_text(guard, array_type, kept);
  if (!platform::write_whole_file(file, text)) {
    // failure_reason reads errno right after the failed write, so the message gives that write's
    // cause.
    report_run(messages::cannot_write, name, {platform::failure_reason()});
    return -1;
  }
  return 0;
}

}  // namespace tilecut
