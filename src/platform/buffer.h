#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tilecut::platform {

// Frees a buffer the way allocate_buffer allocated it.
struct buffer_release {
  std::size_t mapped_length = 0;  // of a memory mapping; 0 for new[]
  void operator()(std::uint8_t* bytes) const;
};

using byte_buffer = std::unique_ptr<std::uint8_t[], buffer_release>;

// A buffer of `size` bytes (at least one), zeroed when asked; null when the
// memory cannot be had. A large buffer is mapped from the system, where it
// can be, with huge pages asked for: filling a fresh buffer otherwise takes a
// page fault per 4 KiB, which costs more than tilecut's own work on the
// bytes. A mapped buffer comes zeroed at no cost.
byte_buffer allocate_buffer(std::size_t size, bool zeroed);

}  // namespace tilecut::platform
