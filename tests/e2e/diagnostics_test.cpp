// Messages for builds: every run with arguments writes to standard error,
// "FILE:LINE: error: ..." or "tilecut: error: ...", in the locale's language;
// the warnings, each on, off, an error or silenced; -k, -C, the system's
// reasons, escaped names and the Makefile recipe of the README.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/bmp_builder.h"
#include "support/codeset.h"
#include "support/tilecut_process.h"

namespace {

using tilecut_test::process_setup;
using tilecut_test::run_result;
using tilecut_test::temp_dir;

// 32 x 16: the left half holds values 0 to 3 only; the right half has stray
// values, each in one row of x 16 to 21 so that the rarest comes first in
// reading order: value 10 once in row 0, 9 twice in row 1, ... 5 six times
// in row 5; and value 11 once at (30, 12).
std::string sheet() {
  tilecut_test::bmp_layout bmp;
  bmp.width = 32;
  bmp.height = 16;
  bmp.pixels.resize(32 * 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) bmp.pixels[static_cast<std::size_t>(y * 32 + x)] = static_cast<std::uint8_t>((x + y) % 4);
  }
  for (int row = 0; row < 6; ++row) {
    for (int k = 0; k <= row; ++k) bmp.pixels[static_cast<std::size_t>(row * 32 + 16 + k)] = static_cast<std::uint8_t>(10 - row);
  }
  bmp.pixels[12 * 32 + 30] = 11;
  return tilecut_test::build_bmp(bmp);
}

run_result run_in(const temp_dir& dir, const std::string& jobs, std::vector<std::string> options) {
  dir.write("s.bmp", sheet());
  dir.write("format.txt", jobs);
  return tilecut_test::run_tilecut(dir, options);
}

struct warning_case {
  const char* name;  // the warning's, for -Wno-NAME and -Werror=NAME
  std::string jobs;
  std::string said;     // its lines as a warning, "warning:" and "[-WNAME]" in them
  std::string skipped;  // the output the entry writes, left out or empty when it is an error
  int entries;
  int errors = 1;  // entries skipped when it is an error
};

const warning_case warning_cases[] = {
    {"unmapped", "s.bmp 16 0 16 16 a 0 1 2 3\ns.bmp 24 8 8 8 c 0 1 2 3\n",
     "format.txt:1: warning: s.bmp: pixels whose value no colour index names: value 5: 6 pixels, "
     "the first at (16, 5); value 6: 5 pixels, the first at (16, 4); value 7: 4 pixels, the "
     "first at (16, 3); value 8: 3 pixels, the first at (16, 2); and 3 more [-Wunmapped]\n"
     "format.txt:2: warning: s.bmp: pixels whose value no colour index names: value 11: 1 pixel "
     "at (30, 12) [-Wunmapped]\n",
     "a", 2, 2},
    {"partial-tile", "s.bmp 0 0 13 8 a.2bpp 0 1 2 3\n",
     "format.txt:1: warning: s.bmp: the region, 13 x 8, is not a multiple of 8: its last tiles "
     "take 24 pixels from outside it [-Wpartial-tile]\n",
     "a.2bpp", 1},
    {"empty", "s.bmp 0 0 0 8 a 0 1 2 3\n",
     "format.txt:1: warning: a: no tile, so the listing gets an empty array, which C compilers "
     "before C23 refuse [-Wempty]\n",
     "a", 1},
    {"duplicate-output", "s.bmp 0 0 8 8 t.fr 0 1 2 3\ns.bmp 8 0 8 8 t.fr 3 2 1 0\n",
     "format.txt:2: warning: t.fr: the entry on line 1 names this output too "
     "[-Wduplicate-output]\n",
     "", 2},
    {"name", "s.bmp 0 0 8 8 int 0 1 2 3\n",
     "format.txt:1: warning: int: an array name C and C++ cannot declare (not an identifier, a "
     "keyword, or a reserved name) [-Wname]\n",
     "int", 1},
    {"fields", "s.bmp 0 0 8 8 a 0 1 2 3\ns.bmp 8 0 8 8\n  b 0 1 2\n",
     "format.txt:2: warning: the entry fills 9 of its 10 fields; these keep the previous entry's "
     "values: colour 4 = 3 [-Wfields]\n",
     "b", 2},
    {"fields", "s.bmp 0 0 8 8 a 0 1 2 4294967299\n",
     "format.txt:1: warning: 4294967299 has more digits than 32 bits hold; it is read as 3 "
     "[-Wfields]\n",
     "a", 1},
    {"bom", "\xEF\xBB\xBFs.bmp 0 0 8 8 a 0 1 2 3\ns.bmp 0 0 8 8 b 0 1 2 3\n",
     "format.txt:1: warning: the job list begins with a UTF-8 byte-order mark, which becomes part "
     "of the first picture's name [-Wbom]\n",
     "\xEF\xBB\xBFs.bmp", 2},
};

