#include "tiles/fr_file.h"
#include "platform/files.h"

#include <algorithm>

#include "formats/tile_word.h"
#include "common/messages.h"

namespace tilecut {

int setup_fr_buffer(fr_buffer& fr, std::uint16_t bit_count, std::int32_t width, std::int32_t height,
                    std::size_t memory_limit) {
  const std::int64_t size = output_size(bit_count, width, height);
  if (size < 0 || static_cast<std::uint64_t>(size) > memory_limit) {
    report(messages::out_of_memory);
    return -1;
  }
  // Zeroed: body bytes the walk does not reach are 0. A large file's buffer
  // comes from the system with huge pages: the faults of a fresh 4 MiB buffer
  // otherwise cost more than encoding its tiles.
  fr.bytes = platform::allocate_buffer(static_cast<std::size_t>(size), true);
  if (!fr.bytes) {
    report(messages::out_of_memory);
    return -1;
  }
  fr.size = static_cast<std::size_t>(size);
  write_fr_header(fr.bytes.get(), size, width, height);
  return 0;
}

void set_shade_bytes(fr_buffer& fr, const std::uint8_t shades[4]) {
  for (int k = 0; k < 4; ++k) fr.bytes[fr_shade_offset + static_cast<std::size_t>(k)] = shades[k];
}

void fr_body_sink::put_tiles(const std::uint16_t* words, std::size_t tile_count) {
  // The entry checks keep the walk inside the body; words past its end are
  // dropped rather than written over memory.
  const std::size_t room = (fr_.size - at_) / 2;
  const std::size_t count = std::min(tile_count * tile_size, room);
  std::uint8_t* out = fr_.bytes.get() + at_;
  for (std::size_t i = 0; i < count; ++i) store_word(out + 2 * i, words[i]);
  at_ += count * 2;
}

std::uint8_t* fr_body_sink::place_tiles(std::size_t tile_count) {
  const std::size_t bytes = tile_count * tile_size * 2;
  // A row that does not fit whole goes through put_tiles, which keeps what fits.
  if (fr_.size - at_ < bytes) return nullptr;
  std::uint8_t* place = fr_.bytes.get() + at_;
  at_ += bytes;
  return place;
}

int write_fr_file(std::FILE* file, std::string_view name, const fr_buffer& fr) {
  if (std::fwrite(fr.bytes.get(), 1, fr.size, file) != fr.size || std::fflush(file) != 0) {
    report(messages::cannot_write, name, {platform::failure_reason()});
    return -1;
  }
  return 0;
}

const message* fr_output::refusal(const tile_region& region) const {
  if (region.height % tile_size != 0) return &messages::not_multiple_of_8;
  // A negative width or height would give a file shorter than its header.
  if (region.width < 0 || region.height < 0) return &messages::region_outside;
  return nullptr;
}

bool fr_output::write_entry(std::string_view output_name, const entry_tiles& tiles) {
  fr_buffer fr;
  // Every depth is encoded from its 8-bit rows, so the file is sized as for 8 bits.
  if (setup_fr_buffer(fr, 8, tiles.region.width, tiles.region.height,
                      context_.memory_limit) != 0) {
    return false;
  }
  // An index the colour table does not hold gives shade 0.
  std::uint8_t shades[4] = {0, 0, 0, 0};
  for (std::size_t k = 0; k < 4; ++k) {
    if (tiles.blue[k]) shades[k] = static_cast<std::uint8_t>(255 - *tiles.blue[k]);
  }
  set_shade_bytes(fr, shades);
  fr_body_sink sink(fr);
  encode_tiles(tiles.rows, tiles.region, tiles.colours, sink);
  return write_fr_file(file_, output_name, fr) == 0;
}

}  // namespace tilecut
