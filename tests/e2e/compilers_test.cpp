// The listing and the header as the compilers of real projects take them:
// gcc and clang as C, g++ and clang++ as C++, SDCC for the Game Boy's CPU, all
// with warnings as errors; then the arrays' bytes, as a C program linked with
// the listing sees them, against the raw tile files of the same regions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

#include "support/bmp_builder.h"
#include "support/tilecut_process.h"

namespace {

namespace fs = std::filesystem;

// The job list's arrays, each converted twice: to the listing and to NAME.2bpp.
struct region {
  const char* name;
  int x, y, width, height;
};
constexpr region regions[] = {
    {"hero", 0, 0, 16, 16},
    {"slime", 16, 0, 16, 8},
    {"font", 0, 16, 40, 8},
    {"odd_size", 8, 8, 13, 10},  // whole tiles reach past the region
};

// The leftmost pixel of every tile row has slot 2 or 3, so every word of
// every array is 0x8000 or more: the words a plain `short` cannot hold.
std::string sheet_file() {
  std::mt19937 random(5);
  tilecut_test::bmp_layout layout;
  layout.width = 40;
  layout.height = 32;
  layout.pixels = tilecut_test::make_pixels(40, 32, [&](int x, int) {
    return static_cast<std::uint8_t>(x % 8 == 0 ? 2 + random() % 2 : random() % 6);
  });
  return tilecut_test::build_bmp(layout);
}

std::string job_list() {
  std::ostringstream list;
  for (const region& r : regions) {
    for (const std::string& output : {std::string(r.name), std::string(r.name) + ".2bpp"}) {
      list << "sheet.bmp " << r.x << ' ' << r.y << ' ' << r.width << ' ' << r.height << ' '
           << output << " 0 1 2 3\r\n";
    }
  }
  return list.str();
}

// The program's full path, from PATH; empty when it is not installed.
std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream directories(path ? path : "");
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    const fs::path candidate = fs::path(directory.empty() ? "." : directory) / name;
    std::error_code error;
    if (fs::is_regular_file(candidate, error) &&
        (fs::status(candidate, error).permissions() & fs::perms::owner_exec) != fs::perms::none) {
      return candidate.string();
    }
  }
  return {};
}

// Compilers and what they build run on the build machine, also in a cross
// build, where tilecut itself runs under the emulator.
int run_in(const tilecut_test::temp_dir& dir, std::vector<std::string> words) {
  return tilecut_test::run_host_program(dir, std::move(words)).status;
}

// How a project asks for its listing: the array type, and the listing as
// output.txt or as a C file of its own (--listing).
struct typed_run {
  const char* element;  // the type without its const
  std::vector<std::string> options;
  const char* listing;   // the listing's name
  const char* c_source;  // the listing as a C file: a copy of output.txt, or itself
};
const typed_run typed_runs[] = {
    {"unsigned short", {"--array-type", "const unsigned short", "--header", "tiles.h"},
     "output.txt", "listing.c"},
    {"uint16_t",
     {"--array-type", "const uint16_t", "--header", "tiles.h", "--listing", "tiles.c"},
     "tiles.c", "tiles.c"},
};

// A directory holding the sheet, the job list and what tilecut made of them.
void convert(const tilecut_test::temp_dir& dir, const std::vector<std::string>& options,
             const std::string& listing = "output.txt") {
  dir.write("sheet.bmp", sheet_file());
  dir.write("format.txt", job_list());
  std::vector<std::string> words = {TILECUT_BINARY};
  words.insert(words.end(), options.begin(), options.end());
  ASSERT_EQ(tilecut_test::run_program(dir, words).status, 0);
  // A C++ file sees the header first: a namespace-scope const array is
  // otherwise internal to its unit, and unused.
  const std::string with_header = "#include \"tiles.h\"\n#include \"" + listing + "\"\n";
  dir.write("with_header.c", with_header);
  dir.write("with_header.cpp", with_header);
  if (listing == "output.txt") dir.write("listing.c", *dir.read("output.txt"));
}
const std::vector<std::string> strict = {"-Wall", "-Wextra", "-pedantic", "-Werror"};

std::vector<std::string> command(const std::string& program, std::vector<std::string> flags,
                                 const std::vector<std::string>& tail) {
  flags.insert(flags.begin(), program);
  flags.insert(flags.end(), tail.begin(), tail.end());
  return flags;
}

struct compiler_case {
  const char* program;
  const char* standard;  // "-std=..."; none for SDCC
  enum { c, cxx, sdcc } language;
};

