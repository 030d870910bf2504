// The Windows side of files.h. Names go through the wide-character API, read
// as UTF-8 when they are valid UTF-8 and in the ANSI code page otherwise.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>

#include "platform/files.h"
#include "platform/whole_file.h"

namespace tilecut::platform {
namespace {

bool is_utf8(std::string_view name) {
  return !name.empty() && name.size() <= INT_MAX &&
         MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(),
                             static_cast<int>(name.size()), nullptr, 0) > 0;
}

// The name as UTF-16; false for a name that names no file (empty, too long,
// or holding a NUL byte).
bool wide_name(std::string_view name, std::wstring& wide) {
  if (name.empty() || name.size() > INT_MAX || name.find('\0') != std::string_view::npos) {
    return false;
  }
  const int length = static_cast<int>(name.size());
  const bool utf8 = is_utf8(name);
  const UINT code_page = utf8 ? CP_UTF8 : CP_ACP;
  const DWORD flags = utf8 ? MB_ERR_INVALID_CHARS : 0;
  const int count = MultiByteToWideChar(code_page, flags, name.data(), length, nullptr, 0);
  if (count <= 0) return false;
  wide.assign(static_cast<std::size_t>(count), L'\0');
  return MultiByteToWideChar(code_page, flags, name.data(), length, wide.data(), count) == count;
}

// A name the system gives back, as UTF-8 bytes; false when it holds UTF-16
// that is no text (a lone surrogate), which no bytes would name again.
bool utf8_name(std::wstring_view wide, std::string& bytes) {
  if (wide.empty() || wide.size() > INT_MAX) return false;
  const int length = static_cast<int>(wide.size());
  const int count = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), length, nullptr,
                                        0, nullptr, nullptr);
  if (count <= 0) return false;
  bytes.assign(static_cast<std::size_t>(count), '\0');
  return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), length, bytes.data(),
                             count, nullptr, nullptr) == count;
}

bool is_wide_directory(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// failure_reason reads errno, as on POSIX: the C library sets it for its own
// calls; the Win32 calls' errors, and the cases where Windows says less than
// POSIX does (a directory opened as a file is only "access denied"), are
// put into it here.
void set_errno_from_last_error() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      errno = ENOENT;
      break;
    case ERROR_ACCESS_DENIED:
      errno = EACCES;
      break;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      errno = EEXIST;
      break;
    case ERROR_DIRECTORY:
      errno = ENOTDIR;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    default:
      errno = EIO;
      break;
  }
}

// The path, or a directory on the way to it, is a file.
bool file_on_the_way(const std::wstring& path) {
  for (std::size_t end = 1; end <= path.size(); ++end) {
    if (end < path.size() && path[end] != L'\\' && path[end] != L'/') continue;
    const DWORD attributes = GetFileAttributesW(path.substr(0, end).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      return true;
    }
  }
  return false;
}

// Whether the name's last byte is a separator. In a double-byte code page
// such as Shift_JIS the byte of a backslash is also the second byte of some
// characters (表, ソ), and a directory whose name ends in one of them still
// needs a separator after it.
bool ends_with_separator(std::string_view name) {
  if (name.ends_with('/')) return true;
  if (!name.ends_with('\\')) return false;
  if (is_utf8(name)) return true;
  std::size_t at = 0;
  while (at + 1 < name.size()) at += IsDBCSLeadByte(static_cast<BYTE>(name[at])) ? 2u : 1u;
  return at == name.size() - 1;
}