// The same text with the warning as an error.
std::string as_error(std::string said, const std::string& name) {
  for (std::size_t at = 0; (at = said.find(": warning: ", at)) != std::string::npos;) {
    said.replace(at, 11, ": error: ");
  }
  const std::string tag = "[-W" + name + "]";
  for (std::size_t at = 0; (at = said.find(tag, at)) != std::string::npos;) {
    said.replace(at, tag.size(), "[-Werror=" + name + "]");
  }
  return said;
}

TEST(Warnings, EachIsOnByDefaultAndChangesNothing) {
  for (const warning_case& c : warning_cases) {
    if (std::string(c.name) == "bom") continue;  // the name with the mark is no file: below
    SCOPED_TRACE(c.said);
    temp_dir warned, silenced, turned_off;
    const run_result said = run_in(warned, c.jobs, {"--listing", "output.txt"});
    EXPECT_EQ(said.error, c.said);
    EXPECT_EQ(said.output, "");
    EXPECT_EQ(said.status, 0);
    for (const auto& [dir, option] : {std::pair<const temp_dir*, const char*>{&silenced, "-w"},
                                      {&turned_off, nullptr}}) {
      const std::string off = "-Wno-" + std::string(c.name);
      const run_result quiet = run_in(*dir, c.jobs, {option ? option : off.c_str()});
      EXPECT_EQ(quiet.error, "") << (option ? option : off);
      EXPECT_EQ(quiet.status, 0);
      EXPECT_EQ(dir->read("output.txt"), warned.read("output.txt"));
      for (const char* file : {"a.2bpp", "t.fr"}) EXPECT_EQ(dir->read(file), warned.read(file));
    }
  }
}

TEST(Warnings, MadeAnErrorSkipsTheEntry) {
  for (const warning_case& c : warning_cases) {
    SCOPED_TRACE(c.said);
    temp_dir dir;
    const std::string option = "-Werror=" + std::string(c.name);
    const run_result got = run_in(dir, c.jobs, {option});
    EXPECT_EQ(got.error, as_error(c.said, c.name) + "tilecut: " + std::to_string(c.errors) +
                             " of " + std::to_string(c.entries) + " entries skipped\n");
    EXPECT_EQ(got.status, 1);
    const std::string listing = dir.read("output.txt").value_or("");
    const std::string skipped = c.skipped;
    if (skipped.find('.') == std::string::npos) {
      EXPECT_EQ(listing.find(" " + skipped + "[]"), std::string::npos) << listing;
    } else if (!skipped.starts_with("\xEF")) {
      EXPECT_EQ(dir.read(skipped), "");  // left empty, as a rejected entry's
    }
  }
}

// A repeated name made an error is skipped before its file is made, so the
// first entry's tiles stay; as a warning, the second entry's replace them.
TEST(Warnings, ARepeatedOutputNameMadeAnErrorKeepsTheFirstFile) {
  const std::string jobs = "s.bmp 0 0 8 8 t.2bpp 0 1 2 3\ns.bmp 0 0 8 8 t.2bpp 3 2 1 0\n";
  temp_dir first, second, strict;
  run_in(first, "s.bmp 0 0 8 8 t.2bpp 0 1 2 3\n", {"-w"});
  run_in(second, "s.bmp 0 0 8 8 t.2bpp 3 2 1 0\n", {"-w"});
  ASSERT_NE(first.read("t.2bpp"), second.read("t.2bpp"));
  EXPECT_EQ(run_in(strict, jobs, {"-Werror=duplicate-output"}).status, 1);
  EXPECT_EQ(strict.read("t.2bpp"), first.read("t.2bpp"));
  temp_dir loose;
  EXPECT_EQ(run_in(loose, jobs, {"-Wall"}).status, 0);
  EXPECT_EQ(loose.read("t.2bpp"), second.read("t.2bpp"));
}

