// The command line: -C, --version, --help and usage errors, with the built binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/bmp_builder.h"
#include "support/cp932.h"
#include "support/tilecut_process.h"

namespace {

using tilecut_test::cp932;
using tilecut_test::run_tilecut;
using tilecut_test::temp_dir;

const std::string job_list = "p.bmp 0 0 8 8 chr 0 1 2 3\r\np.bmp 0 0 8 8 chr.fr 0 1 2 3\r\n";

void write_job(const temp_dir& dir, const std::string& sub = ".") {
  std::filesystem::create_directories(dir.path() / sub);
  dir.write(sub + "/p.bmp", tilecut_test::build_bmp({}));
  dir.write(sub + "/format.txt", job_list);
}

bool exists(const temp_dir& dir, const std::string& name) {
  return std::filesystem::exists(dir.path() / name);
}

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

TEST(CommandLine, UsageErrorsGoToStandardErrorWithStatus2) {
  const std::vector<std::vector<std::string>> command_lines = {
      {"--bogus"}, {"-x"},     {"one", "two"}, {"-C"},           {"--depfile"},
      {"-M"},      {"-C", ""}, {"-M", ""},     {"-C", ".", ".", "."}, {""},
      {"--listing"}, {"--listing", ""}, {"--output-dir", ""},
  };
  for (const auto& arguments : command_lines) {
    temp_dir dir;
    write_job(dir);
    const auto result = run_tilecut(dir, arguments);
    const std::string shown = arguments[0] + (arguments.size() > 1 ? " " + arguments[1] : "");
    EXPECT_EQ(result.status, 2) << shown;
    EXPECT_EQ(result.output, "") << shown;
    EXPECT_NE(result.error.find("Usage: tilecut"), std::string::npos) << shown;
    EXPECT_FALSE(exists(dir, "output.txt")) << shown;
  }
}

TEST(CommandLine, DirectoryOptionRunsTheJobListThere) {
  temp_dir dir;
  write_job(dir, "art");
  const auto result = run_tilecut(dir, {"-C", "art"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "");
  EXPECT_TRUE(exists(dir, "art/output.txt"));
  EXPECT_EQ(dir.read("art/chr.fr")->size(), 2u * 2 * 8 + 16);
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
  for (const char* directory : {"nowhere", "format.txt", "p.bmp/x"}) {
    temp_dir dir;
    write_job(dir);
    const auto result = run_tilecut(dir, {"-C", directory, "--depfile", "deps.d"});
    EXPECT_EQ(result.status, 1) << directory;
    EXPECT_EQ(result.output, "") << directory;
    EXPECT_EQ(result.error, cp932(std::string(directory) + "に移動できません\n"));
    EXPECT_FALSE(exists(dir, "output.txt")) << directory;
    EXPECT_FALSE(exists(dir, "deps.d")) << directory;
  }
}

}  // namespace
