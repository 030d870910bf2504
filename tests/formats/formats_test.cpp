// Each format's writer against its reader: what tilecut writes, tilecut-view
// reads back as the same tiles.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "formats/fr_format.h"
#include "formats/listing_format.h"
#include "formats/output_name.h"
#include "formats/raw_tile_format.h"
#include "formats/tile_word.h"

namespace tilecut {
namespace {

// Every word is the slots it was made of, and the slots of every word make it.
TEST(TileWord, SlotsAndWordsAreOneAnother) {
  for (unsigned word = 0; word <= 0xFFFF; ++word) {
    std::uint8_t slots[tile_size];
    for (int j = 0; j < tile_size; ++j) slots[j] = word_slot(static_cast<std::uint16_t>(word), j);
    ASSERT_EQ(word_of_slots(slots), word);
  }
  const std::uint8_t frame[tile_size] = {3, 2, 1, 2, 1, 2, 1, 3};
  EXPECT_EQ(word_of_slots(frame), 0xD5AB);
  std::uint8_t stored[2];
  store_word(stored, 0xD5AB);
  EXPECT_EQ(stored[0], 0xAB);  // plane 0 first
  EXPECT_EQ(load_word(stored), 0xD5AB);
}

std::vector<std::uint16_t> random_words(std::size_t count, std::mt19937& random) {
  std::vector<std::uint16_t> words(count);
  // Never a blank tile at the end, which the reader would take for the
  // column that a width of whole tiles leaves unwritten.
  for (std::uint16_t& word : words) word = static_cast<std::uint16_t>(random() | 1u);
  return words;
}

// An FR file as tilecut lays it out: width / 8 + 1 columns of tiles, the
// walked ones filled row of tiles by row of tiles.
std::vector<std::uint8_t> fr_file_of(std::int32_t width, std::int32_t height,
                                     const std::vector<std::uint16_t>& words,
                                     const std::uint8_t shades[4]) {
  const std::int64_t size = output_size(8, width, height);
  std::vector<std::uint8_t> file(static_cast<std::size_t>(size), 0);
  write_fr_header(file.data(), size, width, height);
  for (std::size_t k = 0; k < 4; ++k) file[fr_shade_offset + k] = shades[k];
  for (std::size_t i = 0; i < words.size(); ++i) store_word(&file[fr_header_size + 2 * i], words[i]);
  return file;
}

TEST(FrFormat, WhatIsWrittenReadsBackInItsGrid) {
  struct Case {
    std::int32_t width, height;
    std::int64_t columns, rows;  // the walk's
  };
  const Case cases[] = {
      {8, 8, 1, 1},      {13, 8, 2, 1},   {16, 24, 2, 3},  {24, 0, 0, 0},
      {2048, 8, 256, 1},  // tiles across wraps to 0 in the header
      {8, 2048, 1, 256},  // tiles down wraps to 0
  };
  std::mt19937 random(3);
  const std::uint8_t shades[4] = {0, 85, 170, 255};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    const auto words = random_words(static_cast<std::size_t>(c.columns * c.rows * 8), random);
    const std::vector<std::uint8_t> file = fr_file_of(c.width, c.height, words, shades);
    ASSERT_TRUE(is_fr_file(file));
    fr_contents contents;
    ASSERT_TRUE(parse_fr_file(file, contents));
    EXPECT_EQ(contents.columns, c.rows == 0 ? 0 : c.columns);
    EXPECT_EQ(contents.rows, c.rows);
    EXPECT_EQ(contents.words, words);
    EXPECT_EQ(std::vector<std::uint8_t>(contents.shades, contents.shades + 4),
              std::vector<std::uint8_t>(shades, shades + 4));

    // A file one byte short, or with a header that does not add up, is refused.
    std::vector<std::uint8_t> cut(file.begin(), file.end() - 1);
    EXPECT_FALSE(parse_fr_file(cut, contents));
    std::vector<std::uint8_t> reserved = file;
    reserved[6] = 1;
    EXPECT_FALSE(parse_fr_file(reserved, contents));
  }
}

TEST(ListingFormat, WhatIsWrittenReadsBackWhateverTheType) {
  std::mt19937 random(9);
  const std::vector<tile_array> arrays = {
      {"hero", random_words(4 * 8, random)}, {"x.bin", {}}, {"hero", random_words(8, random)}};
  for (const char* type : {"short", "const unsigned short", "const uint16_t", "unsigned  short"}) {
    SCOPED_TRACE(type);
    std::string text = type_needs_stdint(type) ? std::string(stdint_include) + "\r\n" : "";
    for (const tile_array& array : arrays) {
      text += array_opening_line(type, array.name);
      for (std::size_t at = 0; at < array.words.size(); at += tile_size) {
        char line[tile_line_length];
        format_tile_line(&array.words[at], line);
        text.append(line, sizeof line);
      }
      text += array_closing_line;
    }
    ASSERT_TRUE(is_listing(text));
    std::vector<tile_array> read;
    listing_fault fault;
    ASSERT_TRUE(parse_listing(text, read, fault)) << fault.line;
    ASSERT_EQ(read.size(), arrays.size());
    for (std::size_t i = 0; i < arrays.size(); ++i) {
      EXPECT_EQ(read[i].name, arrays[i].name);
      EXPECT_EQ(read[i].words, arrays[i].words);
    }
  }
}

TEST(RawTileFormat, WholeTilesOnly) {
  std::vector<std::uint8_t> file(3 * tile_bytes);
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i * 7);
  std::vector<std::uint16_t> words;
  ASSERT_TRUE(parse_raw_tiles(file, words));
  ASSERT_EQ(words.size(), 3u * tile_size);
  EXPECT_EQ(words[1], 0x150E);  // bytes 2 and 3: 14, 21, low byte first
  file.pop_back();
  EXPECT_FALSE(parse_raw_tiles(file, words));
}

// The output name rule, which both programs go by.
TEST(OutputName, KindsByName) {
  const std::pair<const char*, output_kind> cases[] = {
      {"tiles.fr", output_kind::fr_file},       {"x.fr.2bpp", output_kind::fr_file},
      {"dir.fr/a.2bpp", output_kind::fr_file},  {"a.2bpp", output_kind::raw_tiles},
      {"a.2BPP", output_kind::array},           {"a.2bpp.c", output_kind::array},
      {"tiles.FR", output_kind::array},         {"hero", output_kind::array},
  };
  for (const auto& [name, kind] : cases) {
    EXPECT_EQ(static_cast<int>(output_kind_of(name)), static_cast<int>(kind)) << name;
  }
}

}  // namespace
}  // namespace tilecut