// Later options win; -w silences every warning, also one made an error.
TEST(Warnings, OptionsInOrder) {
  const std::string jobs = "s.bmp 0 0 13 8 a 0 1 2 3\n";
  struct order_case {
    std::vector<std::string> options;
    bool said, error;
  };
  const order_case cases[] = {
      {{"-Wno-partial-tile", "-Wpartial-tile"}, true, false},
      {{"-Wpartial-tile", "-Wno-partial-tile"}, false, false},
      {{"-Werror"}, true, true},
      {{"-Werror", "-Wno-error=partial-tile"}, true, false},
      {{"-Wno-error=partial-tile", "-Werror"}, true, true},
      {{"-Wno-all", "-Wall"}, true, false},
      {{"-Wall", "-Wno-all"}, false, false},
      {{"-Wno-partial-tile", "-Werror=partial-tile"}, true, true},
      {{"-W", "no-partial-tile"}, false, false},
      {{"-Werror", "-w"}, false, false},
  };
  for (const order_case& c : cases) {
    std::string options;
    for (const std::string& o : c.options) options += o + " ";
    SCOPED_TRACE(options);
    temp_dir dir;
    const run_result got = run_in(dir, jobs, c.options);
    EXPECT_EQ(got.error.find("[-W") != std::string::npos, c.said) << got.error;
    EXPECT_EQ(got.status, c.error ? 1 : 0);
  }
}

TEST(Warnings, UnknownNamesAreUsageErrors) {
  for (const char* option : {"-Wnope", "-Wno-nope", "-Werror=nope", "-Wno-error=nope", "-Werror=all"}) {
    temp_dir dir;
    const run_result got = run_in(dir, "s.bmp 0 0 8 8 a 0 1 2 3\n", {option});
    EXPECT_EQ(got.status, 2) << option;
    EXPECT_EQ(got.error, "tilecut: error: " + std::string(option) + ": no such warning; see --help\n");
    EXPECT_FALSE(dir.read("output.txt").has_value()) << option;
  }
}

// No warning where nothing is wrong: the bundled example and every real file
// the tests hold, over their whole pictures.
TEST(Warnings, NoneForTheExample) {
  temp_dir dir;
  std::ifstream sheet_file(std::string(TILECUT_SOURCE_DIR) + "/examples/sheet.bmp", std::ios::binary);
  std::ifstream jobs_file(std::string(TILECUT_SOURCE_DIR) + "/examples/format.txt", std::ios::binary);
  std::stringstream sheet_bytes, jobs;
  sheet_bytes << sheet_file.rdbuf();
  jobs << jobs_file.rdbuf();
  dir.write("sheet.bmp", sheet_bytes.str());
  dir.write("format.txt", jobs.str());
  const run_result got = tilecut_test::run_tilecut(dir, {"-Wall", "-Werror"});
  EXPECT_EQ(got.error, "");
  EXPECT_EQ(got.status, 0);
}

