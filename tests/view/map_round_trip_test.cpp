// Maps drawn back: a random picture made of a few random tiles, each placed
// flipped at random, is encoded here as a map run writes it (a set of
// distinct tiles, a map of numbers from --base, an attribute map of flips),
// as raw files and as a listing; tilecut-view draws the slots back.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>

#include "picture_decode.h"
#include "support/bmp_builder.h"
#include "view_process.h"

namespace {

using tile = std::array<std::uint8_t, 64>;  // slots, row by row

constexpr std::uint8_t x_flip = 0x20;
constexpr std::uint8_t y_flip = 0x40;

tile flipped(const tile& from, std::uint8_t flips) {
  tile out{};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int from_x = (flips & x_flip) != 0 ? 7 - x : x;
      const int from_y = (flips & y_flip) != 0 ? 7 - y : y;
      out[static_cast<std::size_t>(y * 8 + x)] =
          from[static_cast<std::size_t>(from_y * 8 + from_x)];
    }
  }
  return out;
}

// A picture `across` x `down` tiles, each one of a few random tiles placed
// flipped at random.
view_test::decoded_picture random_picture(int across, int down, std::mt19937& random) {
  std::vector<tile> kinds(4);
  for (tile& kind : kinds) {
    for (std::uint8_t& slot : kind) slot = static_cast<std::uint8_t>(random() % 4);
  }
  const std::uint8_t flips[] = {0, x_flip, y_flip, x_flip | y_flip};
  view_test::decoded_picture out;
  out.width = across * 8;
  out.height = down * 8;
  out.indices.resize(static_cast<std::size_t>(out.width * out.height));
  for (int ty = 0; ty < down; ++ty) {
    for (int tx = 0; tx < across; ++tx) {
      const tile cell = flipped(kinds[random() % kinds.size()], flips[random() % 4]);
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          out.indices[static_cast<std::size_t>((ty * 8 + y) * out.width + tx * 8 + x)] =
              cell[static_cast<std::size_t>(y * 8 + x)];
        }
      }
    }
  }
  return out;
}

// The picture's tiles in map order: left to right, then down.
std::vector<tile> cells_of(const view_test::decoded_picture& picture) {
  std::vector<tile> cells;
  for (int top = 0; top < picture.height; top += 8) {
    for (int left = 0; left < picture.width; left += 8) {
      tile cell{};
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          cell[static_cast<std::size_t>(y * 8 + x)] =
              picture.indices[static_cast<std::size_t>((top + y) * picture.width + left + x)];
        }
      }
      cells.push_back(cell);
    }
  }
  return cells;
}

struct encoded_map {
  std::vector<std::uint16_t> set_words;
  std::string numbers;
  std::string attributes;
};

// Each cell is the first set tile it equals, as is or (with flips) flipped;
// a cell that equals none joins the set.
encoded_map encode(const std::vector<tile>& cells, int base, bool flips) {
  std::vector<tile> set;
  encoded_map out;
  const std::vector<std::uint8_t> forms =
      flips ? std::vector<std::uint8_t>{0, x_flip, y_flip, x_flip | y_flip}
            : std::vector<std::uint8_t>{0};
  for (const tile& cell : cells) {
    std::size_t number = set.size();
    std::uint8_t form = 0;
    for (std::size_t k = 0; k < set.size() && number == set.size(); ++k) {
      for (const std::uint8_t f : forms) {
        if (flipped(set[k], f) != cell) continue;
        number = k;
        form = f;
        break;
      }
    }
    if (number == set.size()) set.push_back(cell);
    out.numbers += static_cast<char>((static_cast<std::size_t>(base) + number) % 256);
    out.attributes += static_cast<char>(form);
  }
  const int indices[4] = {0, 1, 2, 3};
  for (const tile& t : set) {
    for (int row = 0; row < 8; ++row) {
      out.set_words.push_back(tilecut_test::reference_word(t.data() + row * 8, indices));
    }
  }
  return out;
}

// The slots of the cells laid out `columns` across, the last row filled out
// with slot 0.
view_test::decoded_picture expected_layout(const std::vector<tile>& cells, std::size_t columns) {
  const std::size_t across = std::min(columns, cells.size());
  const std::size_t down = (cells.size() + across - 1) / across;
  view_test::decoded_picture out;
  out.width = static_cast<int>(across * 8);
  out.height = static_cast<int>(down * 8);
  out.indices.assign(across * down * 64, 0);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    for (std::size_t y = 0; y < 8; ++y) {
      for (std::size_t x = 0; x < 8; ++x) {
        const std::size_t at = ((i / across) * 8 + y) * across * 8 + (i % across) * 8 + x;
        out.indices[at] = cells[i][y * 8 + x];
      }
    }
  }
  return out;
}

std::string byte_array(const std::string& name, const std::string& bytes) {
  std::string out = "const unsigned char " + name + "[]={\r\n";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) out += "\t";
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X, ", static_cast<unsigned char>(bytes[i]));
    out += text;
    if (i % 16 == 15 || i + 1 == bytes.size()) out += "\r\n";
  }
  return out + "};\r\n";
}

