#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/buffer.h"

namespace tilecut {

// The bytes of one bitmap file, exactly as stored, in one allocation.
struct bitmap_image {
  platform::byte_buffer bytes;
  std::size_t size = 0;

  std::span<const std::uint8_t> view() const { return {bytes.get(), size}; }
};

enum class load_status { loaded, missing, no_memory };

// Reads the whole named file. Prints the message for a file larger than
// memory_limit (no_memory); the caller tells of one that cannot be opened or
// read (missing), whose reason platform::failure_reason gives.
load_status load_bitmap(const std::string& name, std::size_t memory_limit, bitmap_image& image);

void release_bitmap(bitmap_image& image);

}  // namespace tilecut
