// The run loop end to end: the built binary in a fresh directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/bmp_builder.h"
#include "support/cp932.h"
#include "support/tilecut_process.h"

namespace {

using tilecut_test::cp932;
using tilecut_test::run_tilecut;
using tilecut_test::temp_dir;

// A 16 x 16 bitmap whose four 8 x 8 quadrants hold the values 0, 1, 2, 3.
std::string quadrant_bitmap() {
  tilecut_test::bmp_layout layout;
  layout.width = 16;
  layout.height = 16;
  // Each pixel holds (y / 8) * 2 + x / 8. For example, (12, 3) gives 0 * 2 + 1 = 1 and (3, 12)
  // gives 2. So the quadrants read 0 top left, 1 top right, 2 bottom left and 3 bottom right.
  layout.pixels = tilecut_test::make_pixels(
      16, 16, [](int x, int y) { return static_cast<std::uint8_t>((y / 8) * 2 + x / 8); });
  return tilecut_test::build_bmp(layout);
}

// Builds one expected listing line: a tab, the word followed by ", " eight times, then CRLF. Each
// 8 x 8 tile in these tests takes one such line.
std::string tile_line(const char* word) {
  std::string line = "\t";
  for (int i = 0; i < 8; ++i) line += std::string(word) + ", ";
  return line + "\r\n";
}

// Status 1 with output.txt still holding "kept" shows that the job list is looked for before the
// listing is opened or emptied.
TEST(Run, MissingJobListEndsTheRunWithoutCreatingAnything) {
  temp_dir dir;
  dir.write("output.txt", "kept");
  const auto result = run_tilecut(dir);
  EXPECT_EQ(result.output, cp932("format.txtが見つかりません\n"));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(*dir.read("output.txt"), "kept");
}

TEST(Run, EmptyOrBinaryOnlyJobListsLeaveAnEmptyListing) {
  // The four lists are: empty, whitespace only, a 0x1A byte that ends the list before its entry,
  // and one entry whose .fr output keeps it out of the listing. Each still leaves output.txt
  // emptied, with status 0.
  const char* lists[] = {"", " \r\n\t\r\n", "\x1a a.bmp 0 0 8 8 chr 0 1 2 3",
                         "q.bmp 0 0 8 8 q.fr 0 1 2 3\r\n"};
  for (const char* list : lists) {
    temp_dir dir;
    dir.write("q.bmp", quadrant_bitmap());
    dir.write("output.txt", "old contents");
    dir.write("format.txt", list);
    const auto result = run_tilecut(dir);
    EXPECT_EQ(result.status, 0) << list;
    EXPECT_EQ(result.output, "") << list;
    EXPECT_EQ(*dir.read("output.txt"), "") << list;
  }
}

TEST(Run, ConvertsTextEntriesInJobListOrder) {
  temp_dir dir;
  dir.write("q.bmp", quadrant_bitmap());
  // Two entries on one line, one spread over lines, a repeated name.
  dir.write("format.txt",
            "q.bmp 0 0 16 8 top 0 1 2 3 q.bmp 8 8 8 8 corner 0 1 2 3\r\n"
            "q.bmp\r\n0 8\n16 8 top\n3 2 1 0\n");
  const auto result = run_tilecut(dir);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "");
  // A pixel value picks the slot of its place among the four colour indices. With 0 1 2 3, value 0
  // is slot 0 (0x0000) and value 1 is slot 1 (0x00FF). The last entry's 3 2 1 0 puts value 2 in
  // slot 1 and value 3 in slot 0, giving 0x00FF then 0x0000. The repeated name top gives a second
  // array.
  EXPECT_EQ(*dir.read("output.txt"), "short top[]={\r\n" + tile_line("0x0000") +
                                         tile_line("0x00FF") + "};\r\n" + "short corner[]={\r\n" +
                                         tile_line("0xFFFF") + "};\r\n" + "short top[]={\r\n" +
                                         tile_line("0x00FF") + tile_line("0x0000") + "};\r\n");
}

TEST(Run, ShortLastEntryRunsWithTheEarlierColourIndices) {
  temp_dir dir;
  dir.write("q.bmp", quadrant_bitmap());
  // b has no colour indices, so it keeps a's 3 2 1 0. b's quadrant value 3 becomes slot 0
  // (0x0000), while a's value 0 became slot 3 (0xFFFF).
  dir.write("format.txt", "q.bmp 0 0 8 8 a 3 2 1 0\nq.bmp 8 8 8 8 b");
  const auto result = run_tilecut(dir);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(*dir.read("output.txt"), "short a[]={\r\n" + tile_line("0xFFFF") + "};\r\n" +
                                         "short b[]={\r\n" + tile_line("0x0000") + "};\r\n");
}

TEST(Run, MissingBitmapStopsTheRunKeepingEarlierOutput) {
  temp_dir dir;
  dir.write("q.bmp", quadrant_bitmap());
  dir.write("format.txt",
            "q.bmp 0 0 8 8 a 0 1 2 3\n"
            "q.bmp 8 0 8 8 b.fr 0 1 2 3\n"
            "nothing.bmp 0 0 8 8 c.fr 0 1 2 3\n"
            "q.bmp 0 0 8 8 d 0 1 2 3\n");
  const auto result = run_tilecut(dir);
  // A missing bitmap ends the run with 255, so d is never converted. Yet c.fr exists empty, which
  // shows an output file is created before its bitmap is opened.
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.output, cp932("nothing.bmpが見つかりません\n"));
  EXPECT_EQ(*dir.read("output.txt"), "short a[]={\r\n" + tile_line("0x0000") + "};\r\n");
  EXPECT_EQ(dir.read("b.fr")->size(), 48u);
  EXPECT_EQ(*dir.read("c.fr"), "");
}

