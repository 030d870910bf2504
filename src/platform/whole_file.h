#pragma once

#include <string>
#include <string_view>

// What whole_file.cpp asks of each side (files_posix.cpp, files_windows.cpp):
// the temporary file and the rename are the same everywhere, but where the
// bytes must go depends on what the system says the name is.
namespace tilecut::platform {

enum class write_way {
  replace,   // a new file beside `path`, renamed over it
  in_place,  // `path` is a device or a pipe: a file beside it would replace
             // the device with a file, so the bytes go into it
  refuse,    // a directory, a chain of links too long, a name naming no file
};

struct write_target {
  write_way way = write_way::refuse;
  // The file the bytes are for, links followed: a link stays a link, and the
  // temporary goes in the directory of the file it points to, as rename
  // replaces within one file system only.
  std::string path;
};

write_target write_target_of(std::string_view name);

// Writes the bytes into an existing file without creating or replacing it;
// false when it cannot be opened or a write or the close fails.
bool write_in_place(std::string_view name, std::string_view bytes);

}  // namespace tilecut::platform
