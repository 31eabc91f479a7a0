// The Report Options tab of a new sample of each family with report
// options of its own, in the real program: every report type is listed
// under its report-list name, in the list's order, whatever its display
// name (the one over its tables) says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;
using zadtest::Text;

namespace {

// The names of the last "read: 1221" line, without their check marks.
std::vector<std::string> ListedNames(const std::string& out) {
  std::vector<std::string> names;
  const std::vector<std::string> lines = zadtest::LinesStarting(out, "read: 1221");
  if (lines.empty()) return names;
  const std::string& entries = lines.back();
  const size_t at = entries.find("entries: ");
  if (at == std::string::npos) return names;
  for (size_t p = at + 9; p < entries.size();) {
    size_t end = entries.find("; ", p);
    if (end == std::string::npos) end = entries.size();
    std::string name = entries.substr(p, end - p);
    if (name.rfind("[x] ", 0) == 0 || name.rfind("[ ] ", 0) == 0) name = name.substr(4);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    names.push_back(name);
    p = end + 2;
  }
  return names;
}

struct SFamily {
  const char* label;
  int family;
  // The list names' string ids in list order; 0: a name the type builds
  // from its own settings (the flow-chemisorption graphs).
  std::vector<unsigned> names;
};

}  // namespace

TEST(ReportListNamesEndToEnd, EachFamilysTabListsTheReportListNames) {
  const SFamily families[] = {
      {"gas adsorption", 300, {6169, 5488, 5201, 5131, 7211, 7241, 5607, 7286, 7322, 5221, 5223, 7831, 7833,
                               5791, 7445, 7392, 7393, 8876, 5626, 5951, 3043, 6202, 3313, 7991, 6481}},
      {"static chemisorption", 501, {13196, 13232, 13344, 5131, 7211, 7241, 13452, 13282, 13284}},
      // The default instrument offers no BET, Langmuir, TPV or
      // selective-adsorption reports.
      {"flow chemisorption", 901, {21840, 21900, 21940, 21980, 21970, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3040, 3039, 3313}},
  };
  for (const SFamily& f : families) {
    SCOPED_TRACE(f.label);
    CProgramSandbox box;
    const std::string out = box.File("list.out");
    const int code = CProgramSandbox::Wait(
        box.Start("family " + std::to_string(f.family) +
                      "\ncommand 1293\nview 1\ntab Report Options\nread 1221\ncommand 1003\nreply no\nclose\n",
                  out),
        90);
    const std::string said = Slurp(out);
    EXPECT_EQ(code, 0) << said << Slurp(out + ".err");
    const std::vector<std::string> names = ListedNames(said);
    ASSERT_EQ(names.size(), f.names.size()) << said;
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_FALSE(names[i].empty()) << i;
      if (f.names[i]) {
        EXPECT_EQ(names[i], Text(f.names[i])) << i;
      }
    }
  }
}
