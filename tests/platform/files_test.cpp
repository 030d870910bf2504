#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>
#endif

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

// The names in a directory, sorted: what a write left beside its target.
std::vector<std::string> entries_of(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Puts the current directory back at the end of a test that changes it.
class current_directory_kept {
 public:
  current_directory_kept() : kept_(std::filesystem::current_path()) {}
  ~current_directory_kept() { std::filesystem::current_path(kept_); }
  current_directory_kept(const current_directory_kept&) = delete;
  current_directory_kept& operator=(const current_directory_kept&) = delete;

 private:
  std::filesystem::path kept_;
};

TEST(WriteWholeFile, WritesIntoTheNullDeviceWithoutReplacingIt) {
#if defined(_WIN32)
  EXPECT_TRUE(write_whole_file(null_device, "bytes"));
#else
  // A write that replaced the device would leave a file in its place. Where
  // /dev can be written to (as root), that would be the system's own null
  // device, so a node of the same device in the test's directory stands in.
  temp_dir dir;
  std::string name = null_device;
  if (access("/dev", W_OK) == 0) {
    struct stat device {};
    ASSERT_EQ(stat(null_device, &device), 0);
    name = name_in(dir, "null");
    if (mknod(name.c_str(), S_IFCHR | 0666, device.st_rdev) != 0) {
      GTEST_SKIP() << "no device node can be made in " << dir.path();
    }
    const int fd = open(name.c_str(), O_WRONLY);
    if (fd < 0) GTEST_SKIP() << "no device can be opened in " << dir.path();
    close(fd);
  }
  EXPECT_TRUE(write_whole_file(name, "bytes"));
  struct stat status {};
  ASSERT_EQ(lstat(name.c_str(), &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
#endif
}

#if defined(_WIN32)

bool is_link(const std::filesystem::path& name) {
  const DWORD attributes = GetFileAttributesW(name.wstring().c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

TEST(WriteWholeFile, ThroughASymbolicLinkReplacesTheFileItLeadsTo) {
  temp_dir dir;
  std::filesystem::create_directory(dir.path() / "a");
  std::filesystem::create_directory(dir.path() / "b");
  dir.write("a/real", "old bytes");
  // Without the developer mode of Windows 10 and later, only an administrator
  // may make one; Wine says it made one and makes none.
  const std::filesystem::path link = dir.path() / "b" / "link";
  CreateSymbolicLinkW(link.wstring().c_str(), (dir.path() / "a" / "real").wstring().c_str(),
                      SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
  if (!is_link(link)) GTEST_SKIP() << "no symbolic link can be made here";
  ASSERT_TRUE(write_whole_file(name_in(dir, "b/link"), "new bytes"));
  EXPECT_EQ(dir.read("a/real"), "new bytes");
  EXPECT_TRUE(is_link(link));
  EXPECT_EQ(entries_of(dir.path() / "a"), std::vector<std::string>{"real"});
  EXPECT_EQ(entries_of(dir.path() / "b"), std::vector<std::string>{"link"});
}

#else

TEST(WriteWholeFile, ThroughLinksReplacesTheFileTheyLeadToAndKeepsThem) {
  struct link {
    std::string name;  // in the directory
    std::string target;
  };
  struct Case {
    const char* what;
    std::vector<link> links;
    std::string written;  // the name given, in the directory
    std::string replaced;
  };
  temp_dir dir;
  const std::string root = dir.path().string();
  const Case cases[] = {
      {"to a file in another directory", {{"b/link", "../a/real"}}, "b/link", "a/real"},
      {"a chain, absolute then relative",
       {{"b/first", root + "/b/second"}, {"b/second", "../a/real"}},
       "b/first",
       "a/real"},
      {"dangling: its target is made", {{"b/dangling", "../a/new"}}, "b/dangling", "a/new"},
      {"a link to a link in its own directory",
       {{"a/near", "real"}, {"b/far", "../a/near"}},
       "b/far",
       "a/real"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir.path() / "a");
    std::filesystem::remove_all(dir.path() / "b");
    std::filesystem::create_directory(dir.path() / "a");
    std::filesystem::create_directory(dir.path() / "b");
    dir.write("a/real", "old bytes");
    for (const link& l : c.links) std::filesystem::create_symlink(l.target, dir.path() / l.name);

    ASSERT_TRUE(write_whole_file(name_in(dir, c.written), "new bytes"));
    EXPECT_EQ(dir.read(c.replaced), "new bytes");
    for (const link& l : c.links) {
      EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / l.name)) << l.name;
      EXPECT_EQ(std::filesystem::read_symlink(dir.path() / l.name).string(), l.target);
    }
    // Nothing beside the links or the file: no temporary in either directory.
    std::vector<std::string> expected_in_a = {"real"};
    std::vector<std::string> expected_in_b;
    if (c.replaced != "a/real") expected_in_a.push_back(c.replaced.substr(2));
    for (const link& l : c.links) {
      (l.name.starts_with("a/") ? expected_in_a : expected_in_b).push_back(l.name.substr(2));
    }
    std::sort(expected_in_a.begin(), expected_in_a.end());
    std::sort(expected_in_b.begin(), expected_in_b.end());
    EXPECT_EQ(entries_of(dir.path() / "a"), expected_in_a);
    EXPECT_EQ(entries_of(dir.path() / "b"), expected_in_b);
  }
}

TEST(WriteWholeFile, LinkWithoutDirectoryIsReadFromTheCurrentOne) {
  temp_dir dir;
  const current_directory_kept kept;
  dir.write("real", "old bytes");
  std::filesystem::create_symlink("real", dir.path() / "link");
  ASSERT_TRUE(change_directory(dir.path().string()));
  ASSERT_TRUE(write_whole_file("link", "new bytes"));
  EXPECT_EQ(dir.read("real"), "new bytes");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link"));
  EXPECT_EQ(entries_of(dir.path()), (std::vector<std::string>{"link", "real"}));
}

// 40 links are followed, as the system's own calls follow them; one more, or
// a loop, is refused with nothing written.
TEST(WriteWholeFile, FollowsFortyLinksAndNoMore) {
  struct Case {
    int links;
    bool written;
  };
  for (const Case c : {Case{40, true}, Case{41, false}}) {
    SCOPED_TRACE(c.links);
    temp_dir dir;
    dir.write("real", "old bytes");
    // link0 -> link1 -> ... -> real
    for (int i = 0; i < c.links; ++i) {
      const std::string target = i + 1 == c.links ? "real" : "link" + std::to_string(i + 1);
      std::filesystem::create_symlink(target, dir.path() / ("link" + std::to_string(i)));
    }
    EXPECT_EQ(write_whole_file(name_in(dir, "link0"), "new bytes"), c.written);
    EXPECT_EQ(dir.read("real"), c.written ? "new bytes" : "old bytes");
    EXPECT_EQ(entries_of(dir.path()).size(), static_cast<std::size_t>(c.links) + 1);
  }

  temp_dir dir;
  std::filesystem::create_symlink("loop", dir.path() / "loop");
  EXPECT_FALSE(write_whole_file(name_in(dir, "loop"), "bytes"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "loop"));
  EXPECT_EQ(entries_of(dir.path()), std::vector<std::string>{"loop"});
}

TEST(WriteWholeFile, WritesIntoANamedPipeWithoutReplacingIt) {
  temp_dir dir;
  const std::string fifo = name_in(dir, "fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A reader first, without waiting for a writer, so that the write does not
  // wait for one either.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(write_whole_file(fifo, "through the pipe"));
  std::string got(64, '\0');
  const ssize_t length = read(reader, got.data(), got.size());
  close(reader);
  ASSERT_GE(length, 0);
  got.resize(static_cast<std::size_t>(length));
  EXPECT_EQ(got, "through the pipe");
  struct stat status {};
  ASSERT_EQ(lstat(fifo.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_EQ(entries_of(dir.path()), std::vector<std::string>{"fifo"});
}

#endif

TEST(ReadFileToEnd, ReadsFilesAndRefusesWhatIsNoFileOrTooLarge) {
  constexpr std::size_t large = (std::size_t{1} << 17) + 5;  // more than one block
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
      {"larger than a block", "large.bin", large, read_status::read, pattern(large)},
      {"no limit", "small.bin", SIZE_MAX, read_status::read, pattern(100)},
      {"one byte over the limit", "small.bin", 99, read_status::too_large, ""},
      {"one byte over the limit, past a block", "large.bin", large - 1, read_status::too_large, ""},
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
    std::string contents = "left from before";
    ASSERT_EQ(read_file_to_end(name_in(dir, c.name), c.limit, contents), c.status);
    if (c.status == read_status::read) {
      EXPECT_TRUE(contents == c.bytes);
    }
  }
}

#if !defined(_WIN32)

// Writes the bytes into a FIFO from another thread, as a program at the
// other end of a pipe would; then ends the pipe, or, told to, keeps it open
// until the reader is done.
class fifo_writer {
 public:
  fifo_writer(std::string name, std::string bytes, bool keep_open)
      : thread_([this, name = std::move(name), bytes = std::move(bytes), keep_open] {
          const int fd = open(name.c_str(), O_WRONLY);  // waits for the reader
          if (fd < 0) return;
          std::string_view left = bytes;
          while (!left.empty()) {
            const ssize_t put = write(fd, left.data(), left.size());
            if (put <= 0) break;
            left.remove_prefix(static_cast<std::size_t>(put));
          }
          // Open until the reader is done, or for long enough that a reader
          // waiting for the end is plainly waiting.
          if (keep_open) {
            open_while_read_ =
                read_.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::ready;
          }
          close(fd);
        }) {}
  ~fifo_writer() {
    if (thread_.joinable()) done();
  }
  fifo_writer(const fifo_writer&) = delete;
  fifo_writer& operator=(const fifo_writer&) = delete;

  // Whether the reader was done while the pipe was still open.
  bool done() {
    read_.set_value();
    thread_.join();
    return open_while_read_;
  }

 private:
  std::promise<void> read_;
  bool open_while_read_ = false;
  std::thread thread_;
};

TEST(ReadFileToEnd, ReadsANamedPipeToItsEnd) {
  constexpr std::size_t size = (std::size_t{1} << 18) + 3;  // more than a pipe holds at once
  temp_dir dir;
  const std::string fifo = name_in(dir, "fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  {
    const fifo_writer writer(fifo, pattern(size), false);
    std::string contents;
    EXPECT_EQ(read_file_to_end(fifo, size, contents), read_status::read);
    EXPECT_TRUE(contents == pattern(size));
  }
  // The writer's end is still open: a reader that waited for it would not
  // have come back before the writer gave up.
  {
    fifo_writer writer(fifo, pattern(101), true);
    std::string contents;
    EXPECT_EQ(read_file_to_end(fifo, 100, contents), read_status::too_large);
    EXPECT_TRUE(writer.done());
  }
}

#endif

TEST(ChangeDirectory, ChangesToADirectoryAndNothingElse) {
  temp_dir dir;
  const current_directory_kept kept;
  dir.write("file", "x");
  std::filesystem::create_directory(dir.path() / "sub");
  ASSERT_TRUE(change_directory(dir.path().string()));
  struct Case {
    std::string name;
    bool changed;
  };
  const Case cases[] = {
      {"sub", true},   {"..", true}, {"absent", false},
      {"file", false}, {"", false},  {std::string("sub\0x", 5), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path before = std::filesystem::current_path();
    EXPECT_EQ(change_directory(c.name), c.changed);
    const std::filesystem::path expected =
        c.changed ? std::filesystem::weakly_canonical(before / c.name) : before;
    EXPECT_EQ(std::filesystem::current_path(), expected);
  }
}

TEST(AbsoluteName, IsTheNameFromTheCurrentDirectory) {
  temp_dir dir;
  const current_directory_kept kept;
  ASSERT_TRUE(change_directory(dir.path().string()));
  const std::string current = std::filesystem::current_path().string();
#if defined(_WIN32)
  const std::string here = current + "\\";
#else
  const std::string here = current + "/";
#endif
  struct Case {
    std::string name;
    bool made;
    std::string absolute;
  };
  const Case cases[] = {
    {"a.bmp", true, here + "a.bmp"},
    {"\xe8\xa1\xa8.bmp", true, here + "\xe8\xa1\xa8.bmp"},  // UTF-8, back as UTF-8
#if defined(_WIN32)
    {"sub\\..\\a.bmp", true, here + "a.bmp"},
    {"sub/a.bmp", true, here + "sub\\a.bmp"},
    {current + "\\a.bmp", true, here + "a.bmp"},
#else
    // Nothing but the joining: the file system alone knows what "sub/.."
    // is when sub is a link.
    {"sub/../a.bmp", true, here + "sub/../a.bmp"},
    {"/abs/a.bmp", true, "/abs/a.bmp"},
#endif
    {"", false, ""},
    {std::string("a\0b", 3), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string absolute;
    ASSERT_EQ(absolute_name(c.name, absolute), c.made);
    if (c.made) {
      EXPECT_EQ(absolute, c.absolute);
    }
  }
}

TEST(Names, JoinedToADirectoryUnlessAbsolute) {
  struct Case {
    const char* directory;
    const char* name;
    bool absolute;
    const char* joined;
  };
  const Case cases[] = {
    {"", "a.bmp", false, "a.bmp"},
    {"dir", "a.bmp", false, "dir/a.bmp"},
    {"dir/", "a.bmp", false, "dir/a.bmp"},
    {"/", "a.bmp", false, "/a.bmp"},
    {"a/b", "../c.bmp", false, "a/b/../c.bmp"},
    {"dir", "/abs/a.bmp", true, "/abs/a.bmp"},
    {"", "/abs/a.bmp", true, "/abs/a.bmp"},
#if defined(_WIN32)
    {"dir\\", "a.bmp", false, "dir\\a.bmp"},
    {"dir", "\\abs\\a.bmp", true, "\\abs\\a.bmp"},
    {"dir", "C:\\abs\\a.bmp", true, "C:\\abs\\a.bmp"},
    {"dir", "c:a.bmp", true, "c:a.bmp"},  // the current directory of drive C
    {"dir", "1:a.bmp", false, "dir/1:a.bmp"},
#else
    // A backslash and a drive letter are bytes of a name like any other.
    {"dir\\", "a.bmp", false, "dir\\/a.bmp"},
    {"dir", "\\abs", false, "dir/\\abs"},
    {"dir", "C:\\abs", false, "dir/C:\\abs"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.directory) + " + " + c.name);
    EXPECT_EQ(is_absolute_name(c.name), c.absolute);
    EXPECT_EQ(join_names(c.directory, c.name), c.joined);
  }
#if defined(_WIN32)
  // In Shift_JIS the second byte of 表 is that of a backslash, which ends no
  // directory there.
  if (GetACP() == 932) {
    EXPECT_EQ(join_names("\x95\x5c", "a.bmp"), "\x95\x5c/a.bmp");
  }
#endif
}

TEST(Directories, AreMadeWithEachMissingParentByteForByte) {
  temp_dir dir;
  // UTF-8 names, which must not pass through another code page on the way.
  const std::filesystem::path table = std::filesystem::path(u8"\u8868");  // 表
  const std::filesystem::path so = std::filesystem::path(u8"\u30bd");     // ソ
  // Wine keeps names in the codeset of the Unix locale, and under one
  // without these characters (C) can make no such name at all.
  std::error_code error;
  const bool names_beyond_ascii = std::filesystem::create_directory(dir.path() / so, error);
  struct Case {
    std::string name;  // in the directory
    std::filesystem::path made;
    bool ascii;
  };
  const Case cases[] = {
      {"a/b/c", std::filesystem::path("a") / "b" / "c", true},
      {"d//e/", std::filesystem::path("d") / "e", true},
      {"f/./g/../h", std::filesystem::path("f") / "h", true},
      {"\xe8\xa1\xa8/\xe3\x82\xbd", table / so, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.ascii && !names_beyond_ascii) continue;
    // Joined as bytes: std::filesystem would read them in the ANSI code page.
    EXPECT_TRUE(make_directories(dir.path().string() + "/" + c.name));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / c.made));
  }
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
