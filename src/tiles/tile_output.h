#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bitmap/pixel_rows.h"
#include "common/messages.h"
#include "common/name_list.h"
#include "formats/listing_format.h"
#include "tiles/tile_encoder.h"

namespace tilecut {

struct map_run;

// The tiles of one entry that passed its checks.
struct entry_tiles {
  const pixel_rows& rows;
  tile_region region;
  colour_indices colours;
  // The blue byte of each colour index's colour, where the picture has one.
  std::array<std::optional<std::uint8_t>, 4> blue;
};

// What the run's outputs need to know: where each file goes, how messages
// and the dependency file name it.
struct output_context {
  std::string array_type{default_array_type};
  std::string listing_name{"output.txt"};    // in messages
  std::string listing_path{"output.txt"};    // opened
  std::string listing_target{"output.txt"};  // in the dependency file
  std::string header_name;  // --header as given; empty for no header
  std::string header_path;  // the same, absolute
  // Entries' FR and raw tile files: the directory they are opened in (empty
  // for the current one) and the same directory named from where tilecut
  // started, for the dependency file.
  std::string entry_file_directory;
  std::string entry_file_target_directory;
  std::size_t memory_limit = std::size_t{1} << 30;
  name_list* targets = nullptr;  // the dependency file's targets; null for none
  map_run* map = nullptr;        // --tileset: the run's set and settings; null for none
};

// One kind of output: the listing (with its header), FR tile files, raw tile
// files. The run calls, in this order: begin_run once; for each entry whose
// output name the kind takes, begin_entry before the bitmap is read, then
// (when the picture passed its checks) refusal and write_entry, then
// end_entry; end_run once, also after a run that stopped early. A step that
// returns false has printed why.
class tile_output {
 public:
  virtual ~tile_output() = default;

  // False when the run cannot go on.
  virtual bool begin_run() { return true; }
  // False when the entry is to be skipped without reading its bitmap.
  virtual bool begin_entry(std::string_view /*output_name*/) { return true; }
  // What this kind refuses of a region before anything is written, beyond
  // its tiles lying inside the picture; null when nothing.
  virtual const message* refusal(const tile_region& /*region*/) const { return nullptr; }
  virtual bool write_entry(std::string_view output_name, const entry_tiles& tiles) = 0;
  // `failure_reported`: the entry already printed why it failed.
  virtual bool end_entry(bool /*failure_reported*/) { return true; }
  virtual bool end_run() { return true; }
};

// Every kind of output, one of each, and which one takes an output name.
class run_outputs {
 public:
  explicit run_outputs(const output_context& context);
  tile_output& for_name(std::string_view output_name);
  bool begin_run();
  bool end_run();

 private:
  struct kind {
    bool (*takes)(std::string_view output_name);
    std::unique_ptr<tile_output> output;
  };
  std::vector<kind> kinds_;
};

// An output that writes one file for each entry, named by its output name:
// created empty before the bitmap is read, closed at the entry's end.
class entry_file_output : public tile_output {
 public:
  explicit entry_file_output(const output_context& context) : context_(context) {}
  ~entry_file_output() override;
  bool begin_entry(std::string_view output_name) override;
  bool end_entry(bool failure_reported) override;

 protected:
  const output_context& context_;
  std::FILE* file_ = nullptr;
  std::string name_;  // the output name, for messages
};

}  // namespace tilecut
