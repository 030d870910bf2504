/*
 * Builds BMP files as byte strings from a bmp_layout, plus reference outputs to compare converted
 * tiles against. build_bmp asks pixel_data for the pixel bytes, which are the layout's raw bytes
 * if any, else a run-length stream, else packed rows. It then writes the file header, an OS/2 or
 * Windows information header, the palette and a filler gap in front of them. The reference helpers
 * turn pixels into words of two bit planes, one word per 8-pixel tile row. They then write those
 * words as raw bytes, as C source text or behind an FRBM header.
 */
#include "support/bmp_builder.h"

#include <cstdio>
#include <random>

namespace tilecut_test {
namespace {

// Little-endian, and bits above 16 are dropped: 0x1234 becomes the bytes 34 12.
void put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// Two halves, low first: 0x11223344 becomes 44 33 22 11.
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// Pixel value of (x, y), y from the top; 0 past the given pixels.
std::uint8_t pixel_at(const bmp_layout& layout, int x, int y) {
  // Row-major index, so a pixels vector shorter than width times height reads as zeros at its end.
  const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(layout.width) +
                         static_cast<std::size_t>(x);
  return at < layout.pixels.size() ? layout.pixels[at] : 0;
}

// y of the stored row number `stored`.
int row_of(const bmp_layout& layout, int stored) {
  // Bottom-up files store the last image row first: with height 4, stored row 0 is y 3.
  return layout.top_down ? stored : layout.height - 1 - stored;
}

// Uncompressed rows: 1-bit pixels in bit 7 - x % 8, 4-bit ones high nibble
// first, each row padded to whole 32-bit words.
std::string pixel_rows(const bmp_layout& layout) {
  const std::uint32_t bits = layout.bit_count * static_cast<std::uint32_t>(layout.width);
  // Rounds the bits up to a multiple of 32: width 10 at 4 bits is 40 bits, so 64 bits, a stride of
  // 8 bytes.
  const std::uint32_t stride = ((bits + 31) & ~31u) / 8;
  std::string rows;
  for (int stored = 0; stored < layout.height; ++stored) {
    const int y = row_of(layout, stored);
    std::string row(stride, '\0');
    // Other depths get rows of zeros.
    const bool packable = layout.bit_count == 1 || layout.bit_count == 4 || layout.bit_count == 8;
    for (int x = 0; packable && x < layout.width; ++x) {
      // The mask keeps a pixel value within the depth, so it cannot spill into its neighbours'
      // bits.
      const unsigned v = pixel_at(layout, x, y) & ((1u << layout.bit_count) - 1);
      const auto bit = static_cast<unsigned>(x) * layout.bit_count;
      // For 4 bits, x 0 gets shift 4 (high nibble) and x 1 gets shift 0. For 1 bit, x 0 gets shift
      // 7. For 8 bits the shift is always 0.
      const unsigned shift = 8 - layout.bit_count - bit % 8;
      row[bit / 8] = static_cast<char>(static_cast<unsigned char>(row[bit / 8]) | v << shift);
    }
    rows += row;
  }
  return rows;
}

// A run-length stream as an encoder might write it: a run for each stretch
// of three or more equal pixels, absolute runs (padded to an even number of
// bytes) between them, runs of one where fewer than three pixels are left,
// an end of row after each row and an end of bitmap at the end.
std::string run_length_stream(const bmp_layout& layout) {
  // Compression 2 takes the 4-bit path and any other value here the 8-bit one.
  const bool four = layout.compression == 2;
  std::string out;
  const auto put = [&out](unsigned byte) { out.push_back(static_cast<char>(byte)); };
  // In a 4-bit run byte both nibbles hold the pixel, so every pixel of the run decodes to the same
  // value.
  const auto packed = [four](unsigned v) { return four ? (v << 4 | v) : v; };
  for (int stored = 0; stored < layout.height; ++stored) {
    const int y = row_of(layout, stored);
    int x = 0;
    while (x < layout.width) {
      int same = 1;
      // Capped at 255 because the count is written as one byte.
      while (x + same < layout.width && same < 255 &&
             pixel_at(layout, x + same, y) == pixel_at(layout, x, y)) {
        ++same;
      }
      int literal = 0;  // pixels up to the next stretch of three equal ones
      while (x + literal < layout.width && literal < 255) {
        const int at = x + literal;
        if (at + 2 < layout.width && pixel_at(layout, at, y) == pixel_at(layout, at + 1, y) &&
            pixel_at(layout, at, y) == pixel_at(layout, at + 2, y)) {
          break;
        }
        ++literal;
      }
      // Pixels 1,2,3,3,3 give same 1 and literal 2 at x 0, so a run of one (1 1). Then comes a run
      // of one (1 2), and then 3 3 for the stretch. An absolute run is only written for three or
      // more literal pixels.
      if (same >= 3 || literal < 3) {
        const int count = same >= 3 ? same : 1;
        put(static_cast<unsigned>(count));
        put(packed(pixel_at(layout, x, y)));
        x += count;
        continue;
      }
      // A zero byte followed by the count starts the absolute pixels.
      put(0);
      put(static_cast<unsigned>(literal));
      std::string bytes;
      for (int i = 0; i < literal; ++i) {
        const unsigned v = pixel_at(layout, x + i, y);
        if (!four) {
          bytes.push_back(static_cast<char>(v));
        } else if (i % 2 == 0) {
          // Two 4-bit pixels share a byte, the even one in the high nibble.
          bytes.push_back(static_cast<char>(v << 4));
        } else {
          bytes.back() = static_cast<char>(static_cast<unsigned char>(bytes.back()) | v);
        }
      }
      // Absolute runs are padded to an even number of bytes.
      if (bytes.size() % 2 != 0) bytes.push_back('\0');
      out += bytes;
      x += literal;
    }
    // Zero then zero ends each row.
    put(0);
    put(0);
  }
  // Zero then one ends the bitmap.
  put(0);
  put(1);
  return out;
}

std::string pixel_data(const bmp_layout& layout) {
  // Raw bytes override both encodings, even when compression is set.
  if (!layout.raw_pixel_data.empty()) {
    return std::string(layout.raw_pixel_data.begin(), layout.raw_pixel_data.end());
  }
  if (layout.compression == 1 || layout.compression == 2) return run_length_stream(layout);
  return pixel_rows(layout);
}

}  // namespace

std::string build_bmp(const bmp_layout& layout) {
  const std::string data = pixel_data(layout);
  // An information header of 12 bytes selects the OS/2 form, with 16-bit width and height and
  // 3-byte palette entries.
  const bool os2 = layout.info_size == 12;
  const std::uint32_t entry_size = os2 ? 3 : 4;
  const std::uint32_t table = 14 + layout.info_size;
  // With a 40-byte header, 16 entries and no gap, the offset is 14 + 40 + 64 = 118.
  const std::uint32_t offset = table + entry_size * layout.palette_entries + layout.gap;
  // Top-down images store a negative height, carried over as its two's complement bits.
  const auto height = static_cast<std::uint32_t>(layout.top_down ? -layout.height : layout.height);
  std::string out = "BM";
  put32(out, offset + static_cast<std::uint32_t>(data.size()));
  put32(out, 0);
  put32(out, offset);
  put32(out, layout.info_size);
  if (os2) {
    put16(out, static_cast<std::uint32_t>(layout.width));
    put16(out, height);
    put16(out, 1);
    put16(out, layout.bit_count);
  } else {
    put32(out, static_cast<std::uint32_t>(layout.width));
    put32(out, height);
    put16(out, 1);
    put16(out, layout.bit_count);
    put32(out, layout.compression);
    put32(out, static_cast<std::uint32_t>(data.size()));
    put32(out, 2835);
    put32(out, 2835);
    // The colours-used field defaults to the palette size unless the layout gives one.
    put32(out, layout.colours_used.value_or(layout.palette_entries));
    put32(out, 0);
  }
  // Pads with zeros up to the palette's position when info_size exceeds the fields written.
  out.resize(table, '\0');  // the rest of a larger information header
  for (std::uint32_t n = 0; n < layout.palette_entries; ++n) {
    // Entries are stored blue, green, red, so the lowest byte of the rgb value lands first.
    // Without rgb, blue comes from blue(n), green is n and red is n times 7.
    if (layout.rgb) {
      const std::uint32_t rgb = layout.rgb(n);
      out.push_back(static_cast<char>(rgb & 0xFF));
      out.push_back(static_cast<char>((rgb >> 8) & 0xFF));
      out.push_back(static_cast<char>((rgb >> 16) & 0xFF));
    } else {
      out.push_back(static_cast<char>(layout.blue(n)));
      out.push_back(static_cast<char>(n & 0xFF));
      out.push_back(static_cast<char>((n * 7) & 0xFF));
    }
    // Four-byte entries end in a zero byte.
    if (!os2) out.push_back('\0');
  }
  // The gap is filled with a non-zero byte.
  out.append(layout.gap, '\x5A');
  return out + data;
}

std::vector<std::uint8_t> make_pixels(int width, int height,
                                      const std::function<std::uint8_t(int, int)>& value_at) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(value_at(x, y));
  }
  return pixels;
}

