// Names of bitmaps and FR tile files beyond ASCII: UTF-8 names, and names in
// another encoding (Shift_JIS here), which POSIX takes as bytes and Windows in
// the system's ANSI code page.
#include <gtest/gtest.h>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/bmp_builder.h"
#include "support/tilecut_process.h"

namespace {

// The file a name from the job list should reach: on POSIX its bytes; on
// Windows the UTF-8 text it holds, or else its text in the ANSI code page.
std::filesystem::path file_named(const tilecut_test::temp_dir& dir, const std::string& name,
                                 bool valid_utf8) {
#if defined(_WIN32)
  const int length = static_cast<int>(name.size());
  const UINT code_page = valid_utf8 ? CP_UTF8 : CP_ACP;
  const int count = MultiByteToWideChar(code_page, 0, name.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(count), L'\0');
  MultiByteToWideChar(code_page, 0, name.data(), length, wide.data(), count);
  return dir.path() / wide;
#else
  (void)valid_utf8;
  return dir.path() / name;
#endif
}

std::string bitmap_8x8() {
  tilecut_test::bmp_layout layout;
  layout.pixels = tilecut_test::make_pixels(
      8, 8, [](int x, int y) { return static_cast<std::uint8_t>((x + y) % 4); });
  return tilecut_test::build_bmp(layout);
}

TEST(FileNames, BitmapAndFrNamesReachTheirFiles) {
  struct name_case {
    const char* what;
    std::string bitmap;
    std::string fr;
    bool valid_utf8;
  };
  const name_case cases[] = {
      // ドット絵.bmp, タイル.fr
      {"UTF-8", "\xe3\x83\x89\xe3\x83\x83\xe3\x83\x88\xe7\xb5\xb5.bmp",
       "\xe3\x82\xbf\xe3\x82\xa4\xe3\x83\xab.fr", true},
      // The same names in Shift_JIS, which are not UTF-8.
      {"Shift_JIS", "\x83\x68\x83\x62\x83\x67\x8a\x47.bmp", "\x83\x5e\x83\x43\x83\x8b.fr", false},
  };
  for (const name_case& c : cases) {
    SCOPED_TRACE(c.what);
    tilecut_test::temp_dir dir;
    {
      std::ofstream bitmap(file_named(dir, c.bitmap, c.valid_utf8), std::ios::binary);
      bitmap << bitmap_8x8();
    }
    dir.write("format.txt", c.bitmap + " 0 0 8 8 " + c.fr + " 0 1 2 3\r\n");
    const auto result = tilecut_test::run_tilecut(dir);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 0);
    std::ifstream fr(file_named(dir, c.fr, c.valid_utf8), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(fr), {}};
    EXPECT_EQ(bytes.size(), 48u);
  }
}

}  // namespace

namespace {

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), {}};
}

// Every file the command line names, beyond ASCII: the job list, -C, the
// output directory, the listing, the header and the dependency file. On
// Windows each is valid UTF-8 and opened by that Unicode name.
TEST(FileNames, CommandLineNamesReachTheirFiles) {
  // 絵 (art), ジョブ.txt (job list), 出力 (output), 一覧.c (listing),
  // タイル.h (header), 依存.d (dependency file)
  const std::string art = "\xe7\xb5\xb5";
  const std::string jobs = "\xe3\x82\xb8\xe3\x83\xa7\xe3\x83\x96.txt";
  const std::string out = "\xe5\x87\xba\xe5\x8a\x9b";
  const std::string listing = "\xe4\xb8\x80\xe8\xa6\xa7.c";
  const std::string header = "\xe3\x82\xbf\xe3\x82\xa4\xe3\x83\xab.h";
  const std::string depfile = "\xe4\xbe\x9d\xe5\xad\x98.d";
  tilecut_test::temp_dir dir;
  std::filesystem::create_directory(file_named(dir, art, true));
  {
    std::ofstream bitmap(file_named(dir, art, true) / "s.bmp", std::ios::binary);
    bitmap << bitmap_8x8();
    std::ofstream list(file_named(dir, jobs, true), std::ios::binary);
    list << "s.bmp 0 0 8 8 hero 0 1 2 3\r\ns.bmp 0 0 8 8 hero.fr 0 1 2 3\r\n";
  }
  const auto result = tilecut_test::run_tilecut(
      dir, {"-C", art, "--output-dir", out, "--listing", listing, "--header", header, "--depfile",
            depfile, jobs});
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(file_bytes(file_named(dir, listing, true)).substr(0, 13), "short hero[]=");
  EXPECT_EQ(file_bytes(file_named(dir, out, true) / "hero.fr").size(), 48u);
  EXPECT_NE(file_bytes(file_named(dir, header, true)).find("#define hero_TILES 1"),
            std::string::npos);
  EXPECT_EQ(file_bytes(file_named(dir, depfile, true)),
            listing + " " + out + "/hero.fr " + header + ": \\\n " + jobs + " \\\n " + art +
                "/s.bmp\n\n" + jobs + ":\n\n" + art + "/s.bmp:\n");
}

}  // namespace
