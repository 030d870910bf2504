// Writes the benchmark inputs: uncompressed 8-bit BMPs (40-byte header, a
// 256-entry grey palette, rows bottom-up) with pixels from a fixed-seed
// generator, so that every run measures the same bytes. A FILE ending in
// ".png" gets the same pixels as an 8-bit palette PNG instead, each row with
// the filter of least absolute sum (the adaptive filtering libpng, Pillow and
// ImageMagick use by default), deflated at level 6 into 64 KiB IDAT chunks.
//
//   make_inputs FILE WIDTH HEIGHT SEED LEVELS
//   make_inputs FILE WIDTH HEIGHT SEED tTILES
//
// Pixels are uniform in 0 .. LEVELS-1; with tTILES (t256, say) the picture is
// made of TILES distinct random 8 x 8 tiles of 4 values, each placed at random
// (WIDTH and HEIGHT multiples of 8), as a background for map runs.

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// splitmix64: tiny, well mixed and the same on every platform.
std::uint64_t next_random(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

constexpr std::uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void put_u16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put_u16(out, value & 0xFFFFu);
  put_u16(out, value >> 16);
}

void put_u32_be(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_chunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data,
               std::size_t size) {
  put_u32_be(out, static_cast<std::uint32_t>(size));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  put_u32_be(out, libdeflate_crc32(0, out.data() + start, out.size() - start));
}

int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// The filtered rows, each after its filter byte: per row, the filter whose
// bytes, read as signed, have the least sum of magnitudes.
std::vector<std::uint8_t> adaptive_filtered(const std::vector<std::uint8_t>& rows,
                                            std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> out;
  out.reserve((std::size_t{width} + 1) * height);
  std::vector<std::uint8_t> trial(width);
  std::vector<std::uint8_t> best(width);
  const std::vector<std::uint8_t> zeros(width, 0);
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* row = rows.data() + std::size_t{y} * width;
    const std::uint8_t* above = y > 0 ? row - width : zeros.data();
    long best_sum = -1;
    std::uint8_t best_filter = 0;
    for (std::uint8_t filter = 0; filter < 5; ++filter) {
      long sum = 0;
      for (std::uint32_t x = 0; x < width; ++x) {
        const int a = x > 0 ? row[x - 1] : 0, b = above[x], c = x > 0 ? above[x - 1] : 0;
        const int predicted = filter == 0   ? 0
                              : filter == 1 ? a
                              : filter == 2 ? b
                              : filter == 3 ? (a + b) / 2
                                            : paeth(a, b, c);
        trial[x] = static_cast<std::uint8_t>(row[x] - predicted);
        sum += trial[x] < 128 ? trial[x] : 256 - trial[x];
      }
      if (best_sum < 0 || sum < best_sum) {
        best_sum = sum;
        best_filter = filter;
        best.swap(trial);
      }
    }
    out.push_back(best_filter);
    out.insert(out.end(), best.begin(), best.end());
  }
  return out;
}

std::vector<std::uint8_t> palette_png(const std::vector<std::uint8_t>& rows, std::uint32_t width,
                                      std::uint32_t height) {
  const std::vector<std::uint8_t> filtered = adaptive_filtered(rows, width, height);
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
  std::vector<std::uint8_t> compressed(libdeflate_zlib_compress_bound(compressor, filtered.size()));
  compressed.resize(libdeflate_zlib_compress(compressor, filtered.data(), filtered.size(),
                                             compressed.data(), compressed.size()));
  libdeflate_free_compressor(compressor);

  std::vector<std::uint8_t> out(std::begin(png_signature), std::end(png_signature));
  std::vector<std::uint8_t> header;
  put_u32_be(header, width);
  put_u32_be(header, height);
  for (int byte : {8, 3, 0, 0, 0}) header.push_back(static_cast<std::uint8_t>(byte));  // depth, palette
  put_chunk(out, "IHDR", header.data(), header.size());
  std::vector<std::uint8_t> palette;
  for (int i = 0; i < 256; ++i) palette.insert(palette.end(), 3, static_cast<std::uint8_t>(i));
  put_chunk(out, "PLTE", palette.data(), palette.size());
  for (std::size_t at = 0; at < compressed.size(); at += 65536) {
    put_chunk(out, "IDAT", compressed.data() + at, std::min<std::size_t>(65536, compressed.size() - at));
  }
  put_chunk(out, "IEND", nullptr, 0);
  return out;
}