struct file_handle {
  HANDLE handle = INVALID_HANDLE_VALUE;
  ~file_handle() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The path of the file a link leads to, as the system finally opened it; a
// drive path without the \\?\ that the system puts before it, so that the
// temporary beside it is an ordinary name.
bool final_name(HANDLE file, std::string& bytes) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0) return false;
    const bool fits = length < path.size();
    path.resize(length);  // the length with the NUL when it does not fit
    if (fits) break;
  }
  const std::wstring_view prefix = L"\\\\?\\";
  std::wstring_view name = path;
  if (name.starts_with(prefix) && name.size() >= prefix.size() + 3 &&
      name[prefix.size() + 1] == L':' && name[prefix.size() + 2] == L'\\') {
    name.remove_prefix(prefix.size());
  }
  return utf8_name(name, bytes);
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
    errno = EISDIR;
    return -1;
  }
  if (fd < 0 && is_wide_directory(path)) errno = EISDIR;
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
  if (!wide_name(name, path)) return nullptr;
  std::FILE* file = _wfopen(path.c_str(), L"wb");
  if (!file && is_wide_directory(path)) errno = EISDIR;
  return file;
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
  if (!wide_name(from, from_path) || !wide_name(to, to_path)) return false;
  if (MoveFileExW(from_path.c_str(), to_path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return true;
  set_errno_from_last_error();
  return false;
}

bool remove_file(std::string_view name) {
  std::wstring path;
  return wide_name(name, path) && DeleteFileW(path.c_str()) != 0;
}

bool is_directory(std::string_view name) {
  std::wstring path;
  return wide_name(name, path) && is_wide_directory(path);
}

bool change_directory(std::string_view name) {
  std::wstring path;
  if (!wide_name(name, path)) return false;
  if (_wchdir(path.c_str()) == 0) return true;
  if (file_on_the_way(path)) errno = ENOTDIR;
  return false;
}

bool is_absolute_name(std::string_view name) {
  if (name.starts_with('/') || name.starts_with('\\')) return true;
  const char drive = name.size() >= 2 && name[1] == ':' ? name[0] : '\0';
  return (drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z');
}

bool absolute_name(std::string_view name, std::string& absolute) {
  std::wstring path;
  if (!wide_name(name, path)) return false;
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return false;
    const bool fits = length < full.size();
    full.resize(length);  // the length with the NUL when it does not fit
    if (fits) break;
  }
  return utf8_name(full, absolute);
}

std::string join_names(std::string_view directory, std::string_view name) {
  if (directory.empty() || is_absolute_name(name)) return std::string(name);
  std::string joined(directory);
  if (!ends_with_separator(joined)) joined += '/';
  joined += name;
  return joined;
}

write_target write_target_of(std::string_view name) {
  write_target target;
  std::wstring path;
  if (!wide_name(name, path)) return target;
  // Opened for its attributes alone, through any links, a directory too.
  file_handle file{CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, share_all, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
  if (file.handle == INVALID_HANDLE_VALUE) {
    // A console (CON) opens for reading or for writing, nothing less.
    file_handle device{
        CreateFileW(path.c_str(), GENERIC_WRITE, share_all, nullptr, OPEN_EXISTING, 0, nullptr)};
    const bool is_device =
        device.handle != INVALID_HANDLE_VALUE && GetFileType(device.handle) != FILE_TYPE_DISK;
    target.way = is_device ? write_way::in_place : write_way::replace;
    target.path.assign(name);
    return target;
  }
  if (GetFileType(file.handle) != FILE_TYPE_DISK) {
    target.way = write_way::in_place;
    target.path.assign(name);
    return target;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file.handle, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return target;
  }
  // The handle's attributes are those of the file at the end of the links;
  // the name's own say whether it is a link.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    if (final_name(file.handle, target.path)) target.way = write_way::replace;
    return target;
  }
  target.way = write_way::replace;
  target.path.assign(name);
  return target;
}

bool write_in_place(std::string_view name, std::string_view bytes) {
  std::wstring path;
  if (!wide_name(name, path)) return false;
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // A disk file put there since the name was looked at is truncated, so that
  // no tail of its old bytes stays after the new ones.
  bool written = GetFileType(file) != FILE_TYPE_DISK || SetEndOfFile(file) != 0;
  constexpr std::size_t most = std::size_t{1} << 30;  // WriteFile takes a DWORD
  while (written && !bytes.empty()) {
    DWORD put = 0;
    const auto want = static_cast<DWORD>(bytes.size() < most ? bytes.size() : most);
    written = WriteFile(file, bytes.data(), want, &put, nullptr) != 0 && put > 0;
    bytes.remove_prefix(put);
  }
  if (!CloseHandle(file)) written = false;
  return written;
}

std::string_view file_name_part(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\:");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

bool make_directories(std::string_view name) {
  std::wstring path;
  if (!wide_name(name, path)) return false;
  // Each parent in turn, from the root down. A root (C:, \\server) cannot be
  // made and need not be; any failure shows in the end, as the directory is
  // not there.
  const auto separator = [&path](std::size_t at) { return path[at] == L'\\' || path[at] == L'/'; };
  for (std::size_t end = 1; end <= path.size(); ++end) {
    if (end < path.size() && (!separator(end) || separator(end - 1))) continue;
    const std::wstring part = path.substr(0, end);
    if (!is_wide_directory(part) && !CreateDirectoryW(part.c_str(), nullptr)) {
      set_errno_from_last_error();
    }
  }
  if (is_wide_directory(path)) return true;
  if (file_on_the_way(path)) errno = ENOTDIR;
  return false;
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
