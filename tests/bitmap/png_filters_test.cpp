#include "bitmap/png_filters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace tilecut {
namespace {

// The filters as a PNG writer applies them, byte by byte from their
// definitions: a is the byte one pixel to the left, b the byte above, c the
// byte above a; bytes outside the picture are 0.
int paeth_predictor(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  if (pb <= pc) return b;
  return c;
}

std::vector<std::uint8_t> apply_filter(int filter, const std::vector<std::uint8_t>& row,
                                       const std::vector<std::uint8_t>* above, std::size_t step) {
  std::vector<std::uint8_t> out(row.size());
  for (std::size_t i = 0; i < row.size(); ++i) {
    const int a = i >= step ? row[i - step] : 0;
    const int b = above ? (*above)[i] : 0;
    const int c = above && i >= step ? (*above)[i - step] : 0;
    const int predicted = filter == 0   ? 0
                          : filter == 1 ? a
                          : filter == 2 ? b
                          : filter == 3 ? (a + b) / 2
                                        : paeth_predictor(a, b, c);
    out[i] = static_cast<std::uint8_t>(row[i] - predicted);
  }
  return out;
}

// Every filter at every pixel size, with and without a row above, over
// lengths around the 16 bytes the fast path takes at once, on random bytes
// and on bytes of a few close values and the extremes, which put Paeth's ties
// and the carries of every sum to work.
TEST(PngFilters, UndoesWhatEachFilterDid) {
  std::mt19937 random(17);
  for (const std::size_t step : {1u, 2u, 3u, 4u, 6u, 8u}) {
    for (const std::size_t pixels : {1u, 2u, 5u, 15u, 16u, 17u, 33u, 100u}) {
      const std::size_t length = pixels * step;
      for (const bool few_values : {false, true}) {
        constexpr std::uint8_t few[] = {0, 1, 2, 3, 254, 255};
        std::vector<std::uint8_t> above(length), row(length);
        for (std::size_t i = 0; i < length; ++i) {
          above[i] = few_values ? few[random() % 6] : static_cast<std::uint8_t>(random());
          row[i] = few_values ? few[random() % 6] : static_cast<std::uint8_t>(random());
        }
        for (int filter = 0; filter < 5; ++filter) {
          for (const bool has_above : {false, true}) {
            std::vector<std::uint8_t> got = apply_filter(filter, row, has_above ? &above : nullptr, step);
            ASSERT_TRUE(unfilter_row(static_cast<std::uint8_t>(filter), got.data(),
                                     has_above ? above.data() : nullptr, length, step));
            EXPECT_EQ(got, row) << "filter " << filter << ", step " << step << ", " << pixels
                                << " pixels" << (has_above ? "" : ", first row")
                                << (few_values ? ", few values" : "");
          }
        }
      }
    }
  }
}

TEST(PngFilters, RefusesFilterTypesPastFour) {
  std::vector<std::uint8_t> row(8, 1);
  for (const int filter : {5, 6, 255}) {
    EXPECT_FALSE(unfilter_row(static_cast<std::uint8_t>(filter), row.data(), nullptr, row.size(), 1))
        << filter;
  }
}

}  // namespace
}  // namespace tilecut
