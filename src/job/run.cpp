#include "job/run.h"

#include <limits>
#include <string>

#include "bitmap/bitmap_image.h"
#include "common/messages.h"
#include "job/convert_entry.h"
#include "job/depfile.h"
#include "job/job_scanner.h"
#include "platform/files.h"
#include "tiles/tile_output.h"

namespace tilecut {
namespace {

constexpr std::string_view default_job_list = "format.txt";
constexpr std::string_view default_listing = "output.txt";

// A file of the command line: its name as given, for messages and the
// dependency file, and the path it is opened by, made absolute before -C
// changes the directory.
struct named_file {
  std::string name;
  std::string path;
};

bool from_start(const std::string& name, named_file& file) {
  file.name = name;
  return name.empty() || platform::absolute_name(name, file.path);
}

// Where the run's files are, resolved once before the directory changes.
struct run_places {
  named_file job_list;
  named_file depfile;
  named_file header;
  named_file listing;
  named_file output_dir;
};

// Makes every name of the command line absolute; prints the message of the
// first that cannot be and returns false.
bool resolve_places(const run_options& options, run_places& places) {
  struct place {
    const std::string& name;
    named_file& file;
    const message& failure;
  };
  const place command_line_files[] = {
      {options.job_list, places.job_list, messages::job_list_missing},
      {options.listing, places.listing, messages::listing_cannot_create},
      {options.output_dir, places.output_dir, messages::output_dir_cannot_create},
      {options.depfile, places.depfile, messages::cannot_write},
      {options.header, places.header, messages::cannot_write},
  };
  for (const place& p : command_line_files) {
    if (!from_start(p.name, p.file)) {
      report(p.failure, p.name);
      return false;
    }
  }
  if (options.job_list.empty()) {
    // format.txt of the directory the run reads its names from.
    places.job_list = {std::string(default_job_list), std::string(default_job_list)};
  }
  return true;
}

// The run's outputs, placed as the options say.
output_context context_of(const run_options& options, const run_places& places,
                          name_list& targets) {
  output_context context;
  context.array_type = options.array_type;
  context.targets = &targets;
  context.header_name = places.header.name;
  context.header_path = places.header.path;
  // Entries' files go to the output directory, else beside the art.
  context.entry_file_directory = places.output_dir.path;
  context.entry_file_target_directory =
      places.output_dir.name.empty() ? options.directory : places.output_dir.name;
  if (!places.listing.name.empty()) {
    context.listing_name = places.listing.name;
    context.listing_path = places.listing.path;
    context.listing_target = places.listing.name;
  } else {
    const std::string listing = std::string(default_listing);
    context.listing_name = platform::join_names(places.output_dir.name, listing);
    context.listing_path = platform::join_names(places.output_dir.path, listing);
    context.listing_target = platform::join_names(context.entry_file_target_directory, listing);
  }
  return context;
}

// Runs the entries; the outputs are begun and ended by the caller.
int run_entries(std::string_view job_list, const run_options& options, run_outputs& outputs,
                run_files& files) {
  int status = status_converted;
  job_scanner scanner = make_job_scanner(job_list);
  job_entry entry;
  bitmap_image image;
  while (scan_entry(scanner, entry) >= 0) {
    tile_output& output = outputs.for_name(entry.output_name);
    if (!output.begin_entry(entry.output_name)) {
      status = status_failed;
      continue;
    }
    add_once(files.prerequisites, platform::join_names(options.directory, entry.bitmap_name));
    const load_status loaded = load_bitmap(entry.bitmap_name, default_memory_limit, image);
    if (loaded == load_status::missing) {
      output.end_entry(false);
      return status_bitmap_missing;
    }
    const colour_list* palette = options.palette ? &*options.palette : nullptr;
    const bool converted =
        loaded != load_status::no_memory &&
        convert_entry(image, entry, output, default_memory_limit, palette) == entry_result::converted;
    if (!converted) status = status_failed;
    release_bitmap(image);
    if (!output.end_entry(!converted)) status = status_failed;
  }
  return status;
}

}  // namespace

int run(const run_options& options) {
  run_places places;
  if (!resolve_places(options, places)) return status_failed;
  if (!options.directory.empty() && !platform::change_directory(options.directory)) {
    report_error(messages::cannot_enter, options.directory);
    return status_failed;
  }
  // Read whole up front, so that nothing the run writes can change the
  // entries still to come.
  std::string job_list;
  if (platform::read_file_to_end(places.job_list.path, std::numeric_limits<std::size_t>::max(),
                                 job_list) != platform::read_status::read) {
    report(messages::job_list_missing, places.job_list.name);
    return status_failed;
  }
  run_files files;
  add_once(files.prerequisites, options.job_list.empty()
                                    ? platform::join_names(options.directory, default_job_list)
                                    : options.job_list);
  if (!places.output_dir.path.empty() && !platform::make_directories(places.output_dir.path)) {
    report(messages::output_dir_cannot_create, places.output_dir.name);
    return status_failed;
  }

  const output_context context = context_of(options, places, files.targets);
  run_outputs outputs(context);
  const bool began = outputs.begin_run();
  int status = began ? run_entries(job_list, options, outputs, files) : status_failed;
  // The listing is closed and the header written also after a run that
  // stopped early.
  if (!outputs.end_run() && status != status_bitmap_missing) status = status_failed;
  // A run that could not begin (no job list, no listing) wrote nothing to depend on.
  if (places.depfile.path.empty() || !began) return status;
  if (write_depfile(places.depfile.path, places.depfile.name, make_rule(files, "")) != 0 &&
      status == status_converted) {
    status = status_failed;
  }
  return status;
}

}  // namespace tilecut
