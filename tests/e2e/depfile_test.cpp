// --depfile: the Make rule a run writes, checked byte for byte and read back
// by GNU Make.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/bmp_builder.h"
#include "support/tilecut_process.h"

namespace {

using tilecut_test::run_host_program;
using tilecut_test::run_tilecut;
using tilecut_test::temp_dir;

// The rules Make holds after reading the file, one "target: prerequisites"
// line each, names unescaped and separated by single spaces.
std::set<std::string> rules_make_reads(const temp_dir& dir, const std::string& depfile) {
  // GNU Make's -p prints its database after reading the depfile, -q runs no recipe, and -r and -R
  // drop the built-in rules and variables, so the printed rules come from the depfile alone.
  const auto result = run_host_program(dir, {TILECUT_MAKE, "-p", "-q", "-r", "-R", "-f", depfile});
  std::istringstream database(result.output);
  std::set<std::string> rules;
  std::string line;
  std::string previous;
  // The rules Make learned sit between the "# Files" heading and the hash-table statistics; lines
  // outside that span are ignored.
  bool in_files = false;
  while (std::getline(database, line)) {
    if (line == "# Files") in_files = true;
    if (line.starts_with("# files hash-table stats")) in_files = false;
    // Comment lines and names starting with '.' are skipped, which leaves out Make's special
    // targets.
    const bool rule = in_files && !line.empty() && line[0] != '#' && line[0] != '.';
    // The makefile itself is listed too, as no target.
    if (rule && previous != "# Not a target:") rules.insert(line);
    // The line before is kept because the "# Not a target:" marker stands on the line above the
    // entry it describes.
    previous = line;
  }
  return rules;
}

// Each name gets the same default bitmap from build_bmp, placed under sub.
void write_bitmaps(const temp_dir& dir, const std::string& sub,
                   const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    dir.write(sub + "/" + name, tilecut_test::build_bmp({}));
  }
}

// Seven entries: junk.bmp and nodir/five.fr are skipped, so the status is 1; the repeated outputs
// only warn. "one" has no extension, so it is an array in the listing and not a file target;
// five.fr is never created, so it is no target, and c.bmp is no prerequisite.
TEST(Depfile, NamesWhatTheRunWroteAndReadEachOnceInFirstSeenOrder) {
  if (!tilecut_test::can_run_host_programs) GTEST_SKIP() << "no Make of the build machine here";
  temp_dir dir;
  write_bitmaps(dir, ".", {"a.bmp", "b.bmp", "c.bmp"});
  dir.write("junk.bmp", "not a bitmap");
  // A depfile from an earlier run must be replaced and not appended to.
  dir.write("deps.d", "old rule");
  dir.write("format.txt",
            "a.bmp 0 0 8 8 one 0 1 2 3\r\n"
            "b.bmp 0 0 8 8 two.fr 0 1 2 3\r\n"
            "a.bmp 0 0 8 8 three.fr 0 1 2 3\r\n"
            "b.bmp 0 0 8 8 two.fr 0 1 2 3\r\n"
            "junk.bmp 0 0 8 8 four 0 1 2 3\r\n"        // rejected, but read
            "c.bmp 0 0 8 8 nodir/five.fr 0 1 2 3\r\n"  // not created, c.bmp never read
            "a.bmp 0 0 8 8 one 0 1 2 3\r\n");
  const auto result = run_tilecut(dir, {"--depfile", "deps.d"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.error,
            "format.txt:4: warning: two.fr: the entry on line 2 names this output too "
            "[-Wduplicate-output]\n"
            "format.txt:5: error: junk.bmp: neither a BMP nor a PNG file\n"
            "format.txt:6: error: nodir/five.fr: cannot create the tile file: " +
                std::string(std::strerror(ENOENT)) +
                "\n"
                "format.txt:7: warning: one: the entry on line 1 names this output too "
                "[-Wduplicate-output]\n"
                "tilecut: 2 of 7 entries skipped\n");
  // Each prerequisite appears once, in the order entries first read it, and each also gets an
  // empty rule of its own.
  EXPECT_EQ(*dir.read("deps.d"),
            "output.txt two.fr three.fr: \\\n"
            " format.txt \\\n"
            " a.bmp \\\n"
            " b.bmp \\\n"
            " junk.bmp\n"
            "\nformat.txt:\n"
            "\na.bmp:\n"
            "\nb.bmp:\n"
            "\njunk.bmp:\n");
  // Written whole: no temporary file is left beside it.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    // Any file named "deps.d." followed by more text would be a leftover partial write.
    EXPECT_EQ(entry.path().filename().string().find("deps.d."), std::string::npos)
        << entry.path().filename().string();
  }
  const std::string prerequisites = "format.txt a.bmp b.bmp junk.bmp";
  // Make reads back the same three targets, each depending on the four inputs, plus the four empty
  // rules.
  EXPECT_EQ(rules_make_reads(dir, "deps.d"),
            (std::set<std::string>{"output.txt: " + prerequisites, "two.fr: " + prerequisites,
                                   "three.fr: " + prerequisites,
                                   "format.txt:", "a.bmp:", "b.bmp:", "junk.bmp:"}));
}

