// --palette: every picture matched by colour. The same picture as an indexed
// bitmap, a PNG whose palette is in another order, and full-colour PNGs of
// every kind give the same tiles; unlisted colours, half-transparent pixels
// and bad lists each get their message.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "support/bmp_builder.h"
#include "support/cp932.h"
#include "support/png_builder.h"
#include "support/tilecut_process.h"

namespace {

using tilecut_test::cp932;
using tilecut_test::png_layout;

// The 29 x 19 size is not a multiple of 8 in either direction, and bitmap rows need padding. At 24
// bits a row holds 87 bytes and is stored as 88.
constexpr std::uint32_t width = 29;
constexpr std::uint32_t height = 19;

// Four greys, so that grey pictures hold them too: value k has grey[k].
constexpr std::uint8_t grey[4] = {255, 170, 85, 0};
// Position k of this list is grey[k], which is also the palette index k in indexed_bitmap. So a
// correct colour match puts each pixel at the index the reference run reads directly.
const std::string listed = "#fff,#aaaaaa,#555555,#000";

std::vector<std::uint8_t> picture_values() {
  // The fixed seed gives every call the same values, on every platform, because std::mt19937's
  // sequence is fixed by the standard. Each test can therefore rebuild the picture and the
  // reference independently.
  std::mt19937 random(23);
  std::vector<std::uint8_t> values(std::size_t{width} * height);
  // Taking the result modulo 4 keeps each value a valid index, 0 to 3, into grey and primaries.
  for (std::uint8_t& v : values) v = static_cast<std::uint8_t>(random() % 4);
  return values;
}

// Builds the reference picture. Pixel values are stored as palette indices, so a run without
// --palette needs no colour matching.
std::string indexed_bitmap(const std::vector<std::uint8_t>& values) {
  tilecut_test::bmp_layout bmp;
  bmp.width = width;
  bmp.height = height;
  bmp.pixels = values;
  bmp.palette_entries = 4;
  // Repeats one grey in all three channels: 170 * 0x010101 gives 0xAAAAAA.
  bmp.rgb = [](std::uint32_t n) { return grey[n] * 0x010101u; };
  return tilecut_test::build_bmp(bmp);
}

// The picture with `channels` samples a pixel, made by `sample`.
png_layout png_of(std::uint8_t colour_type, std::uint8_t depth, bool interlaced,
                  const std::vector<std::uint8_t>& values,
                  const std::function<std::vector<std::uint8_t>(std::size_t, std::uint8_t)>& sample) {
  png_layout png;
  png.width = width;
  png.height = height;
  png.colour_type = colour_type;
  png.bit_depth = depth;
  png.interlaced = interlaced;
  // Concatenates each pixel's sample bytes in raster order. sample receives the pixel's index i =
  // y * width + x, so a case can change a single pixel.
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::vector<std::uint8_t> s = sample(i, values[i]);
    png.samples.insert(png.samples.end(), s.begin(), s.end());
  }
  return png;
}

// Three CR LF entries on picture s, writing a, b.fr and c.2bpp. The regions are (2, 1) 24 x 16,
// (3, 2) 21 x 16 and (0, 3) 13 x 9. Walked in whole 8-pixel tiles, they cover x 2..25 and y 1..16;
// x 3..26 and y 2..17; and x 0..15 and y 3..18.
const std::string jobs =
    "s 2 1 24 16 a 0 1 2 3\r\ns 3 2 21 16 b.fr 3 2 1 0\r\ns 0 3 13 9 c.2bpp 2 0 3 1\r\n";

// What a run with options says of the two regions that are not whole tiles.
const std::string b_partial_tile =
    "format.txt:2: warning: s: the region, 21 x 16, is not a multiple of 8: its last tiles take "
    "48 pixels from outside it [-Wpartial-tile]\n";
// Rounded up to whole tiles, 13 x 9 becomes 16 x 16: 256 - 117 = 139 extra pixels. For b, 21 x 16
// becomes 24 x 16, adding 48.
const std::string c_partial_tile =
    "format.txt:3: warning: s: the region, 13 x 9, is not a multiple of 8: its last tiles take "
    "139 pixels from outside it [-Wpartial-tile]\n";
const std::string partial_tiles = b_partial_tile + c_partial_tile;

// status, output and error come from the process; the other three fields hold the contents of the
// produced files.
struct outputs {
  int status = 0;
  std::string output, error;  // standard output and standard error
  std::string listing, fr, raw;
};

