// The man pages render without a warning, and they and the READMEs quote
// every message of the tables, in Japanese and in English, and the version.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <span>
#include <string>

#include "common/messages.h"
#include "support/tilecut_process.h"
#include "view/view_messages.h"

namespace {

using tilecut_test::run_host_program;
using tilecut_test::temp_dir;

const std::string source_dir = TILECUT_SOURCE_DIR;

// groff as man runs it for a UTF-8 terminal: the pages hold Japanese, which
// the default PostScript device has no glyphs for.
tilecut_test::run_result render(const std::string& page, std::vector<std::string> options) {
  temp_dir dir;
  std::vector<std::string> words = {TILECUT_GROFF, "-k", "-man", "-Tutf8"};
  words.insert(words.end(), options.begin(), options.end());
  words.push_back(source_dir + "/docs/" + page);
  return run_host_program(dir, words);
}

// The page as plain text, a paragraph a line, runs of spaces as one.
std::string page_text(const std::string& page) {
  const auto result = render(page, {"-rLL=4000n", "-P-cbou"});
  std::string text;
  for (const char c : result.output) {
    if (c == ' ' && !text.empty() && text.back() == ' ') continue;
    text += c;
  }
  return text;
}

std::string file_text(const std::string& name) {
  std::ifstream in(source_dir + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each message's Japanese and English text, without its line end.
void expect_quoted(const std::string& where, const std::string& text,
                   std::span<const tilecut::message* const> table) {
  for (const tilecut::message* message : table) {
    for (const std::string_view words : {message->japanese, message->english}) {
      const std::string line(words.substr(0, words.size() - 1));
      EXPECT_NE(text.find(line), std::string::npos) << where << " does not quote: " << line;
    }
  }
}

TEST(Docs, ManPagesRenderWithoutWarnings) {
  for (const char* page : {"tilecut.1", "tilecut-view.1"}) {
    const auto result = render(page, {"-ww", "-z"});
    EXPECT_EQ(result.status, 0) << page;
    EXPECT_EQ(result.error, "") << page;
  }
}

// Every "tilecut 1.2.3" or "tilecut-view 1.2.3" of the text names the
// project's version: the page's footer and what --version prints.
void expect_version(const std::string& where, const std::string& text, int at_least) {
  const std::regex named_version("tilecut(-view)? ([0-9]+\\.[0-9]+\\.[0-9]+)");
  int found = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), named_version);
       it != std::sregex_iterator(); ++it, ++found) {
    EXPECT_EQ((*it)[2].str(), TILECUT_VERSION) << where << ": " << it->str();
  }
  EXPECT_GE(found, at_least) << where;
}

TEST(Docs, ManPagesQuoteEveryMessageAndTheVersion) {
  const std::string tilecut_page = page_text("tilecut.1");
  expect_quoted("tilecut.1", tilecut_page, tilecut::messages::table);
  expect_version("tilecut.1", tilecut_page, 2);

  const std::string view_page = page_text("tilecut-view.1");
  expect_quoted("tilecut-view.1", view_page, tilecut::view_messages::table);
  expect_version("tilecut-view.1", view_page, 2);
}

TEST(Docs, ReadmesQuoteEveryMessageAndTheVersion) {
  const std::string readme = file_text("README.md");
  expect_quoted("README.md", readme, tilecut::messages::table);
  expect_version("README.md", readme, 1);
  const std::string view_readme = file_text("docs/VIEW.md");
  expect_quoted("docs/VIEW.md", view_readme, tilecut::view_messages::table);
  expect_version("docs/VIEW.md", view_readme, 1);
}

}  // namespace
