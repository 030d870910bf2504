// Map runs (--tileset): each distinct tile once in the set, in first-seen
// order, and a map for each entry, checked against the test's own model of
// the rule: the reference walk's tiles, looked up by plain search.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/bmp_builder.h"
#include "support/tilecut_process.h"

namespace {

using tilecut_test::temp_dir;
using tile = std::vector<std::uint16_t>;  // eight words

// Eight tiles across and four down, 32 tiles in all.
constexpr int picture_width = 64;
constexpr int picture_height = 32;

// Each word's two bytes with their bits in the other order: a tile flipped
// across.
std::uint16_t word_flipped_across(std::uint16_t word) {
  // Bit b of the low byte moves to bit 7 - b and bit 8 + b moves to bit 15 - b, so 0x0180 becomes
  // 0x8001; each byte stays in its own half.
  std::uint16_t out = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if ((word >> bit) & 1u) out = static_cast<std::uint16_t>(out | 1u << (7 - bit));
    if ((word >> (8 + bit)) & 1u) out = static_cast<std::uint16_t>(out | 1u << (15 - bit));
  }
  return out;
}

// Flipping down reverses the order of the eight row words, flipping across mirrors each word, and
// doing both turns the tile half round.
tile flip(const tile& t, bool across, bool down) {
  tile out(8);
  for (int row = 0; row < 8; ++row) {
    const std::uint16_t word = t[static_cast<std::size_t>(down ? 7 - row : row)];
    out[static_cast<std::size_t>(row)] = across ? word_flipped_across(word) : word;
  }
  return out;
}

// 8 x 4 tiles drawn from six: a random one, another, one symmetric across
// and down, a blank one, one symmetric across only, and one that turned half
// round is itself (so flipped across it is flipped down); each placed flipped
// at random, so that the picture holds every flip of each.
std::vector<std::uint8_t> picture() {
  // The fixed seed draws the same picture on every call, so each test and each call to model see
  // identical pixels.
  std::mt19937 random(5);
  std::vector<std::vector<std::uint8_t>> tiles(6, std::vector<std::uint8_t>(64));
  // Tiles 0 and 1 are random; tile 3 is never written and stays all 0, which makes it the blank
  // one.
  for (int k = 0; k < 2; ++k) {
    for (auto& v : tiles[static_cast<std::size_t>(k)]) v = static_cast<std::uint8_t>(random() % 4);
  }
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // dx and dy fold each coordinate onto 0 to 3, mirrored about the tile's middle: x 2 and x 5
      // both give 2.
      const int dx = x < 4 ? x : 7 - x;
      const int dy = y < 4 ? y : 7 - y;
      tiles[2][static_cast<std::size_t>(y * 8 + x)] = static_cast<std::uint8_t>((dx + dy) % 4);
      // Tile 4 uses the folded dx but the plain y, so it is mirror-symmetric across but not down.
      tiles[4][static_cast<std::size_t>(y * 8 + x)] = static_cast<std::uint8_t>((dx * y) % 4);
    }
  }
  // Index at = y * 8 + x pairs with 63 - at = (7 - y) * 8 + (7 - x), the pixel a half turn away,
  // e.g. 9 with 54; the 32 pairs cover all 64 pixels.
  for (int at = 0; at < 32; ++at) {
    const auto v = static_cast<std::uint8_t>(random() % 4);
    tiles[5][static_cast<std::size_t>(at)] = v;
    tiles[5][static_cast<std::size_t>(63 - at)] = v;
  }
  std::vector<std::uint8_t> pixels(picture_width * picture_height);
  for (int ty = 0; ty < picture_height / 8; ++ty) {
    for (int tx = 0; tx < picture_width / 8; ++tx) {
      // Each tile slot draws its tile and then both flip bits, so the order of these calls fixes
      // the picture.
      const auto& t = tiles[random() % 6];
      const bool across = random() % 2, down = random() % 2;
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          // Mirrored source coordinates place the chosen tile flipped.
          const int from_x = across ? 7 - x : x, from_y = down ? 7 - y : y;
          pixels[static_cast<std::size_t>((ty * 8 + y) * picture_width + tx * 8 + x)] =
              t[static_cast<std::size_t>(from_y * 8 + from_x)];
        }
      }
    }
  }
  return pixels;
}

