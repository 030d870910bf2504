/*
 * Tests raw_tile_sink, which writes tiles of eight 16-bit words each to a FILE, low byte first.
 * Words passed to put_tiles and bytes filled into room from place_tiles must come out in call
 * order, no tiles must give an empty file, and a device that fails every write must be reported
 * once, with -1 from finish.
 */
#include "tiles/raw_tile_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/cp932.h"
#include "support/tilecut_process.h"

namespace tilecut {
namespace {

// Fixed word values computed from a running index, so the expected bytes can be rebuilt beside the
// sink's calls.
std::uint16_t word_at(std::size_t i) { return static_cast<std::uint16_t>(i * 2654435761u >> 7); }

// Rows of tiles of many sizes, some far larger than the sink's block, some
// filled in place and some passed as words, must come out in order, each
// word low byte first.
TEST(RawTileSink, WritesEveryRowInOrderLowByteFirst) {
  tilecut_test::temp_dir dir;
  const std::string path = (dir.path() / "t.2bpp").string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  // Rows at even positions go through put_tiles and rows at odd positions through place_tiles.
  // 16383 and 16384 lie on either side of 2^14 tiles.
  const std::size_t rows[] = {1, 3, 20000, 5, 16383, 16384, 2};
  std::string expected;
  std::size_t next = 0;
  {
    raw_tile_sink sink(file, "t.2bpp");
    for (std::size_t r = 0; r < std::size(rows); ++r) {
      std::vector<std::uint16_t> words(rows[r] * 8);
      for (std::uint16_t& w : words) w = word_at(next++);
      for (std::uint16_t w : words) {
        expected += static_cast<char>(w & 0xFF);
        expected += static_cast<char>(w >> 8);
      }
      if (r % 2 == 0) {
        sink.put_tiles(words.data(), rows[r]);
      } else {
        // place_tiles gives room for 16 bytes per tile, which the test fills in the same
        // low-byte-first order it expects to read back.
        std::uint8_t* place = sink.place_tiles(rows[r]);
        ASSERT_NE(place, nullptr);
        for (std::size_t i = 0; i < words.size(); ++i) {
          place[2 * i] = static_cast<std::uint8_t>(words[i]);
          place[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
        }
      }
    }
    // finish returns 0 once every row has been handed to the file, which the test then closes
    // itself.
    EXPECT_EQ(sink.finish(), 0);
  }
  ASSERT_EQ(std::fclose(file), 0);
  EXPECT_EQ(*dir.read("t.2bpp"), expected);
}

TEST(RawTileSink, NoTilesWriteNothing) {
  tilecut_test::temp_dir dir;
  const std::string path = (dir.path() / "t.2bpp").string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  raw_tile_sink sink(file, "t.2bpp");
  EXPECT_EQ(sink.finish(), 0);
  ASSERT_EQ(std::fclose(file), 0);
  EXPECT_EQ(*dir.read("t.2bpp"), "");
}

TEST(RawTileSink, ReportsAFailedWriteOnce) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  if (!full) GTEST_SKIP() << "/dev/full cannot be opened";
  testing::internal::CaptureStdout();
  {
    raw_tile_sink sink(full, "t.2bpp");
    const std::vector<std::uint16_t> words(8 * 40000, 0x1234);  // past one block
    // Two calls of 20000 tiles each, so writes fail more than once, but only one message may
    // appear.
    sink.put_tiles(words.data(), 20000);
    sink.put_tiles(words.data(), 20000);
    EXPECT_EQ(sink.finish(), -1);
  }
  std::fclose(full);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            tilecut_test::cp932("t.2bppに書き込めません\n"));
}

}  // namespace
}  // namespace tilecut