void expect_drawn(const tilecut_test::temp_dir& dir, std::vector<std::string> arguments,
                  const std::string& picture_name, const view_test::decoded_picture& expected) {
  arguments.insert(arguments.end(), {"-o", picture_name});
  const auto drawn = view_test::run_view(dir, arguments);
  ASSERT_EQ(drawn.status, 0) << drawn.output << drawn.error;
  EXPECT_EQ(drawn.output, "");
  const std::string bytes = dir.read(picture_name).value_or("");
  view_test::decoded_picture picture;
  ASSERT_TRUE(picture_name.ends_with(".png") ? view_test::decode_png(bytes, picture)
                                             : view_test::decode_bmp(bytes, picture));
  EXPECT_EQ(picture.width, expected.width);
  EXPECT_EQ(picture.height, expected.height);
  EXPECT_EQ(picture.indices, expected.indices);
}

struct map_case {
  int across, down;  // the picture's tiles
  int columns;       // --columns; 0 leaves it out (16)
  int base;
  bool flips;
};

// Sizes whose maps are one tile, fewer than 16 tiles, a short last row, and
// more tiles than 16 across; bases that wrap past 255.
const map_case map_cases[] = {
    {1, 1, 1, 0, true}, {4, 3, 4, 7, true},    {5, 3, 4, 254, true},   {20, 3, 20, 255, true},
    {6, 2, 0, 0, true}, {3, 5, 3, 128, false}, {24, 2, 0, 250, false}, {7, 7, 7, 1, true},
};

std::vector<std::string> map_options(const map_case& c) {
  std::vector<std::string> words = {"--base", std::to_string(c.base)};
  if (c.columns > 0) words.insert(words.end(), {"--columns", std::to_string(c.columns)});
  return words;
}

TEST(MapView, RawMapAndListingDrawTheFlippedTilesBack) {
  std::mt19937 random(3);
  bool some_flipped = false;
  for (const map_case& c : map_cases) {
    SCOPED_TRACE(::testing::Message() << c.across << "x" << c.down << " columns " << c.columns
                                      << " base " << c.base << " flips " << c.flips);
    const view_test::decoded_picture source = random_picture(c.across, c.down, random);
    const std::vector<tile> cells = cells_of(source);
    const encoded_map map = encode(cells, c.base, c.flips);
    some_flipped = some_flipped || map.attributes.find_first_not_of('\0') != std::string::npos;
    // As wide as the picture, the map gives the picture back; at another
    // width, its tiles in rows of that width.
    const view_test::decoded_picture expected =
        c.columns == c.across
            ? source
            : expected_layout(cells, static_cast<std::size_t>(c.columns > 0 ? c.columns : 16));
    tilecut_test::temp_dir dir;
    dir.write("set.2bpp", tilecut_test::reference_2bpp(map.set_words));
    dir.write("bg.tilemap", map.numbers);
    std::vector<std::string> raw = {"bg.tilemap", "--tileset", "set.2bpp"};
    if (c.flips) {
      dir.write("bg.attrmap", map.attributes);
      raw.insert(raw.end(), {"--attrmap", "bg.attrmap"});
    }
    const std::vector<std::string> options = map_options(c);
    raw.insert(raw.end(), options.begin(), options.end());
    expect_drawn(dir, raw, "raw.png", expected);

    // Another map and a tile array of the map's name come first: the map is
    // the byte array, its flips NAME_attr.
    std::string other(map.numbers.size(), '\0');
    for (char& b : other) b = static_cast<char>(random() % 256);
    std::string listing = tilecut_test::reference_array("bg", map.set_words) +
                          byte_array("other", other) + byte_array("other_attr", other) +
                          byte_array("bg", map.numbers);
    if (c.flips) listing += byte_array("bg_attr", map.attributes);
    listing += tilecut_test::reference_array("set", map.set_words);
    dir.write("output.txt", listing);
    std::vector<std::string> arrays = {"output.txt", "--array", "bg", "--tileset-array", "set"};
    arrays.insert(arrays.end(), options.begin(), options.end());
    expect_drawn(dir, arrays, "listing.bmp", expected);
  }
  // Some tiles were repeats drawn flipped, or the flips went untested.
  EXPECT_TRUE(some_flipped);
}

// What tilecut itself writes in a map run with --flips: its set, maps and
// attribute maps, raw and in the listing, draw back as its source.
TEST(MapView, TilecutsMapRunDrawsBack) {
  std::mt19937 random(11);
  const int across = 6;
  const int down = 4;
  const view_test::decoded_picture source = random_picture(across, down, random);
  tilecut_test::bmp_layout layout;
  layout.width = source.width;
  layout.height = source.height;
  layout.pixels = source.indices;
  const std::string size =
      " 0 0 " + std::to_string(source.width) + " " + std::to_string(source.height);
  struct run {
    const char* set;
    const char* entry;
    std::vector<std::string> view;
  };
  const run runs[] = {
      {"set.2bpp",
       "bg.tilemap",
       {"bg.tilemap", "--tileset", "set.2bpp", "--attrmap", "bg.attrmap"}},
      {"set", "bg", {"output.txt", "--array", "bg", "--tileset-array", "set"}},
  };
  for (const run& r : runs) {
    SCOPED_TRACE(r.entry);
    tilecut_test::temp_dir dir;
    dir.write("src.bmp", tilecut_test::build_bmp(layout));
    dir.write("format.txt", std::string("src.bmp") + size + " " + r.entry + " 0 1 2 3\r\n");
    const auto converted =
        tilecut_test::run_tilecut(dir, {"--tileset", r.set, "--flips", "--base", "250"});
    ASSERT_EQ(converted.status, 0) << converted.output << converted.error;
    std::vector<std::string> view = r.view;
    view.insert(view.end(), {"--base", "250", "--columns", std::to_string(across)});
    expect_drawn(dir, view, "x.png", source);
  }
}

}  // namespace