TEST(Depfile, NamesArePathsFromTheStartingDirectoryWithMakeEscapes) {
  if (!tilecut_test::can_run_host_programs) GTEST_SKIP() << "no Make of the build machine here";
  temp_dir dir;
  std::filesystem::create_directories(dir.path() / "art dir");
  write_bitmaps(dir, "art dir", {"s#1.bmp", "c$t.bmp", "b\\#.bmp"});
  dir.write("art dir/format.txt",
            "s#1.bmp 0 0 8 8 x$y.fr 0 1 2 3\r\n"
            "c$t.bmp 0 0 8 8 tail 0 1 2 3\r\n"
            "b\\#.bmp 0 0 8 8 b.fr 0 1 2 3\r\n");
  const std::string start = dir.path().string();  // a temporary directory, with no space in it
  struct Case {
    std::string directory;  // as given to -C
    std::string prefix;     // as Make reads it in front of each name
    std::string escaped;    // as the depfile writes that
  };
  // A trailing slash on -C gives the same prefix as none, and an absolute -C keeps its absolute
  // prefix.
  const Case cases[] = {
      {"art dir", "art dir/", "art\\ dir/"},
      {"art dir/", "art dir/", "art\\ dir/"},
      {start + "/art dir", start + "/art dir/", start + "/art\\ dir/"},
  };
  for (const Case& c : cases) {
    const auto result = run_tilecut(dir, {"-C", c.directory, "-M", "deps.d"});
    ASSERT_EQ(result.status, 0) << c.directory;
    EXPECT_EQ(result.error, "") << c.directory;
    const std::string& e = c.escaped;
    EXPECT_EQ(*dir.read("deps.d"), e + "output.txt " + e + "x$$y.fr " + e + "b.fr: \\\n " + e +
                                       "format.txt \\\n " + e + "s\\#1.bmp \\\n " + e +
                                       "c$$t.bmp \\\n " + e + "b\\\\\\#.bmp\n\n" + e +
                                       "format.txt:\n\n" + e + "s\\#1.bmp:\n\n" + e +
                                       "c$$t.bmp:\n\n" + e + "b\\\\\\#.bmp:\n")
        << c.directory;
    const std::string& p = c.prefix;
    const std::string prerequisites =
        p + "format.txt " + p + "s#1.bmp " + p + "c$t.bmp " + p + "b\\#.bmp";
    // The set holds the unescaped names, so it only matches if each escape in the file undoes
    // itself in Make.
    EXPECT_EQ(
        rules_make_reads(dir, "deps.d"),
        (std::set<std::string>{p + "output.txt: " + prerequisites, p + "x$y.fr: " + prerequisites,
                               p + "b.fr: " + prerequisites,
                               p + "format.txt:", p + "s#1.bmp:", p + "c$t.bmp:", p + "b\\#.bmp:"}))
        << c.directory;
  }
}

// A picture that cannot be opened stops the run with status 255. Only the two entries reached are
// counted, so later.fr and b.bmp are absent. The stopping entry still adds g.fr as a target and
// ghost.bmp as a prerequisite.
TEST(Depfile, WrittenWhenTheRunStopsAtAMissingBitmap) {
  if (!tilecut_test::can_run_host_programs) GTEST_SKIP() << "no Make of the build machine here";
  temp_dir dir;
  write_bitmaps(dir, ".", {"a.bmp", "b.bmp"});
  dir.write("format.txt",
            "a.bmp 0 0 8 8 one.fr 0 1 2 3\r\n"
            "ghost.bmp 0 0 8 8 g.fr 0 1 2 3\r\n"
            "b.bmp 0 0 8 8 later.fr 0 1 2 3\r\n");
  const auto result = run_tilecut(dir, {"--depfile", "deps.d"});
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.error, "format.txt:2: error: ghost.bmp: cannot open the picture: " +
                              std::string(std::strerror(ENOENT)) +
                              "; the run stops here\n"
                              "tilecut: 1 of 2 entries skipped\n");
  EXPECT_EQ(*dir.read("deps.d"),
            "output.txt one.fr g.fr: \\\n format.txt \\\n a.bmp \\\n ghost.bmp\n"
            "\nformat.txt:\n\na.bmp:\n\nghost.bmp:\n");
  // The empty rules let Make go on without the missing bitmap.
  const auto make = run_host_program(dir, {TILECUT_MAKE, "-n", "-f", "deps.d"});
  // Make's -n only prints recipes; a zero status shows every prerequisite could be resolved.
  EXPECT_EQ(make.status, 0) << make.error;
}

