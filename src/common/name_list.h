#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tilecut {

// File names, each once, in the order they were first added.
struct name_list {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
};

inline void add_once(name_list& list, std::string_view name) {
  if (list.seen.emplace(name).second) list.names.emplace_back(name);
}

}  // namespace tilecut
