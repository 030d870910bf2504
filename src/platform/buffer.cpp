#include "platform/buffer.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

// Under AddressSanitizer every buffer is an exact new[], so that a read past
// its end is caught rather than landing in the rest of a mapped page.
#if defined(__SANITIZE_ADDRESS__)
#define TILECUT_EXACT_BUFFERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TILECUT_EXACT_BUFFERS 1
#endif
#endif

#if defined(__linux__) && defined(MADV_HUGEPAGE) && !defined(TILECUT_EXACT_BUFFERS)
#define TILECUT_MAP_HUGE_PAGES 1
#endif

namespace tilecut::platform {
namespace {

#if defined(TILECUT_MAP_HUGE_PAGES)

constexpr std::size_t huge_page = std::size_t{1} << 21;

// Maps `size` bytes on a 2 MiB boundary and asks for huge pages before the
// first touch, so that one page fault maps 2 MiB. Null when too small to be
// worth it or when the mapping fails.
byte_buffer map_huge(std::size_t size) {
  const long page_size = sysconf(_SC_PAGESIZE);
  if (size < huge_page || page_size <= 0) return byte_buffer(nullptr, buffer_release{});
  const auto page = static_cast<std::size_t>(page_size);
  if (huge_page % page != 0 || size > SIZE_MAX - 2 * huge_page) {
    return byte_buffer(nullptr, buffer_release{});
  }
  // Room to slide to the boundary; the slack on either side is given back.
  const std::size_t reserved = size + huge_page;
  void* mapped =
      mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return byte_buffer(nullptr, buffer_release{});
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + huge_page - 1) & ~std::uintptr_t{huge_page - 1};
  const std::size_t length = (size + page - 1) / page * page;
  if (aligned > start) munmap(mapped, aligned - start);
  if (start + reserved > aligned + length) {
    munmap(reinterpret_cast<void*>(aligned + length), start + reserved - (aligned + length));
  }
  auto* bytes = reinterpret_cast<std::uint8_t*>(aligned);
  // Only a hint: a refusal leaves ordinary pages.
  madvise(bytes, length, MADV_HUGEPAGE);
  return byte_buffer(bytes, buffer_release{length});
}

#endif

}  // namespace

void buffer_release::operator()(std::uint8_t* bytes) const {
#if defined(TILECUT_MAP_HUGE_PAGES)
  if (mapped_length != 0) {
    munmap(bytes, mapped_length);
    return;
  }
#endif
  delete[] bytes;
}

byte_buffer allocate_buffer(std::size_t size, bool zeroed) {
#if defined(TILECUT_MAP_HUGE_PAGES)
  if (byte_buffer mapped = map_huge(size)) return mapped;
#endif
  const std::size_t count = size == 0 ? 1 : size;
  auto* bytes =
      zeroed ? new (std::nothrow) std::uint8_t[count]() : new (std::nothrow) std::uint8_t[count];
  return byte_buffer(bytes, buffer_release{});
}

}  // namespace tilecut::platform
