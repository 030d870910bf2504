/*
 * Checks the job-list scanner: make_job_scanner wraps the text, and each scan_entry call fills one
 * job_entry. It returns how many of the entry's ten fields it read, or a negative value once the
 * list ends. Fields a short scan does not reach keep what the entry held before, so the helpers
 * reuse one entry across calls. The scanner also records notes on numbers read in surprising ways
 * and the offset where an entry began. output_kind_of picks an output kind from a name alone.
 */
#include "job/job_scanner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tilecut {
namespace {

using namespace std::string_literals;

// Holds one scan's result with a copy of the entry as it stood after that scan.
struct scanned {
  int result;
  job_entry entry;
};

std::vector<scanned> scan_all(std::string_view text) {
  job_scanner scanner = make_job_scanner(text);
  // Declared once, so each scan starts from the fields the previous scan left; the
  // short-last-entry case relies on this.
  job_entry entry;
  std::vector<scanned> out;
  // The guard stops a scanner that never returns a negative value after 100 scans. The final
  // negative result is recorded too, hence the trailing {-1, ""} in every case.
  for (int guard = 0; guard < 100; ++guard) {
    const int result = scan_entry(scanner, entry);
    out.push_back({result, entry});
    if (result < 0) break;
  }
  return out;
}

// Joins the ten fields with single spaces. An empty output name therefore leaves two spaces, as in
// "a 0 0 0 0  0 0 0 0".
std::string fields(const job_entry& e) {
  std::ostringstream s;
  s << e.bitmap_name;
  for (std::int32_t v : {e.x, e.y, e.width, e.height}) s << ' ' << v;
  s << ' ' << e.output_name;
  for (std::int32_t v : e.colour_index) s << ' ' << v;
  return s.str();
}

TEST(JobScanner, ScansEntriesFieldByField) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::pair<int, std::string>> expected;  // result and fields after each scan
  };
  // Wrap example: 99999999999 - 23 * 4294967296 = 1215752191, and 2147483648 reads as -2147483648.
  // In the 0x10 case, the first scan reads a and 0, stops at x and returns 2. The next scan takes
  // x10 as a bitmap name.
  const Case cases[] = {
      {"one entry per line",
       "a.bmp 1 2 3 4 chr 5 6 7 8\r\nb.bmp 9 9 9 9 x.fr 0 1 2 3\n",
       {{10, "a.bmp 1 2 3 4 chr 5 6 7 8"}, {10, "b.bmp 9 9 9 9 x.fr 0 1 2 3"}, {-1, ""}}},
      {"two entries on one line, one over several lines",
       "a 1 2 3 4 b 5 6 7 8 c 1 1 1 1 d 2 2 2 2",
       {{10, "a 1 2 3 4 b 5 6 7 8"}, {10, "c 1 1 1 1 d 2 2 2 2"}, {-1, ""}}},
      {"every whitespace byte separates",
       "a\t1\v2\f3\r4\n\n  b 5 6 7 8",
       {{10, "a 1 2 3 4 b 5 6 7 8"}, {-1, ""}}},
      {"empty list", "", {{-1, ""}}},
      {"whitespace only", " \r\n\t ", {{-1, ""}}},
      {"signs",
       "a +1 -2 -0 +0 b -2147483648 2147483647 -1 +7",
       {{10, "a 1 -2 0 0 b -2147483648 2147483647 -1 7"}, {-1, ""}}},
      {"values wrap modulo 2^32",
       "a 4294967296 4294967297 2147483648 99999999999 b 0 0 0 -4294967295",
       {{10, "a 0 1 -2147483648 1215752191 b 0 0 0 1"}, {-1, ""}}},
      {"a short last entry keeps the earlier fields",
       "a 1 2 3 4 b 5 6 7 8 c 9 9 9 9 d",
       {{10, "a 1 2 3 4 b 5 6 7 8"}, {6, "c 9 9 9 9 d 5 6 7 8"}, {-1, ""}}},
      {"0x10 stops at the x, which starts the next entry",
       "a 0x10 1 1 1 b 0 0 0 0",
       {{2, "a 0 0 0 0  0 0 0 0"},
        {4, "x10 1 1 1 0  0 0 0 0"},
        {5, "b 0 0 0 0  0 0 0 0"},
        {-1, ""}}},
      {"a sign without digits is consumed",
       "a 1 - 5 6 7 b 1 1 1 1",
       {{2, "a 1 0 0 0  0 0 0 0"}, {3, "5 6 7 0 0  0 0 0 0"}, {5, "b 1 1 1 1  0 0 0 0"}, {-1, ""}}},
      {"0x1A ends the list",
       "a 1 2 3 4 b 5 6 7 8\x1a c 1 1 1 1 d 2 2 2 2",
       {{10, "a 1 2 3 4 b 5 6 7 8"}, {-1, ""}}},
      {"names are maximal runs of any non-space bytes",
       "\xe7\x94\xbb.bmp 0 0 0 0 a\0b 1 2 3 4"s,
       {{10, "\xe7\x94\xbb.bmp 0 0 0 0 a\0b 1 2 3 4"s}, {-1, ""}}},
  };
  for (const Case& c : cases) {
    const std::vector<scanned> got = scan_all(c.text);
    ASSERT_EQ(got.size(), c.expected.size()) << c.what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].result, c.expected[i].first) << c.what << ", scan " << i;
      // Only a scan that did not end the list has fields worth comparing.
      if (got[i].result >= 0) {
        EXPECT_EQ(fields(got[i].entry), c.expected[i].second) << c.what << ", scan " << i;
      }
    }
  }
}