// The values argument must be above zero, since each pixel is a draw modulo values.
std::vector<std::uint8_t> random_pixels(int width, int height, unsigned seed, unsigned values) {
  std::mt19937 random(seed);
  return make_pixels(width, height,
                     [&](int, int) { return static_cast<std::uint8_t>(random() % values); });
}

std::uint16_t reference_word(const std::uint8_t* pixels, const int (&indices)[4]) {
  int plane0 = 0;
  int plane1 = 0;
  for (int j = 0; j < 8; ++j) {
    int slot = 0;
    for (int k = 3; k >= 0; --k) {
      // Counting down lets the lowest matching k win. A pixel matching no index gets slot 0.
      if (indices[k] == pixels[j]) slot = k;  // lowest matching k wins
    }
    // Pixel 0 maps to bit 7. Slot 3 at j 0 sets 0x80 in both planes.
    if (slot & 1) plane0 |= 0x80 >> j;
    if (slot & 2) plane1 |= 0x80 >> j;
  }
  return static_cast<std::uint16_t>(plane1 << 8 | plane0);
}

std::vector<std::uint16_t> reference_walk(const std::vector<std::uint8_t>& pixels, int image_width,
                                          int x, int y, int width, int height,
                                          const int (&indices)[4]) {
  std::vector<std::uint16_t> words;
  for (int ty = y; ty < y + height; ty += 8) {
    for (int tx = x; tx < x + width; tx += 8) {
      for (int r = 0; r < 8; ++r) {
        const std::size_t at =
            static_cast<std::size_t>(ty + r) * static_cast<std::size_t>(image_width) +
            static_cast<std::size_t>(tx);
        // at(at + 7) throws if the row's eighth pixel lies past the vector, before the pointer
        // back to its first pixel is formed.
        words.push_back(reference_word(&pixels.at(at + 7) - 7, indices));
      }
    }
  }
  return words;
}