outputs convert(const std::string& picture, const std::vector<std::string>& options,
                const std::vector<std::pair<std::string, std::string>>& files = {}) {
  // Each call gets its own fresh directory, so no file is left over from a previous run.
  tilecut_test::temp_dir dir;
  dir.write("s", picture);
  // The extra files are written after the picture and before format.txt, so none of them can
  // replace the job list.
  for (const auto& [name, bytes] : files) dir.write(name, bytes);
  dir.write("format.txt", jobs);
  const auto result = tilecut_test::run_tilecut(dir, options);
  // A file that was not produced reads back as "". The tests then compare it as empty instead of
  // failing on a missing optional.
  return {result.status,
          result.output,
          result.error,
          dir.read("output.txt").value_or(""),
          dir.read("b.fr").value_or(""),
          dir.read("c.2bpp").value_or("")};
}

TEST(Palette, EveryFormOfThePictureGivesTheSameTiles) {
  const std::vector<std::uint8_t> values = picture_values();
  // The reference is the indexed bitmap converted without --palette. Its error text is not
  // checked, only its status and files.
  const outputs want = convert(indexed_bitmap(values), {});
  ASSERT_EQ(want.status, 0);

  // A palette in another order: index 3 - k holds the colour of value k.
  png_layout reordered = png_of(3, 8, false, values, [](std::size_t, std::uint8_t v) {
    return std::vector<std::uint8_t>{static_cast<std::uint8_t>(3 - v)};
  });
  // The palette runs black, dark, light, white. Value 1 (grey 170) is stored as index 3 - 1 = 2,
  // and entry 2 is 170, 170, 170. The conversion must therefore go by colour, not by index.
  reordered.palette = {0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255};
  const auto rgb = [](std::size_t, std::uint8_t v) {
    return std::vector<std::uint8_t>{grey[v], grey[v], grey[v]};
  };
  const auto rgba = [](std::size_t, std::uint8_t v) {
    return std::vector<std::uint8_t>{grey[v], grey[v], grey[v], 255};
  };
  const auto grey_alpha = [](std::size_t, std::uint8_t v) {
    return std::vector<std::uint8_t>{grey[v], 255};
  };
  // A 2-bit grey picture whose samples are the greys' levels: 3 - k.
  const auto grey_levels = [](std::size_t, std::uint8_t v) {
    // Two-bit grey levels 0 to 3 stand for 0, 85, 170 and 255. Level 3 - k is grey[k]: value 0
    // becomes level 3, which is 255.
    return std::vector<std::uint8_t>{static_cast<std::uint8_t>(3 - v)};
  };
  struct Case {
    const char* what;
    std::string picture;
  };
  const Case cases[] = {
      {"the indexed bitmap", indexed_bitmap(values)},
      {"a palette PNG in another order", tilecut_test::build_png(reordered)},
      {"RGB, 8 bits", tilecut_test::build_png(png_of(2, 8, false, values, rgb))},
      {"RGB, 16 bits, interlaced", tilecut_test::build_png(png_of(2, 16, true, values, rgb))},
      {"RGBA, 8 bits", tilecut_test::build_png(png_of(6, 8, false, values, rgba))},
      {"RGBA, 16 bits", tilecut_test::build_png(png_of(6, 16, false, values, rgba))},
      {"grey and alpha, 8 bits, interlaced",
       tilecut_test::build_png(png_of(4, 8, true, values, grey_alpha))},
      {"grey, 2 bits", tilecut_test::build_png(png_of(0, 2, false, values, grey_levels))},
      {"grey, 16 bits", tilecut_test::build_png(png_of(0, 16, false, values, [](std::size_t, std::uint8_t v) {
         return std::vector<std::uint8_t>{grey[v]};
       }))},
  };
  // Every form must give byte-for-byte the reference files. The only messages allowed are the two
  // partial-tile warnings.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const outputs got = convert(c.picture, {"--palette", listed});
    EXPECT_EQ(got.output, "");
    EXPECT_EQ(got.error, partial_tiles);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.listing, want.listing);
    EXPECT_EQ(got.fr, want.fr);
    EXPECT_EQ(got.raw, want.raw);
  }
}