// The picture as an 8-bit bitmap.
std::string picture_file(const std::vector<std::uint8_t>& pixels) {
  tilecut_test::bmp_layout bmp;
  bmp.width = picture_width;
  bmp.height = picture_height;
  bmp.pixels = pixels;
  return tilecut_test::build_bmp(bmp);
}

struct entry {
  int x, y, width, height;
  std::string name;  // NAME.tilemap for a raw map, else an array
};

// The defaults match the options each test passes: set.2bpp, base 0, at most 256 tiles and no
// flips.
struct map_case {
  const char* what;
  std::vector<entry> entries;
  std::string set = "set.2bpp";
  int base = 0;
  int max_tiles = 256;
  bool flips = false;
};

// What a map run should leave, by the model.
struct expected_run {
  // set holds the accepted tiles in first-seen order; skipped holds the names of entries whose new
  // tiles did not fit.
  std::vector<tile> set;
  std::map<std::string, std::string> raw_maps, raw_attributes;  // file name -> bytes
  std::string listing;
  std::vector<std::string> skipped;
};

std::string byte_lines(const std::string& bytes) {
  // Sixteen bytes per line, each written as 0x%02X with a comma and space, each line opened by a
  // tab and closed by CRLF; 17 bytes make two lines, the second holding one byte, and no bytes
  // make no line.
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) text += '\t';
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X, ", static_cast<unsigned char>(bytes[i]));
    text += hex;
    if (i % 16 == 15 || i + 1 == bytes.size()) text += "\r\n";
  }
  return text;
}

std::string byte_array(const std::string& name, const std::string& bytes) {
  return "const unsigned char " + name + "[]={\r\n" + byte_lines(bytes) + "};\r\n";
}

expected_run model(const map_case& c, const std::vector<std::uint8_t>& pixels) {
  expected_run run;
  for (const entry& e : c.entries) {
    // Maps always walk with the identity index list 0 1 2 3.
    const int indices[4] = {0, 1, 2, 3};
    const std::vector<std::uint16_t> words =
        tilecut_test::reference_walk(pixels, picture_width, e.x, e.y, e.width, e.height, indices);
    // Tiles new in this entry stay apart until the entry is known to fit, yet later tiles of the
    // same entry are matched against them too.
    std::vector<tile> added;
    std::string numbers, attributes;
    for (std::size_t at = 0; at < words.size(); at += 8) {
      const tile t(words.begin() + static_cast<std::ptrdiff_t>(at),
                   words.begin() + static_cast<std::ptrdiff_t>(at + 8));
      // Every set tile unflipped first, then every one flipped across, down, both.
      std::optional<std::pair<std::size_t, int>> found;
      // Form is the outer loop, so an unflipped match with any tile wins over a flipped match with
      // an earlier tile; a symmetric tile therefore gets attribute 0. Form 3 sets both bits,
      // giving 0x60.
      for (int form = 0; form < (c.flips ? 4 : 1) && !found; ++form) {
        const bool across = form == 1 || form == 3, down = form >= 2;
        for (std::size_t n = 0; n < run.set.size() + added.size() && !found; ++n) {
          const tile& s = n < run.set.size() ? run.set[n] : added[n - run.set.size()];
          if (flip(s, across, down) == t) found = std::make_pair(n, (across ? 0x20 : 0) | (down ? 0x40 : 0));
        }
      }
      // An unmatched tile takes the next set number and no flip.
      if (!found) {
        added.push_back(t);
        found = std::make_pair(run.set.size() + added.size() - 1, 0);
      }
      // Map bytes wrap: with base 250, tile 7 is stored as 257 & 0xFF = 1.
      numbers += static_cast<char>((c.base + static_cast<int>(found->first)) & 0xFF);
      attributes += static_cast<char>(found->second);
    }
    const bool raw = e.name.ends_with(".tilemap");
    // 8 is the length of .tilemap, so left.tilemap gives the stem left and the attribute map
    // left.attrmap.
    const std::string stem = raw ? e.name.substr(0, e.name.size() - 8) : e.name;
    // The limit is tested once per entry with that entry's new tiles counted, and only exceeding
    // it skips, so a total equal to max_tiles converts; a skipped entry's raw files are expected
    // empty, its arrays absent and its new tiles dropped.
    if (run.set.size() + added.size() > static_cast<std::size_t>(c.max_tiles)) {
      run.skipped.push_back(e.name);
      if (raw) {
        run.raw_maps[e.name] = "";
        if (c.flips) run.raw_attributes[stem + ".attrmap"] = "";
      }
      continue;
    }
    // Only an accepted entry's tiles join the set, where later entries can match them.
    run.set.insert(run.set.end(), added.begin(), added.end());
    if (raw) {
      run.raw_maps[e.name] = numbers;
      if (c.flips) run.raw_attributes[stem + ".attrmap"] = attributes;
    } else {
      // Array maps go to the listing, each followed by NAME_attr when flips are on.
      run.listing += byte_array(e.name, numbers);
      if (c.flips) run.listing += byte_array(e.name + "_attr", attributes);
    }
  }
  return run;
}