// The job list's traps, each with the lines it gets and where.
TEST(Diagnostics, TheJobListsTrapsAreSaidWhereTheyAre) {
  temp_dir dir;
  const run_result got = run_in(dir, "s.bmp 0 0 8 8 a 0 1 2 3\ns.bmp 0x10 0 8 8 b 0 1 2 3\n", {"-k"});
  // The scan stops at the x: the rest of the line becomes two more entries,
  // each reusing fields, each naming the first entry's array again.
  EXPECT_EQ(got.error,
            "format.txt:2: warning: the number in 0x10 ends before 'x'; the rest is read as the "
            "next field [-Wfields]\n"
            "format.txt:2: warning: the entry fills 2 of its 10 fields; these keep the previous "
            "entry's values: y = 0, width = 8, height = 8, output name = a, colour 1 = 0, colour "
            "2 = 1, colour 3 = 2, colour 4 = 3 [-Wfields]\n"
            "format.txt:2: warning: a: the entry on line 1 names this output too "
            "[-Wduplicate-output]\n"
            "format.txt:2: warning: the entry fills 4 of its 10 fields; these keep the previous "
            "entry's values: height = 8, output name = a, colour 1 = 0, colour 2 = 1, colour 3 = "
            "2, colour 4 = 3 [-Wfields]\n"
            "format.txt:2: warning: a: the entry on line 1 names this output too "
            "[-Wduplicate-output]\n"
            "format.txt:2: error: x10: cannot open the picture: No such file or directory\n"
            "format.txt:2: warning: the entry fills 5 of its 10 fields; these keep the previous "
            "entry's values: output name = a, colour 1 = 0, colour 2 = 1, colour 3 = 2, colour 4 "
            "= 3 [-Wfields]\n"
            "format.txt:2: warning: a: the entry on line 1 names this output too "
            "[-Wduplicate-output]\n"
            "format.txt:2: error: b: cannot open the picture: No such file or directory\n"
            "tilecut: 2 of 4 entries skipped\n");
  EXPECT_EQ(got.status, 1);
}

// One error and one warning through a pipe, in each locale's language and
// codeset; "error:", "warning:" and the tag stay English.
TEST(Diagnostics, InTheLocalesLanguageThroughAPipe) {
  const std::string jobs = "junk.bmp 0 0 8 8 a 0 1 2 3\ns.bmp 0 0 13 8 b 0 1 2 3\n";
  const std::string english =
      "format.txt:1: error: junk.bmp: neither a BMP nor a PNG file\n"
      "format.txt:2: warning: s.bmp: the region, 13 x 8, is not a multiple of 8: its last tiles "
      "take 24 pixels from outside it [-Wpartial-tile]\n"
      "tilecut: 1 of 2 entries skipped\n";
  const std::string japanese =
      "format.txt:1: error: junk.bmp: BMP でも PNG でもありません\n"
      "format.txt:2: warning: s.bmp: 切り出し範囲 13 × 8 は 8 の倍数でないため、最後のタイルに範囲外の画素 "
      "24 個が入ります [-Wpartial-tile]\n"
      "tilecut: 2 件中 1 件のエントリーを飛ばしました\n";
  struct locale_case {
    const char* lang;
    std::string want;
  };
  const locale_case cases[] = {
      {"en_US.UTF-8", english}, {"C", english}, {"", english}, {"ja_JP.UTF-8", japanese},
      {"ja_JP.eucJP", tilecut_test::in_codeset(japanese, "EUC-JP").value_or(english)},
  };
  for (const locale_case& c : cases) {
    SCOPED_TRACE(c.lang);
    temp_dir dir;
    dir.write("junk.bmp", "not a picture");
    dir.write("s.bmp", sheet());
    dir.write("format.txt", jobs);
    process_setup setup;
    setup.lang = c.lang;
    const run_result got = tilecut_test::run_program(dir, {TILECUT_BINARY, "-k"}, setup);
    EXPECT_EQ(got.error, c.want);
    EXPECT_EQ(got.output, "");
    EXPECT_EQ(got.status, 1);
  }
}

