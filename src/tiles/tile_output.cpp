/*
 * Gives each entry a file of its own. begin_entry creates it empty and adds its target name to the
 * dependency list once. end_entry closes it, and the destructor closes a file that is still open.
 */
#include "tiles/tile_output.h"

#include "platform/files.h"

namespace tilecut {

entry_file_output::~entry_file_output() {
  if (file_) std::fclose(file_);
}

bool entry_file_output::begin_entry(std::string_view output_name) {
  name_ = output_name;
  file_ = platform::create_file(platform::join_names(context_.entry_file_directory, output_name));
  if (!file_) {
    report(messages::cannot_create, output_name, {platform::failure_reason()});
    return false;
  }
  if (context_.targets) {
    add_once(*context_.targets,
             platform::join_names(context_.entry_file_target_directory, output_name));
  }
  return true;
}

bool entry_file_output::end_entry(bool failure_reported) {
  if (!file_) return true;
  // A failed close loses the file's data: reported unless the entry already
  // said why it failed.
  const bool closed = std::fclose(file_) == 0;
  // Cleared at once, so that a later end_entry or the destructor never closes the same file again.
  file_ = nullptr;
  if (closed || failure_reported) return true;
  report(messages::cannot_write, name_, {platform::failure_reason()});
  return false;
}

}  // namespace tilecut