std::string set_words(const std::vector<tile>& set) {
  std::vector<std::uint16_t> words;
  for (const tile& t : set) words.insert(words.end(), t.begin(), t.end());
  // An empty set expects an empty file, without calling reference_2bpp.
  return words.empty() ? std::string() : tilecut_test::reference_2bpp(words);
}

TEST(MapRun, EveryFormAgainstTheModel) {
  // The two regions share columns 16 to 31 of rows 0 to 23, so the second entry meets tiles that
  // the first one added.
  const std::vector<entry> two_sheets = {{0, 0, 32, 32, "left.tilemap"}, {16, 0, 48, 24, "right"}};
  const map_case cases[] = {
      {"repeats within and across entries, first-seen order", two_sheets},
      {"the set as an array", two_sheets, "tiles"},
      {"a region not a multiple of 8", {{3, 5, 29, 13, "odd.tilemap"}, {0, 0, 13, 8, "odd_array"}}},
      {"--base with a wrap past 255", two_sheets, "set.2bpp", 250},
      {"--flips: each flip, symmetric tiles unflipped", two_sheets, "set.2bpp", 0, 256, true},
      {"--flips with array maps and set", {{0, 0, 64, 32, "all"}, {8, 8, 16, 16, "part.tilemap"}},
       "tiles", 7, 256, true},
  };
  const std::vector<std::uint8_t> pixels = picture();
  for (const map_case& c : cases) {
    SCOPED_TRACE(c.what);
    temp_dir dir;
    dir.write("p.bmp", picture_file(pixels));
    std::string jobs;
    for (const entry& e : c.entries) {
      jobs += "p.bmp " + std::to_string(e.x) + " " + std::to_string(e.y) + " " + std::to_string(e.width) +
              " " + std::to_string(e.height) + " " + e.name + " 0 1 2 3\r\n";
    }
    dir.write("format.txt", jobs);
    // Every option is passed, even when it holds the default.
    std::vector<std::string> options{"-w", "--tileset", c.set, "--base", std::to_string(c.base),
                                     "--max-tiles", std::to_string(c.max_tiles)};
    if (c.flips) options.push_back("--flips");
    const auto result = tilecut_test::run_tilecut(dir, options);
    const expected_run want = model(c, pixels);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.error, "");
    // An empty expected set would make the set comparisons below prove nothing.
    ASSERT_FALSE(want.set.empty());
    std::string listing = want.listing;
    // A set named .2bpp is a file of its own; any other name makes the set an array placed after
    // the maps in the listing.
    if (c.set.ends_with(".2bpp")) {
      EXPECT_EQ(dir.read(c.set), set_words(want.set));
    } else {
      std::vector<std::uint16_t> words;
      for (const tile& t : want.set) words.insert(words.end(), t.begin(), t.end());
      listing += tilecut_test::reference_array(c.set, words);
    }
    EXPECT_EQ(dir.read("output.txt"), listing);
    for (const auto& [name, bytes] : want.raw_maps) {
      EXPECT_EQ(dir.read(name), bytes) << name;
    }
    for (const auto& [name, bytes] : want.raw_attributes) {
      EXPECT_EQ(dir.read(name), bytes) << name;
    }
    // Without --flips no attribute map may be written.
    if (!c.flips) {
      EXPECT_FALSE(dir.read("left.attrmap").has_value());
    }
  }
}

