#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/output_name.h"

namespace tilecut {

// One entry of the job list, in the order the list holds its fields.
struct job_entry {
  std::string bitmap_name;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string output_name;
  std::int32_t colour_index[4] = {0, 0, 0, 0};
};

inline constexpr int job_entry_fields = 10;

// A number of the last entry read in a way its writer may not expect.
struct number_note {
  std::string_view text;   // the field as the list holds it, up to the next whitespace
  bool too_long = false;   // more digits than 32 bits hold: the value wrapped
  char stopped_at = '\0';  // the character that ended the number, when not whitespace or the end
  std::int32_t value = 0;  // the value read
};

// Reads the job list's text as a stream of fields: whitespace-separated
// names and signed decimal numbers.
struct job_scanner {
  std::string_view text;
  std::size_t at = 0;
  std::size_t entry_start = 0;     // where the last entry's first field begins
  std::vector<number_note> notes;  // the last entry's surprising numbers
};

// Starts a scan of the job list's contents, which end at a byte 0x1A.
job_scanner make_job_scanner(std::string_view contents);

// Scans the next entry into `entry`, field by field; a field the scan does not
// reach keeps its previous value. Returns the number of fields filled, or -1
// when the text ends before the first field. The scan stops at the first field
// that does not match, leaving the byte that stopped it for the next scan.
int scan_entry(job_scanner& scanner, job_entry& entry);

}  // namespace tilecut
