// libFuzzer target: one input is a job list and one bitmap file, converted
// entry by entry in memory exactly as a run converts them.
//
// Input layout (byte 0 selects the mode):
//   bit 0 clear: text mode.
//     bytes 1-2   length L of the job list text, little-endian (clamped)
//     next L      job list text, scanned as format.txt is
//     rest        the bitmap file every entry reads
//   bit 0 set: fixed-line mode, so that most inputs reach the encoder.
//     bytes 1-16  eight little-endian int16: x y width height c0 c1 c2 c3
//     rest        the bitmap file
//     bit 1: the output name holds ".fr" (binary mode)
//     bit 2: the height is rounded down to a multiple of 8
//     bit 3: a second entry, in the other mode, follows
//     bit 5: the entry that is not in binary mode writes a raw 2bpp tile
//            file (its name ends in ".2bpp") instead of an array
//   The fixed line is printed as text and scanned, as a job list is.
//   In both modes, bit 6 matches every pixel by colour, as --palette does,
//   against a list of greys, primaries and `transparent`. Bit 4 sends the listing and the FR or raw tile file to
//   /dev/full, where every write fails. The outputs are the run's own, each
//   input a run of its own, their files links to the null device or
//   /dev/full. The names the listing received go through the header's checks
//   at the end of each input.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "bitmap/bitmap_header.h"
#include "bitmap/bitmap_image.h"
#include "common/messages.h"
#include "common/warnings.h"
#include "job/convert_entry.h"
#include "job/entry_warnings.h"
#include "job/job_scanner.h"
#include "platform/buffer.h"
#include "platform/files.h"
#include "tiles/c_header.h"
#include "tiles/listing.h"
#include "tiles/map_output.h"
#include "tiles/tile_encoder.h"
#include "tiles/tile_output.h"

namespace {

// Conversions per input: enough for entries to interact through the shared
// listing, few enough that one input stays fast.
constexpr int max_converted_entries = 16;

// Small, so that a hostile header fails fast instead of making every input
// decode and encode tens of megabytes.
constexpr std::size_t fuzz_memory_limit = std::size_t{4} << 20;

// Pixels one input may have decoded and encoded before its later entries are
// only scanned. Without it a few mutants of a large RLE8 bitmap, sixteen
// 4 MiB decodes and encodes each, take the fuzzer from tens of thousands of
// inputs a second to hundreds.
constexpr std::uint64_t pixel_budget = std::uint64_t{16} << 20;

constexpr std::size_t fixed_header_size = 17;

// A directory whose output files (the listing, out.fr, out.2bpp, and a map
// run's out.tilemap, out.attrmap and set.2bpp) are links
// to a device, so that a run's outputs write nowhere. Where links cannot be
// made (Windows), they are plain files.
std::string device_directory(const std::filesystem::path& directory, const char* device) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  for (const char* name : {"output.txt", "out.fr", "out.2bpp", "out.tilemap", "out.attrmap", "set.2bpp"}) {
    std::filesystem::remove(directory / name, error);
    std::filesystem::create_symlink(device, directory / name, error);
  }
  return directory.string();
}

struct output_devices {
  std::string null;
  std::string full;  // the null device's where there is no /dev/full
};

const output_devices& devices_once() {
  static const output_devices* devices = [] {
    if (!std::freopen(tilecut::platform::null_device, "w", stdout)) std::abort();
    std::error_code error;
    const std::filesystem::path scratch = std::filesystem::temp_directory_path(error) /
                                          ("tilecut_fuzz-" +
                                           std::to_string(tilecut::platform::process_id()));
    const bool have_full = std::filesystem::exists("/dev/full", error);
    auto* made = new output_devices;
    made->null = device_directory(scratch / "null", tilecut::platform::null_device);
    made->full = have_full ? device_directory(scratch / "full", "/dev/full") : made->null;
    return made;
  }();
  return *devices;
}

std::string_view link_name(std::string_view output_name, bool map_run) {
  if (map_run && !tilecut::is_fr_name(output_name) && tilecut::is_raw_map_name(output_name)) {
    return "out.tilemap";
  }
  switch (tilecut::output_kind_of(output_name)) {
    case tilecut::output_kind::fr_file:
      return "out.fr";
    case tilecut::output_kind::raw_tiles:
      return "out.2bpp";
    case tilecut::output_kind::array:
      break;
  }
  return output_name;
}

const std::string& directory_for(std::uint8_t selector) {
  const output_devices& devices = devices_once();
  return (selector & 0x10u) != 0 ? devices.full : devices.null;
}

const tilecut::colour_list& fuzz_palette() {
  static const tilecut::colour_list list = [] {
    tilecut::colour_list made;
    std::string reason;
    if (!tilecut::read_colour_list("#000,#555,#aaa,#fff,#f00,#0f0,#00f,transparent", made, reason)) {
      std::abort();
    }
    return made;
  }();
  return list;
}

[[noreturn]] void invariant_broken(const char* what) {
  std::fprintf(stderr, "tilecut_fuzz: %s\n", what);
  std::abort();
}