TEST(Palette, ListsAndFilesOfEveryFormSayTheSame) {
  const std::vector<std::uint8_t> values = picture_values();
  // A single 8-bit RGB picture is used for every case, so any difference comes from how the list
  // is given.
  const std::string picture =
      tilecut_test::build_png(png_of(2, 8, false, values, [](std::size_t, std::uint8_t v) {
        return std::vector<std::uint8_t>{grey[v], grey[v], grey[v]};
      }));
  const outputs want = convert(indexed_bitmap(values), {});
  struct Case {
    const char* what;
    std::string argument;
    std::string file;  // written as the argument's name, when not empty
  };
  const Case cases[] = {
      {"long and short forms, either case", "#FFF,#AaAaAa,#555,#000000", ""},
      {"a file of colours, LF", "colours.txt", "#ffffff\n#aaaaaa\n#555555\n#000000\n"},
      {"a file of colours, CR LF, blank lines, no #", "colours.hex",
       "ffffff\r\n\r\nAAAAAA\r\n555555\r\n000000"},
      {"a GIMP palette", "greys.gpl",
       "GIMP Palette\nName: greys\nColumns: 4\n#\n255 255 255\twhite\n170 170 170\tlight\n"
       "85  85  85\tdark\n  0   0   0\tblack\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<std::string, std::string>> files;
    // When a case has file contents, they are written under the argument's own name, and the
    // argument is read as a path. Otherwise the argument itself must parse as colours.
    if (!c.file.empty()) files.emplace_back(c.argument, c.file);
    const outputs got = convert(picture, {"--palette", c.argument}, files);
    EXPECT_EQ(got.output, "");
    EXPECT_EQ(got.error, partial_tiles);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.listing, want.listing);
    // raw is not compared here; listing and b.fr are enough to show the list was read the same
    // way.
    EXPECT_EQ(got.fr, want.fr);
  }
}

// Pixels of alpha 0 take the position of `transparent`, whether an alpha
// channel or tRNS says so (a 16-bit grey tRNS names a whole sample, not its
// high byte); the FR shade of a colour index naming it is 0.
TEST(Palette, TransparentPixelsTakeTheirPosition) {
  const std::vector<std::uint8_t> values = picture_values();
  const auto level = [](std::size_t, std::uint8_t v) { return std::vector<std::uint8_t>{grey[v]}; };
  png_layout palette = png_of(3, 8, false, values, [](std::size_t, std::uint8_t v) {
    return std::vector<std::uint8_t>{v};
  });
  // The tRNS alphas are 255 for index 0 and 0 for index 1. PNG treats indices beyond the tRNS
  // entries as opaque, so only value-1 pixels are transparent.
  palette.extra_chunks = {{"tRNS", std::string("\xff\x00", 2)}};
  png_layout grey8 = png_of(0, 8, false, values, level);
  // A grey tRNS holds one 16-bit sample value; 0x00aa is 170, which is grey[1].
  grey8.extra_chunks = {{"tRNS", std::string("\x00\xaa", 2)}};
  png_layout grey16 = png_of(0, 16, true, values, level);  // samples 0xVV5A
  // 0xaa5a equals the full sample of value-1 pixels and no other.
  grey16.extra_chunks = {{"tRNS", std::string("\xaa\x5a", 2)}};
  struct Case {
    const char* what;
    std::string picture;
  };
  const Case cases[] = {
      {"RGBA, any colour at alpha 0",
       tilecut_test::build_png(png_of(6, 8, false, values, [](std::size_t, std::uint8_t v) {
         // Value-1 pixels get an arbitrary colour at alpha 0. The colour must be ignored, because
         // transparency alone decides the position.
         if (v == 1) return std::vector<std::uint8_t>{200, 30, 40, 0};
         return std::vector<std::uint8_t>{grey[v], grey[v], grey[v], 255};
       }))},
      {"palette with tRNS", tilecut_test::build_png(palette)},
      {"grey, 8 bits, with tRNS", tilecut_test::build_png(grey8)},
      {"grey, 16 bits, interlaced, with tRNS", tilecut_test::build_png(grey16)},
  };
  const outputs want = convert(indexed_bitmap(values), {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Position 1 is now transparent. Value-1 pixels land there, which is index 1 in the reference
    // bitmap.
    const outputs got = convert(c.picture, {"--palette", "#fff,transparent,#555,#000"});
    EXPECT_EQ(got.output, "");
    EXPECT_EQ(got.error, partial_tiles);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.listing, want.listing);
    EXPECT_EQ(got.raw, want.raw);
    // b.fr: colour indices 3 2 1 0, shades 255 minus blue, 0 for transparent.
    ASSERT_GE(got.fr.size(), 16u);
    // The four header shades follow colour indices 3 2 1 0. #000 gives 255 - 0 = 255, #555 gives
    // 255 - 85 = 0xaa, transparent gives 0, and #fff gives 255 - 255 = 0.
    EXPECT_EQ(got.fr.substr(12, 4), std::string("\xff\xaa\x00\x00", 4));
    EXPECT_EQ(got.fr.substr(16), want.fr.substr(16));
  }
}

