#include "job/depfile.h"

#include <gtest/gtest.h>

namespace tilecut {
namespace {

// One target and one prerequisite, to see how a name comes out.
std::string rule_for(std::string_view directory, std::string_view name) {
  run_files files;
  add_once(files.targets, "output.txt");
  add_once(files.prerequisites, name);
  return make_rule(files, directory);
}

TEST(MakeRule, EscapesNamesAsMakeReadsThem) {
  struct Case {
    const char* directory;
    const char* name;
    const char* listing;  // output.txt as written
    const char* written;  // the name as written
  };
  const Case cases[] = {
      {"", "a.bmp", "output.txt", "a.bmp"},
      {"", "a b.bmp", "output.txt", "a\\ b.bmp"},
      {"", "a\tb.bmp", "output.txt", "a\\\tb.bmp"},
      {"", "#1.bmp", "output.txt", "\\#1.bmp"},
      {"", "$x.bmp", "output.txt", "$$x.bmp"},
      // Backslashes are doubled only before what they would escape.
      {"", "a\\b.bmp", "output.txt", "a\\b.bmp"},
      {"", "a\\ b.bmp", "output.txt", "a\\\\\\ b.bmp"},
      {"", "a\\\\#.bmp", "output.txt", "a\\\\\\\\\\#.bmp"},
      {"", "end\\", "output.txt", "end\\\\"},
      {"art", "a.bmp", "art/output.txt", "art/a.bmp"},
      {"art/", "a.bmp", "art/output.txt", "art/a.bmp"},
      {"my art", "a.bmp", "my\\ art/output.txt", "my\\ art/a.bmp"},
      {"art", "/abs/a.bmp", "art/output.txt", "/abs/a.bmp"},  // an absolute name stays
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rule_for(c.directory, c.name),
              std::string(c.listing) + ": \\\n " + c.written + "\n\n" + c.written + ":\n")
        << "-C '" << c.directory << "' " << c.name;
  }
}

TEST(MakeRule, KeepsEachNameOnceInFirstSeenOrder) {
  name_list names;
  for (const char* name : {"b", "a", "b", "c", "a"}) add_once(names, name);
  EXPECT_EQ(names.names, (std::vector<std::string>{"b", "a", "c"}));
}

}  // namespace
}  // namespace tilecut
