// --array-type and --header end to end.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "support/bmp_builder.h"
#include "support/tilecut_process.h"

namespace {

std::string small_sheet() {
  tilecut_test::bmp_layout layout;
  layout.width = 16;
  layout.height = 16;
  // Every pixel is (x + y) % 4, so each one lies in the identity index list 0 1 2 3 and no entry
  // below meets an unlisted value.
  layout.pixels = tilecut_test::make_pixels(16, 16, [](int x, int y) { return (x + y) % 4; });
  return tilecut_test::build_bmp(layout);
}

// The declarations between the header's opening and closing lines.
std::string declarations(const std::string& header) {
  // Header lines end in CRLF; the declarations start after the first #endif that is followed by a
  // blank line and run to the #ifdef __cplusplus line after it, so a header that declares nothing
  // gives an empty string.
  const std::string open = "#endif\r\n\r\n";
  const std::size_t from = header.find(open) + open.size();
  const std::size_t to = header.find("\r\n#ifdef __cplusplus", from);
  return header.substr(from, to - from);
}

TEST(ArrayType, IsWrittenBeforeEachArrayName) {
  tilecut_test::temp_dir dir;
  dir.write("s.bmp", small_sheet());
  // The second entry has width 0: it yields an empty array and a -Wempty warning on stderr, but
  // the status stays 0.
  dir.write("format.txt", "s.bmp 0 0 8 8 a 0 1 2 3\ns.bmp 0 0 0 8 b 0 1 2 3\n");
  const auto typed = tilecut_test::run_tilecut(dir, {"--array-type", "const unsigned short"});
  ASSERT_EQ(typed.status, 0);
  EXPECT_EQ(typed.output, "");
  EXPECT_EQ(typed.error,
            "format.txt:2: warning: b: no tile, so the listing gets an empty array, which C "
            "compilers before C23 refuse [-Wempty]\n");
  const std::string listing = *dir.read("output.txt");
  // 29 characters: 21 for the type and its space, 5 for a[]={, then the CRLF and the tab that
  // opens the first data line.
  EXPECT_EQ(listing.substr(0, 29), "const unsigned short a[]={\r\n\t");
  EXPECT_NE(listing.find("\r\nconst unsigned short b[]={\r\n};\r\n"), std::string::npos);

  // The same directory run again without --array-type rewrites the listing with plain short.
  ASSERT_EQ(tilecut_test::run_tilecut(dir, {}).status, 0);
  EXPECT_EQ(dir.read("output.txt")->substr(0, 16), "short a[]={\r\n\t0x");
}

TEST(Options, BadValuesAreUsageErrorsAndNothingRuns) {
  struct Case {
    std::vector<std::string> arguments;
    std::string reason;  // after "tilecut: error: ", before "; see --help"
  };
  // Empty text, control characters (newline, CR, tab, DEL) and bytes above 0x7F all give this one
  // message.
  const std::string bad_type = "--array-type: must be one line of printable ASCII, not empty";
  const Case cases[] = {
      {{"--array-type", ""}, bad_type},
      {{"--array-type", "const\nshort"}, bad_type},
      {{"--array-type", "short\r"}, bad_type},
      {{"--array-type", "short\t"}, bad_type},
      {{"--array-type", "short\x7f"}, bad_type},
      {{"--array-type", "\x92\xb7"}, bad_type},  // CP932 text, outside ASCII
      {{"--array-type"}, "--array-type needs a value"},
      {{"--header", ""}, "--header: must not be empty"},
      {{"--header"}, "--header needs a value"},
      {{"--no-such-option"},
       "neither an option tilecut knows nor the one job list: --no-such-option"},
  };
  // Each bad command line must exit with status 2 before the job list is read, so neither the
  // listing nor the binary output a.2bpp exists afterwards.
  for (const Case& c : cases) {
    tilecut_test::temp_dir dir;
    dir.write("s.bmp", small_sheet());
    dir.write("format.txt", "s.bmp 0 0 8 8 a 0 1 2 3\ns.bmp 0 0 8 8 a.2bpp 0 1 2 3\n");
    const auto result = tilecut_test::run_tilecut(dir, c.arguments);
    // Labels each failure with the arguments of its case.
    const std::string what = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(result.status, 2) << what;
    EXPECT_EQ(result.output, "") << what;
    EXPECT_EQ(result.error, "tilecut: error: " + c.reason + "; see --help\n") << what;
    EXPECT_EQ(dir.read("output.txt"), std::nullopt) << what;
    EXPECT_EQ(dir.read("a.2bpp"), std::nullopt) << what;
  }
}

TEST(Header, DeclaresEachArrayOnceWithItsFirstDefinitionsTiles) {
  tilecut_test::temp_dir dir;
  dir.write("s.bmp", small_sheet());
  // Only array entries are declared: font.fr and raw.2bpp write files instead, hero's second
  // definition is only warned of, lost ends at x 107, past the 16-pixel width, and empty has no
  // tile.
  dir.write("format.txt",
            "s.bmp 0 0 16 16 hero 0 1 2 3\n"
            "s.bmp 0 0 8 8 font.fr 0 1 2 3\n"   // no array
            "s.bmp 0 0 8 8 raw.2bpp 0 1 2 3\n"  // no array
            "s.bmp 0 0 9 8 slime 0 1 2 3\n"     // a width not a multiple of 8
            "s.bmp 0 0 8 8 hero 0 1 2 3\n"      // again: the first definition counts
            "s.bmp 99 0 8 8 lost 0 1 2 3\n"     // rejected: never reaches the listing
            "s.bmp 0 0 0 8 empty 0 1 2 3\n");
  const auto result =
      tilecut_test::run_tilecut(dir, {"--array-type", "const unsigned short", "--header", "gfx.h"});
  EXPECT_EQ(result.status, 1);  // for the rejected entry
  EXPECT_EQ(result.output, "");
  // The 9 x 8 region is read as two whole tiles, 16 x 8 = 128 pixels, of which 128 - 72 = 56 lie
  // outside it.
  EXPECT_EQ(result.error,
            "format.txt:4: warning: s.bmp: the region, 9 x 8, is not a multiple of 8: its last "
            "tiles take 56 pixels from outside it [-Wpartial-tile]\n"
            "format.txt:5: warning: hero: the entry on line 1 names this output too "
            "[-Wduplicate-output]\n"
            "format.txt:6: error: s.bmp: the region at (99, 0), 8 x 8, read in whole tiles to "
            "(107, 8), reaches outside the 16 x 16 picture\n"
            "format.txt:7: warning: empty: no tile, so the listing gets an empty array, which C "
            "compilers before C23 refuse [-Wempty]\n"
            "tilecut: 1 of 7 entries skipped\n");
  const std::string header = *dir.read("gfx.h");
  EXPECT_EQ(header.substr(0, 30), "#ifndef GFX_H\r\n#define GFX_H\r\n");
  // hero is 16 x 16, so 2 columns, 2 rows and 4 tiles from its first definition, not the later 8 x
  // 8 one; slime's 9 pixels round up to 2 columns; empty declares 0 of each.
  EXPECT_EQ(declarations(header),
            "extern const unsigned short hero[];\r\n#define hero_TILES 4\r\n"
            "#define hero_COLUMNS 2\r\n#define hero_ROWS 2\r\n"
            "extern const unsigned short slime[];\r\n#define slime_TILES 2\r\n"
            "#define slime_COLUMNS 2\r\n#define slime_ROWS 1\r\n"
            "extern const unsigned short empty[];\r\n#define empty_TILES 0\r\n"
            "#define empty_COLUMNS 0\r\n#define empty_ROWS 0\r\n");
}

// Names C cannot declare are warned of at their entries; a name that clashes
// with the header's own macros, once the header is written.
TEST(Header, LeftOutNamesGetAMessageAndLeaveTheStatusAlone) {
  tilecut_test::temp_dir dir;
  dir.write("s.bmp", small_sheet());
  // 1up starts with a digit, int is a keyword and TILES_H is the guard macro of a header named
  // tiles.h (as gfx.h gives GFX_H above); ok is the only name declared.
  dir.write("format.txt",
            "s.bmp 0 0 8 8 1up 0 1 2 3\ns.bmp 0 0 8 8 ok 0 1 2 3\ns.bmp 0 0 8 8 int 0 1 2 3\n"
            "s.bmp 0 0 8 8 1up 0 1 2 3\ns.bmp 0 0 8 8 TILES_H 0 1 2 3\n");
  const auto result = tilecut_test::run_tilecut(dir, {"--header", "tiles.h"});
  // Warnings alone leave the status at 0.
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "");
  // The warning at an entry whose array name C cannot declare.
  const auto undeclarable = [](int line, const std::string& name) {
    return "format.txt:" + std::to_string(line) + ": warning: " + name +
           ": an array name C and C++ cannot declare (not an identifier, a keyword, or a "
           "reserved name) [-Wname]\n";
  };
  EXPECT_EQ(result.error,
            undeclarable(1, "1up") + undeclarable(3, "int") +
                "format.txt:4: warning: 1up: the entry on line 1 names this output too "
                "[-Wduplicate-output]\n" +
                undeclarable(4, "1up") +
                "tilecut: warning: TILES_H: left out of the header: C and C++ cannot declare "
                "that name there [-Wname]\n");
  // Without --array-type the declaration uses extern short.
  EXPECT_EQ(declarations(*dir.read("tiles.h")), "extern short ok[];\r\n#define ok_TILES 1\r\n"
            "#define ok_COLUMNS 1\r\n#define ok_ROWS 1\r\n");
}

