// The import commands in the real program: the file dialogs of the commands
// that read data into the sample in front are titled by what they import,
// not "Open Sample" (which opens a document of its own); File > Import asks
// about an existing sample with its path as the system writes it, and its
// summary names every chosen file, also one whose sample was kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::LinesStarting;
using zadtest::Slurp;
using zadtest::Text;

namespace {

TEST(ImportDialogsEndToEnd, ImportDialogsAreTitledByWhatTheyImport) {
  CProgramSandbox box;
  // A new porosimetry sample with its intrusion import (50042) and a new
  // static-chemisorption sample with its points import (50040), both
  // cancelled; the new samples are not kept.
  const std::string out = box.File("import.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 625\ncommand 1293\ncommand 50042\nfamily 501\ncommand 1293\n"
                                            "command 50040\nreply no\nreply no\nclose\n",
                                            out),
                                  120),
            0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string output = Slurp(out);
  std::vector<std::string> dialogs;
  for (const std::string& line : LinesStarting(output, "dialog: "))
    if (line.find(" | filter: ") != std::string::npos) dialogs.push_back(line);
  ASSERT_EQ(dialogs.size(), 2u) << output;
  EXPECT_EQ(dialogs[0].rfind("dialog: " + Text(1616) + " | ", 0), 0u) << dialogs[0];
  EXPECT_EQ(dialogs[1].rfind("dialog: " + Text(1615) + " | ", 0), 0u) << dialogs[1];
  for (const std::string& d : dialogs) EXPECT_EQ(d.find(Text(1613)), std::string::npos) << d;
}

// File > Import offers the kinds it reads, in order: the flow-chemisorption
// logs and data files, text and CSV isotherms, each older gas-adsorption
// kind, all of these together and all files. Each entry lists its own kind;
// reference fluid and XML files, which nothing imports, are only among all
// files.
TEST(ImportDialogsEndToEnd, ImportOffersEachKindItReadsUnderItsOwnEntry) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const char* names[] = {"run.MWelkar", "a.txt", "b.csv", "c.xml", "old.MGD", "run.HIsh", "SI0042.DAT", "fluid.FLD"};
  for (const char* name : names) plat::WriteFileAtomic(box.Data() + "/" + name, "x\n");
  const struct {
    const char* pattern;
    std::vector<std::string> listed;
  } kEntries[] = {{"*.MGD", {"old.MGD"}},
                  {"*.HIsh", {"run.HIsh"}},
                  {"SI*;SM*;SK*", {"SI0042.DAT"}},
                  {"*.CSV", {"b.csv"}},
                  {"*.MWelkar;*.Zolt;*.TXT;*.CSV;*.MGD;*.HIsh;SI*;SM*;SK*",
                   {"run.MWelkar", "a.txt", "b.csv", "old.MGD", "run.HIsh", "SI0042.DAT"}}};
  std::string script = "answer type *.*\ncommand 1017\n";
  for (const auto& e : kEntries) script += std::string("answer type ") + e.pattern + "\ncommand 1017\n";
  const std::string out = box.File("types.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script + "close\n", out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string output = Slurp(out);
  const std::vector<std::string> filters = LinesStarting(output, "filters: ");
  ASSERT_EQ(filters.size(), 1u + std::size(kEntries)) << output;
  std::string expected = "filters: ";
  for (int id : {3734, 3737, 2620, 2622, 1783, 1784, 1785, 1786}) expected += Text(id) + " | ";
  expected += Text(2626);
  EXPECT_EQ(filters[0], expected);
  // It opens on the first type, which lists only its own kind.
  std::vector<std::string> dialogs;
  for (const std::string& line : LinesStarting(output, "dialog: "))
    if (line.find(" | filter: ") != std::string::npos) dialogs.push_back(line);
  ASSERT_FALSE(dialogs.empty()) << output;
  EXPECT_NE(dialogs[0].find(" | filter: " + Text(3734) + " | "), std::string::npos) << dialogs[0];
  const std::string firstListed = dialogs[0].substr(dialogs[0].find("| listed:"));
  EXPECT_NE(firstListed.find(" run.MWelkar"), std::string::npos) << dialogs[0];
  EXPECT_EQ(firstListed.find(" a.txt"), std::string::npos) << dialogs[0];
  // All files: every file is there, also those nothing imports.
  const std::vector<std::string> all = LinesStarting(output, "dialog: type " + Text(2626) + " | listed:");
  ASSERT_EQ(all.size(), 1u) << output;
  for (const char* name : names) EXPECT_NE(all[0].find(std::string(" ") + name), std::string::npos) << name << ": " << all[0];
  // Each entry lists its own files and no other.
  const std::vector<std::string> typed = LinesStarting(output, "dialog: type ");
  ASSERT_EQ(typed.size(), 1u + std::size(kEntries)) << output;
  for (size_t i = 0; i < std::size(kEntries); ++i) {
    const std::string& line = typed[i + 1];
    const std::string listed = line.substr(line.find(" | listed:") + 10) + " ";
    for (const char* name : names) {
      const bool shown = listed.find(std::string(" ") + name + " ") != std::string::npos;
      const auto& want = kEntries[i].listed;
      EXPECT_EQ(shown, std::find(want.begin(), want.end(), name) != want.end())
          << kEntries[i].pattern << " " << name << ": " << line;
    }
  }
}

