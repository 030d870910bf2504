/*
 * Loads a bitmap file whole into one buffer through the platform reader, printing a message itself
 * only when the file is too large or memory fails.
 */
#include "bitmap/bitmap_image.h"

#include <utility>

#include "common/messages.h"
#include "platform/files.h"

namespace tilecut {

load_status load_bitmap(const std::string& name, std::size_t memory_limit, bitmap_image& image) {
  // Emptied first, so a failed load never leaves an earlier file's bytes behind.
  release_bitmap(image);
  platform::byte_buffer bytes;
  std::size_t size = 0;
  switch (platform::read_whole_file(name, memory_limit, bytes, size)) {
    case platform::read_status::read:
      break;
    case platform::read_status::missing:
      return load_status::missing;
    case platform::read_status::too_large:
    case platform::read_status::no_memory:
      report(messages::out_of_memory);
      return load_status::no_memory;
  }
  image.bytes = std::move(bytes);
  image.size = size;
  return load_status::loaded;
}

void release_bitmap(bitmap_image& image) {
  image.bytes.reset();
  image.size = 0;
}

}  // namespace tilecut