std::int16_t int16_at(const std::uint8_t* bytes) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

std::string fixed_line(const std::uint8_t* params, std::uint8_t selector, bool binary_mode) {
  std::int32_t value[8];
  for (int i = 0; i < 8; ++i) value[i] = int16_at(params + 2 * i);
  if ((selector & 4u) != 0) value[3] -= value[3] % 8;
  std::string line = "in.bmp";
  for (int i = 0; i < 4; ++i) line += ' ' + std::to_string(value[i]);
  if (binary_mode) {
    line += " out.fr";
  } else {
    line += (selector & 0x20u) != 0 ? " out.2bpp" : " out";
  }
  for (int i = 4; i < 8; ++i) line += ' ' + std::to_string(value[i]);
  line += "\r\n";
  return line;
}

// Splits the input into job list text and bitmap bytes.
void split_input(const std::uint8_t* data, std::size_t size, std::string& job_list,
                 tilecut::bitmap_image& image) {
  const std::uint8_t selector = data[0];
  std::size_t bitmap_at = 0;
  if ((selector & 1u) == 0) {
    std::size_t length = size >= 3 ? static_cast<std::size_t>(data[1] | (data[2] << 8)) : 0;
    const std::size_t text_at = size >= 3 ? 3 : size;
    if (length > size - text_at) length = size - text_at;
    job_list.assign(reinterpret_cast<const char*>(data + text_at), length);
    bitmap_at = text_at + length;
  } else {
    std::uint8_t params[fixed_header_size - 1] = {};
    const std::size_t have = size - 1 < sizeof params ? size - 1 : sizeof params;
    std::memcpy(params, data + 1, have);
    const bool binary_mode = (selector & 2u) != 0;
    job_list = fixed_line(params, selector, binary_mode);
    if ((selector & 8u) != 0) job_list += fixed_line(params, selector, !binary_mode);
    bitmap_at = size < fixed_header_size ? size : fixed_header_size;
  }
  image.size = size - bitmap_at;
  // An allocation of exactly the file's size (under the sanitizers, which the
  // fuzzer always has), so that any read past the end of the bitmap is caught.
  image.bytes = tilecut::platform::allocate_buffer(image.size, false);
  if (!image.bytes) std::abort();
  if (image.size > 0) std::memcpy(image.bytes.get(), data + bitmap_at, image.size);
}

// The strip encoder must give the words of the scalar one for any pixels and
// any colour indices, out-of-range and repeated ones included. The bitmap
// bytes serve as the pixels of a strip of whole tiles, rows side by side.
void check_strip_encoder(const tilecut::bitmap_image& image, const tilecut::job_entry& entry) {
  constexpr std::size_t tile_pixels = tilecut::tile_size * tilecut::tile_size;
  constexpr std::size_t max_tiles = 9;  // odd, so the one-tile tail is reached too
  const std::size_t tile_count = std::min(image.size / tile_pixels, max_tiles);
  if (tile_count == 0) return;
  tilecut::colour_indices colours;
  for (int k = 0; k < 4; ++k) colours.index[k] = entry.colour_index[k];
  const auto step = static_cast<std::ptrdiff_t>(tile_count * tilecut::tile_size);
  std::uint8_t words[max_tiles * tilecut::tile_size * 2];
  tilecut::encode_tile_strip_fast(image.bytes.get(), step, tile_count, colours, words);
  for (std::size_t t = 0; t < tile_count; ++t) {
    for (int r = 0; r < tilecut::tile_size; ++r) {
      const std::uint8_t* pixels = image.bytes.get() + r * step + t * tilecut::tile_size;
      const std::uint16_t want = tilecut::encode_tile_row_scalar(pixels, colours);
      const std::uint8_t* got = words + 2 * (t * tilecut::tile_size + static_cast<std::size_t>(r));
      if (got[0] != static_cast<std::uint8_t>(want) || got[1] != (want >> 8)) {
        invariant_broken("encode_tile_strip_fast differs from encode_tile_row_scalar");
      }
    }
  }
}

// The header must compile whatever names the job list gave: each name it
// keeps is declarable, and no two of its names and macros are the same.
void check_header_names(const std::vector<tilecut::listed_array>& arrays) {
  constexpr std::string_view guard = "OUT_H";
  std::set<std::string, std::less<>> defined{std::string(guard)};
  for (const tilecut::listed_array& array : tilecut::header_arrays(arrays, guard)) {
    if (!tilecut::declarable_name(array.name) || !defined.insert(array.name).second ||
        !defined.insert(array.name + "_TILES").second ||
        !defined.insert(array.name + "_COLUMNS").second ||
        !defined.insert(array.name + "_ROWS").second) {
      invariant_broken("the header keeps a name that would not compile");
    }
  }
}

