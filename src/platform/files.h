#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/buffer.h"

// Files, standard output and processes: the calls that differ between POSIX
// and Windows, with one side for each (files_posix.cpp, files_windows.cpp).
//
// File names are bytes, as the job list and the command line give them. On
// POSIX they are used as they are. On Windows a name that is valid UTF-8 is
// read as UTF-8, any other as the system's ANSI code page, and the file is
// opened through the wide-character API: a job list saved as UTF-8 and a
// Shift_JIS one on a Japanese system both work. A name holding a NUL byte
// names no file: it would open the shorter name before the NUL.
namespace tilecut::platform {

// The null device, which swallows what is written to it.
#if defined(_WIN32)
inline constexpr const char* null_device = "NUL";
#else
inline constexpr const char* null_device = "/dev/null";
#endif

// Puts standard output and standard error in binary mode, so that a line end
// is written as LF alone; to be called once, before anything is printed.
void set_binary_output();

// Opens an existing file, not a directory, for reading in binary mode; null
// when it cannot be.
std::FILE* open_for_reading(std::string_view name);

// Creates the file, or truncates an existing one, for writing in binary mode;
// null when it cannot be.
std::FILE* create_file(std::string_view name);

// Creates a file that must not exist yet, for writing in binary mode. Null when
// it cannot be; `exists` then says whether the name was taken.
std::FILE* create_new_file(std::string_view name, bool& exists);

// Writes the file whole or not at all: the bytes go to a new file beside it,
// NAME.tmp-PID-N, which then replaces it. False, with the file as it was and
// no new file left, on failure. Through a symbolic link it is the file at the
// end of the links that is replaced, with the new file beside it, and the
// link stays a link (on POSIX a dangling link's target is created). A name
// that is no file on disk (a device such as the null device or a console, a
// named pipe) is written into, never replaced. A directory is refused.
bool write_whole_file(std::string_view name, std::string_view bytes);

// The system's words for why the last failing call of this layer failed
// ("Permission denied", "Is a directory"); to be asked before anything else
// can fail.
std::string failure_reason();

// Renames `from` to `to`, replacing a file of that name. False on failure.
bool replace_file(std::string_view from, std::string_view to);

// Removes a file; false on failure.
bool remove_file(std::string_view name);

bool is_directory(std::string_view name);

// Makes the directory the current one; false on failure.
bool change_directory(std::string_view name);

// Whether the name starts at a root rather than at the current directory: a
// '/' (on Windows also a backslash, or a drive letter and ':').
bool is_absolute_name(std::string_view name);

// The name made absolute from the current directory, as bytes: on POSIX the
// current directory and the name joined, nothing else changed; on Windows as
// the system completes it. False when it cannot be (an empty name).
bool absolute_name(std::string_view name, std::string& absolute);

// The name taken from the directory: the name itself when the directory is
// empty or the name absolute; otherwise the two with one separator between.
std::string join_names(std::string_view directory, std::string_view name);

// The last part of a path, after its directories: what follows the last '/'
// (on Windows also a backslash, and a drive's ':'), byte for byte.
std::string_view file_name_part(std::string_view path);

// Makes the directory and any missing parents; true when it then exists.
bool make_directories(std::string_view name);

// This process's id, to make names unique among processes.
std::uint64_t process_id();

enum class read_status { read, missing, too_large, no_memory };

// Reads a whole file into one buffer (from allocate_buffer). `missing` when it
// cannot be opened or read, or is a directory; `too_large` when it holds more
// than size_limit bytes; `no_memory` when no buffer can be had.
read_status read_whole_file(std::string_view name, std::size_t size_limit, byte_buffer& bytes,
                            std::size_t& size);

// Reads a file up to its end, also one that cannot seek: a pipe, a FIFO,
// standard input. `missing` when it cannot be opened or read, or is a
// directory; `too_large` as soon as more than size_limit bytes have come;
// `no_memory` when the string cannot grow. `contents` holds the bytes when
// `read`.
read_status read_file_to_end(std::string_view name, std::size_t size_limit, std::string& contents);

}  // namespace tilecut::platform
