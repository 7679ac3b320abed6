// The manual page and the desktop entry against the commands they describe: a new
// option or program that the manual page does not mention is caught here, not by a
// user.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "console/host/options.h"
#include "launcher/collection.h"

namespace launcher {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The long options a usage text names, as "--name".
std::set<std::string> options_in(const std::string& usage) {
  std::set<std::string> options;
  const std::regex option(R"((^|[ ,])(--[a-z][a-z-]*))");
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it) {
    options.insert((*it)[2]);
  }
  return options;
}

// An option's entry starts a paragraph: ".B \-\-name", ".BI \-\-name " or ".BR \-\-name ".
bool has_entry(const std::string& page, const std::string& option) {
  const std::string written = std::regex_replace(option, std::regex("-"), "\\-");
  for (const char* macro : {"\n.B ", "\n.BI ", "\n.BR "}) {
    for (std::size_t at = page.find(macro + written); at != std::string::npos;
         at = page.find(macro + written, at + 1)) {
      const std::size_t end = at + std::string(macro).size() + written.size();
      if (end < page.size() && (page[end] == ' ' || page[end] == '\n')) return true;
    }
  }
  return false;
}

TEST(ManualPage, HasAnEntryForEveryOptionAndEveryProgram) {
  const std::string page = read_file(SEPTET_SOURCE_DIR "/packaging/septet.1");
  ASSERT_FALSE(page.empty());
  const std::string usage = console::usage_text("septet", true, collection());
  const std::set<std::string> options = options_in(usage);
  EXPECT_GE(options.size(), 12u) << usage;
  for (const std::string& option : options) EXPECT_TRUE(has_entry(page, option)) << option;
  const std::size_t programs = page.find(".SH PROGRAMS");
  ASSERT_NE(programs, std::string::npos);
  const std::string section = page.substr(programs, page.find(".SH", programs + 1) - programs);
  for (const console::Program& program : collection()) {
    EXPECT_NE(section.find(".TP\n.B " + program.name + "\n"), std::string::npos) << program.name;
  }
}

}  // namespace
}  // namespace launcher
