// The open-notebook command in the running program. No notebook report kind
// is installed yet, so the command must say so rather than do nothing.
#include <gtest/gtest.h>

#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

TEST(NotebookEndToEnd, OpenNotebookSaysPlainlyThatNoNotebookReportIsInstalled) {
  CProgramSandbox box;
  const std::string out = box.File("notebook.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("command 1086\nclose\n", out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string text = Slurp(out);
  const auto boxes = zadtest::LinesStarting(text, "box: ");
  ASSERT_EQ(boxes.size(), 1u) << text;
  EXPECT_NE(boxes[0].find("No notebook report is installed"), std::string::npos) << text;
  EXPECT_TRUE(zadtest::LinesStarting(text, "dialog: ").empty()) << text;
}
