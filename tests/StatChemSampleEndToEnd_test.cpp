// A static-chemisorption sample in the real program, driven by its script:
// File > New Sample in the family makes a sample; the user types the sample
// identifier and the conditions' description, saves, and the file reopens
// with the same values, its records stored in the family's order.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/ChemStatSample.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunChemStatScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 90);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

void ExpectEveryChemStatStepTaken(const std::string& out) {
  for (const char* bad : {"greyed:", "no control", "box:", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
}

}  // namespace

TEST(StatChemSampleEndToEnd, NewSampleEditedSavedAndReopened) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/pt.SMP";
  const std::string out = RunChemStatScript(
      box,
      "family 501\ncommand 1293\nwindow\ntype 1012 Pt on alumina 3\ntype 4002 0.5125\ntab Analysis Conditions\ntype 11501 H2 at 35 C\ncell 11520 0 0 10\nsaveas " +
          sample + "\ncommand 1003\nclose\n",
      "new.out");
  ExpectEveryChemStatStepTaken(out);

  CFileManager::Create(CStr(u"Zadoravo"));
  {
    const CFileSpec spec = CFileSpec::FromNative(sample);
    {
      CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
      std::set<uint16_t> ids;
      f.GetSubsetIds(ids);
      for (uint16_t id : {501, 500, 725, 502, 503, 504, 705}) EXPECT_EQ(ids.count(id), 1u) << id << out;
      EXPECT_EQ(f.GetAttribute(FATTR_KIND), CStr(u"Sample"));
      EXPECT_EQ(f.GetAttribute(FATTR_SAMPLE_ID), CStr(u"Pt on alumina 3"));
    }
    std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(spec, HRX_READER));
    auto* s = dynamic_cast<CChemStatSample*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_FALSE(s->IsReadFailed());
    EXPECT_EQ(s->GetAnalysisConditions()->description, CStr(u"H2 at 35 C"));
  }
  CFileManager::Destroy();

  // Opened again by the user: the values are on the pages.
  const std::string again = RunChemStatScript(
      box, "open " + sample + "\nread 1012\ntab Analysis Conditions\nread 11501\ncommand 1003\nclose\n", "again.out");
  ExpectEveryChemStatStepTaken(again);
  EXPECT_NE(again.find("read: 1012 | enabled | text: Pt on alumina 3"), std::string::npos) << again;
  EXPECT_NE(again.find("read: 11501 | enabled | text: H2 at 35 C"), std::string::npos) << again;
}
