// The POSIX side of files.h. Names are used as the bytes they are.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/files.h"
#include "platform/whole_file.h"

namespace tilecut::platform {
namespace {

// A name holding a NUL byte names no file; false then.
bool c_name(std::string_view name, std::string& out) {
  if (name.find('\0') != std::string_view::npos) {
    errno = EINVAL;
    return false;
  }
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
    errno = EISDIR;
    return -1;
  }
  return fd;
}

// As Linux counts them before it gives up on a name (ELOOP).
constexpr int most_links = 40;

// The name of the file a link names: its target, read from the directory the
// link is in when the target is relative. False when the link cannot be read.
bool follow_link(const std::string& link, std::string& target) {
  std::string read_target(PATH_MAX, '\0');
  for (;;) {
    const ssize_t length = readlink(link.c_str(), read_target.data(), read_target.size());
    if (length < 0) return false;
    if (static_cast<std::size_t>(length) < read_target.size()) {
      read_target.resize(static_cast<std::size_t>(length));
      break;
    }
    // Perhaps cut short: again with more room.
    read_target.resize(read_target.size() * 2);
  }
  const std::size_t slash = link.rfind('/');
  target =
      slash == std::string::npos ? read_target : join_names(link.substr(0, slash + 1), read_target);
  return true;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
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

bool change_directory(std::string_view name) {
  std::string path;
  return !name.empty() && c_name(name, path) && chdir(path.c_str()) == 0;
}

bool is_absolute_name(std::string_view name) { return name.starts_with('/'); }

bool absolute_name(std::string_view name, std::string& absolute) {
  std::string path;
  if (name.empty() || !c_name(name, path)) return false;
  if (is_absolute_name(path)) {
    absolute = std::move(path);
    return true;
  }
  std::string current(PATH_MAX, '\0');
  while (!getcwd(current.data(), current.size())) {
    if (errno != ERANGE) return false;
    current.resize(current.size() * 2);
  }
  current.resize(current.find('\0'));
  absolute = join_names(current, path);
  return true;
}

std::string join_names(std::string_view directory, std::string_view name) {
  if (directory.empty() || is_absolute_name(name)) return std::string(name);
  std::string joined(directory);
  if (!joined.ends_with('/')) joined += '/';
  joined += name;
  return joined;
}

write_target write_target_of(std::string_view name) {
  write_target target;
  if (!c_name(name, target.path)) return target;
  for (int links = 0;; ++links) {
    struct stat status {};
    if (lstat(target.path.c_str(), &status) != 0) {
      // Nothing there yet (or a dangling link's target): a new file, if its
      // directory lets one be made.
      if (errno == ENOENT) target.way = write_way::replace;
      return target;
    }
    if (S_ISLNK(status.st_mode)) {
      std::string linked;
      if (links == most_links || !follow_link(target.path, linked)) return target;
      target.path = std::move(linked);
      continue;
    }
    if (S_ISREG(status.st_mode)) {
      target.way = write_way::replace;
    } else if (!S_ISDIR(status.st_mode)) {
      target.way = write_way::in_place;
    } else {
      errno = EISDIR;
    }
    return target;
  }
}

bool write_in_place(std::string_view name, std::string_view bytes) {
  std::string path;
  if (!c_name(name, path)) return false;
  // O_NOCTTY: a terminal written to does not become this process's own.
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  // A regular file put there since the name was looked at is truncated, so
  // that no tail of its old bytes stays after the new ones.
  struct stat status {};
  bool written = fstat(fd, &status) == 0 && (!S_ISREG(status.st_mode) || ftruncate(fd, 0) == 0) &&
                 write_all(fd, bytes);
  if (close(fd) != 0) written = false;
  return written;
}

std::string_view file_name_part(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool make_directories(std::string_view name) {
  std::string path;
  if (!c_name(name, path) || path.empty()) return false;
  // Each parent in turn, from the root down; a failure shows in the end, as
  // the directory is not there.
  int failure = ENOTDIR;
  for (std::size_t end = 1; end <= path.size(); ++end) {
    if (end < path.size() && (path[end] != '/' || path[end - 1] == '/')) continue;
    const std::string part = path.substr(0, end);
    if (!is_directory(part) && mkdir(part.c_str(), 0777) != 0) failure = errno;
  }
  if (is_directory(path)) return true;
  errno = failure;  // for failure_reason: why the last directory could not be made
  return false;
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
