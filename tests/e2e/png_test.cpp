// PNG pictures: every colour type and bit depth a picture of colour indices
// fits, interlaced or not, every filter, split image data and ancillary
// chunks give the tiles of the same picture as a BMP; damaged and hostile
// files each get their message.
#include <gtest/gtest.h>

#include <chrono>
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

constexpr std::uint32_t width = 37;  // not a whole number of tiles, nor of bytes at 1 to 4 bits
// 21 rows are two whole tiles and 5 more. c.fr's region, starting at y 5 with height 16, ends
// exactly at the bottom edge.
constexpr std::uint32_t height = 21;

// A fixed seed gives the same pixels on every call, so the BMP and each PNG are built from one
// picture. A values of 2 gives only 0 and 1, which fit the 1-bit forms; a values of 4 gives 0 to
// 3.
std::vector<std::uint8_t> picture_values(unsigned values) {
  std::mt19937 random(11);
  std::vector<std::uint8_t> pixels(std::size_t{width} * height);
  for (std::uint8_t& p : pixels) p = static_cast<std::uint8_t>(random() % values);
  return pixels;
}

// Entries of every output kind over the picture, with colour indices that
// name values out of order, one that no pixel has and one past 255.
std::string entries(const std::string& picture) {
  // Region b, at 4, 3 and sized 25 by 13, sits off the tile grid in every coordinate. Names
  // without .fr or .2bpp become arrays in output.txt, which convert returns as the listing.
  return picture + " 3 2 32 16 a 0 1 2 3\r\n" + picture + " 4 3 25 13 b 3 1 0 2\r\n" + picture +
         " 5 5 29 16 c.fr 3 2 1 0\r\n" + picture + " 8 0 24 8 d.fr 1 300 7 0\r\n" + picture +
         " 0 5 16 13 e.2bpp 2 0 1 3\r\n";
}

struct outputs {
  std::string listing, fr_c, fr_d, raw;
};

// Each output is read with value_or(""), so a missing file compares as empty instead of stopping
// the test. Status and standard output are checked here, but the error stream is not.
outputs convert(const std::string& name, const std::string& file) {
  tilecut_test::temp_dir dir;
  dir.write(name, file);
  dir.write("format.txt", entries(name));
  const auto result = tilecut_test::run_tilecut(dir);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.status, 0);
  return {dir.read("output.txt").value_or(""), dir.read("c.fr").value_or(""),
          dir.read("d.fr").value_or(""), dir.read("e.2bpp").value_or("")};
}

// The FR file with its shade bytes set.
std::string with_shades(std::string fr, std::vector<std::uint8_t> shades) {
  // Writes the four shades into bytes 12 to 15, one per colour-index slot in entry order, and
  // keeps every other byte of the reference file.
  for (std::size_t k = 0; k < 4; ++k) fr[12 + k] = static_cast<char>(shades[k]);
  return fr;
}

TEST(Png, EveryFormGivesTheTilesOfTheSameBitmap) {
  // With 4 values the 1-bit forms are left out, since a 1-bit sample holds only 0 or 1.
  for (const unsigned values : {2u, 4u}) {
    const std::vector<std::uint8_t> pixels = picture_values(values);
    tilecut_test::bmp_layout bmp;
    bmp.width = static_cast<std::int32_t>(width);
    bmp.height = static_cast<std::int32_t>(height);
    bmp.pixels = pixels;
    // The PNGs' palette: four entries, blues 255, 170, 85, 0.
    bmp.palette_entries = 4;
    bmp.blue = [](std::uint32_t n) { return static_cast<std::uint8_t>(255 - 85 * n); };
    // The BMP holding the same pixels gives the outputs that every PNG form must match.
    const outputs want = convert("s.bmp", tilecut_test::build_bmp(bmp));

    struct form {
      std::uint8_t colour_type, bit_depth;
    };
    // In PNG, colour type 3 is a palette and 0 is grey. 16 bits is tried only for grey, because
    // the damaged-file test treats a palette at 16 bits as invalid.
    std::vector<form> forms = {{3, 8}, {3, 4}, {3, 2}, {0, 8}, {0, 16}, {0, 4}, {0, 2}};
    if (values == 2) forms.insert(forms.end(), {{3, 1}, {0, 1}});
    for (const form& f : forms) {
      for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(::testing::Message() << values << " values, colour type " << int{f.colour_type}
                                          << ", " << int{f.bit_depth} << " bits"
                                          << (interlaced ? ", interlaced" : ""));
        png_layout png;
        png.width = width;
        png.height = height;
        png.colour_type = f.colour_type;
        png.bit_depth = f.bit_depth;
        png.interlaced = interlaced;
        png.samples = pixels;
        // Three IDAT chunks make the reader join the compressed stream across chunks.
        png.image_data_chunks = 3;
        // Ancillary chunks, an APNG's animation control among them, are passed over.
        png.extra_chunks = {{"tEXt", std::string("Comment\0made by a test", 22)},
                            {"acTL", std::string(8, '\0')}};
        const outputs got = convert("s.png", tilecut_test::build_png(png));
        // The listing and raw file depend only on the pixel values and the colour indices, so they
        // match for every form.
        EXPECT_EQ(got.listing, want.listing);
        EXPECT_EQ(got.raw, want.raw);
        if (f.colour_type == 3) {
          // The PLTE's blues are the bitmap's: the FR files are the same.
          EXPECT_EQ(got.fr_c, want.fr_c);
          EXPECT_EQ(got.fr_d, want.fr_d);
        } else {
          // A grey level scaled to 8 bits: k * 255 / (2^depth - 1), k itself at 16 bits.
          const auto level = [&f](unsigned k) -> int {
            // Worked values: at 2 bits top is 3, so k 2 gives 2 * 255 / 3 = 170 and shade 85,
            // while k 7 is past top, giving -1 and shade 0. At 4 bits, k 7 gives 119 and shade
            // 136. At 16 bits, k 3 stays 3, giving shade 252, the same as at 8 bits.
            if (f.bit_depth == 16) return static_cast<int>(k);
            const unsigned top = (1u << f.bit_depth) - 1;
            return k <= top ? static_cast<int>(k * 255 / top) : -1;
          };
          const auto shade = [&level](unsigned k) {
            const int grey = level(k);
            return static_cast<std::uint8_t>(grey < 0 ? 0 : 255 - grey);
          };
          EXPECT_EQ(got.fr_c, with_shades(want.fr_c, {shade(3), shade(2), shade(1), shade(0)}));
          // Colour index 300 names no grey.
          EXPECT_EQ(got.fr_d, with_shades(want.fr_d, {shade(1), 0, shade(7), shade(0)}));
        }
      }
    }
  }
}

