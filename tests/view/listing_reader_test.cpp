// Reading listings: what tilecut writes, the line ends and spellings a hand
// edit brings, and lines that do not fit where they stand.
#include "view/listing_reader.h"

#include <gtest/gtest.h>

#include "support/bmp_builder.h"
#include "support/cp932.h"

namespace {

using tilecut_test::cp932;

// Words chosen to cover zero, the top bit, all ones and mixed bytes, so a lost or moved bit shows
// in the result.
const std::vector<std::uint16_t> words_a = {0x0000, 0x8001, 0xFFFF, 0x1234,
                                            0xABCD, 0x00FF, 0xFF00, 0x0F0F};
const std::vector<std::uint16_t> words_b = {1, 2, 3, 4, 5, 6, 7, 8};

// a is taken by value and b is appended to that copy, so the caller's vectors stay as they were.
std::vector<std::uint16_t> join(std::vector<std::uint16_t> a, const std::vector<std::uint16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ListingReader, ReadsEveryArrayInOrder) {
  // Two arrays with words, then a second array named A with no words: the reader must keep
  // duplicate names and empty arrays, in file order.
  const std::string written = tilecut_test::reference_array("A", join(words_a, words_b)) +
                              tilecut_test::reference_array("B", words_b) +
                              tilecut_test::reference_array("A", {});
  // Dropping every carriage return gives the same listing with LF line ends only.
  std::string lf_only;
  for (char c : written) {
    if (c != '\r') lf_only += c;
  }
  // A hand edit: a blank first line, indentation, a space after the brace, lower-case and short
  // hex, an 0X prefix, a tab, a blank line inside the array, CRLF and LF mixed, and no line end
  // after the last brace.
  const std::string hand_edited =
      "\n  short A[]={ \n0x0,0X8001, 0xffff,\t0x1234, 0xabcd, 0xFF,  0xff00, 0xf0f,\n\n"
      "\t0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7, 0x8,\n};\nshort B[]={\r\n"
      "0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7, 0x8,\r\n};\r\nshort A[]={\r\n};";
  // All three spellings must read to the same three arrays.
  for (const std::string& text : {written, lf_only, hand_edited}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(tilecut::is_listing(text));
    std::vector<tilecut::tile_array> arrays;
    // read_listing returns 0 on success and fills arrays; the file name passed in is the one its
    // messages name.
    ASSERT_EQ(tilecut::read_listing(text, "output.txt", arrays), 0);
    ASSERT_EQ(arrays.size(), 3u);
    EXPECT_EQ(arrays[0].name, "A");
    EXPECT_EQ(arrays[0].words, join(words_a, words_b));
    EXPECT_EQ(arrays[1].name, "B");
    EXPECT_EQ(arrays[1].words, words_b);
    EXPECT_EQ(arrays[2].name, "A");
    EXPECT_TRUE(arrays[2].words.empty());
  }
}

// Whatever type tilecut wrote, with the #include a <stdint.h> type brings.
TEST(ListingReader, ReadsEveryArrayTypeTilecutWrites) {
  for (const char* type : {"short", "const unsigned short", "const uint16_t", "volatile int"}) {
    // The include line goes first only when type_needs_stdint says the type calls for it.
    std::string text = tilecut::type_needs_stdint(type) ? "#include <stdint.h>\r\n" : "";
    text += tilecut::array_opening_line(type, "A");
    for (const char* tile : {"\t0x0000, 0x8001, 0xFFFF, 0x1234, 0xABCD, 0x00FF, 0xFF00, 0x0F0F, \r\n",
                             "\t0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008, \r\n"}) {
      text += tile;
    }
    text += tilecut::array_closing_line;
    // A name with a dot is read back as written, and an array with no lines between its opening
    // and closing reads as empty.
    text += tilecut::array_opening_line(type, "B.x");
    text += tilecut::array_closing_line;
    SCOPED_TRACE(text);
    ASSERT_TRUE(tilecut::is_listing(text));
    std::vector<tilecut::tile_array> arrays;
    ASSERT_EQ(tilecut::read_listing(text, "output.txt", arrays), 0);
    ASSERT_EQ(arrays.size(), 2u);
    EXPECT_EQ(arrays[0].name, "A");
    EXPECT_EQ(arrays[0].words, join(words_a, words_b));
    EXPECT_EQ(arrays[1].name, "B.x");
    EXPECT_TRUE(arrays[1].words.empty());
  }
}

TEST(ListingReader, NamesTheFirstLineThatDoesNotFit) {
  const std::string open = "short A[]={\r\n";
  const std::string tile = "\t0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, \r\n";
  struct Case {
    std::string text;
    int line;  // 0: the text ends inside an array
  };
  const Case cases[] = {
      {open + "\t0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, \r\n};\r\n", 2},
      {open + "\t0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0,\r\n};\r\n", 2},
      {open + tile + "\t0x12345, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0,\r\n};\r\n", 3},
      {open + "\t0xZ000, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0,\r\n};\r\n", 2},
      {open + "\t0x, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0,\r\n};\r\n", 2},
      {open + "\t0x0 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0,\r\n};\r\n", 2},
      {open + "\t0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0,\r\n};\r\n", 2},
      {open + "\t0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, ;\r\n};\r\n", 2},
      {open + tile + "};\r\n\r\nint x;\r\n", 5},
      {open + "short B[]={\r\n};\r\n", 2},
      {open + "#include <stdint.h>\r\n};\r\n", 2},  // only between arrays
      {open + tile + "}\r\n", 3},
      {open + tile, 0},
      {open, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<tilecut::tile_array> arrays;
    ::testing::internal::CaptureStdout();
    // Every case must fail with -1.
    EXPECT_EQ(tilecut::read_listing(c.text, "out.txt", arrays), -1);
    const std::string expected =
        c.line == 0 ? "out.txt のデータが壊れています\n"
                    : "out.txt の " + std::to_string(c.line) + " 行目はタイルの行ではありません\n";
    // The reader prints to standard output, and the captured bytes must equal the UTF-8 text
    // converted to CP932.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), cp932(expected));
  }
}

// A map run's listing: its maps are arrays of bytes, which read_map_listing
// reads and read_listing skips, keeping the set; a line that fits neither
// kind is named where the reading that got further stopped.
TEST(ListingReader, ReadsAMapRunsListing) {
  // bg holds 17 bytes, a full line of 16 and then a short line, with lower-case and one-digit hex.
  const std::string maps =
      "const unsigned char bg[]={\r\n\t0x00, 0x01, 0xFF, 0x0a, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, "
      "0x00, 0x00, 0x00, 0x00, 0x00, 0x07, \r\n\t0x2, \r\n};\r\n"
      "const unsigned char bg_attr[]={\r\n\t0x20, 0x40, 0x60, \r\n};\r\n";
  const std::string text = maps + tilecut_test::reference_array("set", words_a);
  std::vector<tilecut::tile_array> tiles;
  std::vector<tilecut::byte_array> bytes;
  // The map reader fills both vectors: tile arrays into tiles, byte arrays into bytes.
  ASSERT_EQ(tilecut::read_map_listing(text, "output.txt", tiles, bytes), 0);
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(tiles[0].name, "set");
  EXPECT_EQ(tiles[0].words, words_a);
  ASSERT_EQ(bytes.size(), 2u);
  EXPECT_EQ(bytes[0].name, "bg");
  EXPECT_EQ(bytes[0].bytes, (std::vector<std::uint8_t>{0, 1, 0xFF, 0x0A, 0x10, 0, 0, 0, 0, 0, 0, 0,
                                                       0, 0, 0, 7, 2}));
  EXPECT_EQ(bytes[1].name, "bg_attr");
  EXPECT_EQ(bytes[1].bytes, (std::vector<std::uint8_t>{0x20, 0x40, 0x60}));

  std::vector<tilecut::tile_array> arrays;
  // The plain reader skips both byte arrays and returns only the tile array.
  ASSERT_EQ(tilecut::read_listing(text, "output.txt", arrays), 0);
  ASSERT_EQ(arrays.size(), 1u);
  EXPECT_EQ(arrays[0].name, "set");
  EXPECT_EQ(arrays[0].words, words_a);

  const std::string tile = "\t0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0,\r\n";
  const std::pair<std::string, int> faults[] = {
      {maps + "const unsigned char fg[]={\r\n\t0x100, \r\n};\r\n", 9},  // past a byte
      {"short A[]={\r\n" + tile + "\t0x00, \r\n};\r\n", 3},             // a byte among tiles
      {maps + "short A[]={\r\n" + tile, 0},
  };
  for (const auto& [bad, line] : faults) {
    SCOPED_TRACE(bad);
    const std::string expected =
        line == 0 ? "out.txt のデータが壊れています\n"
                  : "out.txt の " + std::to_string(line) + " 行目はタイルの行ではありません\n";
    // For each fault, both readers must fail with -1 and print the same message.
    for (const bool as_map : {false, true}) {
      ::testing::internal::CaptureStdout();
      // tiles, bytes and arrays are reused from the reads above; after a failure, only the result
      // and the message are checked.
      EXPECT_EQ(as_map ? tilecut::read_map_listing(bad, "out.txt", tiles, bytes)
                       : tilecut::read_listing(bad, "out.txt", arrays),
                -1);
      EXPECT_EQ(::testing::internal::GetCapturedStdout(), cp932(expected)) << as_map;
    }
  }
}

TEST(ListingReader, RecognisesAListingByItsFirstLine) {
  // Blank lines and indentation before the first line are skipped, and that line must open an
  // array: a printable-ASCII type, a name, then []={ unspaced with nothing after it; the stdint
  // include may come before it but does not count on its own.
  const std::pair<const char*, bool> cases[] = {
      {"short A[]={\r\n", true},
      {"\r\n\n  short tiles_0[]={", true},
      {"short A[]={ x\r\n", false},
      {"short []={\r\n", false},
      {"short A[] = {\r\n", false},
      // Any type --array-type takes: one line of printable ASCII.
      {"int A[]={\r\n", true},
      {"const unsigned short A[]={\r\n", true},
      {"short A B[]={\r\n", true},  // the type "short A"
      {"#include <stdint.h>\r\nconst uint16_t A[]={\r\n", true},
      {"A[]={\r\n", false},
      {"\x82\xa0 A[]={\r\n", false},
      {"#include <stdint.h>\r\n", false},
      {"};\r\nshort A[]={\r\n", false},
      {"FRBM", false},
      {"\r\n\r\n", false},
      {"", false},
  };
  for (const auto& [text, listing] : cases) {
    EXPECT_EQ(tilecut::is_listing(text), listing) << text;
  }
}

}  // namespace