// The listing as C (and, with the header first, C++ and SDCC's C) compiles
// with warnings as errors.
void expect_compiles(const compiler_case& c, const std::string& program,
                     const tilecut_test::temp_dir& dir, const std::string& c_source) {
  std::vector<std::string> flags = strict;
  flags.insert(flags.begin(), c.standard);
  switch (c.language) {
    case compiler_case::c:
      EXPECT_EQ(run_in(dir, command(program, flags, {"-c", c_source, "-o", "listing.o"})), 0);
      EXPECT_EQ(run_in(dir, command(program, flags, {"-c", "with_header.c", "-o", "h.o"})), 0);
      break;
    case compiler_case::cxx:
      EXPECT_EQ(run_in(dir, command(program, flags, {"-c", "with_header.cpp", "-o", "h.o"})), 0);
      break;
    case compiler_case::sdcc:
      EXPECT_EQ(run_in(dir, {program, "-msm83", "--Werror", "-c", c_source}), 0);
      EXPECT_EQ(run_in(dir, {program, "-msm83", "--Werror", "-c", "with_header.c"}), 0);
      break;
  }
}

std::string compiler_test_name(const testing::TestParamInfo<compiler_case>& param) {
  std::string name = std::string(param.param.program) + param.param.standard;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

class Compiler : public testing::TestWithParam<compiler_case> {};

TEST_P(Compiler, TakesTheListingAndTheHeaderWithWarningsAsErrors) {
  if (!tilecut_test::can_run_host_programs)
    GTEST_SKIP() << "no compilers of the build machine here";
  const compiler_case& c = GetParam();
  const std::string program = find_program(c.program);
  if (program.empty()) GTEST_SKIP() << c.program << " is not installed";
  for (const typed_run& run : typed_runs) {
    SCOPED_TRACE(run.element);
    tilecut_test::temp_dir dir;
    convert(dir, run.options, run.listing);
    expect_compiles(c, program, dir, run.c_source);
  }
}

INSTANTIATE_TEST_SUITE_P(Listing, Compiler,
                         testing::Values(compiler_case{"gcc", "-std=c99", compiler_case::c},
                                         compiler_case{"gcc", "-std=c11", compiler_case::c},
                                         compiler_case{"clang", "-std=c99", compiler_case::c},
                                         compiler_case{"clang", "-std=c11", compiler_case::c},
                                         compiler_case{"g++", "-std=c++17", compiler_case::cxx},
                                         compiler_case{"clang++", "-std=c++17", compiler_case::cxx},
                                         compiler_case{"sdcc", "", compiler_case::sdcc}),
                         compiler_test_name);

// A program that knows the arrays only from the header writes each one's
// bytes, low byte first, counting its words with NAME_TILES, and prints each
// one's NAME_COLUMNS and NAME_ROWS.
std::string dump_program(const std::string& element) {
  std::string text =
      "#include <stdio.h>\n#include \"tiles.h\"\n\n"
      "static int dump(const char* path, const " + element + "* words, long count) {\n"
      "  FILE* file = fopen(path, \"wb\");\n"
      "  long i;\n"
      "  if (!file) return 1;\n"
      "  for (i = 0; i < count; ++i) {\n"
      "    fputc(words[i] & 0xFF, file);\n"
      "    fputc((words[i] >> 8) & 0xFF, file);\n"
      "  }\n"
      "  return fclose(file) != 0;\n"
      "}\n\n"
      "int main(void) {\n  int failed = 0;\n";
  for (const region& r : regions) {
    const std::string name = r.name;
    text += "  failed |= dump(\"" + name + ".bin\", " + name + ", " + name + "_TILES * 8L);\n";
    text += "  printf(\"" + name + " %d %d\\n\", " + name + "_COLUMNS, " + name + "_ROWS);\n";
  }
  return text + "  return failed;\n}\n";
}

class LinkedProgram : public testing::TestWithParam<const char*> {};

TEST_P(LinkedProgram, SeesTheBytesOfTheRawTileFiles) {
  if (!tilecut_test::can_run_host_programs)
    GTEST_SKIP() << "no compilers of the build machine here";
  const std::string program = find_program(GetParam());
  if (program.empty()) GTEST_SKIP() << GetParam() << " is not installed";
  for (const typed_run& run : typed_runs) {
    SCOPED_TRACE(run.element);
    tilecut_test::temp_dir dir;
    convert(dir, run.options, run.listing);
    dir.write("dump.c", dump_program(run.element));
    std::vector<std::string> flags = strict;
    flags.insert(flags.begin(), "-std=c99");
    ASSERT_EQ(run_in(dir, command(program, flags, {"-c", run.c_source, "-o", "listing.o"})), 0);
    ASSERT_EQ(run_in(dir, command(program, flags, {"dump.c", "listing.o", "-o", "dump"})), 0);
    const auto dumped = tilecut_test::run_host_program(dir, {(dir.path() / "dump").string()});
    ASSERT_EQ(dumped.status, 0);
    std::string sizes;
    for (const region& r : regions) {
      const std::string name = r.name;
      const int columns = (r.width + 7) / 8;
      const int rows = (r.height + 7) / 8;
      sizes += name + " " + std::to_string(columns) + " " + std::to_string(rows) + "\n";
      const std::optional<std::string> raw = dir.read(name + ".2bpp");
      ASSERT_TRUE(raw.has_value()) << name;
      EXPECT_EQ(raw->size(), static_cast<std::size_t>(columns * rows) * 16) << name;
      EXPECT_EQ(dir.read(name + ".bin"), raw) << name;
    }
    EXPECT_EQ(dumped.output, sizes);
  }
}

INSTANTIATE_TEST_SUITE_P(Listing, LinkedProgram, testing::Values("gcc", "clang"));

// Without the options the listing is as it always was: gcc as C still takes it
// when not asked to be pedantic.
TEST(PlainListing, StillCompilesWithGccAsC) {
  if (!tilecut_test::can_run_host_programs)
    GTEST_SKIP() << "no compilers of the build machine here";
  const std::string gcc = find_program("gcc");
  if (gcc.empty()) GTEST_SKIP() << "gcc is not installed";
  tilecut_test::temp_dir dir;
  convert(dir, {});
  ASSERT_EQ(dir.read("output.txt")->substr(0, 12), "short hero[]");
  EXPECT_EQ(run_in(dir, {gcc, "-std=c99", "-Wall", "-Wextra", "-Werror", "-c", "listing.c"}), 0);
}

// A map run's listing: array maps with their attribute maps, then the set,
// over a background of three tiles placed flipped at random, values 0 to 3.
constexpr int background_width = 32;
constexpr int background_height = 16;
constexpr int background_base = 5;

std::vector<std::uint8_t> background() {
  std::mt19937 random(9);
  std::vector<std::uint8_t> tiles(3 * 64);
  for (std::uint8_t& v : tiles) v = static_cast<std::uint8_t>(random() % 4);
  std::vector<std::uint8_t> pixels(background_width * background_height);
  for (int ty = 0; ty < background_height / 8; ++ty) {
    for (int tx = 0; tx < background_width / 8; ++tx) {
      const std::size_t t = random() % 3;
      const bool across = random() % 2, down = random() % 2;
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          pixels[static_cast<std::size_t>((ty * 8 + y) * background_width + tx * 8 + x)] =
              tiles[t * 64 + static_cast<std::size_t>((down ? 7 - y : y) * 8 + (across ? 7 - x : x))];
        }
      }
    }
  }
  return pixels;
}

