// The file dialogs of the real program remember where the user went: a new
// sample saved into a folder of the user's choice, the next Open starts in
// that folder, and so does the Open of the next start (the folder is kept in
// the settings file).
#include <gtest/gtest.h>

#include "tests/ProgramSandbox.h"

namespace {

using zadtest::CProgramSandbox;
using zadtest::LinesStarting;
using zadtest::Slurp;
using zadtest::Text;

TEST(FileDialogs, OpenStartsInTheFolderLastUsedAlsoAfterARestart) {
  CProgramSandbox box;
  const std::string elsewhere = box.File("elsewhere");
  ASSERT_EQ(plat::MakeDirs(elsewhere), 0);
  const std::string out = box.File("first.out");
  // New Sample saved in a folder of its own, closed, then Open (cancelled).
  pid_t first = box.Start("family 300\ncommand 1293\nanswer " + elsewhere + "/kept.SMP\ncommand 1002\ncommand 1003\n"
                          "command 1035\nclose\n",
                          out);
  ASSERT_EQ(CProgramSandbox::Wait(first), 0) << Slurp(out) << Slurp(out + ".err");
  std::string text = Slurp(out);
  ASSERT_TRUE(CFileSpec::FromNative(elsewhere + "/kept.SMP").FileExists()) << text;
  std::vector<std::string> opens = LinesStarting(text, "dialog: " + Text(1613));
  ASSERT_EQ(opens.size(), 1u) << text;
  EXPECT_NE(opens[0].find("| folder: " + elsewhere + "/ |"), std::string::npos) << opens[0];
  EXPECT_NE(opens[0].find(" kept.SMP"), std::string::npos) << opens[0];

  // The next start opens there too.
  const std::string again = box.File("second.out");
  pid_t second = box.Start("command 1035\nclose\n", again);
  ASSERT_EQ(CProgramSandbox::Wait(second), 0) << Slurp(again) << Slurp(again + ".err");
  text = Slurp(again);
  opens = LinesStarting(text, "dialog: " + Text(1613));
  ASSERT_EQ(opens.size(), 1u) << text;
  EXPECT_NE(opens[0].find("| folder: " + elsewhere + "/ |"), std::string::npos) << opens[0];
}

// The Open dialog lists the program's samples; a file that only bears a
// sample's extension, with no status of a record of the program, is not
// offered among them.
TEST(FileDialogs, OpenListsSamplesButNotAFileWithoutTheirStatus) {
  CProgramSandbox box;
  const std::string folder = box.File("samples");
  ASSERT_EQ(plat::MakeDirs(folder), 0);
  ASSERT_EQ(plat::WriteFileAtomic(folder + "/notes.SMP", "not a record of the program\n"), 0);
  const std::string out = box.File("open.out");
  pid_t run = box.Start("family 300\ncommand 1293\nanswer " + folder + "/kept.SMP\ncommand 1002\ncommand 1003\n"
                        "command 1035\nclose\n",
                        out);
  ASSERT_EQ(CProgramSandbox::Wait(run), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string text = Slurp(out);
  std::vector<std::string> opens = LinesStarting(text, "dialog: " + Text(1613));
  ASSERT_EQ(opens.size(), 1u) << text;
  EXPECT_NE(opens[0].find(" kept.SMP"), std::string::npos) << opens[0];
  EXPECT_EQ(opens[0].find("notes.SMP"), std::string::npos) << opens[0];
}

}  // namespace
