// The command line: -C, --version, --help and usage errors, with the built binary.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/bmp_builder.h"
#include "support/tilecut_process.h"

namespace {

using tilecut_test::run_tilecut;
using tilecut_test::temp_dir;

// Two jobs over the same 8 x 8 region, one to the array chr in the listing and one to the tile
// file chr.fr, with CRLF line ends.
const std::string job_list = "p.bmp 0 0 8 8 chr 0 1 2 3\r\np.bmp 0 0 8 8 chr.fr 0 1 2 3\r\n";

// The sub directory is created first, so write_job(dir, "art") can place the picture and job list
// one level down; with "." it already exists and nothing changes.
void write_job(const temp_dir& dir, const std::string& sub = ".") {
  std::filesystem::create_directories(dir.path() / sub);
  dir.write(sub + "/p.bmp", tilecut_test::build_bmp({}));
  dir.write(sub + "/format.txt", job_list);
}

bool exists(const temp_dir& dir, const std::string& name) {
  return std::filesystem::exists(dir.path() / name);
}

// The job list is valid, so output.txt could appear if either option ran it; its absence at the
// end shows neither did.
TEST(CommandLine, VersionAndHelpSucceedOnStandardOutputWithoutRunning) {
  temp_dir dir;
  write_job(dir);
  const auto version = run_tilecut(dir, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "tilecut " TILECUT_VERSION "\n");
  EXPECT_EQ(version.error, "");
  for (const char* help : {"--help", "-h"}) {
    const auto result = run_tilecut(dir, {help});
    EXPECT_EQ(result.status, 0) << help;
    EXPECT_NE(result.output.find("Usage: tilecut"), std::string::npos) << result.output;
    for (const char* option : {"-C DIR", "-M,--depfile FILE", "--version"}) {
      EXPECT_NE(result.output.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(result.error, "") << help;
  }
  EXPECT_FALSE(exists(dir, "output.txt"));
}

// Status 2 sets usage errors apart from the status 1 of a failed run.
TEST(CommandLine, UsageErrorsGoToStandardErrorWithStatus2) {
  struct Case {
    std::vector<std::string> arguments;
    std::string reason;  // after "tilecut: error: ", before "; see --help"
  };
  const std::string extra = "neither an option tilecut knows nor the one job list: ";
  const Case cases[] = {
      {{"--bogus"}, extra + "--bogus"},
      {{"-x"}, extra + "-x"},
      {{"one", "two"}, extra + "two"},
      {{"-C"}, "-C needs a value"},
      {{"--depfile"}, "--depfile needs a value"},
      {{"-M"}, "--depfile needs a value"},
      {{"-C", ""}, "-C: must not be empty"},
      {{"-M", ""}, "--depfile: must not be empty"},
      // -C takes one directory; then one job list, and one too many.
      {{"-C", ".", ".", "."}, extra + "."},
      {{""}, "job-list: must not be empty"},
      {{"--listing"}, "--listing needs a value"},
      {{"--listing", ""}, "--listing: must not be empty"},
      {{"--output-dir", ""}, "--output-dir: must not be empty"},
  };
  for (const Case& c : cases) {
    const std::string shown = ::testing::PrintToString(c.arguments);
    // A fresh directory with a valid job per case means any argument wrongly accepted would run
    // the job and leave output.txt behind.
    temp_dir dir;
    write_job(dir);
    const auto result = run_tilecut(dir, c.arguments);
    EXPECT_EQ(result.status, 2) << shown;
    EXPECT_EQ(result.output, "") << shown;
    // One line, without the help text.
    EXPECT_EQ(result.error, "tilecut: error: " + c.reason + "; see --help\n") << shown;
    EXPECT_FALSE(exists(dir, "output.txt")) << shown;
  }
}

TEST(CommandLine, DirectoryOptionRunsTheJobListThere) {
  temp_dir dir;
  write_job(dir, "art");
  const auto result = run_tilecut(dir, {"-C", "art"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.error, "");
  EXPECT_TRUE(exists(dir, "art/output.txt"));
  // With the size formula of the tile file, an 8 x 8 region gives 2 * (8 / 8 + 1) * 8 + 16 = 48
  // bytes.
  EXPECT_EQ(dir.read("art/chr.fr")->size(), 2u * 2 * 8 + 16);
  // Nothing lands in the starting directory, so every output path is taken relative to the
  // directory given with -C.
  EXPECT_FALSE(exists(dir, "output.txt"));
  EXPECT_FALSE(exists(dir, "chr.fr"));

  // The same run in place gives the same bytes.
  temp_dir here;
  write_job(here);
  ASSERT_EQ(run_tilecut(here).status, 0);
  EXPECT_EQ(*here.read("output.txt"), *dir.read("art/output.txt"));
  EXPECT_EQ(*here.read("chr.fr"), *dir.read("art/chr.fr"));
}

TEST(CommandLine, DirectoryThatCannotBeEnteredIsAnErrorAndCreatesNothing) {
  struct Case {
    const char* directory;
    int reason;  // the errno whose words end the message
  };
  // p.bmp is a file, so p.bmp/x fails with ENOTDIR, like format.txt, rather than ENOENT.
  const Case cases[] = {{"nowhere", ENOENT}, {"format.txt", ENOTDIR}, {"p.bmp/x", ENOTDIR}};
  for (const Case& c : cases) {
    temp_dir dir;
    write_job(dir);
    // The depfile is asked for too, so the run shows that a failed change of directory stops it
    // before any file is written.
    const auto result = run_tilecut(dir, {"-C", c.directory, "--depfile", "deps.d"});
    EXPECT_EQ(result.status, 1) << c.directory;
    EXPECT_EQ(result.output, "") << c.directory;
    // The message ends with the system's text for the errno, so the expected line is built with
    // strerror on this machine.
    EXPECT_EQ(result.error, std::string("tilecut: error: cannot change to the directory ") +
                                c.directory + ": " + std::strerror(c.reason) + "\n");
    EXPECT_FALSE(exists(dir, "output.txt")) << c.directory;
    EXPECT_FALSE(exists(dir, "deps.d")) << c.directory;
  }
}

}  // namespace
