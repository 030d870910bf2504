#include "view/picture_file.h"

#include <cstdio>
#include <filesystem>

#include "platform/files.h"
#include "view/view_messages.h"

namespace tilecut {
namespace {

bool ends_with_ignoring_case(const std::string& name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i) {
    const char c = name[name.size() - ending.size() + i];
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != ending[i]) return false;
  }
  return true;
}

// Creates a new file, hidden, in the directory of `name`; null when none can be.
std::FILE* create_temporary(const std::string& name, std::string& temporary) {
  const std::filesystem::path target(name);
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on "." + string.
  std::string base = ".";
  base += target.filename().string();
  base += ".tmp-";
  base += std::to_string(platform::process_id());
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = (target.parent_path() / (base + "-" + std::to_string(attempt))).string();
    bool exists = false;
    std::FILE* file = platform::create_new_file(temporary, exists);
    if (file || !exists) return file;
  }
  return nullptr;
}

int cannot_write(const std::string& name) {
  report(view_messages::cannot_write, name);
  return -1;
}

}  // namespace

picture_format format_of(const std::string& name) {
  if (ends_with_ignoring_case(name, ".png")) return picture_format::png;
  if (ends_with_ignoring_case(name, ".bmp")) return picture_format::bmp;
  return picture_format::unknown;
}

int write_whole_file(const std::string& name, std::span<const std::uint8_t> bytes) {
  std::string temporary;
  std::FILE* file = create_temporary(name, temporary);
  if (!file) return cannot_write(name);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || !platform::replace_file(temporary, name)) {
    platform::remove_file(temporary);
    return cannot_write(name);
  }
  return 0;
}

int write_picture(const picture& image, const std::string& name) {
  std::vector<std::uint8_t> bytes;
  switch (format_of(name)) {
    case picture_format::png:
      if (!encode_png(image, bytes)) return cannot_write(name);
      break;
    case picture_format::bmp:
      bytes = encode_bmp(image);
      break;
    case picture_format::unknown:
      report(view_messages::unsupported_format, name);
      return -1;
  }
  return write_whole_file(name, bytes);
}

}  // namespace tilecut
