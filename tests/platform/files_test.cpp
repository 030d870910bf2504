#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace tilecut::platform {
namespace {

using tilecut_test::temp_dir;

std::string name_in(const temp_dir& dir, const std::string& name) {
  return (dir.path() / name).string();
}

// Bytes that differ from position to position, so that a block read twice or
// out of place shows.
std::string pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 4096) & 0xFF);
  return bytes;
}

TEST(ReadWholeFile, ReadsFilesAndRefusesWhatIsNoFileOrTooLarge) {
  constexpr std::size_t large = (std::size_t{3} << 20) + 5;  // mapped with huge pages
  struct Case {
    const char* what;
    std::string name;  // in the directory
    std::size_t limit;
    read_status status;
    std::string bytes;  // when read
  };
  const Case cases[] = {
      {"small", "small.bin", 100, read_status::read, pattern(100)},
      {"empty", "empty.bin", 0, read_status::read, ""},
      {"large", "large.bin", large, read_status::read, pattern(large)},
      {"one byte over the limit", "small.bin", 99, read_status::too_large, ""},
      {"missing", "absent.bin", 100, read_status::missing, ""},
      {"directory", "folder", 100, read_status::missing, ""},
      {"NUL byte", std::string("small.bin\0x", 11), 100, read_status::missing, ""},
  };
  temp_dir dir;
  dir.write("small.bin", pattern(100));
  dir.write("empty.bin", "");
  dir.write("large.bin", pattern(large));
  std::filesystem::create_directory(dir.path() / "folder");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    byte_buffer bytes;
    std::size_t size = 0;
    ASSERT_EQ(read_whole_file(name_in(dir, c.name), c.limit, bytes, size), c.status);
    if (c.status != read_status::read) continue;
    ASSERT_EQ(size, c.bytes.size());
    EXPECT_TRUE(c.bytes == std::string(reinterpret_cast<const char*>(bytes.get()), size));
  }
}

TEST(CreateNewFile, RefusesATakenName) {
  temp_dir dir;
  const std::string name = name_in(dir, "new.tmp");
  bool exists = true;
  std::FILE* file = create_new_file(name, exists);
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(exists);
  EXPECT_EQ(std::fclose(file), 0);
  EXPECT_EQ(create_new_file(name, exists), nullptr);
  EXPECT_TRUE(exists);
  EXPECT_EQ(create_new_file(name_in(dir, "no/such/dir.tmp"), exists), nullptr);
  EXPECT_FALSE(exists);
}

TEST(ReplaceFile, ReplacesAnExistingFileButNotADirectory) {
  temp_dir dir;
  dir.write("new", "new bytes");
  dir.write("old", "old bytes");
  ASSERT_TRUE(replace_file(name_in(dir, "new"), name_in(dir, "old")));
  EXPECT_EQ(dir.read("old"), "new bytes");
  EXPECT_FALSE(dir.read("new").has_value());

  dir.write("other", "other bytes");
  std::filesystem::create_directory(dir.path() / "folder");
  EXPECT_FALSE(replace_file(name_in(dir, "other"), name_in(dir, "folder")));
  EXPECT_EQ(dir.read("other"), "other bytes");
  EXPECT_TRUE(remove_file(name_in(dir, "other")));
  EXPECT_FALSE(dir.read("other").has_value());
}

TEST(WriteWholeFile, ReplacesTheFileOrLeavesItAsItWas) {
  temp_dir dir;
  dir.write("out", "old bytes");
  dir.write("out.tmp-" + std::to_string(process_id()) + "-0", "a stale temporary");
  ASSERT_TRUE(write_whole_file(name_in(dir, "out"), "new bytes"));
  EXPECT_EQ(dir.read("out"), "new bytes");
  EXPECT_EQ(dir.read("out.tmp-" + std::to_string(process_id()) + "-0"), "a stale temporary");

  // A directory cannot be replaced: nothing is left beside it.
  std::filesystem::create_directory(dir.path() / "folder");
  EXPECT_FALSE(write_whole_file(name_in(dir, "folder"), "bytes"));
  EXPECT_FALSE(write_whole_file(name_in(dir, "no/such/dir"), "bytes"));
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 3u);  // out, the stale temporary, folder
}

TEST(Directories, AreMadeWithTheirParentsAndToldFromFiles) {
  temp_dir dir;
  dir.write("file", "x");
  EXPECT_TRUE(make_directories(name_in(dir, "a/b/c")));
  EXPECT_TRUE(is_directory(name_in(dir, "a/b")));
  EXPECT_TRUE(make_directories(name_in(dir, "a/b/c")));  // already there
  EXPECT_FALSE(is_directory(name_in(dir, "file")));
  EXPECT_FALSE(is_directory(name_in(dir, "absent")));
  EXPECT_FALSE(make_directories(name_in(dir, "file/d")));
}

TEST(AllocateBuffer, LargeZeroedBufferIsZeroAndWritable) {
  constexpr std::size_t size = (std::size_t{5} << 20) + 3;
  byte_buffer bytes = allocate_buffer(size, true);
  ASSERT_NE(bytes, nullptr);
  for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(bytes[i], 0) << i;
  bytes[size - 1] = 0xFF;
  EXPECT_EQ(bytes[size - 1], 0xFF);
}

}  // namespace
}  // namespace tilecut::platform
