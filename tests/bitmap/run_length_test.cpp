/*
 * Tests `decode_run_length` for RLE8 and RLE4. `decode` unpacks a stream into a fixed buffer of 3
 * rows, 4 bytes apart, and shows it as text, or returns nullopt when the stream is refused.
 * `expect_decodes` checks each case's text, and the refusal test expects nullopt for each broken
 * stream.
 */
#include "bitmap/run_length.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tilecut {
namespace {

// 3 rows stored bottom-up, 4 bytes apart; shown as text with the stored row 0
// first, "." for 0 and a letter for values past 9. RLE8 rows hold 4 pixels;
// RLE4 rows hold 8, as a 3-pixel-wide 4-bit row with its padding does, of
// which the first 4 are stored.
std::optional<std::string> decode(const std::vector<std::uint8_t>& stream, int bits) {
  constexpr std::size_t stride = 4;
  constexpr std::size_t rows = 3;
  std::vector<std::uint8_t> out(stride * rows, 0);
  // The third value is 8 for 4 bits and 4 for 8 bits, the row lengths described above. A 4-bit row
  // is longer than the 4 bytes stored per row.
  const decoded_rows target{out.data(), stride, bits == 4 ? 2 * stride : stride, rows};
  // A refused stream gives nullopt, which keeps it apart from an all-zero result.
  if (!decode_run_length(stream, bits, target)) return std::nullopt;
  std::string text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Rows are joined by '|', e.g. "111.|223.|....".
    if (i > 0 && i % stride == 0) text += '|';
    const int v = out[i];
    // Values 1 to 9 print as digits and 10 to 15 as 'a' to 'f'.
    text += v == 0 ? '.' : static_cast<char>(v < 10 ? '0' + v : 'a' + v - 10);
  }
  return text;
}

struct decode_case {
  const char* what;
  std::vector<std::uint8_t> stream;
  const char* rows;
};

// ASSERT on a refused stream ends the test, so the cases after it are not checked.
void expect_decodes(const decode_case* begin, const decode_case* end, int bits) {
  for (const decode_case* c = begin; c != end; ++c) {
    const std::optional<std::string> got = decode(c->stream, bits);
    ASSERT_TRUE(got.has_value()) << c->what;
    EXPECT_EQ(*got, c->rows) << c->what;
  }
}

// Trace of the first case: 3,1 writes "111"; 0,0 goes to the next row; 2,2 and 1,3 write "223";
// 0,1 ends the bitmap. In the move case, 0,2,2,1 moves 2 right and 1 up from x 1, so the next
// pixel lands at x 3 of row 1. An empty or unterminated stream leaves the rest 0.
TEST(Rle8, DecodesEachEscape) {
  const decode_case cases[] = {
      {"runs, end of row, end of bitmap", {3, 1, 0, 0, 2, 2, 1, 3, 0, 1}, "111.|223.|...."},
      {"a run may fill the row's padding", {4, 5, 0, 1}, "5555|....|...."},
      {"literal, even length", {0, 4, 1, 2, 3, 4, 0, 1}, "1234|....|...."},
      {"literal, odd length padded", {0, 3, 1, 2, 3, 0, 1, 9, 0, 1}, "1239|....|...."},
      {"literal, pad byte missing at the end", {0, 3, 1, 2, 3}, "123.|....|...."},
      {"move right and up", {1, 7, 0, 2, 2, 1, 1, 8, 0, 1}, "7...|...8|...."},
      {"move beyond the rows without writing", {1, 7, 0, 2, 9, 9, 0, 1}, "7...|....|...."},
      {"no end-of-bitmap: the rest stays 0", {2, 6, 0, 0, 1, 6}, "66..|6...|...."},
      {"stream stops after the end-of-bitmap", {1, 1, 0, 1, 200, 200}, "1...|....|...."},
      {"empty stream", {}, "....|....|...."},
      {"end of row on the last row, nothing after", {0, 0, 0, 0, 0, 0}, "....|....|...."},
  };
  expect_decodes(std::begin(cases), std::end(cases), 8);
}

