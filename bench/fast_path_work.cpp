// A fixed amount of work for one of the two fast paths, the strip encoder or
// the listing's line formatter, on seeded data: for counting the
// instructions that a build spends on it under an emulator (count-insns.sh),
// where time says nothing.
//
//   fast_path_work encode|format ROUNDS
//
// Each round encodes a 256 x 256 image (1024 tiles, as 32 strips of 32) or
// formats the 1024 lines of its tiles. Prints a checksum of the last round.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "tiles/listing.h"
#include "tiles/tile_encoder.h"

namespace {

constexpr std::size_t side = 256;
constexpr std::size_t tiles_a_strip = side / tilecut::tile_size;
constexpr std::size_t tile_count = tiles_a_strip * tiles_a_strip;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "encode") != 0 && std::strcmp(argv[1], "format") != 0)) {
    std::fprintf(stderr, "usage: fast_path_work encode|format ROUNDS\n");
    return 2;
  }
  const bool encode = std::strcmp(argv[1], "encode") == 0;
  const long rounds = std::strtol(argv[2], nullptr, 10);

  std::mt19937 engine(20261212);
  std::vector<std::uint8_t> pixels(side * side);
  for (std::uint8_t& p : pixels) p = static_cast<std::uint8_t>(engine() % 6);
  const tilecut::colour_indices colours{{1, 2, 3, 5}};
  std::vector<std::uint8_t> words(tile_count * 16);
  std::vector<std::uint16_t> line_words(tile_count * 8);
  for (std::uint16_t& w : line_words) w = static_cast<std::uint16_t>(engine());
  std::vector<char> text(tile_count * tilecut::tile_line_length);

  for (long round = 0; round < rounds; ++round) {
    if (encode) {
      for (std::size_t strip = 0; strip < tiles_a_strip; ++strip) {
        tilecut::encode_tile_strip_fast(pixels.data() + strip * side * tilecut::tile_size,
                                        static_cast<std::ptrdiff_t>(side), tiles_a_strip, colours,
                                        words.data() + strip * tiles_a_strip * 16);
      }
    } else {
      for (std::size_t t = 0; t < tile_count; ++t) {
        tilecut::format_tile_line(line_words.data() + 8 * t,
                                  text.data() + t * tilecut::tile_line_length);
      }
    }
  }
  std::uint32_t sum = 0;
  for (std::uint8_t b : words) sum = sum * 31 + b;
  for (char c : text) sum = sum * 31 + static_cast<unsigned char>(c);
  std::printf("%08X\n", static_cast<unsigned>(sum));
  return 0;
}
