#pragma once

// What every floor program does around its one step of work: read the input
// whole into one allocation, as tilecut does, and write a file of tilecut's
// output size.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace floor_io {

// The file's bytes, and their count in `size`; null when it cannot be read.
inline std::unique_ptr<char[]> read_whole(const char* name, std::size_t& size) {
  std::FILE* in = std::fopen(name, "rb");
  if (!in || std::fseek(in, 0, SEEK_END) != 0) return nullptr;
  const long length = std::ftell(in);
  if (length < 0 || std::fseek(in, 0, SEEK_SET) != 0) return nullptr;
  size = static_cast<std::size_t>(length);
  std::unique_ptr<char[]> bytes(new char[size + 1]);
  const bool read = std::fread(bytes.get(), 1, size, in) == size;
  std::fclose(in);
  return read ? std::move(bytes) : nullptr;
}

// Writes `bytes` bytes (a decimal number) to the file, unbuffered, in 64 KiB
// blocks; the exit status.
inline int write_bytes(const char* name, const char* bytes) {
  std::FILE* out = std::fopen(name, "wb");
  if (!out) return 1;
  std::setvbuf(out, nullptr, _IONBF, 0);
  static char block[1 << 16];
  std::memset(block, 'x', sizeof block);
  std::size_t left = std::strtoull(bytes, nullptr, 10);
  while (left > 0) {
    const std::size_t n = left < sizeof block ? left : sizeof block;
    if (std::fwrite(block, 1, n, out) != n) return 1;
    left -= n;
  }
  return std::fclose(out) == 0 ? 0 : 1;
}

}  // namespace floor_io