TEST(Palette, PixelsTheListLacksSkipTheEntryWithTheirPlace) {
  const std::vector<std::uint8_t> values = picture_values();
  // Pixel (2, 1) is red, in a's tiles alone; (20, 10) half transparent, in
  // a's and b.fr's; (27, 17) unlisted but outside every walked tile.
  const auto marked = [](std::size_t i, std::uint8_t v) {
    // Pixel (x, y) is index y * width + x, so (2, 1) is 1 * 29 + 2 = 31. It lies only in a's
    // walked area, because b starts at x 3 and c at y 3.
    if (i == 1 * width + 2) return std::vector<std::uint8_t>{200, 30, 40, 255};
    if (i == 10 * width + 20) return std::vector<std::uint8_t>{0, 0, 0, 128};
    // (27, 17) is past every walked column, which ends at x 26. An unlisted colour there must not
    // be reported.
    if (i == 17 * width + 27) return std::vector<std::uint8_t>{1, 2, 3, 255};
    return std::vector<std::uint8_t>{grey[v], grey[v], grey[v], 255};
  };
  const std::string rgba = tilecut_test::build_png(png_of(6, 8, false, values, marked));
  png_layout short_plte = png_of(3, 8, false, values, [](std::size_t i, std::uint8_t v) {
    // Only (7, 6) gets index 9. It lies inside all three walked areas, so every entry reports it.
    return std::vector<std::uint8_t>{static_cast<std::uint8_t>(i == 6 * width + 7 ? 9 : v)};
  });
  struct Case {
    const char* what;
    std::string picture;
    std::string palette;
    std::string messages;  // on standard error
  };
  const std::string index_9 =
      ": error: s: the pixel at (7, 6) index 9 has a colour that "
      "--palette does not list\n";
  // (3, 3) is the first column and row of b's area and lies inside a's and c's as well, so all
  // three entries fail.
  const std::string transparent =
      ": error: s: the pixel at (3, 3) transparent has a colour "
      "that --palette does not list\n";
  const Case cases[] = {
      {"an unlisted colour and a half-transparent pixel", rgba, listed,
       "format.txt:1: error: s: the pixel at (2, 1) #c81e28 has a colour that --palette does not "
       "list\n"
       "format.txt:2: error: s: the pixel at (20, 10) 128 (position, alpha) is neither opaque nor "
       "transparent\n" +
           c_partial_tile +  // c.2bpp converts
           "tilecut: 2 of 3 entries skipped\n"},
      {"an index PLTE does not hold", tilecut_test::build_png(short_plte), listed,
       "format.txt:1" + index_9 + "format.txt:2" + index_9 + "format.txt:3" + index_9 +
           "tilecut: 3 of 3 entries skipped\n"},
      {"a transparent pixel and no transparent in the list",
       tilecut_test::build_png(png_of(4, 8, false, values,
                                      [](std::size_t i, std::uint8_t v) {
                                        return std::vector<std::uint8_t>{
                                            grey[v], static_cast<std::uint8_t>(i == 3 * width + 3 ? 0 : 255)};
                                      })),
       listed,
       "format.txt:1" + transparent + "format.txt:2" + transparent + "format.txt:3" + transparent +
           "tilecut: 3 of 3 entries skipped\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const outputs got = convert(c.picture, {"--palette", c.palette});
    EXPECT_EQ(got.output, "");
    EXPECT_EQ(got.error, c.messages);
    // Status 1 means some entries were skipped, as opposed to the usage errors of the next test.
    EXPECT_EQ(got.status, 1);
  }
}

TEST(Palette, BadListsAreUsageErrors) {
  // 257 colours, each a different one: #000000 to #000100.
  std::string many;
  // i runs from 0 to 256, giving 257 distinct colours, #000000 to #000100. "#000100\n" plus its
  // NUL fits in 16 bytes.
  for (int i = 0; i < 257; ++i) {
    char colour[16];
    std::snprintf(colour, sizeof colour, "#%06x\n", i);
    many += colour;
  }
  struct Case {
    const char* what;
    std::string argument;
    std::string file;
    std::string reason;  // after "tilecut: error: --palette: ", before "; see --help"
  };
  const std::string unreadable = "neither a list of colours nor a palette file that can be read";
  const Case cases[] = {
      {"no such file", "none.txt", "", unreadable},
      {"a token that is no colour", "#fff,#ggg", "", unreadable},
      {"five digits", "#12345", "", unreadable},
      {"a line that is no colour", "c.txt", "#ffffff\nred\n", "line 2 is no colour"},
      {"a GIMP line that is no colour", "c.gpl", "GIMP Palette\n255 255\n", "line 2 is no colour"},
      {"more than 256 colours", "c.txt", many, "more than 256 colours"},
      {"a colour twice", "#fff,#FFFFFF", "", "#ffffff is listed twice"},
      {"transparent twice", "transparent,#000,transparent", "", "transparent is listed twice"},
      {"an empty file", "c.txt", "\n\n", "no colour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tilecut_test::temp_dir dir;
    if (!c.file.empty()) dir.write(c.argument, c.file);
    // The palette file is written before the picture, and no case uses the names s or format.txt.
    dir.write("s", indexed_bitmap(picture_values()));
    dir.write("format.txt", jobs);
    const auto result = tilecut_test::run_tilecut(dir, {"--palette", c.argument});
    // Status 2 and the absence of output.txt show the list is rejected before any entry runs.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.error, "tilecut: error: --palette: " + c.reason + "; see --help\n");
    EXPECT_EQ(dir.read("output.txt"), std::nullopt);
  }
}

}  // namespace

namespace {

// Colours every channel depth holds exactly, 5 bits too: value k has colour
// primaries[k].
constexpr std::uint32_t primaries[4] = {0xFFFFFF, 0xFF0000, 0x0000FF, 0x000000};

// Writes the value little-endian, as BMP headers store it.
void put_u32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void put_u16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// A full-colour bitmap, rows bottom-up: `pixel` gives each pixel's stored
// bits; `masks` (red, green, blue, alpha) are written as bit fields when set,
// after the 40-byte header or inside a 124-byte one.
std::string full_colour_bitmap(std::uint16_t bit_count, std::uint32_t info_size,
                               const std::vector<std::uint32_t>& masks,
                               const std::function<std::uint32_t(std::size_t)>& pixel) {
  // Rows are padded to a multiple of 4 bytes. At 16 bits, 29 pixels take 58 bytes and a 60-byte
  // stride.
  const std::uint32_t stride = ((width * bit_count + 31) / 32) * 4;
  std::string pixels;
  for (std::uint32_t row = 0; row < height; ++row) {
    // Bitmaps store the bottom row first, so the first stored row is y = 18.
    const std::uint32_t y = height - 1 - row;
    std::string line;
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t bits = pixel(std::size_t{y} * width + x);
      // Writes the low bit_count / 8 bytes, least significant first. At 24 bits, 0xFF0000 is
      // stored as 00 00 FF, the blue, green, red order BMP uses.
      for (std::uint32_t i = 0; i < bit_count / 8u; ++i) line += static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    line.resize(stride, '\0');
    pixels += line;
  }
  const bool bitfields = !masks.empty();
  // With a 40-byte header, the masks follow it, taking 12 or 16 extra bytes. A 124-byte header
  // holds them itself, at byte 40, where the loop below writes them.
  const std::uint32_t after_header = bitfields && info_size == 40 ? 4 * static_cast<std::uint32_t>(masks.size()) : 0;
  const std::uint32_t offset = 14 + info_size + after_header;
  std::string file = "BM";
  put_u32(file, offset + static_cast<std::uint32_t>(pixels.size()));
  put_u32(file, 0);
  put_u32(file, offset);
  std::string info;
  put_u32(info, info_size);
  put_u32(info, width);
  put_u32(info, height);
  put_u16(info, 1);
  put_u16(info, bit_count);
  // Compression is 6 (BI_ALPHABITFIELDS) for four masks after a 40-byte header, 3 (BI_BITFIELDS)
  // for other masks, and 0 (BI_RGB) with none.
  put_u32(info, bitfields ? (masks.size() == 4 && info_size == 40 ? 6 : 3) : 0);
  put_u32(info, static_cast<std::uint32_t>(pixels.size()));
  // These are the horizontal and vertical resolution fields. The colours-used and
  // colours-important fields after them stay 0.
  put_u32(info, 2835);
  put_u32(info, 2835);
  put_u32(info, 0);
  put_u32(info, 0);
  for (std::uint32_t mask : masks) put_u32(info, mask);
  // Zero-fills the rest of a 124-byte header past the masks. For a 40-byte header, this only
  // covers the masks already written.
  info.resize(info_size + after_header, '\0');
  return file + info + pixels;
}

TEST(Palette, FullColourBitmapsConvertByColourAndAreRefusedWithout) {
  const std::vector<std::uint8_t> values = picture_values();
  tilecut_test::bmp_layout indexed;
  indexed.width = width;
  indexed.height = height;
  indexed.pixels = values;
  indexed.palette_entries = 4;
  indexed.rgb = [](std::uint32_t n) { return primaries[n]; };
  // The reference palette is primaries, matching list, so full-colour pixels must map to the same
  // indices.
  const outputs want = convert(tilecut_test::build_bmp(indexed), {});
  const std::string list = "#fff,#f00,#00f,#000";
  const auto colour = [&values](std::size_t i) { return primaries[values[i]]; };
  // Keeps the top bits of each channel. White with red_shift 10 and 5 green bits gives 31 << 10 |
  // 31 << 5 | 31 = 0x7FFF. Red with shift 11 gives 0xF800.
  const auto five_bits = [](std::uint32_t rgb, int red_shift, int green_bits) {
    const std::uint32_t r = (rgb >> 16 & 0xFF) >> 3, g = (rgb >> 8 & 0xFF) >> (8 - green_bits),
                        b = (rgb & 0xFF) >> 3;
    return r << red_shift | g << 5 | b;
  };
  struct Case {
    const char* what;
    std::string picture;
  };
  const Case cases[] = {
      {"24 bits", full_colour_bitmap(24, 40, {}, colour)},
      {"32 bits, the fourth byte no alpha",
       full_colour_bitmap(32, 40, {}, [&](std::size_t i) { return colour(i) | 0x37000000u; })},
      {"32 bits, a 124-byte header with an alpha mask",
       full_colour_bitmap(32, 124, {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF},
                          [&](std::size_t i) {
                            const std::uint32_t c = colour(i);
                            // Places blue in the top byte, then green, then red, with alpha 0xFF
                            // last, matching the masks given for this case.
                            return (c & 0xFF) << 24 | (c >> 8 & 0xFF) << 16 | (c >> 16) << 8 | 0xFF;
                          })},
      {"16 bits, 5-5-5", full_colour_bitmap(16, 40, {}, [&](std::size_t i) { return five_bits(colour(i), 10, 5); })},
      {"16 bits, 5-6-5 bit fields",
       full_colour_bitmap(16, 40, {0xF800, 0x07E0, 0x001F},
                          [&](std::size_t i) { return five_bits(colour(i), 11, 6); })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const outputs got = convert(c.picture, {"--palette", list});
    EXPECT_EQ(got.output, "");
    EXPECT_EQ(got.error, partial_tiles);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.listing, want.listing);
    // Only b.fr's bytes from 16 on are compared with the reference.
    EXPECT_EQ(got.fr.substr(16), want.fr.substr(16));
    EXPECT_EQ(got.raw, want.raw);
    // Without --palette, each full-colour bitmap is refused once per entry. The messages go to
    // standard output in CP932, with nothing on standard error.
    const outputs refused = convert(c.picture, {});
    EXPECT_EQ(refused.output,
              cp932("２５６色ではありません\n２５６色ではありません\n２５６色ではありません\n"));
    EXPECT_EQ(refused.error, "");
  }
  // Alpha 0 from the alpha mask takes `transparent`'s position.
  const std::string with_alpha = full_colour_bitmap(
      32, 124, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
      [&](std::size_t i) { return values[i] == 1 ? 0x00123456u : colour(i) | 0xFF000000u; });
  const outputs got = convert(with_alpha, {"--palette", "#fff,transparent,#00f,#000"});
  EXPECT_EQ(got.output, "");
  EXPECT_EQ(got.error, partial_tiles);
  EXPECT_EQ(got.status, 0);
  // Only the listing is compared, which shows that each pixel landed at the same position as in
  // the reference.
  EXPECT_EQ(got.listing, want.listing);
}

}  // namespace