TEST(Header, IsWrittenAfterARunThatStoppedAtAMissingBitmap) {
  tilecut_test::temp_dir dir;
  dir.write("s.bmp", small_sheet());
  dir.write("format.txt", "s.bmp 0 0 8 8 a 0 1 2 3\ngone.bmp 0 0 8 8 b 0 1 2 3\n");
  const auto result = tilecut_test::run_tilecut(dir, {"--header", "tiles.h"});
  // Status 255 marks a run stopped at a bitmap that cannot be opened; the entry before it still
  // reaches the header.
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.output, "");
  // strerror gives the platform's own text, so the expected message is built from it instead of
  // from a fixed string.
  EXPECT_EQ(result.error, "format.txt:2: error: gone.bmp: cannot open the picture: " +
                              std::string(std::strerror(ENOENT)) +
                              "; the run stops here\n"
                              "tilecut: 1 of 2 entries skipped\n");
  EXPECT_EQ(declarations(*dir.read("tiles.h")), "extern short a[];\r\n#define a_TILES 1\r\n"
            "#define a_COLUMNS 1\r\n#define a_ROWS 1\r\n");
}

// The run read the job list, so the header says what the listing received:
// nothing.
TEST(Header, DeclaresNothingWhenTheListingCannotBeCreated) {
  tilecut_test::temp_dir dir;
  dir.write("s.bmp", small_sheet());
  dir.write("format.txt", "s.bmp 0 0 8 8 a 0 1 2 3\n");
  // A directory where the listing should go makes its creation fail with EISDIR after the job list
  // has been read.
  std::filesystem::create_directory(dir.path() / "output.txt");
  const auto result = tilecut_test::run_tilecut(dir, {"--header", "tiles.h"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.error, "tilecut: error: cannot create the listing output.txt: " +
                              std::string(std::strerror(EISDIR)) + "\n");
  // The header is still created, holding no declarations.
  EXPECT_EQ(declarations(*dir.read("tiles.h")), "");
}

TEST(Header, IsNotWrittenWithoutAJobList) {
  tilecut_test::temp_dir dir;
  // With no format.txt in the directory, the run fails before any header exists.
  const auto result = tilecut_test::run_tilecut(dir, {"--header", "tiles.h"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.error, "tilecut: error: cannot open the job list format.txt: " +
                              std::string(std::strerror(ENOENT)) + "\n");
  EXPECT_EQ(dir.read("tiles.h"), std::nullopt);
}

TEST(Header, OneThatCannotBeWrittenFailsTheRun) {
  tilecut_test::temp_dir dir;
  dir.write("s.bmp", small_sheet());
  dir.write("format.txt", "s.bmp 0 0 8 8 a 0 1 2 3\n");
  // The directory no does not exist, so writing the header fails with ENOENT, while the listing
  // written beside the job list is kept.
  const auto result = tilecut_test::run_tilecut(dir, {"--header", "no/tiles.h"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.error, "tilecut: error: cannot write no/tiles.h: " +
                              std::string(std::strerror(ENOENT)) + "\n");
  EXPECT_EQ(dir.read("output.txt")->substr(0, 9), "short a[]");
}

}  // namespace

namespace {

// A null device to write to: as root, a node of its own in the directory, so
// that a fault replacing devices cannot replace the system's /dev/null.
std::string null_device_in(const tilecut_test::temp_dir& dir) {
#if defined(_WIN32)
  (void)dir;
  return "NUL";
#else
  // Without write access to /dev, no node is made and the system's null device is used.
  if (access("/dev", W_OK) != 0) return "/dev/null";
  struct stat device {};
  const std::string name = (dir.path() / "null").string();
  // The new node takes the device number of /dev/null from stat; a failure of either call returns
  // an empty name, which the test turns into a skip.
  if (stat("/dev/null", &device) != 0 || mknod(name.c_str(), S_IFCHR | 0666, device.st_rdev) != 0) {
    return {};
  }
  // A file system mounted without devices holds the node but will not open it.
  const int fd = open(name.c_str(), O_WRONLY);
  // The descriptor is closed at once: only whether open succeeds matters.
  if (fd < 0) return {};
  close(fd);
  return name;
#endif
}

// The header and the dependency file replace only what they should: through
// a symbolic link, the file it points to; a device is written, not replaced.
TEST(Header, AndDepfileGoThroughALinkAndIntoADevice) {
  if (!tilecut_test::can_run_host_programs) GTEST_SKIP() << "no symbolic links or /dev/null here";
  tilecut_test::temp_dir dir;
  const std::string null_device = null_device_in(dir);
  if (null_device.empty()) GTEST_SKIP() << "no device node can be made in " << dir.path();
  dir.write("s.bmp", small_sheet());
  dir.write("format.txt", "s.bmp 0 0 8 8 a 0 1 2 3\n");
  std::filesystem::create_directory(dir.path() / "gen");
  dir.write("gen/tiles.h", "a stale header");
  // The link target is relative and resolves from the directory that holds tiles.h, so it names
  // gen/tiles.h inside the temporary directory.
  std::filesystem::create_symlink("gen/tiles.h", dir.path() / "tiles.h");
  const auto result = tilecut_test::run_tilecut(dir, {"--header", "tiles.h", "-M", null_device});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.error, "");
  // The link must survive as a link with the same target, while the stale text of gen/tiles.h is
  // replaced by the new header.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "tiles.h"));
  EXPECT_EQ(std::filesystem::read_symlink(dir.path() / "tiles.h"), "gen/tiles.h");
  EXPECT_NE(dir.read("gen/tiles.h")->find("#define a_TILES 1"), std::string::npos);
  // The depfile target must remain a character device, not a regular file put in its place.
  EXPECT_TRUE(std::filesystem::is_character_file(null_device));
  // gen must hold only tiles.h afterwards, so no other file is left beside the target.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "gen")) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"tiles.h"});
}

}  // namespace