// At a terminal, "error:" and "warning:" are coloured as compilers colour
// them, unless --color=never or NO_COLOR says not to; --color=always colours
// a pipe too.
TEST(Diagnostics, ColourAtATerminal) {
  if (!tilecut_test::can_use_terminal) GTEST_SKIP() << "no pseudo-terminal here";
  const std::string plain =
      "format.txt:1: error: junk.bmp: neither a BMP nor a PNG file\n"
      "format.txt:2: warning: s.bmp: the region, 13 x 8, is not a multiple of 8: its last tiles "
      "take 24 pixels from outside it [-Wpartial-tile]\n"
      "tilecut: 1 of 2 entries skipped\n";
  const std::string coloured =
      "format.txt:1: \x1b[01;31merror:\x1b[m junk.bmp: neither a BMP nor a PNG file\n"
      "format.txt:2: \x1b[01;35mwarning:\x1b[m s.bmp: the region, 13 x 8, is not a multiple of "
      "8: its last tiles take 24 pixels from outside it [-Wpartial-tile]\n"
      "tilecut: 1 of 2 entries skipped\n";
  struct colour_case {
    const char* what;
    bool terminal;
    std::string no_color;
    std::vector<std::string> options;
    std::string want;
  };
  const colour_case cases[] = {
      {"a terminal", true, "", {}, coloured},
      {"a terminal, NO_COLOR", true, "1", {}, plain},
      {"a terminal, --color=never", true, "", {"--color=never"}, plain},
      {"a terminal, NO_COLOR, --color=always", true, "1", {"--color=always"}, coloured},
      {"a pipe", false, "", {}, plain},
      {"a pipe, --color=always", false, "", {"--color=always"}, coloured},
  };
  for (const colour_case& c : cases) {
    SCOPED_TRACE(c.what);
    temp_dir dir;
    dir.write("junk.bmp", "not a picture");
    dir.write("s.bmp", sheet());
    dir.write("format.txt", "junk.bmp 0 0 8 8 a 0 1 2 3\ns.bmp 0 0 13 8 b 0 1 2 3\n");
    process_setup setup;
    setup.lang = "C";
    setup.error_terminal = c.terminal;
    setup.no_color = c.no_color;
    std::vector<std::string> words{TILECUT_BINARY, "-k"};
    words.insert(words.end(), c.options.begin(), c.options.end());
    const run_result got = tilecut_test::run_program(dir, words, setup);
    EXPECT_EQ(got.error, c.want);
  }
}

// A name reaches the terminal with its control bytes escaped, so that it
// cannot set the window's title or anything else.
TEST(Diagnostics, NamesAreEscaped) {
  if (!tilecut_test::can_use_terminal) GTEST_SKIP() << "no pseudo-terminal here";
  temp_dir dir;
  dir.write("format.txt", "a\x1b]0;owned\x07.bmp 0 0 8 8 a 0 1 2 3\n");
  process_setup setup;
  setup.lang = "C";
  setup.terminal = true;
  setup.error_terminal = true;
  const run_result got = tilecut_test::run_program(dir, {TILECUT_BINARY, "--color=never"}, setup);
  EXPECT_EQ(got.error,
            "format.txt:1: error: a\\x1b]0;owned\\x07.bmp: cannot open the picture: No such file "
            "or directory; the run stops here\n"
            "tilecut: 1 of 1 entries skipped\n");
  EXPECT_EQ(got.status, 255);
}

// FILE:LINE names the job list as given, -C's directory in front, and the
// line an entry begins on; every line reads as GNU-style errors do.
TEST(Diagnostics, PlacesReadAsEditorsReadThem) {
  temp_dir dir;
  std::filesystem::create_directories(dir.path() / "art" / "tiles");
  dir.write("art/tiles/s.bmp", sheet());
  dir.write("art/tiles/format.txt", "s.bmp 0 0 8 8 a 0 1 2 3\n\ns.bmp 0 0\n13 8 b 0 1 2 3\n");
  dir.write("list.txt", "art/tiles/s.bmp 0 0 13 8 c 0 1 2 3\n");
  const run_result in_c = tilecut_test::run_tilecut(dir, {"-C", "art", "-C", "tiles"});
  EXPECT_EQ(in_c.error,
            "art/tiles/format.txt:3: warning: s.bmp: the region, 13 x 8, is not a multiple of 8: "
            "its last tiles take 24 pixels from outside it [-Wpartial-tile]\n");
  EXPECT_TRUE(dir.read("art/tiles/output.txt").has_value());
  const run_result named = tilecut_test::run_tilecut(dir, {"list.txt"});
  EXPECT_EQ(named.error,
            "list.txt:1: warning: art/tiles/s.bmp: the region, 13 x 8, is not a multiple of 8: "
            "its last tiles take 24 pixels from outside it [-Wpartial-tile]\n");

  // The pattern of Vim's default 'errorformat' and of VS Code's $gcc matcher.
  const std::regex gnu("^([^:]+):([0-9]+): (warning|error): (.*)$");
  for (const std::string& text : {in_c.error, named.error}) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      std::smatch parts;
      ASSERT_TRUE(std::regex_match(line, parts, gnu)) << line;
      EXPECT_TRUE(parts[1] == "art/tiles/format.txt" || parts[1] == "list.txt");
    }
  }
}

