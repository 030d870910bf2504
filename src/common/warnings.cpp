/*
 * Turns -W options into per-warning switches and writes warnings under them. apply_warning_option
 * edits a warning_settings the caller owns, use_warning_settings copies it into one process-wide
 * copy, and warn reads only that copy, so until the copy is made every warning is on and none is
 * an error.
 */
#include "common/warnings.h"

#include <optional>

namespace tilecut {
namespace {

// Indexed by the enum's value, so this order must stay the enum's order.
constexpr std::string_view names[warning_count] = {
    "unmapped", "partial-tile", "empty", "duplicate-output", "name", "fields", "bom",
};

std::optional<std::size_t> warning_named(std::string_view name) {
  for (std::size_t k = 0; k < warning_count; ++k) {
    if (names[k] == name) return k;
  }
  return std::nullopt;
}

warning_settings& current() {
  static warning_settings settings;
  return settings;
}

}  // namespace

std::string_view warning_name(warning which) { return names[static_cast<std::size_t>(which)]; }

bool apply_warning_option(warning_settings& settings, std::string_view option) {
  if (option == "all" || option == "no-all") {
    settings.enabled.fill(option == "all");
    return true;
  }
  if (option == "error" || option == "no-error") {
    settings.as_error.fill(option == "error");
    return true;
  }
  // "error=NAME" also turns the warning on, while "no-error=NAME" below leaves it on as a plain
  // warning.
  if (option.starts_with("error=")) {
    const std::optional<std::size_t> k = warning_named(option.substr(6));
    if (!k) return false;
    settings.enabled[*k] = true;
    settings.as_error[*k] = true;
    return true;
  }
  if (option.starts_with("no-error=")) {
    const std::optional<std::size_t> k = warning_named(option.substr(9));
    if (!k) return false;
    settings.as_error[*k] = false;
    return true;
  }
  // Reached only after the error forms, so "no-error=..." is never read as "no-" plus a name.
  const bool off = option.starts_with("no-");
  const std::optional<std::size_t> k = warning_named(off ? option.substr(3) : option);
  if (!k) return false;
  settings.enabled[*k] = !off;
  return true;
}

void use_warning_settings(const warning_settings& settings) { current() = settings; }

bool warn(warning which, const build_message& text, std::string_view name,
          std::initializer_list<figure> figures) {
  const warning_settings& settings = current();
  const auto k = static_cast<std::size_t>(which);
  // A warning that is off or silenced returns false even when it would be an error, so its entry
  // is not skipped.
  if (!build_messages_on() || settings.silenced || !settings.enabled[k]) return false;
  const bool as_error = settings.as_error[k];
  std::string tag = as_error ? "-Werror=" : "-W";
  tag += names[k];
  write_build_message(as_error ? severity::error : severity::warning, text, name, figures, tag);
  return as_error;
}

}  // namespace tilecut
