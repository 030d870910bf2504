// The Windows side of files.h. Names go through the wide-character API, read
// as UTF-8 when they are valid UTF-8 and in the ANSI code page otherwise.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/files.h"

namespace tilecut::platform {
namespace {

// The name as UTF-16; false for a name that names no file (empty, too long,
// or holding a NUL byte).
bool wide_name(std::string_view name, std::wstring& wide) {
  if (name.empty() || name.size() > INT_MAX || name.find('\0') != std::string_view::npos) {
    return false;
  }
  const int length = static_cast<int>(name.size());
  UINT code_page = CP_UTF8;
  DWORD flags = MB_ERR_INVALID_CHARS;
  int count = MultiByteToWideChar(code_page, flags, name.data(), length, nullptr, 0);
  if (count <= 0) {
    code_page = CP_ACP;
    flags = 0;
    count = MultiByteToWideChar(code_page, flags, name.data(), length, nullptr, 0);
    if (count <= 0) return false;
  }
  wide.assign(static_cast<std::size_t>(count), L'\0');
  return MultiByteToWideChar(code_page, flags, name.data(), length, wide.data(), count) == count;
}

struct descriptor {
  int fd = -1;
  ~descriptor() {
    if (fd >= 0) _close(fd);
  }
};

// Opens a file for reading; -1 for a directory.
int open_file_descriptor(std::string_view name) {
  std::wstring path;
  if (!wide_name(name, path)) return -1;
  const int fd = _wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  struct _stat64 status {};
  if (fd >= 0 && (_fstat64(fd, &status) != 0 || (status.st_mode & _S_IFMT) == _S_IFDIR)) {
    _close(fd);
    return -1;
  }
  return fd;
}

bool read_exactly(int fd, std::uint8_t* into, std::size_t size) {
  constexpr std::size_t most = std::size_t{1} << 30;  // _read takes an unsigned int
  while (size > 0) {
    const unsigned int want = static_cast<unsigned int>(size < most ? size : most);
    const int got = _read(fd, into, want);
    if (got <= 0) return false;
    into += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

std::FILE* file_of(int fd, const char* mode) {
  if (fd < 0) return nullptr;
  std::FILE* file = _fdopen(fd, mode);
  if (!file) _close(fd);
  return file;
}

}  // namespace

void set_binary_output() {
  std::fflush(stdout);
  std::fflush(stderr);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

std::FILE* open_for_reading(std::string_view name) {
  return file_of(open_file_descriptor(name), "rb");
}

std::FILE* create_file(std::string_view name) {
  std::wstring path;
  return wide_name(name, path) ? _wfopen(path.c_str(), L"wb") : nullptr;
}

std::FILE* create_new_file(std::string_view name, bool& exists) {
  exists = false;
  std::wstring path;
  if (!wide_name(name, path)) return nullptr;
  const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                        _S_IREAD | _S_IWRITE);
  if (fd < 0) exists = errno == EEXIST;
  return file_of(fd, "wb");
}

bool replace_file(std::string_view from, std::string_view to) {
  std::wstring from_path;
  std::wstring to_path;
  // std::rename refuses an existing target on Windows.
  return wide_name(from, from_path) && wide_name(to, to_path) &&
         MoveFileExW(from_path.c_str(), to_path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

bool remove_file(std::string_view name) {
  std::wstring path;
  return wide_name(name, path) && DeleteFileW(path.c_str()) != 0;
}

bool is_directory(std::string_view name) {
  std::wstring path;
  if (!wide_name(name, path)) return false;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string_view file_name_part(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\:");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

bool make_directories(std::string_view name) {
  std::wstring path;
  if (!wide_name(name, path)) return false;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path), error);
  return is_directory(name);
}

std::uint64_t process_id() { return GetCurrentProcessId(); }

read_status read_whole_file(std::string_view name, std::size_t size_limit, byte_buffer& bytes,
                            std::size_t& size) {
  descriptor file{open_file_descriptor(name)};
  if (file.fd < 0) return read_status::missing;
  // 64 bits: a long, as ftell gives, holds only 2 GiB here.
  const std::int64_t length = _lseeki64(file.fd, 0, SEEK_END);
  if (length < 0 || _lseeki64(file.fd, 0, SEEK_SET) != 0) return read_status::missing;
  if (static_cast<std::uint64_t>(length) > size_limit) return read_status::too_large;
  size = static_cast<std::size_t>(length);
  bytes = allocate_buffer(size, false);
  if (!bytes) return read_status::no_memory;
  if (!read_exactly(file.fd, bytes.get(), size)) return read_status::missing;
  return read_status::read;
}

}  // namespace tilecut::platform
