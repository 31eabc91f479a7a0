// Notebook files that store no kind, opened with File > Open in the running
// program: the kind comes from the records the file holds, the kind the
// program registered last among them winning.
#include <gtest/gtest.h>

#include <string>

#include "core/StreamUtil.h"
#include "documents/FileHrx.h"
#include "documents/SubsetFile.h"
#include "documents/testing/TestRecords.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

// The notebook record of a file that has no kind yet: version 1, id 0.
class CKindlessNotebookRecord : public CFileHrx {
 public:
  EFMDataID GetTypeId() const override { return 252; }
  bool Read(std::istream&) override { return true; }
  bool Write(std::ostream& os) override {
    zad::WriteLE<uint16_t>(os, 0);
    return static_cast<bool>(os);
  }
};

// A notebook file holding its record and records of the given types.
void WriteNotebook(const std::string& path, std::initializer_list<EFMDataID> records) {
  const CFileSpec p = CFileSpec::FromNative(path);
  CSubsetFile f(p, CHrxKey(0, p), CSubsetFile::kCreate);
  ASSERT_TRUE(f.IsValid());
  f.SetAttribute(FATTR_APP_NAME, CStr(u"Zadoravo"));
  f.SetAttribute(2, CStr(u"NBOpts"));
  CKindlessNotebookRecord notebook;
  ASSERT_TRUE(f.WriteSubset(notebook));
  for (EFMDataID id : records) {
    doctest::CBlobRecord r(id, "x");
    ASSERT_TRUE(f.WriteSubset(r));
  }
  ASSERT_EQ(f.Flush(), 0);
}

}  // namespace

// A file with a static-chemisorption heat record (520) and an IAST
// composition record (344) opens as an IAST composition notebook; one with
// only the heat record opens as a heat notebook.
TEST(NotebookKindsEndToEnd, AKindlessNotebookOpensAsTheLastRegisteredKindItHolds) {
  CProgramSandbox box;
  const std::string notebooks = box.Data() + "/notebooks";
  ASSERT_EQ(plat::MakeDirs(notebooks), 0);
  const std::string both = notebooks + "/both.NBK", heat = notebooks + "/heat.NBK";
  WriteNotebook(both, {520, 344});
  WriteNotebook(heat, {520});
  const std::string out = box.File("open.out");
  const std::string script = "open " + both + "\nwindow\nopen " + heat + "\nwindow\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  const auto windows = zadtest::LinesStarting(said, "window: ");
  ASSERT_EQ(windows.size(), 2u) << said;
  const std::string iast = zadtest::Text(6271), heats = zadtest::Text(7159);
  // The report's own view follows the overview and the editor.
  EXPECT_NE(windows[0].find("| " + iast + " |"), std::string::npos) << windows[0] << "\n" << said;
  EXPECT_NE(windows[1].find("| " + heats + " |"), std::string::npos) << windows[1] << "\n" << said;
  // Every kind registered at start-up: no prototype was refused.
  EXPECT_TRUE(zadtest::LinesStarting(said, "box: ").empty()) << said;
  // Neither file asked which kind it holds.
  EXPECT_TRUE(zadtest::LinesStarting(said, "dialog: " + zadtest::Text(3141)).empty()) << said;
}

// A heat notebook of static chemisorption that File > Open Heat of
// Adsorption made under a new name carries its kind's application name.
// Save writes it where it is, as any of the program's own files: nothing
// asks whether it comes from another program, and the change (its isostere
// table, on for a new notebook, turned off) is in the file.
TEST(NotebookKindsEndToEnd, AChemisorptionHeatNotebookSavesAsTheProgramsOwnFile) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string fresh = box.Data() + "/fresh.HOA", notebook = box.Data() + "/fresh.NBK";
  const std::string out = box.File("save.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 300\nanswer " + fresh + "\nreply ok\ncommand 1179\nread 125\nclick 125\n"
                                            "command 1002\nclose\n",
                                            out),
                                  120),
            0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  EXPECT_NE(said.find("read: 125 | enabled | on"), std::string::npos) << said;
  const std::string afterSave = said.substr(said.find("step: command 1002"));
  EXPECT_EQ(afterSave.find("dialog:"), std::string::npos) << said;
  EXPECT_EQ(afterSave.find("box:"), std::string::npos) << said;
  const std::string again = box.File("again.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + notebook + "\nread 125\nclose\n", again), 120), 0)
      << Slurp(again) << Slurp(again + ".err");
  EXPECT_NE(Slurp(again).find("read: 125 | enabled | off"), std::string::npos) << Slurp(again);
}
