#include <string>

#include "platform/files.h"

namespace tilecut::platform {

bool write_whole_file(std::string_view name, std::string_view bytes) {
  // A new file beside the target, so that a reader of the target sees the old
  // file or the whole new one, never a part; never one that is already there.
  for (std::uint64_t attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary =
        std::string(name) + ".tmp-" + std::to_string(process_id()) + "-" + std::to_string(attempt);
    bool exists = false;
    std::FILE* out = create_new_file(temporary, exists);
    if (!out) {
      if (exists) continue;
      return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const bool closed = std::fclose(out) == 0;
    if (written && closed && replace_file(temporary, name)) return true;
    remove_file(temporary);
    return false;
  }
  return false;
}

}  // namespace tilecut::platform
