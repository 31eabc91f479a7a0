// The audit-trail command in the running program: the scripted run cancels
// every dialog it does not know, so the command shows its dialog and, being
// cancelled, opens no report.
#include <gtest/gtest.h>

#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

TEST(AuditTrailEndToEnd, MenuCommandShowsTheDialogAndCancelMakesNoReport) {
  CProgramSandbox box;
  const std::string out = box.File("audit.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("command 1295\nclose\n", out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string text = Slurp(out);
  EXPECT_EQ(zadtest::LinesStarting(text, "dialog: Audit Trail").size(), 1u) << text;
  EXPECT_TRUE(zadtest::LinesStarting(text, "box: ").empty()) << text;
}

TEST(FileListEndToEnd, ListFilesCommandAsksForFilesAndCancelMakesNoReport) {
  CProgramSandbox box;
  const std::string out = box.File("list.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("command 1011\nclose\n", out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string text = Slurp(out);
  EXPECT_TRUE(zadtest::LinesStarting(text, "greyed: ").empty()) << text;
  const auto dialogs = zadtest::LinesStarting(text, "dialog: ");
  ASSERT_EQ(dialogs.size(), 1u) << text;
  EXPECT_NE(dialogs[0].find("name: *.SMP"), std::string::npos) << text;
  EXPECT_TRUE(zadtest::LinesStarting(text, "box: ").empty()) << text;
}
