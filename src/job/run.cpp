#include "job/run.h"

#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "bitmap/bitmap_image.h"
#include "common/messages.h"
#include "job/convert_entry.h"
#include "job/depfile.h"
#include "job/entry_warnings.h"
#include "job/job_scanner.h"
#include "platform/files.h"
#include "tiles/map_output.h"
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
  named_file tileset;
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
      {options.tileset, places.tileset, messages::cannot_write},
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

// The line each entry begins on, counted as the scan goes.
struct line_counter {
  std::string_view text;
  std::size_t counted_to = 0;
  long line = 1;

  long line_at(std::size_t at) {
    for (; counted_to < at && counted_to < text.size(); ++counted_to) {
      if (text[counted_to] == '\n') ++line;
    }
    return line;
  }
};

constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";

// What one run of the entries tells at its end.
struct entry_counts {
  long read = 0;
  long skipped = 0;
};

// Runs the entries; the outputs are begun and ended by the caller.
int run_entries(std::string_view job_list, std::string_view job_list_name,
                const run_options& options, run_outputs& outputs, run_files& files,
                entry_counts& counts) {
  int status = status_converted;
  const bool map_run = !options.tileset.empty();
  job_scanner scanner = make_job_scanner(job_list);
  line_counter lines{scanner.text};
  job_entry entry;
  bitmap_image image;
  std::map<std::string, long> output_lines;
  bool skip_first = false;
  if (job_list.starts_with(utf8_byte_order_mark)) {
    set_message_place(job_list_name, 1);
    skip_first = warn(warning::bom, build_messages::bom, {});
  }
  int filled = 0;
  while ((filled = scan_entry(scanner, entry)) >= 0) {
    ++counts.read;
    const long line = lines.line_at(scanner.entry_start);
    set_message_place(job_list_name, line);
    // A warning that is an error skips the entry as a rejected one is, but a
    // repeated output name is skipped before its file is made, so that the
    // earlier entry's file stays whole.
    const bool after_mark = std::exchange(skip_first, false);
    bool skip = warn_fields(scanner, filled, entry) || after_mark;
    if (warn_duplicate_output(entry, line, output_lines)) {
      ++counts.skipped;
      status = status_failed;
      continue;
    }
    skip = warn_array_name(entry, map_run) || skip;
    tile_output& output = outputs.for_name(entry.output_name);
    if (!output.begin_entry(entry.output_name)) {
      ++counts.skipped;
      status = status_failed;
      continue;
    }
    if (skip) {
      output.end_entry(true);
      ++counts.skipped;
      status = status_failed;
      continue;
    }
    add_once(files.prerequisites, platform::join_names(options.directory, entry.bitmap_name));
    const load_status loaded = load_bitmap(entry.bitmap_name, default_memory_limit, image);
    if (loaded == load_status::missing) {
      const std::string reason = platform::failure_reason();
      output.end_entry(false);
      ++counts.skipped;
      if (!options.keep_going) {
        report(messages::bitmap_missing, entry.bitmap_name, {reason});
        return status_bitmap_missing;
      }
      write_build_message(severity::error, build_messages::bitmap_skipped, entry.bitmap_name,
                          {reason});
      status = status_failed;
      continue;
    }
    const colour_list* palette = options.palette ? &*options.palette : nullptr;
    const bool converted =
        loaded != load_status::no_memory &&
        convert_entry(image, entry, output, default_memory_limit, palette, map_run) ==
            entry_result::converted;
    if (!converted) {
      status = status_failed;
      ++counts.skipped;
    }
    release_bitmap(image);
    if (!output.end_entry(!converted)) status = status_failed;
  }
  return status;
}

bool colour_wanted(run_options::colour choice) {
  if (choice != run_options::colour::automatic) return choice == run_options::colour::always;
  const char* no_colour = std::getenv("NO_COLOR");
  return standard_error_is_terminal() && !(no_colour && *no_colour);
}

}  // namespace

void report_usage_error(std::string_view what) {
  use_build_messages(colour_wanted(run_options::colour::automatic));
  write_build_message(severity::error, build_messages::usage, {}, {what}, {}, false);
}

int run(const run_options& options) {
  if (!options.legacy_messages) {
    use_build_messages(colour_wanted(options.colour_choice));
    use_warning_settings(options.warnings);
  }
  run_places places;
  if (!resolve_places(options, places)) return status_failed;
  if (!options.directory.empty() && !platform::change_directory(options.directory)) {
    report_error(messages::cannot_enter, options.directory, {platform::failure_reason()});
    return status_failed;
  }
  // Read whole up front, so that nothing the run writes can change the
  // entries still to come.
  std::string job_list;
  if (platform::read_file_to_end(places.job_list.path, std::numeric_limits<std::size_t>::max(),
                                 job_list) != platform::read_status::read) {
    report_run(messages::job_list_missing, places.job_list.name, {platform::failure_reason()});
    return status_failed;
  }
  // The job list as messages name it: as given, or format.txt of -C's directory.
  const std::string job_list_name = options.job_list.empty()
                                        ? platform::join_names(options.directory, default_job_list)
                                        : options.job_list;
  run_files files;
  add_once(files.prerequisites, job_list_name);
  if (!places.output_dir.path.empty() && !platform::make_directories(places.output_dir.path)) {
    report_run(messages::output_dir_cannot_create, places.output_dir.name,
               {platform::failure_reason()});
    return status_failed;
  }

  output_context context = context_of(options, places, files.targets);
  std::optional<map_run> map;
  if (!options.tileset.empty()) {
    map.emplace(map_settings{places.tileset.name, places.tileset.path, options.base,
                             static_cast<std::size_t>(options.max_tiles), options.flips});
    context.map = &*map;
  }
  run_outputs outputs(context);
  const bool began = outputs.begin_run();
  entry_counts counts;
  int status = began ? run_entries(job_list, job_list_name, options, outputs, files, counts)
                     : status_failed;
  set_message_place({}, 0);
  // The listing is closed and the header written also after a run that
  // stopped early.
  if (!outputs.end_run() && status != status_bitmap_missing) status = status_failed;
  // A run that could not begin (no job list, no listing) wrote nothing to depend on.
  if (!places.depfile.path.empty() && began &&
      write_depfile(places.depfile.path, places.depfile.name, make_rule(files, "")) != 0 &&
      status == status_converted) {
    status = status_failed;
  }
  if (counts.skipped > 0) {
    write_build_message(severity::note, build_messages::entries_skipped, {},
                        {std::to_string(counts.read), std::to_string(counts.skipped)}, {}, false);
  }
  return status;
}

}  // namespace tilecut
