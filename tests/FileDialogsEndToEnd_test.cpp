// The file dialogs of the real program remember where the user went: a new
// sample saved into a folder of the user's choice, the next Open starts in
// that folder, and so does the Open of the next start (the folder is kept in
// the settings file).
#include <gtest/gtest.h>

#include "core/FileSpec.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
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

// A sample's status as a unit or an instrument leaves it in the file.
void SetStoredStatus(const std::string& native, const char16_t* status) {
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    const CFileSpec spec = CFileSpec::FromNative(native);
    CSubsetFile file(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    EXPECT_TRUE(file.IsValid()) << native;
    file.SetAttribute(FATTR_STATUS, CStr(status));
    EXPECT_TRUE(file.Store()) << native;
    // The folder's attribute cache learns it as from the program's own save.
    EXPECT_EQ(file.UpdateAttributeCache(), 1) << native;
  }
  CFileManager::Destroy();
}

// Each family's file says its own status: 32 is a gas-adsorption sample
// being degassed, and the high-pressure run done of a porosimetry sample.
TEST(FileDialogs, OpenShowsEachFamilysOwnStatusText) {
  CProgramSandbox box;
  const std::string folder = box.File("samples");
  ASSERT_EQ(plat::MakeDirs(folder), 0);
  const std::string out = box.File("made.out");
  pid_t made = box.Start("family 300\ncommand 1293\nsaveas " + folder + "/gas.SMP\ncommand 1003\n"
                         "family 625\ncommand 1293\nsaveas " + folder + "/mercury.SMP\ncommand 1003\nclose\n",
                         out);
  ASSERT_EQ(CProgramSandbox::Wait(made), 0) << Slurp(out) << Slurp(out + ".err");
  SetStoredStatus(folder + "/gas.SMP", u"32");
  SetStoredStatus(folder + "/mercury.SMP", u"32");
  const std::string listed = box.File("open.out");
  pid_t run = box.Start("answer " + folder + "/\ncommand 1035\nclose\n", listed);
  ASSERT_EQ(CProgramSandbox::Wait(run), 0) << Slurp(listed) << Slurp(listed + ".err");
  const std::string text = Slurp(listed);
  std::string gas, mercury;
  for (const std::string& row : LinesStarting(text, "row: ")) {
    if (row.find("gas.SMP") != std::string::npos) gas = row;
    if (row.find("mercury.SMP") != std::string::npos) mercury = row;
  }
  EXPECT_NE(gas.find("| " + Text(1510) + " |"), std::string::npos) << text;
  EXPECT_NE(mercury.find("| " + Text(1513) + " |"), std::string::npos) << text;
}

}  // namespace