// --max-tiles reached exactly converts; passed, the entry is skipped whole,
// its raw map left empty, and the entries after it go on.
TEST(MapRun, MaxTilesSkipsAnEntryWhole) {
  const std::vector<std::uint8_t> pixels = picture();
  map_case c{"", {{0, 0, 16, 8, "a.tilemap"}, {0, 0, 64, 32, "all.tilemap"}, {0, 0, 8, 8, "again"}}};
  const expected_run unlimited = model(c, pixels);
  // after_first is the set size after the first entry alone; the third entry reuses the first
  // entry's top-left tile, so the second entry alone brings all - after_first new tiles.
  const int after_first = static_cast<int>(model({"", {c.entries[0]}}, pixels).set.size());
  ASSERT_LT(after_first, static_cast<int>(unlimited.set.size()));
  const int all = static_cast<int>(unlimited.set.size());
  // With all, every entry converts; all - 1 and after_first both leave room only for the first
  // entry's tiles, so the second entry is skipped whole and the third, which needs no new tile,
  // still converts.
  for (const int max_tiles : {all, all - 1, after_first}) {
    SCOPED_TRACE(max_tiles);
    c.max_tiles = max_tiles;
    const expected_run want = model(c, pixels);
    temp_dir dir;
    dir.write("p.bmp", picture_file(pixels));
    dir.write("format.txt", "p.bmp 0 0 16 8 a.tilemap 0 1 2 3\np.bmp 0 0 64 32 all.tilemap 0 1 2 3\n"
                            "p.bmp 0 0 8 8 again 0 1 2 3\n");
    const auto result = tilecut_test::run_tilecut(
        dir, {"-w", "--tileset", "set.2bpp", "--max-tiles", std::to_string(max_tiles)});
    EXPECT_EQ(dir.read("set.2bpp"), set_words(want.set));
    // A skipped raw map is expected as an empty file.
    EXPECT_EQ(dir.read("all.tilemap"), want.raw_maps.at("all.tilemap"));
    EXPECT_EQ(dir.read("output.txt"), want.listing);
    if (want.skipped.empty()) {
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.error, "");
    } else {
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.error,
                "format.txt:2: error: all.tilemap: its " + std::to_string(static_cast<int>(unlimited.set.size()) - after_first) +
                    " new tiles do not fit the tile set, which holds " + std::to_string(after_first) +
                    " of at most " + std::to_string(max_tiles) + "\n"
                    "tilecut: 1 of 3 entries skipped\n");
    }
  }
}

