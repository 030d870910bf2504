#include "job/run.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "bitmap/bitmap_image.h"
#include "common/messages.h"
#include "job/convert_entry.h"
#include "job/depfile.h"
#include "job/job_scanner.h"
#include "platform/files.h"
#include "tiles/c_header.h"
#include "tiles/listing.h"

namespace tilecut {
namespace {

constexpr const char* job_list_name = "format.txt";
constexpr const char* listing_name = "output.txt";

// Reads the whole job list up front, so that nothing the run writes can
// change the entries still to come.
bool read_job_list(std::string& contents) {
  std::FILE* file = std::fopen(job_list_name, "rb");
  if (!file) return false;
  char block[1 << 14];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) contents.append(block, got);
  const bool read_whole = std::ferror(file) == 0;
  std::fclose(file);
  return read_whole;
}

// The FR or raw tile file of one entry, closed when the entry ends. A failed
// close loses the file's data, so it is reported unless the entry already failed.
struct tile_file_scope {
  std::FILE* file = nullptr;
  const std::string& name;
  bool failure_reported = false;  // the entry already printed why it failed

  int close() {
    if (!file) return 0;
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (closed || failure_reported) return 0;
    report(messages::cannot_write, name);
    return -1;
  }
};

// Runs the entries into the listing, which the caller owns so that the header
// can declare what it received, also when the run stopped early.
int run_job_list(run_files& files, listing& array_listing) {
  std::string contents;
  if (!read_job_list(contents)) {
    report(messages::job_list_missing);
    return status_failed;
  }
  add_once(files.prerequisites, job_list_name);
  if (create_listing(array_listing, listing_name) != 0) {
    report(messages::listing_cannot_create);
    return status_failed;
  }
  add_once(files.targets, listing_name);

  int status = status_converted;
  job_scanner scanner = make_job_scanner(contents);
  job_entry entry;
  bitmap_image image;
  while (scan_entry(scanner, entry) >= 0) {
    const output_kind kind = output_kind_of(entry.output_name);
    tile_file_scope tiles{nullptr, entry.output_name};
    if (kind != output_kind::array) {
      tiles.file = platform::create_file(entry.output_name);
      if (!tiles.file) {
        report(messages::cannot_create, entry.output_name);
        status = status_failed;
        continue;
      }
      add_once(files.targets, entry.output_name);
    }
    add_once(files.prerequisites, entry.bitmap_name);
    const load_status loaded = load_bitmap(entry.bitmap_name, default_memory_limit, image);
    if (loaded == load_status::missing) {
      tiles.close();
      close_listing(array_listing);
      return status_bitmap_missing;
    }
    entry_outputs outputs{array_listing, tiles.file};
    if (loaded == load_status::no_memory ||
        convert_entry(image, entry, kind, outputs) != entry_result::converted) {
      status = status_failed;
      tiles.failure_reported = true;
    }
    release_bitmap(image);
    if (tiles.close() != 0) status = status_failed;
  }
  if (close_listing(array_listing) != 0) status = status_failed;
  return status;
}

// A file named from the directory tilecut started in, whatever -C says.
bool absolute_from_start(const std::string& name, std::filesystem::path& path) {
  if (name.empty()) return true;
  std::error_code error;
  path = std::filesystem::absolute(name, error);
  if (!error) return true;
  report(messages::cannot_write, name);
  return false;
}

}  // namespace

int run(const run_options& options) {
  std::filesystem::path depfile;
  std::filesystem::path header;
  if (!absolute_from_start(options.depfile, depfile) ||
      !absolute_from_start(options.header, header)) {
    return status_failed;
  }
  std::error_code error;
  if (!options.directory.empty()) {
    std::filesystem::current_path(options.directory, error);
    if (error) {
      report_error(messages::cannot_enter, options.directory);
      return status_failed;
    }
  }
  run_files files;
  listing array_listing;
  array_listing.array_type = options.array_type;
  int status = run_job_list(files, array_listing);
  // The header goes with every run that read the job list.
  if (!header.empty() && !files.prerequisites.names.empty()) {
    if (write_c_header(header, options.header, options.array_type, array_listing.arrays) != 0 &&
        status == status_converted) {
      status = status_failed;
    }
    add_once(files.targets_from_start, options.header);
  }
  // A run that could not begin (no job list, no listing) read and wrote nothing.
  if (depfile.empty() || files.targets.names.empty()) return status;
  if (write_depfile(depfile, options.depfile, make_rule(files, options.directory)) != 0 &&
      status == status_converted) {
    status = status_failed;
  }
  return status;
}

}  // namespace tilecut