// The bitmap's rows as stored: bottom-up, each padded to 4 bytes. The padding
// takes its bytes from the generator too, so that a size gives the same
// pixels in every version of this program.
std::vector<std::uint8_t> stored_rows(std::uint32_t width, std::uint32_t height,
                                      std::uint64_t state, std::uint32_t levels) {
  const std::uint32_t stride = (width + 3) / 4 * 4;
  std::vector<std::uint8_t> out;
  out.reserve(std::size_t{stride} * height);
  std::uint64_t bits = 0;
  int bits_left = 0;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < stride; ++x) {
      if (bits_left == 0) {
        bits = next_random(state);
        bits_left = 8;
      }
      const auto byte = static_cast<std::uint32_t>(bits & 0xFFu);
      bits >>= 8;
      --bits_left;
      out.push_back(x < width ? static_cast<std::uint8_t>(byte % levels) : 0);
    }
  }
  return out;
}

std::vector<std::uint8_t> top_down_rows(const std::vector<std::uint8_t>& stored,
                                        std::uint32_t width, std::uint32_t height) {
  const std::uint32_t stride = (width + 3) / 4 * 4;
  std::vector<std::uint8_t> rows;
  rows.reserve(std::size_t{width} * height);
  for (std::uint32_t y = height; y-- > 0;) {
    const auto row = stored.begin() + static_cast<std::ptrdiff_t>(std::size_t{y} * stride);
    rows.insert(rows.end(), row, row + width);
  }
  return rows;
}

std::vector<std::uint8_t> bitmap_file(const std::vector<std::uint8_t>& stored,
                                      std::uint32_t width, std::uint32_t height) {
  const std::uint32_t stride = (width + 3) / 4 * 4;
  const std::uint32_t palette_bytes = 256 * 4;
  const std::uint32_t pixel_offset = 14 + 40 + palette_bytes;
  const std::uint32_t file_size = pixel_offset + stride * height;

  std::vector<std::uint8_t> out;
  out.reserve(file_size);
  out.push_back('B');
  out.push_back('M');
  put_u32(out, file_size);
  put_u32(out, 0);
  put_u32(out, pixel_offset);
  put_u32(out, 40);
  put_u32(out, width);
  put_u32(out, height);
  put_u16(out, 1);  // planes
  put_u16(out, 8);  // bits per pixel
  put_u32(out, 0);  // no compression
  put_u32(out, stride * height);
  put_u32(out, 2835);
  put_u32(out, 2835);
  put_u32(out, 256);
  put_u32(out, 0);
  for (std::uint32_t i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) out.push_back(static_cast<std::uint8_t>(i));
    out.push_back(0);
  }
  out.insert(out.end(), stored.begin(), stored.end());
  return out;
}

// The same rows from `tile_count` random tiles placed at random.
std::vector<std::uint8_t> stored_tiled_rows(std::uint32_t width, std::uint32_t height,
                                            std::uint64_t state, std::uint32_t tile_count) {
  std::vector<std::uint8_t> tiles(std::size_t{tile_count} * 64);
  for (std::uint8_t& v : tiles) v = static_cast<std::uint8_t>(next_random(state) % 4);
  const std::uint32_t stride = (width + 3) / 4 * 4;
  std::vector<std::uint8_t> out(std::size_t{stride} * height, 0);
  for (std::uint32_t ty = 0; ty < height / 8; ++ty) {
    for (std::uint32_t tx = 0; tx < width / 8; ++tx) {
      const std::size_t t = next_random(state) % tile_count;
      for (std::uint32_t y = 0; y < 8; ++y) {
        for (std::uint32_t x = 0; x < 8; ++x) {
          out[std::size_t{ty * 8 + y} * stride + tx * 8 + x] = tiles[t * 64 + y * 8 + x];
        }
      }
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: make_inputs FILE WIDTH HEIGHT SEED LEVELS\n");
    return 2;
  }
  const auto width = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
  const auto height = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
  std::uint64_t state = std::strtoull(argv[4], nullptr, 10);
  const bool tiled = argv[5][0] == 't';
  const auto levels = static_cast<std::uint32_t>(std::strtoul(argv[5] + (tiled ? 1 : 0), nullptr, 10));
  if (width == 0 || height == 0 || levels == 0 || levels > 256 ||
      (tiled && (width % 8 != 0 || height % 8 != 0))) {
    std::fprintf(stderr, "make_inputs: bad size or levels\n");
    return 2;
  }
  const std::vector<std::uint8_t> stored =
      tiled ? stored_tiled_rows(width, height, state, levels) : stored_rows(width, height, state, levels);
  const std::string_view name = argv[1];
  const bool png = name.size() >= 4 && name.substr(name.size() - 4) == ".png";
  const std::vector<std::uint8_t> out =
      png ? palette_png(top_down_rows(stored, width, height), width, height)
          : bitmap_file(stored, width, height);

  std::FILE* file = std::fopen(argv[1], "wb");
  if (!file || std::fwrite(out.data(), 1, out.size(), file) != out.size() ||
      std::fclose(file) != 0) {
    std::fprintf(stderr, "make_inputs: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
