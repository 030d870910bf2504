#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/messages.h"

// The warnings of runs with arguments: mistakes that convert, each named as a
// compiler names its warnings, each on by default and each able to be an error.
namespace tilecut {

enum class warning {
  unmapped,          // walked pixels whose value no colour index names
  partial_tile,      // a region not a multiple of 8 takes pixels from outside it
  empty,             // an array entry that writes no tile
  duplicate_output,  // an output name an earlier entry named
  name,              // an array name the header would leave out
  fields,            // an entry of fewer than ten fields, a number too long or cut short
  bom,               // the job list begins with a UTF-8 byte-order mark
};
inline constexpr std::size_t warning_count = 7;

// "unmapped", "partial-tile", ...: the NAME of -WNAME.
std::string_view warning_name(warning which);

struct warning_settings {
  std::array<bool, warning_count> enabled{true, true, true, true, true, true, true};
  std::array<bool, warning_count> as_error{};
  bool silenced = false;  // -w: no warning at all
};

// Applies what follows -W: NAME, no-NAME, error, no-error, error=NAME,
// no-error=NAME, all or no-all; later ones win over earlier ones. False for a
// name that is no warning's.
bool apply_warning_option(warning_settings& settings, std::string_view option);

// The settings warn() follows from now on.
void use_warning_settings(const warning_settings& settings);

// Writes the warning at the current place, "... [-WNAME]", or as an error,
// "... [-Werror=NAME]", when it is on. True when it is an error, so that the
// entry is skipped. Only runs with arguments write warnings.
bool warn(warning which, const build_message& text, std::string_view name,
          std::initializer_list<figure> figures = {});

}  // namespace tilecut