// Returns a copy with one byte replaced; at must lie inside the file.
std::string damaged_copy(std::string file, std::size_t at, char value) {
  file[at] = value;
  return file;
}

TEST(Png, DamagedFilesAreSkippedWithTheirMessage) {
  // When it cuts or lengthens the image data below, the test treats each filtered row of this 16
  // by 16 picture as 17 bytes: one filter byte and 16 samples.
  png_layout plain;
  plain.width = 16;
  plain.height = 16;
  plain.samples.assign(256, 1);
  const std::string good = tilecut_test::build_png(plain);
  png_layout text = plain;
  text.extra_chunks = {{"tEXt", std::string("Comment\0a note", 14)}};
  const std::string with_text = tilecut_test::build_png(text);
  const std::size_t ihdr_data = 16;  // signature, length, "IHDR"
  // IHDR spans bytes 8 to 32: 4 of length, 4 of type, 13 of data and 4 of CRC. That is why
  // good.substr(33) resumes at the next chunk. The data offsets follow PNG: 3 is the width's low
  // byte, which turns 16 into 0; 8 is the bit depth, 9 the colour type, 10 the compression method
  // and 12 the interlace method.
  const auto ihdr_with = [&](std::size_t offset, char value) {
    std::string header = good.substr(ihdr_data, 13);
    header[offset] = value;
    return good.substr(0, 8) + tilecut_test::png_chunk("IHDR", header) + good.substr(33);
  };
  png_layout no_palette = plain;
  no_palette.palette.clear();
  std::string without_plte = tilecut_test::build_png(no_palette);
  png_layout filter_5 = plain;
  // A filter byte of 5 lies outside PNG's filter types 0 to 4.
  filter_5.filters = {0, 5};
  const std::string image_data = tilecut_test::zlib_stream(tilecut_test::png_filtered_rows(plain));
  // Everything before the first IDAT chunk, cut at its 4-byte length field, so the variants below
  // can splice in new image data or other chunks at that point.
  const std::string before_idat = good.substr(0, good.find("IDAT") - 4);
  const auto with_image_data = [&](const std::string& data) {
    return before_idat + tilecut_test::png_chunk("IDAT", data) + tilecut_test::png_chunk("IEND", "");
  };
  std::string bad_adler = image_data;
  // The last four bytes of a zlib stream are its Adler-32 checksum, so flipping the lowest bit of
  // the final byte breaks only that checksum.
  bad_adler.back() = static_cast<char>(bad_adler.back() ^ 1);
  const std::string damaged = "s.png のデータが壊れています\n";
  struct Case {
    const char* what;
    std::string file;
    std::string message;
  };
  // ZZZZ is critical because its first letter is upper case, so it cannot be passed over like
  // tEXt. Cutting 12 bytes removes exactly the empty IEND chunk.
  const Case cases[] = {
      // In a text chunk, which nothing but its CRC would show.
      {"a CRC that does not match", damaged_copy(with_text, with_text.find("Comment") + 1, 'x'),
       damaged},
      {"bit depth 3", ihdr_with(8, 3), damaged},
      {"colour type 1", ihdr_with(9, 1), damaged},
      {"palette at 16 bits", ihdr_with(8, 16), damaged},
      {"width 0", ihdr_with(3, 0), damaged},
      {"interlace method 2", ihdr_with(12, 2), damaged},
      {"compression method 1", ihdr_with(10, 1), damaged},
      {"a palette picture without PLTE", without_plte, damaged},
      {"an unknown critical chunk", before_idat + tilecut_test::png_chunk("ZZZZ", "x") + good.substr(before_idat.size()), damaged},
      {"a filter type 5", tilecut_test::build_png(filter_5), damaged},
      {"no image data", before_idat + tilecut_test::png_chunk("IEND", ""), damaged},
      {"image data cut short", with_image_data(image_data.substr(0, image_data.size() / 2)), damaged},
      {"image data of too few rows", with_image_data(tilecut_test::zlib_stream(tilecut_test::png_filtered_rows(plain).substr(0, 17 * 8))), damaged},
      {"image data of too many rows", with_image_data(tilecut_test::zlib_stream(tilecut_test::png_filtered_rows(plain) + std::string(17, '\0'))), damaged},
      {"a broken Adler-32", with_image_data(bad_adler), damaged},
      {"the file cut before IEND", good.substr(0, good.size() - 12), damaged},
      {"the signature alone", good.substr(0, 8), damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tilecut_test::temp_dir dir;
    dir.write("s.png", c.file);
    // Two entries over the same file are each reported on their own. So the message appears twice,
    // and both outputs must exist but be empty.
    dir.write("format.txt", "s.png 0 0 8 8 a 0 1 2 3\r\ns.png 0 0 8 8 b.2bpp 0 1 2 3\r\n");
    const auto result = tilecut_test::run_tilecut(dir);
    EXPECT_EQ(result.output, cp932(c.message + c.message));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(dir.read("output.txt"), "");
    EXPECT_EQ(dir.read("b.2bpp"), "");
  }
}

// A small file whose header claims a huge picture is refused before anything
// is inflated: too large for the limit, or too little data for its rows.
TEST(Png, HostileSizesAreRefusedWithoutInflating) {
  // Builds a small valid PNG of 64 samples, then writes side as a big-endian 32-bit value into
  // both the width and the height. For example, 40000 becomes 00 00 9C 40.
  const auto claiming = [](std::uint32_t side, std::uint8_t colour_type) {
    png_layout small;
    small.colour_type = colour_type;
    small.samples.assign(64, 0);
    std::string file = tilecut_test::build_png(small);
    std::string header = file.substr(16, 13);
    for (int i = 0; i < 4; ++i) {
      header[static_cast<std::size_t>(i)] = static_cast<char>(side >> (24 - 8 * i));
      header[static_cast<std::size_t>(4 + i)] = static_cast<char>(side >> (24 - 8 * i));
    }
    return file.substr(0, 8) + tilecut_test::png_chunk("IHDR", header) + file.substr(33);
  };
  struct Case {
    const char* what;
    std::string file;
    std::string message;
  };
  // If each pixel takes one byte plus one filter byte per row, 40000 rows of 40001 bytes come to
  // about 1.6e9, over 2^30. 30000 rows of 30001 come to about 9.0e8, under it, so that case gets
  // the damaged-file message because its few compressed bytes cannot hold that many rows.
  // 0x7FFFFFFF is the largest width and height PNG allows.
  const Case cases[] = {
      {"rows over 1 GiB", claiming(40000, 3), "メモリが足りません\n"},
      {"rows under 1 GiB from 100 bytes", claiming(30000, 0), "s.png のデータが壊れています\n"},
      {"the largest picture", claiming(0x7FFFFFFF, 3), "メモリが足りません\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tilecut_test::temp_dir dir;
    dir.write("s.png", c.file);
    dir.write("format.txt", "s.png 0 0 8 8 a 0 1 2 3\r\n");
    const auto result = tilecut_test::run_tilecut(dir);
    EXPECT_EQ(result.output, cp932(c.message));
    EXPECT_EQ(result.status, 1);
  }
}

TEST(Png, FullColourPicturesAreSkippedWithTheirMessage) {
  for (const int colour_type : {2, 4, 6}) {
    SCOPED_TRACE(colour_type);
    png_layout png;
    png.colour_type = static_cast<std::uint8_t>(colour_type);
    // Colour type 2 has three samples per pixel, 4 has two and 6 has four, so each picture carries
    // 64 pixels' worth of samples.
    png.samples.assign(64 * std::size_t{colour_type == 2 ? 3u : colour_type == 4 ? 2u : 4u}, 7);
    tilecut_test::temp_dir dir;
    dir.write("s.png", tilecut_test::build_png(png));
    dir.write("format.txt", "s.png 0 0 8 8 a 0 1 2 3\r\n");
    const auto result = tilecut_test::run_tilecut(dir);
    EXPECT_EQ(result.output, cp932("s.png はフルカラーの画像です\n"));
    EXPECT_EQ(result.status, 1);
  }
}

}  // namespace
