// Where a run reads and writes: the job list named on the command line,
// --output-dir, --listing, -C beside them, and the names the dependency file
// gives each file.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/bmp_builder.h"
#include "support/tilecut_process.h"

namespace {

using tilecut_test::run_tilecut;
using tilecut_test::temp_dir;

// One entry of each output kind, over one bitmap.
const std::string entries =
    "s.bmp 0 0 16 8 a 0 1 2 3\r\n"
    "s.bmp 0 0 8 8 b.fr 3 2 1 0\r\n"
    "s.bmp 8 0 8 8 c.2bpp 0 1 2 3\r\n";

// Every pixel value from 0 to 3 occurs, because (x * 3 + y) % 4 cycles along each row. Row 0 reads
// 0, 3, 2, 1, 0 and so on, so each colour index the entries name has pixels to map.
std::string sheet() {
  tilecut_test::bmp_layout layout;
  layout.width = 16;
  layout.height = 8;
  layout.pixels = tilecut_test::make_pixels(
      16, 8, [](int x, int y) { return static_cast<std::uint8_t>((x * 3 + y) % 4); });
  return tilecut_test::build_bmp(layout);
}

// What a plain run of the entries writes, beside the art.
struct plain_outputs {
  std::string listing, fr, raw;
};

// Runs with no arguments, so the default job list format.txt is read and all three outputs land
// beside it. The placement test compares its runs against these bytes, so moving a file must never
// change what it holds.
plain_outputs outputs_in_place() {
  temp_dir dir;
  dir.write("s.bmp", sheet());
  dir.write("format.txt", entries);
  EXPECT_EQ(run_tilecut(dir).status, 0);
  return {*dir.read("output.txt"), *dir.read("b.fr"), *dir.read("c.2bpp")};
}

// Collects every non-directory under the temporary directory as a forward-slash path relative to
// it, such as "art/s.bmp". This lets a test require the exact set of files a run leaves.
std::set<std::string> files_under(const temp_dir& dir) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    if (!entry.is_directory()) {
      files.insert(entry.path().lexically_relative(dir.path()).generic_string());
    }
  }
  return files;
}

bool exists(const temp_dir& dir, const std::string& name) {
  return std::filesystem::exists(dir.path() / name);
}

// Builds the expected depfile text: one rule with each prerequisite on a backslash-continued line,
// then an empty rule for each prerequisite. For example, rule("a b", {"x", "y"}) gives "a b: \\\n
// x \\\n y\n\nx:\n\ny:\n".
std::string rule(const std::string& targets, const std::vector<std::string>& prerequisites) {
  std::string text = targets + ": \\\n";
  for (std::size_t i = 0; i < prerequisites.size(); ++i) {
    text += " " + prerequisites[i] + (i + 1 < prerequisites.size() ? " \\\n" : "\n");
  }
  for (const std::string& name : prerequisites) text += "\n" + name + ":\n";
  return text;
}