// Each word is written plane 0 then plane 1.
std::string reference_2bpp(const std::vector<std::uint16_t>& words) {
  std::string out;
  for (std::uint16_t word : words) {
    out += static_cast<char>(word & 0xFF);
    out += static_cast<char>(word >> 8);
  }
  return out;
}

std::string reference_array(const std::string& name, const std::vector<std::uint16_t>& words) {
  // Eight words per tab-indented line, each line ending in CRLF. When the count is not a multiple
  // of eight, the last line has no CRLF before the closing brace.
  std::string out = "short " + name + "[]={\r\n";
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i % 8 == 0) out += "\t";
    char word[16];
    std::snprintf(word, sizeof word, "0x%04X, ", words[i]);
    out += word;
    if (i % 8 == 7) out += "\r\n";
  }
  return out + "};\r\n";
}

std::string reference_fr(int size, int units, int across, int down,
                         const std::vector<std::uint8_t>& shades,
                         const std::vector<std::uint16_t>& words) {
  // Header: the tag, units as 16 bits little-endian, two zero bytes, across and down as one byte
  // each, then 1 and 0, followed by the shades and the words.
  std::string out = "FRBM";
  out += static_cast<char>(units & 0xFF);
  out += static_cast<char>(units >> 8);
  out += std::string(2, '\0');
  out += static_cast<char>(across);
  out += static_cast<char>(down);
  out += '\x01';
  out += '\0';
  for (std::uint8_t shade : shades) out += static_cast<char>(shade);
  for (std::uint16_t word : words) {
    out += static_cast<char>(word & 0xFF);
    out += static_cast<char>(word >> 8);
  }
  // size sets the total length, so shorter output is padded with zeros and longer output is cut.
  out.resize(static_cast<std::size_t>(size), '\0');  // body bytes no word reaches are 0
  return out;
}

}  // namespace tilecut_test
