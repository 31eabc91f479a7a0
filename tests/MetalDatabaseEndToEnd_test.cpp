// The metal library in the real program: the start-up writes GASDATA.MDB
// with the built-in metals and their stoichiometry, File > Metal Database
// opens its one window over it, and an edit made there is kept.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "adsorptive/Material.h"
#include "core/FileSpec.h"
#include "documents/FileManager.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 90);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

// The library file the program wrote, read as the next start reads it (the
// record opens its file through the program's file manager).
class CLibraryFile {
 public:
  explicit CLibraryFile(const CProgramSandbox& box) {
    CFileManager::Create(CStr(u"Zadoravo"));
    ResetMaterialRecordForTests();
    CFileSpec folder;
    folder.SetFolder(CFileSpec::FromNative(box.Docs() + "/").GetFolder());
    material_ = CreateMaterialRecord(folder);
  }
  ~CLibraryFile() {
    ResetMaterialRecordForTests();
    CFileManager::Destroy();
  }
  const MetalTable* Metals() const { return material_ && material_->IsValid() ? &material_->Metals().table : nullptr; }

 private:
  CMaterial* material_ = nullptr;
};

TEST(MetalDatabaseEndToEnd, StartUpWritesBuiltInMetalsAndTheMenuOpensTheirWindow) {
  CProgramSandbox box;
  const std::string out =
      RunScript(box, "command 1185\nwindow\nread 1480\ncommand 1185\nwindow\nclose\n", "metals.out");
  // The window of the library, opened twice: the same window both times,
  // nothing to save until something changes.
  const auto windows = zadtest::LinesStarting(out, "window: ");
  ASSERT_EQ(windows.size(), 2u) << out;
  EXPECT_EQ(windows[0], "window: Metal database | views: | save: off | report: off") << out;
  EXPECT_EQ(windows[1], windows[0]);
  EXPECT_NE(out.find("read: 1480 | enabled | text: Stoichiometry..."), std::string::npos) << out;

  // The file the start-up wrote, read as the next start reads it.
  const std::string file = box.Docs() + "/GASDATA.MDB";
  const std::string written = Slurp(file);
  ASSERT_FALSE(written.empty());
  CLibraryFile library(box);
  ASSERT_NE(library.Metals(), nullptr);
  const MetalTable& metals = *library.Metals();
  ASSERT_EQ(metals.GetCount(), 10);
  const uint16_t pt = metals.FindMetal(CStr(u"Platinum"));
  ASSERT_LT(pt, 10);
  // Hydrogen dissociates on platinum: two metal atoms to a molecule.
  const auto [found, factor] = metals.GetAt(pt).LookupStoichiometry(CStr(u"Hydrogen"));
  EXPECT_TRUE(found);
  EXPECT_EQ(factor, 2.0);
  EXPECT_TRUE(Slurp(file) == written) << "reading the library leaves it as it was";
}

// A stoichiometry edit in the library's window, saved: the library file
// holds it at the next start. The window opens with its first metal
// current, so its Stoichiometry button has a metal to open.
TEST(MetalDatabaseEndToEnd, StoichiometryEditIsSavedInTheLibraryFile) {
  CProgramSandbox box;
  const std::string out = RunScript(box,
                                    "command 1185\nclick 1480\nread 201\ntype 201 1.5\nread 201\npress 1\n"
                                    "command 1002\ncommand 1003\nclose\n",
                                    "sto.out");
  EXPECT_NE(out.find("dialog: Stoichiometry of Chromium"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 201 | enabled | text: 2.000"), std::string::npos) << out;
  EXPECT_EQ(out.find("box:"), std::string::npos) << out;
  CLibraryFile library(box);
  ASSERT_NE(library.Metals(), nullptr);
  const MetalTable& metals = *library.Metals();
  const uint16_t cr = metals.FindMetal(CStr(u"Chromium"));
  ASSERT_LT(cr, metals.GetCount());
  EXPECT_EQ(metals.GetAt(cr).LookupStoichiometry(CStr(u"Hydrogen")), std::make_pair(true, 1.5));
  // The other gases and metals keep theirs.
  EXPECT_EQ(metals.GetAt(cr).LookupStoichiometry(CStr(u"Oxygen")), std::make_pair(true, 2.0));
  EXPECT_EQ(metals.GetAt(metals.FindMetal(CStr(u"Platinum"))).LookupStoichiometry(CStr(u"Hydrogen")),
            std::make_pair(true, 2.0));
}

}  // namespace