TEST(Places, EachFileLandsWhereTheOptionsSayAndTheDepfileNamesIt) {
  const plain_outputs plain = outputs_in_place();
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string job_list;  // where the job list is written
    std::string art;       // where the bitmap is
    std::string listing, fr, raw;  // where the outputs must be
    std::string depfile;
  };
  // A job list named on the command line, --output-dir, --listing and the depfile are all named
  // from the starting directory even under -C. The default format.txt, the bitmap and outputs
  // without --output-dir are found in -C's directory. The depfile itself names every file from the
  // starting directory.
  const Case cases[] = {
      {"job list named on the command line; its names from the current directory",
       {"jobs/list.txt", "--depfile", "deps.d"}, "jobs/list.txt", ".", "output.txt", "b.fr",
       "c.2bpp",
       rule("output.txt b.fr c.2bpp", {"jobs/list.txt", "s.bmp"})},
      {"job list named on the command line, names from -C's directory",
       {"-C", "art", "--depfile", "deps.d", "jobs/list.txt"}, "jobs/list.txt", "art",
       "art/output.txt", "art/b.fr", "art/c.2bpp",
       rule("art/output.txt art/b.fr art/c.2bpp", {"jobs/list.txt", "art/s.bmp"})},
      {"--output-dir with -C", {"-C", "art", "--output-dir", "out/gfx", "-M", "deps.d"},
       "art/format.txt", "art", "out/gfx/output.txt", "out/gfx/b.fr", "out/gfx/c.2bpp",
       rule("out/gfx/output.txt out/gfx/b.fr out/gfx/c.2bpp", {"art/format.txt", "art/s.bmp"})},
      {"--output-dir with --listing, which stays where it is named",
       {"--output-dir", "out", "--listing", "src/tiles.c", "-M", "deps.d"}, "format.txt", ".",
       "src/tiles.c", "out/b.fr", "out/c.2bpp",
       rule("src/tiles.c out/b.fr out/c.2bpp", {"format.txt", "s.bmp"})},
      {"--listing alone, named from where tilecut started, not from -C's directory",
       {"-C", "art", "--listing", "tiles.c", "-M", "deps.d"}, "art/format.txt", "art", "tiles.c",
       "art/b.fr", "art/c.2bpp",
       rule("tiles.c art/b.fr art/c.2bpp", {"art/format.txt", "art/s.bmp"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    temp_dir dir;
    // All three directories exist in every case because a listing is never given a missing parent,
    // which the next test expects to fail. files_under skips directories, so the unused ones do
    // not count as written.
    std::filesystem::create_directories(dir.path() / "jobs");
    std::filesystem::create_directories(dir.path() / "art");
    std::filesystem::create_directories(dir.path() / "src");
    dir.write(c.art + "/s.bmp", sheet());
    dir.write(c.job_list, entries);
    const auto result = run_tilecut(dir, c.arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.error, "");
    // dir.read gives an empty optional for a missing file, and that compares unequal to any
    // string. So a file placed elsewhere fails this check instead of stopping the test.
    EXPECT_EQ(dir.read(c.listing), plain.listing);
    EXPECT_EQ(dir.read(c.fr), plain.fr);
    EXPECT_EQ(dir.read(c.raw), plain.raw);
    EXPECT_EQ(dir.read("deps.d"), c.depfile);
    // Nothing else was written.
    std::set<std::string> want;
    for (const std::string& name : {c.job_list, c.art + "/s.bmp", c.listing, c.fr, c.raw,
                                    std::string("deps.d")}) {
      // When art is ".", the bitmap was written as "./s.bmp". lexically_normal turns that into
      // "s.bmp", the form files_under reports.
      want.insert(std::filesystem::path(name).lexically_normal().generic_string());
    }
    // Set equality means any extra file, such as a stray output.txt beside the job list, fails the
    // case, as does a missing one.
    EXPECT_EQ(files_under(dir), want);
  }
}

TEST(Places, AJobListOrOutputDirectoryThatCannotBeHadStopsTheRunBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string message;  // after "tilecut: error: ", before the system's reason
    int reason;           // the errno whose words end the message
  };
  // Each case breaks exactly one place. Below, jobs is made a directory, taken is made a plain
  // file, and none/ never exists. The listing case uses the default format.txt, which is present.
  const Case cases[] = {
      {"a job list that is not there",
       {"jobs/none.txt", "-M", "deps.d"},
       "cannot open the job list jobs/none.txt",
       ENOENT},
      {"a job list that is a directory",
       {"jobs", "-M", "deps.d"},
       "cannot open the job list jobs",
       EISDIR},
      {"an output directory where a file stands",
       {"--output-dir", "taken/out", "-M", "deps.d"},
       "cannot create the output directory taken/out",
       ENOTDIR},
      {"a listing in a directory that is not there",
       {"--listing", "none/tiles.c", "-M", "deps.d"},
       "cannot create the listing none/tiles.c",
       ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    temp_dir dir;
    std::filesystem::create_directories(dir.path() / "jobs");
    dir.write("taken", "a file");
    dir.write("s.bmp", sheet());
    dir.write("format.txt", entries);
    const auto result = run_tilecut(dir, c.arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    // The reason is the host C library's strerror text, so the expected line matches whatever
    // wording the platform uses.
    EXPECT_EQ(result.error, "tilecut: error: " + c.message + ": " + std::strerror(c.reason) + "\n");
    // Neither the outputs nor the depfile may exist afterwards, which shows every place is checked
    // before the first write.
    for (const char* name : {"output.txt", "b.fr", "c.2bpp", "deps.d", "taken/out"}) {
      EXPECT_FALSE(exists(dir, name)) << name;
    }
  }
}

// The output directory is made with its parents, and a run into one that is
// there already replaces what it holds.
TEST(Places, OutputDirectoryIsMadeWhenMissingAndReusedWhenThere) {
  const plain_outputs plain = outputs_in_place();
  temp_dir dir;
  dir.write("s.bmp", sheet());
  dir.write("format.txt", entries);
  // The first run creates build, build/a and build/a/b. The second finds them already present and
  // must still succeed with the same listing.
  for (int run = 0; run < 2; ++run) {
    const auto result = run_tilecut(dir, {"--output-dir", "build/a/b"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(dir.read("build/a/b/output.txt"), plain.listing);
  }
  // Outputs go only into the output directory, not also beside the job list.
  EXPECT_FALSE(exists(dir, "output.txt"));
}

}  // namespace
