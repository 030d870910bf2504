/*
 * Builds the Make rule naming what a run wrote and read, and writes it as the dependency file.
 */
#include "job/depfile.h"

#include "common/messages.h"
#include "platform/files.h"

namespace tilecut {
namespace {

// Backslashes are literal in Make except before what they escape, so those
// just before an escaped character, or at the end of a name, are doubled.
void append_escaped(std::string& out, std::string_view name) {
  std::size_t backslashes = 0;
  for (const char c : name) {
    if (c == ' ' || c == '\t' || c == '#') {
      out.append(backslashes, '\\');
      out += '\\';
    } else if (c == '$') {
      out += '$';
    }
    out += c;
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
  out.append(backslashes, '\\');
}

std::string path_from_start(std::string_view directory, std::string_view name) {
  return platform::join_names(directory, name);
}

void append_names(std::string& out, const name_list& list, std::string_view directory,
                  std::string_view separator) {
  for (std::size_t i = 0; i < list.names.size(); ++i) {
    if (i > 0) out += separator;
    append_escaped(out, path_from_start(directory, list.names[i]));
  }
}

}  // namespace

std::string make_rule(const run_files& files, std::string_view directory) {
  std::string rule;
  append_names(rule, files.targets, directory, " ");
  // Example, with no directory: targets out.c and prerequisites jobs.txt, a.bmp give out.c: and a
  // backslash, then jobs.txt and a.bmp on continuation lines. Empty rules jobs.txt: and a.bmp:
  // follow, each after a blank line.
  rule += ": \\\n ";
  append_names(rule, files.prerequisites, directory, " \\\n ");
  rule += '\n';
  for (const std::string& name : files.prerequisites.names) {
    rule += '\n';
    append_escaped(rule, path_from_start(directory, name));
    rule += ":\n";
  }
  return rule;
}

int write_depfile(std::string_view file, std::string_view name, std::string_view text) {
  if (!platform::write_whole_file(file, text)) {
    report_run(messages::cannot_write, name, {platform::failure_reason()});
    return -1;
  }
  return 0;
}

}  // namespace tilecut
