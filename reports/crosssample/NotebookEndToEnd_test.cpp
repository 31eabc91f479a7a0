// The open-notebook command in the running program. No notebook report kind
// is installed yet, so the command must say so rather than do nothing.
#include <gtest/gtest.h>

#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

// With the gas-adsorption notebook kinds installed at start-up, Open Notebook
// goes to the notebook file dialog in the notebooks folder instead of saying
// that no notebook report is installed.
TEST(NotebookEndToEnd, OpenNotebookOffersTheNotebookFilesOnceNotebookReportsAreInstalled) {
  CProgramSandbox box;
  const std::string out = box.File("notebook.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("command 1086\nclose\n", out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string text = Slurp(out);
  EXPECT_EQ(text.find("No notebook report is installed"), std::string::npos) << text;
  const auto dialogs = zadtest::LinesStarting(text, "dialog: ");
  ASSERT_EQ(dialogs.size(), 1u) << text;
  EXPECT_NE(dialogs[0].find("Notebooks (*.NBK)"), std::string::npos) << text;
  EXPECT_NE(dialogs[0].find("/notebooks/"), std::string::npos) << text;
}
