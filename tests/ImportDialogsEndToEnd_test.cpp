// The file dialogs of the commands that read data into the sample in front,
// in the real program: each is titled by what it imports, not "Open Sample"
// (which opens a document of its own).
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