// Tile files name tiles, not maps: such an entry is skipped and its file not
// made; the options of a map run are usage errors without --tileset.
TEST(MapRun, TileNamesAndOptionsWithoutASet) {
  temp_dir dir;
  tilecut_test::bmp_layout bmp;
  bmp.pixels.assign(64, 1);
  dir.write("p.bmp", tilecut_test::build_bmp(bmp));
  // Every pixel is 1, so there is one tile and c's map is the single byte 0x00.
  dir.write("format.txt", "p.bmp 0 0 8 8 a.fr 0 1 2 3\np.bmp 0 0 8 8 b.2bpp 0 1 2 3\np.bmp 0 0 8 8 c 0 1 2 3\n");
  const auto result = tilecut_test::run_tilecut(dir, {"--tileset", "set.2bpp"});
  EXPECT_EQ(result.error,
            "format.txt:1: error: a.fr: names tiles, not a map (a run with --tileset writes maps to "
            ".tilemap files and arrays)\n"
            "format.txt:2: error: b.2bpp: names tiles, not a map (a run with --tileset writes maps to "
            ".tilemap files and arrays)\n"
            "tilecut: 2 of 3 entries skipped\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_FALSE(dir.read("a.fr").has_value());
  EXPECT_FALSE(dir.read("b.2bpp").has_value());
  EXPECT_EQ(dir.read("output.txt"), "const unsigned char c[]={\r\n\t0x00, \r\n};\r\n");

  // Map options without --tileset, a set name ending in .fr.2bpp, base 256, and max tiles of 0 or
  // 257 must each be refused with status 2 before any listing is written; the other tests run with
  // base 250 and 256 tiles.
  const std::vector<std::vector<std::string>> usage = {
      {"--base", "1"}, {"--max-tiles", "8"}, {"--flips"}, {"--tileset", "s.fr.2bpp"},
      {"--tileset", "s", "--base", "256"}, {"--tileset", "s", "--max-tiles", "0"},
      {"--tileset", "s", "--max-tiles", "257"}};
  for (const auto& arguments : usage) {
    temp_dir other;
    const auto refused = tilecut_test::run_tilecut(other, arguments);
    EXPECT_EQ(refused.status, 2) << arguments[0];
    EXPECT_TRUE(refused.error.starts_with("tilecut: error: ")) << refused.error;
    EXPECT_FALSE(other.read("output.txt").has_value());
  }
}

// A run that stops at a missing bitmap still writes the set it gathered, and
// the dependency file names the set, each map and each attribute map.
TEST(MapRun, TheSetIsWrittenAlsoWhenTheRunStops) {
  const std::vector<std::uint8_t> pixels = picture();
  temp_dir dir;
  dir.write("p.bmp", picture_file(pixels));
  dir.write("format.txt", "p.bmp 0 0 16 8 a.tilemap 0 1 2 3\nnope.bmp 0 0 8 8 b.tilemap 0 1 2 3\n");
  const auto result =
      tilecut_test::run_tilecut(dir, {"--tileset", "set.2bpp", "--flips", "--depfile", "deps.d"});
  // 255 marks the stop at nope.bmp; the set still holds the first entry's tiles.
  EXPECT_EQ(result.status, 255);
  const map_case first{"", {{0, 0, 16, 8, "a.tilemap"}}, "set.2bpp", 0, 256, true};
  const expected_run want = model(first, pixels);
  EXPECT_EQ(dir.read("set.2bpp"), set_words(want.set));
  EXPECT_EQ(dir.read("a.tilemap"), want.raw_maps.at("a.tilemap"));
  // b.tilemap is expected to exist and be empty.
  EXPECT_EQ(dir.read("b.tilemap"), "");
  const std::string rule = dir.read("deps.d").value_or("");
  // Every map, attribute map and the set must appear among the targets before the first colon, b's
  // included even though its entry never converted.
  for (const char* target : {"a.tilemap", "a.attrmap", "b.tilemap", "b.attrmap", "set.2bpp"}) {
    EXPECT_NE(rule.substr(0, rule.find(':')).find(target), std::string::npos) << target << "\n" << rule;
  }
}

}  // namespace