// The system's reason for a file it refused, and the run's own files
// reported as the run's.
TEST(Diagnostics, FileMessagesGiveTheSystemsReason) {
  temp_dir dir;
  std::filesystem::create_directories(dir.path() / "dir.bmp");
  std::filesystem::create_directories(dir.path() / "format.txt");
  const run_result job_list = tilecut_test::run_tilecut(dir, {"-w"});
  EXPECT_EQ(job_list.error, "tilecut: error: cannot open the job list format.txt: Is a directory\n");
  EXPECT_EQ(job_list.status, 1);

  dir.write("list.txt", "dir.bmp 0 0 8 8 a 0 1 2 3\n");
  const run_result picture = tilecut_test::run_tilecut(dir, {"list.txt"});
  EXPECT_EQ(picture.error,
            "list.txt:1: error: dir.bmp: cannot open the picture: Is a directory; the run stops "
            "here\n"
            "tilecut: 1 of 1 entries skipped\n");

  const run_result listing = tilecut_test::run_tilecut(dir, {"list.txt", "--listing", "no/such/out.txt"});
  EXPECT_EQ(listing.error, "tilecut: error: cannot create the listing no/such/out.txt: No such file or directory\n");
  EXPECT_EQ(listing.status, 1);

  const run_result header =
      tilecut_test::run_tilecut(dir, {"list.txt", "-k", "--header", "dir.bmp"});
  EXPECT_NE(header.error.find("tilecut: error: cannot write dir.bmp: Is a directory\n"),
            std::string::npos)
      << header.error;
}

// -k: a picture that cannot be opened skips its entry and the run goes on.
TEST(Diagnostics, KeepGoingPastAMissingPicture) {
  temp_dir dir;
  const run_result got = run_in(
      dir, "s.bmp 0 0 8 8 a 0 1 2 3\nnope.bmp 0 0 8 8 b 0 1 2 3\ns.bmp 8 0 8 8 c 0 1 2 3\n", {"-k"});
  EXPECT_EQ(got.error,
            "format.txt:2: error: nope.bmp: cannot open the picture: No such file or directory\n"
            "tilecut: 1 of 3 entries skipped\n");
  EXPECT_EQ(got.status, 1);
  const std::string listing = dir.read("output.txt").value_or("");
  EXPECT_NE(listing.find("short a[]"), std::string::npos);
  EXPECT_EQ(listing.find("short b[]"), std::string::npos);
  EXPECT_NE(listing.find("short c[]"), std::string::npos);
}

// The README's Makefile recipe: a failed run leaves no listing behind, so
// the next make runs tilecut again instead of calling it up to date.
TEST(Diagnostics, TheReadmesMakefileRerunsAfterAFailure) {
  if (!tilecut_test::can_run_host_programs) GTEST_SKIP() << "no make here";
  if (TILECUT_CROSSCOMPILING) GTEST_SKIP() << "make cannot start a cross build's tilecut";
  std::ifstream readme_file(std::string(TILECUT_SOURCE_DIR) + "/README.md");
  std::stringstream readme;
  readme << readme_file.rdbuf();
  const std::string text = readme.str();
  const std::size_t start = text.find("```make\n", text.find("In a Makefile:"));
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = text.find("```", start + 8);
  std::string recipe = text.substr(start + 8, end - start - 8);
  const std::size_t call = recipe.find("\ttilecut ");
  ASSERT_NE(call, std::string::npos);
  recipe.replace(call, 8, "\t" + std::string(TILECUT_BINARY));

  temp_dir dir;
  std::filesystem::create_directories(dir.path() / "art");
  dir.write("Makefile", recipe);
  dir.write("art/s.bmp", sheet());
  dir.write("art/format.txt", "s.bmp 0 0 8 8 a 0 1 2 3\nnope.bmp 0 0 8 8 b 0 1 2 3\n");
  for (int run = 0; run < 2; ++run) {
    const run_result made = tilecut_test::run_host_program(dir, {TILECUT_MAKE});
    EXPECT_NE(made.status, 0) << "run " << run;
    EXPECT_NE(made.error.find("nope.bmp: cannot open the picture"), std::string::npos) << made.error;
    EXPECT_FALSE(dir.read("build/gfx/output.txt").has_value()) << "run " << run;
  }
}

}  // namespace