// In a run, the pixels alternate between the byte's high and low nibble: 3,0x12 gives 1,2,1. An
// absolute block of 5 pixels takes 3 bytes and a pad byte, to keep the stream in even lengths. A
// move to x 6 is still inside the 8-pixel row, so its run writes past the 4 stored pixels without
// failing.
TEST(Rle4, DecodesEachEscape) {
  const decode_case cases[] = {
      {"run alternates high and low nibble", {3, 0x12, 0, 0, 2, 0xAB, 0, 1}, "121.|ab..|...."},
      {"run of the row's whole 8 pixels, padding not stored", {8, 0x34, 0, 1}, "3434|....|...."},
      {"absolute, even length", {0, 4, 0x12, 0x34, 0, 1}, "1234|....|...."},
      {"absolute, 3 pixels in 2 bytes", {0, 3, 0x56, 0x70, 1, 0x90, 0, 1}, "5679|....|...."},
      {"absolute, 5 pixels in 3 bytes and a pad",
       {0, 5, 0x12, 0x34, 0x50, 0xEE, 0, 0, 1, 0xF0},
       "1234|f...|...."},
      {"absolute, 7 pixels: 4 bytes, no pad",
       {0, 7, 0x12, 0x31, 0x23, 0x10, 0, 0, 1, 0x40},
       "1231|4...|...."},
      {"absolute, pad byte missing at the end", {0, 5, 0x12, 0x34, 0x50}, "1234|....|...."},
      {"move right and up", {1, 0x70, 0, 2, 2, 1, 1, 0x80, 0, 1}, "7...|...8|...."},
      {"a move past the stored pixels writes nothing",
       {0, 2, 6, 0, 2, 0x99, 0, 1},
       "....|....|...."},
      {"move beyond the rows without writing", {1, 0x70, 0, 2, 9, 9, 0, 1}, "7...|....|...."},
      {"no end-of-bitmap: the rest stays 0", {2, 0x66, 0, 0, 1, 0x60}, "66..|6...|...."},
      {"empty stream", {}, "....|....|...."},
  };
  expect_decodes(std::begin(cases), std::end(cases), 4);
}

// Writing beyond the rows fails, though moving there does not: three end-of-rows reach row 3 of
// 0..2, and only the write after them is refused. Cut-off streams are refused at any point short
// of a whole command.
TEST(RunLength, RefusesBrokenStreams) {
  struct Case {
    const char* what;
    int bits;
    std::vector<std::uint8_t> stream;
  };
  const Case cases[] = {
      {"run past the row's end", 8, {5, 1}},
      {"second run past the row's end", 8, {3, 1, 2, 1}},
      {"literal past the row's end", 8, {0, 5, 1, 2, 3, 4, 5, 0}},
      {"write past the last row", 8, {0, 0, 0, 0, 0, 0, 1, 1}},
      {"write after a move past the last row", 8, {0, 2, 0, 3, 1, 1}},
      {"write after a move past the row's end", 8, {0, 2, 4, 0, 1, 1}},
      {"cut off inside a run", 8, {3}},
      {"cut off inside a move", 8, {0, 2, 1}},
      {"cut off inside a literal", 8, {0, 4, 1, 2}},
      {"cut off after an escape byte", 8, {1, 1, 0}},
      {"RLE4 run past the row's padding", 4, {9, 0x11}},
      {"RLE4 second run past the row's padding", 4, {5, 0x11, 4, 0x11}},
      {"RLE4 absolute past the row's padding", 4, {0, 9, 1, 2, 3, 4, 5, 0}},
      {"RLE4 write past the last row", 4, {0, 0, 0, 0, 0, 0, 1, 0x11}},
      {"RLE4 write after a move past the row's padding", 4, {0, 2, 8, 0, 1, 0x11}},
      {"RLE4 cut off inside a run", 4, {3}},
      {"RLE4 cut off inside a move", 4, {0, 2, 1}},
      {"RLE4 cut off inside an absolute run", 4, {0, 5, 0x12, 0x34}},
  };
  for (const Case& c : cases) EXPECT_FALSE(decode(c.stream, c.bits).has_value()) << c.what;
}

}  // namespace
}  // namespace tilecut