TEST(ImportDialogsEndToEnd, ImportOverExistingSamplesAsksWithNativePathsAndNamesEveryFile) {
  CProgramSandbox box;
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
  std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g)\n";
  std::getline(csv, line);
  while (std::getline(csv, line)) text += line.substr(0, line.find(',', line.find(',') + 1)) + "\n";
  for (const char* name : {"kept.txt", "new.txt"}) plat::WriteFileAtomic(src + "/" + name, text);
  const std::string both = "answer \"" + src + "/kept.txt\" \"" + src + "/new.txt\"\ncommand 1017\n";
  const std::string first = box.File("first.out"), again = box.File("again.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(both + "close\n", first), 120), 0) << Slurp(first);
  // Imported again: No keeps the first sample, Yes replaces the second.
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(both + "reply no\nreply yes\nclose\n", again), 120), 0) << Slurp(again);
  const std::string output = Slurp(again);
  const std::vector<std::string> boxes = LinesStarting(output, "box: ");
  ASSERT_GE(boxes.size(), 2u) << output;
  const std::string data = box.Data();
  EXPECT_NE(boxes[0].find(data + "/kept.SMP"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[1].find(data + "/new.SMP"), std::string::npos) << boxes[1];
  for (const std::string& b : boxes) EXPECT_EQ(b.find(":\\"), std::string::npos) << b;
  // The summary names both files: the kept one with why it was not imported.
  const size_t summary = output.find("popup: ");
  ASSERT_NE(summary, std::string::npos) << output;
  const std::string rest = output.substr(summary, output.find("step: close") - summary);
  // Each path as the summary shows it: whole, or cut in the middle when long.
  const std::string kept = rest.substr(rest.find("popup: ") + 7, rest.find('\n') - 7);
  const size_t arrow = kept.find(" -> "), colon = kept.find(": ", arrow);
  ASSERT_TRUE(arrow != std::string::npos && colon != std::string::npos) << rest;
  EXPECT_TRUE(zadtest::ShowsPath(kept.substr(0, arrow), src + "/kept.txt")) << rest;
  EXPECT_TRUE(zadtest::ShowsPath(kept.substr(arrow + 4, colon - arrow - 4), data + "/kept.SMP")) << rest;
  EXPECT_EQ(kept.compare(colon + 2, Text(1800).size(), Text(1800)), 0) << rest;
  const size_t next = rest.find('\n') + 1;
  const std::string imported = rest.substr(next, rest.find(" imported as ", next) - next);
  EXPECT_TRUE(zadtest::ShowsPath(imported, src + "/new.txt")) << rest;
}

}  // namespace
