// The I/O a tilecut run cannot avoid, as a floor to measure it against: reads
// the whole input file into one allocation, as tilecut does, and writes a file
// of the given size. A PNG input (8 bits a sample, one sample a pixel, not
// interlaced: the benchmark's form) also has its image data inflated with
// libdeflate into one allocation of the exact size, as tilecut inflates it.
//
//   io_floor INPUT OUTPUT BYTES

#include <libdeflate.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "floor_io.h"

namespace {

std::uint32_t big_endian_u32(const unsigned char* at) {
  return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3];
}

// Inflates the image data; false when the file is no PNG of the benchmark's form.
bool inflate_png(const unsigned char* file, std::size_t size) {
  if (size < 33 || std::memcmp(file + 12, "IHDR", 4) != 0 || file[24] != 8 || file[28] != 0) {
    return false;
  }
  const std::size_t width = big_endian_u32(file + 16);
  const std::size_t height = big_endian_u32(file + 20);
  std::vector<unsigned char> image_data;
  for (std::size_t at = 8; at + 12 <= size;) {
    const std::size_t length = big_endian_u32(file + at);
    if (length > size - at - 12) return false;
    if (std::memcmp(file + at + 4, "IDAT", 4) == 0) {
      image_data.insert(image_data.end(), file + at + 8, file + at + 8 + length);
    }
    at += 12 + length;
  }
  const std::size_t inflated = (width + 1) * height;
  std::unique_ptr<unsigned char[]> rows(new unsigned char[inflated]);
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  const bool inflated_whole =
      decompressor && libdeflate_zlib_decompress(decompressor, image_data.data(), image_data.size(),
                                                 rows.get(), inflated, nullptr) == LIBDEFLATE_SUCCESS;
  libdeflate_free_decompressor(decompressor);
  return inflated_whole;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: io_floor INPUT OUTPUT BYTES\n");
    return 2;
  }
  std::size_t size = 0;
  const std::unique_ptr<char[]> bytes = floor_io::read_whole(argv[1], size);
  if (!bytes) return 1;
  if (size >= 8 && std::memcmp(bytes.get(), "\x89PNG", 4) == 0 &&
      !inflate_png(reinterpret_cast<const unsigned char*>(bytes.get()), size)) {
    std::fprintf(stderr, "io_floor: %s is no 8-bit one-sample PNG\n", argv[1]);
    return 1;
  }

  return floor_io::write_bytes(argv[2], argv[3]);
}