struct map_region {
  const char* name;
  int x, y, width, height;
};
constexpr map_region map_regions[] = {{"level", 0, 0, 32, 16}, {"part", 8, 0, 16, 16}};

void convert_map_run(const tilecut_test::temp_dir& dir) {
  tilecut_test::bmp_layout layout;
  layout.width = background_width;
  layout.height = background_height;
  layout.pixels = background();
  dir.write("sheet.bmp", tilecut_test::build_bmp(layout));
  std::ostringstream list;
  for (const map_region& r : map_regions) {
    list << "sheet.bmp " << r.x << ' ' << r.y << ' ' << r.width << ' ' << r.height << ' ' << r.name
         << " 0 1 2 3\r\n";
  }
  dir.write("format.txt", list.str());
  ASSERT_EQ(tilecut_test::run_program(
                dir, {TILECUT_BINARY, "--tileset", "bg_tiles", "--flips", "--base",
                      std::to_string(background_base), "--array-type", "const unsigned short",
                      "--header", "tiles.h"})
                .status,
            0);
  dir.write("listing.c", *dir.read("output.txt"));
  const std::string with_header = "#include \"tiles.h\"\n#include \"output.txt\"\n";
  dir.write("with_header.c", with_header);
  dir.write("with_header.cpp", with_header);
}

