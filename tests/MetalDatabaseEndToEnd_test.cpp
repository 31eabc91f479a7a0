// The metal library in the real program: the start-up writes GASDATA.MDB
// with the built-in metals and their stoichiometry, and File > Metal
// Database opens its one window over it.
#include <gtest/gtest.h>

#include <string>

#include "adsorptive/Material.h"
#include "core/FileSpec.h"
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
  ASSERT_FALSE(Slurp(file).empty());
  CFileSpec folder;
  folder.SetFolder(CFileSpec::FromNative(box.Docs() + "/").GetFolder());
  ResetMaterialRecordForTests();
  CMaterial* material = CreateMaterialRecord(folder);
  ASSERT_NE(material, nullptr);
  const MetalTable& metals = material->Metals().table;
  ASSERT_EQ(metals.GetCount(), 10);
  const uint16_t pt = metals.FindMetal(CStr(u"Platinum"));
  ASSERT_LT(pt, 10);
  // Hydrogen dissociates on platinum: two metal atoms to a molecule.
  const auto [found, factor] = metals.GetAt(pt).LookupStoichiometry(CStr(u"Hydrogen"));
  EXPECT_TRUE(found);
  EXPECT_EQ(factor, 2.0);
  ResetMaterialRecordForTests();
}

}  // namespace
