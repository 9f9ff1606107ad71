// The forms of --format are said in three places besides the table they
// come from: the usage text, the manual page and the README. Each names
// the same forms in the same order, and gives each the table's own words.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/cmdline.h"
#include "export/formats.h"
#include "run.h"

namespace {

std::vector<std::string> tablenames() {
  std::vector<std::string> names;
  for (const exports::OutputForm& f : exports::outputforms()) names.emplace_back(f.name);
  return names;
}

std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, sep);) parts.push_back(part);
  return parts;
}

// The words after `marker` on the first line holding it, up to a blank or
// a closing bracket: "text|utf8|pdf|ics".
std::string after(const std::string& text, const std::string& marker) {
  const auto at = text.find(marker);
  if (at == std::string::npos) return "";
  const auto from = at + marker.size();
  return text.substr(from, text.find_first_of(" ]\n", from) - from);
}

// The alternatives of the first mdoc line starting with `head`, written
// "Cm text Ns | Ns Cm utf8 ...".
std::vector<std::string> mdocalternatives(const std::string& page, const std::string& head) {
  for (const std::string& line : split(page, '\n')) {
    if (line.rfind(head + "Cm ", 0) != 0) continue;
    std::vector<std::string> alts;
    std::string rest = line.substr(head.size() + 3);
    for (std::size_t cut; (cut = rest.find(" Ns | Ns Cm ")) != std::string::npos; rest.erase(0, cut + 12))
      alts.push_back(rest.substr(0, cut));
    alts.push_back(rest);
    return alts;
  }
  return {};
}

// The man page's forms: the synopsis' and the option's alternatives, and
// the items of the option's list with the first line of each.
struct ManForms {
  std::vector<std::string> synopsis, option;
  std::vector<std::pair<std::string, std::string>> items;
};

ManForms manforms(const std::string& page) {
  ManForms m;
  m.synopsis = mdocalternatives(page, ".Op Fl \\-format ");
  m.option = mdocalternatives(page, ".It Fl \\-format ");
  std::vector<std::string> lines = split(page, '\n');
  std::size_t i = 0;
  while (i < lines.size() && lines[i].rfind(".It Fl \\-format", 0) != 0) ++i;
  for (++i; i < lines.size() && lines[i] != ".El"; ++i)
    if (lines[i].rfind(".It Cm ", 0) == 0 && i + 1 < lines.size())
      m.items.emplace_back(lines[i].substr(7), lines[i + 1]);
  return m;
}

TEST(Forms, UsageTextNamesTheTablesForms) {
  const std::string usage = usagetext();
  std::vector<std::string> names;
  for (const std::string& alt : split(after(usage, "  --format "), '|')) names.push_back(alt);
  EXPECT_EQ(names, tablenames());
  // A line each: the name, blanks, the help line.
  for (const exports::OutputForm& f : exports::outputforms()) {
    bool found = false;
    for (const std::string& line : split(usage, '\n')) {
      const auto name = line.find_first_not_of(' ');
      if (name == std::string::npos || line.compare(name, f.name.size() + 1, std::string(f.name) + " ") != 0) continue;
      const auto help = line.find_first_not_of(' ', name + f.name.size());
      found = found || line.substr(help) == f.help;
    }
    EXPECT_TRUE(found) << f.name;
  }
}

TEST(Forms, ManualPageNamesTheTablesFormsInItsWords) {
  const std::string page = cli::slurp(std::string(CALGEN_SOURCE_DIR) + "/man/calgen.1");
  ASSERT_FALSE(page.empty());
  const ManForms m = manforms(page);
  EXPECT_EQ(m.synopsis, tablenames());
  EXPECT_EQ(m.option, tablenames());
  std::vector<std::string> items;
  for (const auto& [name, first] : m.items) items.push_back(name);
  EXPECT_EQ(items, tablenames());
  for (const auto& [name, first] : m.items) {
    const exports::OutputForm* f = exports::outputform(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(first, f->help) << "the item's first line is the table's help line";
  }
}

TEST(Forms, ReadmeNamesTheTablesFormsInItsWords) {
  const std::string readme = cli::slurp(std::string(CALGEN_SOURCE_DIR) + "/README.md");
  ASSERT_FALSE(readme.empty());
  EXPECT_EQ(split(after(readme, "[--format "), '|'), tablenames());
  std::vector<std::string> listed;
  for (const std::string& line : split(readme, '\n')) {
    if (line.rfind("- `", 0) != 0) continue;
    const std::string name = line.substr(3, line.find('`', 3) - 3);
    const exports::OutputForm* f = exports::outputform(name);
    if (f == nullptr) continue;
    listed.push_back(name);
    EXPECT_NE(line.find(": " + std::string(f->help)), std::string::npos) << line;
  }
  EXPECT_EQ(listed, tablenames());
}

}  // namespace
