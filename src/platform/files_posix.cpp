// The POSIX side of files.h. Names are used as the bytes they are.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/files.h"

namespace tilecut::platform {
namespace {

// A name holding a NUL byte names no file; null then.
bool c_name(std::string_view name, std::string& out) {
  if (name.find('\0') != std::string_view::npos) return false;
  out.assign(name);
  return true;
}

// Closes a descriptor at the end of a scope.
struct descriptor {
  int fd = -1;
  ~descriptor() {
    if (fd >= 0) close(fd);
  }
};

// Opens a file for reading; -1 for a directory, which opens but is no file
// to read (and some file systems report a size of 2^63 - 1 for it).
int open_file_descriptor(std::string_view name) {
  std::string path;
  if (!c_name(name, path)) return -1;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (fd >= 0 && (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode))) {
    close(fd);
    return -1;
  }
  return fd;
}

bool read_exactly(int fd, std::uint8_t* into, std::size_t size) {
  while (size > 0) {
    const ssize_t got = read(fd, into, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    into += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

void set_binary_output() {}

std::FILE* open_for_reading(std::string_view name) {
  const int fd = open_file_descriptor(name);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "rb");
  if (!file) close(fd);
  return file;
}

std::FILE* create_file(std::string_view name) {
  std::string path;
  return c_name(name, path) ? std::fopen(path.c_str(), "wb") : nullptr;
}

std::FILE* create_new_file(std::string_view name, bool& exists) {
  exists = false;
  std::string path;
  if (!c_name(name, path)) return nullptr;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    exists = errno == EEXIST;
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "wb");
  if (!file) close(fd);
  return file;
}

bool replace_file(std::string_view from, std::string_view to) {
  std::string from_path;
  std::string to_path;
  return c_name(from, from_path) && c_name(to, to_path) &&
         std::rename(from_path.c_str(), to_path.c_str()) == 0;
}

bool remove_file(std::string_view name) {
  std::string path;
  return c_name(name, path) && std::remove(path.c_str()) == 0;
}

bool is_directory(std::string_view name) {
  std::string path;
  struct stat status {};
  return c_name(name, path) && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string_view file_name_part(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool make_directories(std::string_view name) {
  std::string path;
  if (!c_name(name, path)) return false;
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return is_directory(path);
}

std::uint64_t process_id() { return static_cast<std::uint64_t>(getpid()); }

read_status read_whole_file(std::string_view name, std::size_t size_limit, byte_buffer& bytes,
                            std::size_t& size) {
  descriptor file{open_file_descriptor(name)};
  if (file.fd < 0) return read_status::missing;
  // The length as seeking to the end gives it: a file that cannot seek (a
  // pipe) is not read.
  const off_t length = lseek(file.fd, 0, SEEK_END);
  if (length < 0 || lseek(file.fd, 0, SEEK_SET) != 0) return read_status::missing;
  if (static_cast<std::uint64_t>(length) > size_limit) return read_status::too_large;
  size = static_cast<std::size_t>(length);
  bytes = allocate_buffer(size, false);
  if (!bytes) return read_status::no_memory;
  if (!read_exactly(file.fd, bytes.get(), size)) return read_status::missing;
  return read_status::read;
}

}  // namespace tilecut::platform
