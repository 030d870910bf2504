#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tilecut_test {

// Describes a PNG file for a test to write, encoded here: samples packed as
// PNG packs them, each row filtered with the next type of
// `filters` in turn, the zlib stream split over `image_data_chunks` IDAT
// chunks. Defaults give an 8-bit palette picture of four grey entries.
struct png_layout {
  std::uint32_t width = 8;
  std::uint32_t height = 8;
  std::uint8_t bit_depth = 8;
  std::uint8_t colour_type = 3;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
  bool interlaced = false;
  // Sample values, top row first, channels of a pixel one after another; for
  // 16-bit samples the high byte is the value and the low byte 0x5A.
  std::vector<std::uint8_t> samples;
  std::vector<std::uint8_t> palette = {255, 255, 255, 170, 170, 170, 85, 85, 85, 0, 0, 0};
  std::vector<std::uint8_t> filters = {0, 1, 2, 3, 4};
  int image_data_chunks = 1;
  // Chunks as written between IHDR and IDAT, for tests of ancillary and
  // unknown chunks: each a type and its data.
  std::vector<std::pair<std::string, std::string>> extra_chunks;
};

// The image data before compression: every pass's rows, each a filter byte
// and its filtered samples.
std::string png_filtered_rows(const png_layout& layout);

// The zlib stream of `bytes`, as libdeflate compresses it.
std::string zlib_stream(const std::string& bytes);

// A chunk: length, type, data and CRC.
std::string png_chunk(const std::string& type, const std::string& data);

std::string build_png(const png_layout& layout);

}  // namespace tilecut_test
