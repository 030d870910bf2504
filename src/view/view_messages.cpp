#include "view/view_messages.h"

#include <string>

namespace tilecut {

void report_line(const message& text, std::string_view name, std::int64_t line) {
  report(text, name, std::to_string(line));
}

}  // namespace tilecut
