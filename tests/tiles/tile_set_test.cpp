#include "tiles/tile_set.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tilecut {
namespace {

stored_tile random_tile(std::mt19937& random) {
  stored_tile tile;
  for (std::uint8_t& byte : tile) byte = static_cast<std::uint8_t>(random());
  return tile;
}

// Flipped across, each plane byte's bits reverse (the left pixel is bit 7);
// down, the rows reverse; both ways twice give the tile back.
TEST(TileSet, FlipsReverseBitsAcrossAndRowsDown) {
  stored_tile tile{};
  tile[0] = 0x80;  // row 0, plane 0: the left pixel
  tile[3] = 0x03;  // row 1, plane 1: the two right pixels
  const stored_tile across = flipped(tile, x_flip_bit);
  EXPECT_EQ(across[0], 0x01);
  EXPECT_EQ(across[3], 0xC0);
  const stored_tile down = flipped(tile, y_flip_bit);
  EXPECT_EQ(down[14], 0x80);
  EXPECT_EQ(down[13], 0x03);
  std::mt19937 random(3);
  const stored_tile any = random_tile(random);
  for (const std::uint8_t flips : {x_flip_bit, y_flip_bit, std::uint8_t(x_flip_bit | y_flip_bit)}) {
    EXPECT_EQ(flipped(flipped(any, flips), flips), any);
  }
}

// Many tiles, past every growth of the table: each is found at its number,
// its flipped forms with their bits, and the set stops at its capacity.
TEST(TileSet, FindsEveryTileAndFlipAsItGrows) {
  std::mt19937 random(11);
  tile_set set(true, 1000);
  std::vector<stored_tile> tiles;
  for (int i = 0; i < 1000; ++i) {
    tiles.push_back(random_tile(random));
    ASSERT_FALSE(set.find(tiles.back()).has_value());
    ASSERT_TRUE(set.add(tiles.back()));
  }
  EXPECT_FALSE(set.add(random_tile(random)));
  for (std::size_t n = 0; n < tiles.size(); ++n) {
    for (const std::uint8_t flips : {std::uint8_t(0), x_flip_bit, y_flip_bit, std::uint8_t(x_flip_bit | y_flip_bit)}) {
      const std::optional<tile_match> match = set.find(flipped(tiles[n], flips));
      ASSERT_TRUE(match.has_value());
      EXPECT_EQ(match->number, n);
      EXPECT_EQ(match->attributes, flips);
    }
  }
  tile_set plain(false);
  plain.add(tiles[0]);
  EXPECT_FALSE(plain.find(flipped(tiles[0], x_flip_bit)).has_value());
}

}  // namespace
}  // namespace tilecut