class MapCompiler : public testing::TestWithParam<compiler_case> {};

TEST_P(MapCompiler, TakesTheMapRunsListingAndHeaderWithWarningsAsErrors) {
  if (!tilecut_test::can_run_host_programs)
    GTEST_SKIP() << "no compilers of the build machine here";
  const compiler_case& c = GetParam();
  const std::string program = find_program(c.program);
  if (program.empty()) GTEST_SKIP() << c.program << " is not installed";
  tilecut_test::temp_dir dir;
  convert_map_run(dir);
  expect_compiles(c, program, dir, "listing.c");
}

INSTANTIATE_TEST_SUITE_P(MapRun, MapCompiler,
                         testing::Values(compiler_case{"gcc", "-std=c99", compiler_case::c},
                                         compiler_case{"clang", "-std=c11", compiler_case::c},
                                         compiler_case{"g++", "-std=c++17", compiler_case::cxx},
                                         compiler_case{"clang++", "-std=c++17", compiler_case::cxx},
                                         compiler_case{"sdcc", "", compiler_case::sdcc}),
                         compiler_test_name);

// A program that knows the set and the maps only from the header draws each
// map's slots back, tile by tile, flipped as its attribute map says.
std::string redraw_program() {
  std::string text =
      "#include <stdio.h>\n#include \"tiles.h\"\n\n"
      "static int redraw(const char* path, const unsigned char* map, const unsigned char* attr,\n"
      "                  int columns, int rows) {\n"
      "  FILE* file = fopen(path, \"wb\");\n"
      "  int ty, y, tx, x;\n"
      "  if (!file) return 1;\n"
      "  for (ty = 0; ty < rows; ++ty)\n"
      "    for (y = 0; y < 8; ++y)\n"
      "      for (tx = 0; tx < columns; ++tx)\n"
      "        for (x = 0; x < 8; ++x) {\n"
      "          const int i = ty * columns + tx;\n"
      "          const int n = (map[i] - " + std::to_string(background_base) + ") & 0xFF;\n"
      "          const int row = (attr[i] & 0x40) ? 7 - y : y;\n"
      "          const int column = (attr[i] & 0x20) ? 7 - x : x;\n"
      "          unsigned word;\n"
      "          if (n >= bg_tiles_TILES) return 1;\n"
      "          word = bg_tiles[n * 8 + row];\n"
      "          fputc((int)(((word >> (7 - column)) & 1u) | (((word >> (15 - column)) & 1u) << 1)), file);\n"
      "        }\n"
      "  return fclose(file) != 0;\n"
      "}\n\n"
      "int main(void) {\n  int failed = 0;\n";
  for (const map_region& r : map_regions) {
    const std::string name = r.name;
    text += "  failed |= redraw(\"" + name + ".bin\", " + name + ", " + name + "_attr, " + name +
            "_COLUMNS, " + name + "_ROWS);\n";
  }
  return text + "  return failed;\n}\n";
}

class MapProgram : public testing::TestWithParam<const char*> {};

TEST_P(MapProgram, RebuildsThePictureFromTheSetAndTheMaps) {
  if (!tilecut_test::can_run_host_programs)
    GTEST_SKIP() << "no compilers of the build machine here";
  const std::string program = find_program(GetParam());
  if (program.empty()) GTEST_SKIP() << GetParam() << " is not installed";
  tilecut_test::temp_dir dir;
  convert_map_run(dir);
  dir.write("redraw.c", redraw_program());
  std::vector<std::string> flags = strict;
  flags.insert(flags.begin(), "-std=c99");
  ASSERT_EQ(run_in(dir, command(program, flags, {"-c", "listing.c", "-o", "listing.o"})), 0);
  ASSERT_EQ(run_in(dir, command(program, flags, {"redraw.c", "listing.o", "-o", "redraw"})), 0);
  ASSERT_EQ(tilecut_test::run_host_program(dir, {(dir.path() / "redraw").string()}).status, 0);
  const std::vector<std::uint8_t> pixels = background();
  for (const map_region& r : map_regions) {
    std::string slots;
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) {
        slots += static_cast<char>(pixels[static_cast<std::size_t>(y * background_width + x)]);
      }
    }
    EXPECT_EQ(dir.read(std::string(r.name) + ".bin"), slots) << r.name;
  }
}

INSTANTIATE_TEST_SUITE_P(MapRun, MapProgram, testing::Values("gcc", "clang"));

}  // namespace
