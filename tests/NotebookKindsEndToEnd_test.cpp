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