TEST(Run, DirectoryNamedAsBitmapCannotBeOpened) {
  temp_dir dir;
  // A directory of that name gets the same not-found message and status as a missing file.
  std::filesystem::create_directory(dir.path() / "sub.bmp");
  dir.write("format.txt", "sub.bmp 0 0 8 8 out 0 1 2 3\n");
  const auto result = run_tilecut(dir);
  EXPECT_EQ(result.output, cp932("sub.bmpが見つかりません\n"));
  EXPECT_EQ(result.status, 255);
}

TEST(Run, RejectedEntriesAreSkippedAndTheStatusSaysSo) {
  temp_dir dir;
  dir.write("q.bmp", quadrant_bitmap());
  dir.write("text.bmp", "this is not a bitmap");
  tilecut_test::bmp_layout deep;
  deep.bit_count = 24;
  dir.write("deep.bmp", tilecut_test::build_bmp(deep));
  dir.write("format.txt",
            "q.bmp 0 0 8 8 a 0 1 2 3\n"
            "text.bmp 0 0 8 8 bad 0 1 2 3\n"
            "deep.bmp 0 0 8 8 deep.fr 0 1 2 3\n"
            "q.bmp 8 8 8 8 d 0 1 2 3\n");
  const auto result = run_tilecut(dir);
  // Unlike a missing bitmap, a rejected one skips only its own entry. d still converts and the
  // status is 1, and the message for the 24-bit bitmap carries no name.
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, cp932("text.bmp は BMP fileではありません\n２５６色ではありません\n"));
  EXPECT_EQ(*dir.read("output.txt"), "short a[]={\r\n" + tile_line("0x0000") + "};\r\n" +
                                         "short d[]={\r\n" + tile_line("0xFFFF") + "};\r\n");
  // deep.fr exists though empty, because the output was created before the bitmap was checked.
  EXPECT_EQ(*dir.read("deep.fr"), "");
}

TEST(Run, OutputNamedAfterItsOwnBitmapEmptiesItFirst) {
  temp_dir dir;
  dir.write("self.fr", quadrant_bitmap());
  dir.write("format.txt", "self.fr 0 0 8 8 self.fr 0 1 2 3\n");
  const auto result = run_tilecut(dir);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, cp932("self.fr は BMP fileではありません\n"));
  // The output self.fr is emptied before its bitmap is read, so the bitmap is found empty and
  // rejected as not a BMP.
  EXPECT_EQ(*dir.read("self.fr"), "");
}

}  // namespace

namespace {

// Without arguments nothing new is said: the mistakes that are warnings in a
// run with arguments convert silently, with the files of a run that silences
// every warning, and a byte-order mark is part of the first name, as ever.
TEST(Run, WithoutArgumentsNoWarningIsWritten) {
  // Among these lines: a 13-wide region, a zero width, one output name used twice, an entry with
  // three colour indices, and an x of 4294967304, which wraps modulo 2^32 to 8.
  const std::string jobs =
      "p.bmp 0 0 16 16 unmapped 0 1 2 3\n"
      "p.bmp 0 0 13 8 partial.2bpp 0 1 2 3\n"
      "p.bmp 0 0 0 8 empty 0 1 2 3\n"
      "p.bmp 0 0 8 8 dup.2bpp 0 1 2 3\n"
      "p.bmp 8 0 8 8 dup.2bpp 3 2 1 0\n"
      "p.bmp 0 0 8 8 int 0 1 2 3\n"
      "p.bmp 0 0 8 8 short 0 1 2\n"
      "p.bmp 4294967304 0 8 8 wrap 0 1 2 3\n";
  tilecut_test::bmp_layout bmp;
  bmp.width = 16;
  bmp.height = 16;
  bmp.pixels = tilecut_test::make_pixels(
      16, 16, [](int x, int y) { return static_cast<std::uint8_t>((x * 3 + y) % 7); });
  temp_dir legacy, silenced;
  // Both directories get the same bitmap and job list so that their output files can be compared
  // afterwards.
  for (const temp_dir* dir : {&legacy, &silenced}) {
    dir->write("p.bmp", tilecut_test::build_bmp(bmp));
    dir->write("format.txt", jobs);
  }
  const auto said = run_tilecut(legacy);
  EXPECT_EQ(said.output, "");
  EXPECT_EQ(said.error, "");
  EXPECT_EQ(said.status, 0);
  ASSERT_EQ(run_tilecut(silenced, {"-w"}).status, 0);
  // The -w run has arguments but silences warnings. The silent run without arguments must write
  // byte-identical files.
  for (const char* file : {"output.txt", "partial.2bpp", "dup.2bpp"}) {
    EXPECT_EQ(legacy.read(file), silenced.read(file)) << file;
  }

  temp_dir marked;
  marked.write("p.bmp", tilecut_test::build_bmp(bmp));
  // The three bytes before p.bmp are a UTF-8 byte-order mark and are read as part of the name. So
  // the bitmap is not found, the name is echoed with those bytes, and the status is 255.
  marked.write("format.txt", "\xEF\xBB\xBFp.bmp 0 0 8 8 a 0 1 2 3\n");
  const auto stopped = run_tilecut(marked);
  EXPECT_EQ(stopped.output, "\xEF\xBB\xBFp.bmp" + cp932("が見つかりません\n"));
  EXPECT_EQ(stopped.error, "");
  EXPECT_EQ(stopped.status, 255);
}

}  // namespace
