/*
 * Chooses a picture's encoding from its name's ending, encodes it and writes the bytes whole; each
 * failure prints its message and returns -1.
 */
#include "view/picture_file.h"


#include "platform/files.h"
#include "view/view_messages.h"

namespace tilecut {
namespace {

bool ends_with_ignoring_case(const std::string& name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i) {
    const char c = name[name.size() - ending.size() + i];
    // Only ASCII capitals are lowered, so the ending must be passed in lower case; "Tiles.PNG"
    // matches ".png".
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != ending[i]) return false;
  }
  return true;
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
  // The bytes are only viewed as characters for platform::write_whole_file; nothing is copied.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return platform::write_whole_file(name, text) ? 0 : cannot_write(name);
}

int write_picture(const picture& image, const std::string& name) {
  std::vector<std::uint8_t> bytes;
  switch (format_of(name)) {
    case picture_format::png:
      // Only the PNG encoder can fail; the bitmap encoder always returns its bytes.
      if (!encode_png(image, bytes)) return cannot_write(name);
      break;
    case picture_format::bmp:
      bytes = encode_bmp(image);
      break;
    case picture_format::unknown:
      // With an unknown ending nothing is written.
      report(view_messages::unsupported_format, name);
      return -1;
  }
  return write_whole_file(name, bytes);
}

}  // namespace tilecut