// The numbers a person may not have meant: more digits than 32 bits hold,
// or a character other than whitespace right after the digits. The scan
// itself is unchanged by them.
TEST(JobScanner, NotesNumbersReadInSurprisingWays) {
  struct note_case {
    const char* text;
    std::vector<std::string> notes;  // "TEXT too-long" or "TEXT stopped at C", in order
    std::size_t entry_start;
  };
  // 4294967295 fits in 32 bits and gets no note, nor does -4294967295, whose digits fit too;
  // 4294967296 does not fit. entry_start counts bytes from the start, so two newlines and two
  // spaces give 4.
  const note_case cases[] = {
      {"a 1 2 3 4 b 0 1 2 3", {}, 0},
      {"\n\n  a 1 2 3 4 b 0 1 2 3", {}, 4},
      {"a 4294967295 -4294967295 4294967296 99999999999 b 0 1 2 3",
       {"4294967296 too-long", "99999999999 too-long"}, 0},
      {"a 0x10 0 8 8 b 0 1 2 3", {"0x10 stopped at x"}, 0},
      {"a 8px 0 8 8 b 0 1 2 3", {"8px stopped at p"}, 0},
      {"a 1 2 3 4 b 0 1 2 16.0", {"16.0 stopped at ."}, 0},
      {"a 5-3 2 3 b 0 1 2 3", {"5-3 stopped at -"}, 0},
      {"a 1 2 3 4 b 0 1 2 44444444444x", {"44444444444x too-long", "44444444444x stopped at x"}, 0},
  };
  for (const note_case& c : cases) {
    job_scanner scanner = make_job_scanner(c.text);
    job_entry entry;
    // Only the first entry is scanned, and its notes are then read in the order they were made.
    ASSERT_GE(scan_entry(scanner, entry), 1) << c.text;
    std::vector<std::string> notes;
    for (const number_note& note : scanner.notes) {
      // One number may earn both notes, as 44444444444x does, with too-long listed first.
      if (note.too_long) notes.push_back(std::string(note.text) + " too-long");
      if (note.stopped_at != '\0') notes.push_back(std::string(note.text) + " stopped at " + note.stopped_at);
    }
    EXPECT_EQ(notes, c.notes) << c.text;
    EXPECT_EQ(scanner.entry_start, c.entry_start) << c.text;
  }
}

TEST(JobScanner, LongNamesAreKeptWhole) {
  const std::string name(5000, 'n');
  // 5000-byte names must come back whole in both the bitmap and output name fields.
  const std::vector<scanned> got = scan_all(name + " 1 2 3 4 " + name + ".fr 0 1 2 3");
  ASSERT_EQ(got[0].result, 10);
  EXPECT_EQ(got[0].entry.bitmap_name, name);
  EXPECT_EQ(got[0].entry.output_name, name + ".fr");
}

TEST(JobScanner, OutputKindIsChosenByDotFrAnywhereThenByDot2bppAtTheEnd) {
  using enum output_kind;
  // ".fr" counts anywhere in the name, case-sensitively, and wins over ".2bpp". So a.front and
  // tiles.frx.2bpp are FR files, while ".2bpp" counts only as the last five bytes.
  const std::pair<const char*, output_kind> cases[] = {
      {"tiles.fr", fr_file},     {"a.front", fr_file},      {"x.fr.bin", fr_file},
      {".fr", fr_file},          {"tiles.FR", array},       {"tiles.Fr", array},
      {"fr", array},             {"chr", array},            {"a.f.r", array},
      {"tiles.2bpp", raw_tiles}, {".2bpp", raw_tiles},      {"a.b.2bpp", raw_tiles},
      {"x.fr.2bpp", fr_file},    {"a.2bpp.fr", fr_file},    {"tiles.2BPP", array},
      {"tiles.2bpp.bak", array}, {"tiles.2bp", array},      {"tiles2bpp", array},
      {"tiles.frx.2bpp", fr_file}};
  for (const auto& [name, kind] : cases) {
    EXPECT_EQ(static_cast<int>(output_kind_of(name)), static_cast<int>(kind)) << name;
  }
}

}  // namespace
}  // namespace tilecut
