// Files written or read whole: the same on every system, on top of the calls
// each side gives (files.h, whole_file.h).
#include "platform/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/files.h"

namespace tilecut::platform {
namespace {

struct file_closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool replace_whole(const std::string& target, std::string_view bytes) {
  // A new file beside the target, so that a reader of the target sees the old
  // file or the whole new one, never a part; never one that is already there.
  for (std::uint64_t attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary =
        target + ".tmp-" + std::to_string(process_id()) + "-" + std::to_string(attempt);
    bool exists = false;
    std::FILE* out = create_new_file(temporary, exists);
    if (!out) {
      if (exists) continue;
      return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const bool closed = std::fclose(out) == 0;
    if (written && closed && replace_file(temporary, target)) return true;
    const int failure = errno;
    remove_file(temporary);
    errno = failure;
    return false;
  }
  return false;
}

}  // namespace

bool write_whole_file(std::string_view name, std::string_view bytes) {
  const write_target target = write_target_of(name);
  switch (target.way) {
    case write_way::replace:
      return replace_whole(target.path, bytes);
    case write_way::in_place:
      return write_in_place(target.path, bytes);
    case write_way::refuse:
      break;
  }
  return false;
}

std::string failure_reason() {
  // strerror's words are the C locale's, English: tilecut never sets a locale.
  return errno != 0 ? std::strerror(errno) : "unknown error";
}

read_status read_file_to_end(std::string_view name, std::size_t size_limit, std::string& contents) {
  contents.clear();
  const std::unique_ptr<std::FILE, file_closer> file(open_for_reading(name));
  if (!file) return read_status::missing;
  // A pipe tells no size before its end: read in blocks, and no more than
  // one byte past the limit, which is enough to know the input is too large.
  constexpr std::size_t block = std::size_t{1} << 16;
  std::size_t size = 0;
  for (;;) {
    const std::size_t room = size_limit - size;
    const std::size_t want = room < block ? room + 1 : block;
    try {
      contents.resize(size + want);
    } catch (const std::bad_alloc&) {
      return read_status::no_memory;
    } catch (const std::length_error&) {
      return read_status::no_memory;
    }
    const std::size_t got = std::fread(contents.data() + size, 1, want, file.get());
    size += got;
    if (size > size_limit) return read_status::too_large;
    if (got < want) break;
  }
  contents.resize(size);
  return std::ferror(file.get()) ? read_status::missing : read_status::read;
}

}  // namespace tilecut::platform