// When format.txt cannot be opened there is nothing to list, so the earlier deps.d is left as it
// was.
TEST(Depfile, NotWrittenWhenTheJobListCannotBeRead) {
  temp_dir dir;
  dir.write("deps.d", "old rule");
  const auto result = run_tilecut(dir, {"--depfile", "deps.d"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.error, "tilecut: error: cannot open the job list format.txt: " +
                              std::string(std::strerror(ENOENT)) + "\n");
  EXPECT_EQ(*dir.read("deps.d"), "old rule");
}

// The directory nodir does not exist. The entry still converts and output.txt is written, and only
// the depfile write fails. That failure alone makes the status 1, and tilecut does not create
// nodir.
TEST(Depfile, OneThatCannotBeWrittenFailsTheRunAfterConverting) {
  temp_dir dir;
  write_bitmaps(dir, ".", {"a.bmp"});
  dir.write("format.txt", "a.bmp 0 0 8 8 one 0 1 2 3\r\n");
  const auto result = run_tilecut(dir, {"--depfile", "nodir/deps.d"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.error, "tilecut: error: cannot write nodir/deps.d: " +
                              std::string(std::strerror(ENOENT)) + "\n");
  EXPECT_NE(dir.read("output.txt"), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "nodir"));
}

}  // namespace

namespace {

// Raw tile files are named from the job list's directory like FR tile files;
// the header as given, from the directory tilecut started in.
TEST(Depfile, NamesRawTileFilesAndTheHeaderAmongItsTargets) {
  if (!tilecut_test::can_run_host_programs) GTEST_SKIP() << "no Make of the build machine here";
  temp_dir dir;
  std::filesystem::create_directories(dir.path() / "art");
  std::filesystem::create_directories(dir.path() / "include");
  write_bitmaps(dir, "art", {"a.bmp"});
  dir.write("art/format.txt",
            "a.bmp 0 0 8 8 one.2bpp 0 1 2 3\r\n"
            "a.bmp 0 0 8 8 hero 0 1 2 3\r\n"
            "a.bmp 0 0 8 8 two.fr 0 1 2 3\r\n");
  // -C art makes the job list art/format.txt, but the header path is taken from the starting
  // directory.
  const auto result =
      run_tilecut(dir, {"-C", "art", "--depfile", "deps.d", "--header", "include/gfx tiles.h"});
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(result.error, "");
  // Raw and FR tile files both become targets under art/. The entry named hero yields no file
  // target, and the header's escaped name comes last.
  EXPECT_EQ(*dir.read("deps.d"),
            "art/output.txt art/one.2bpp art/two.fr include/gfx\\ tiles.h: \\\n"
            " art/format.txt \\\n"
            " art/a.bmp\n"
            "\nart/format.txt:\n"
            "\nart/a.bmp:\n");
  // One 8 x 8 tile at 2 bits per pixel is 64 × 2 = 128 bits, or 16 bytes.
  EXPECT_EQ(dir.read("art/one.2bpp")->size(), 16u);
  EXPECT_NE(dir.read("include/gfx tiles.h")->find("#define hero_TILES 1"), std::string::npos);
  // The header must not also appear relative to the -C directory.
  EXPECT_FALSE(dir.read("art/include/gfx tiles.h"));
  const std::string prerequisites = "art/format.txt art/a.bmp";
  EXPECT_EQ(rules_make_reads(dir, "deps.d"),
            (std::set<std::string>{"art/output.txt: " + prerequisites,
                                   "art/one.2bpp: " + prerequisites, "art/two.fr: " + prerequisites,
                                   "include/gfx tiles.h: " + prerequisites,
                                   "art/format.txt:", "art/a.bmp:"}));
}

}  // namespace