// Bytes each entry decodes before its region is checked: the 8-bit rows built
// for a run-length, 1-bit or 4-bit bitmap that fits the memory limit, else
// none worth counting.
std::uint64_t decode_cost(const tilecut::bitmap_image& image) {
  tilecut::bitmap_header header;
  if (tilecut::read_bitmap_header(image.view(), "", header) != 0) return 0;
  if (header.bit_count == 8 && header.compression == tilecut::compression_none) return 0;
  if (header.width <= 0 || header.height <= 0) return 0;
  const auto bytes = static_cast<std::uint64_t>(tilecut::row_stride(8, header.width)) *
                     static_cast<std::uint64_t>(header.height);
  return bytes <= fuzz_memory_limit ? bytes : 0;
}

// Pixels a converted entry encoded, or the FR file it filled.
std::uint64_t encode_cost(const tilecut::job_entry& entry) {
  if (entry.width <= 0 || entry.height <= 0) return 0;
  const std::uint64_t area =
      static_cast<std::uint64_t>(entry.width) * static_cast<std::uint64_t>(entry.height);
  return std::min<std::uint64_t>(area, fuzz_memory_limit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    devices_once();
    return 0;
  }
  tilecut::output_context context;
  context.memory_limit = fuzz_memory_limit;
  context.listing_path = tilecut::platform::join_names(directory_for(data[0]), "output.txt");
  context.entry_file_directory = directory_for(data[0]);
  // The last byte's bit 0x02: a map run, with flips (0x04), a raw set (0x08),
  // the byte itself as --base and its high half choosing --max-tiles.
  const std::uint8_t last = data[size - 1];
  std::optional<tilecut::map_run> map;
  if ((last & 0x02u) != 0) {
    const bool raw_set = (last & 0x08u) != 0;
    map.emplace(tilecut::map_settings{
        raw_set ? "set.2bpp" : "set", tilecut::platform::join_names(directory_for(data[0]), "set.2bpp"),
        last, 1 + static_cast<std::size_t>(last >> 4u) * 17u, (last & 0x04u) != 0});
    context.map = &*map;
  }
  tilecut::run_outputs outputs(context);
  if (!outputs.begin_run()) invariant_broken("the listing cannot be created");

  std::string job_list;
  tilecut::bitmap_image image;
  split_input(data, size, job_list, image);

  // Selector bit 0x80: a run with arguments, its build messages and warnings
  // (all of them errors when the input's last byte is odd) written where
  // standard output goes, the null device.
  const bool build_run = (data[0] & 0x80u) != 0;
  if (build_run) {
    tilecut::use_build_messages(false, stdout);
    tilecut::warning_settings warnings;
    if ((data[size - 1] & 1u) != 0) warnings.as_error.fill(true);
    tilecut::use_warning_settings(warnings);
  } else {
    tilecut::use_legacy_messages();
  }
  std::map<std::string, long> output_lines;

  tilecut::job_scanner scanner = tilecut::make_job_scanner(job_list);
  tilecut::job_entry entry;  // shared by the scans, as in a run
  int converted = 0;
  const std::uint64_t decode_pixels = decode_cost(image);
  std::uint64_t spent = 0;
  for (;;) {
    const std::size_t before = scanner.at;
    const int filled = tilecut::scan_entry(scanner, entry);
    if (filled < 0) break;
    // A scan that fills a field must move on, or a run would never end.
    if (filled > tilecut::job_entry_fields || scanner.at <= before) {
      invariant_broken("scan_entry filled fields without moving on");
    }
    if (scanner.at > scanner.text.size()) invariant_broken("scan_entry ran past the text");
    // The whole list is still scanned, so that a scanner that never ends is
    // caught as a timeout whatever the caps.
    if (converted >= max_converted_entries || spent >= pixel_budget) continue;
    ++converted;
    spent += decode_pixels;
    if (build_run) {
      tilecut::set_message_place("format.txt", converted);
      // Each is checked whatever the others said, as in a run.
      bool skipped = tilecut::warn_fields(scanner, filled, entry);
      skipped = tilecut::warn_duplicate_output(entry, converted, output_lines) || skipped;
      skipped = tilecut::warn_array_name(entry, map.has_value()) || skipped;
      if (skipped) continue;
    }
    tilecut::tile_output& output = outputs.for_name(entry.output_name);
    // Every FR or raw tile file is opened by its link's name, so that no name
    // from the input reaches the file system.
    if (!output.begin_entry(link_name(entry.output_name, map.has_value()))) continue;
    const tilecut::colour_list* palette = (data[0] & 0x40u) != 0 ? &fuzz_palette() : nullptr;
    const bool written =
        tilecut::convert_entry(image, entry, output, fuzz_memory_limit, palette, map.has_value()) ==
        tilecut::entry_result::converted;
    if (map && map->set.size() > map->settings.max_tiles) invariant_broken("the set outgrew --max-tiles");
    if (written) spent += encode_cost(entry);
    output.end_entry(!written);
  }
  check_strip_encoder(image, entry);
  check_header_names(
      dynamic_cast<const tilecut::listing_output&>(outputs.for_name("out")).arrays());
  outputs.end_run();
  return 0;
}
