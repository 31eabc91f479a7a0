// A pycnometer sample in the real program, driven by its script: File > New
// Sample in the pycnometry family makes a sample; the user types the sample
// identifier and mass on the information page and a cup on the cup page
// (pages grabbed as pictures), saves, and the file reopens with the same
// values, its records stored in the family's order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "pycnometry/CupProperties.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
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

void ExpectEveryStepTaken(const std::string& out) {
  for (const char* bad : {"greyed:", "no control", "box:", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
}

void KeepPicture(CProgramSandbox& box, const std::string& name) {
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    plat::WriteFileAtomic(std::string(keep) + "/" + name, Slurp(box.File(name)));
}

}  // namespace

TEST(PycnometrySampleEndToEnd, NewSampleEditedSavedAndReopened) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/quartz.SMP";
  const std::string info = box.File("info.png"), cup = box.File("cup.png"), conditions = box.File("conditions.png");
  const std::string out = RunScript(box,
                                    "family 1401\ncommand 1293\nwindow\ntype 1012 Quartz 12\ntype 4002 3.25\ngrab " + info +
                                        "\ntab Analysis Conditions\ngrab " + conditions + "\ntab Sample cup\ntype 306 5.4\ngrab " +
                                        cup + "\nsaveas " + sample + "\ncommand 1003\nclose\n",
                                    "new.out");
  ExpectEveryStepTaken(out);
  KeepPicture(box, "info.png");
  KeepPicture(box, "cup.png");
  KeepPicture(box, "conditions.png");

  CFileManager::Create(CStr(u"Zadoravo"));
  {
    const CFileSpec spec = CFileSpec::FromNative(sample);
    {
      CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
      std::set<uint16_t> ids;
      f.GetSubsetIds(ids);
      for (uint16_t id : {1401, 1402, 1403, 1404, 1405, 705}) EXPECT_EQ(ids.count(id), 1u) << id << out;
      EXPECT_EQ(f.GetAttribute(FATTR_KIND), CStr(u"Sample"));
      EXPECT_EQ(f.GetAttribute(FATTR_SAMPLE_ID), CStr(u"Quartz 12"));
    }
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(spec, HRX_READER));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_DOUBLE_EQ(s->GetPycSampleInfo()->GetMass().GetSampleMass(), 3.25);
    EXPECT_DOUBLE_EQ(s->GetPycSampleInfo()->GetCupProperties().cupMass.GetValue(), 5.4);
  }
  CFileManager::Destroy();

  // Opened again by the user: the values are on the pages.
  const std::string again =
      RunScript(box, "open " + sample + "\nread 1012\nread 4002\ntab Sample cup\nread 306\ncommand 1003\nclose\n", "again.out");
  ExpectEveryStepTaken(again);
  EXPECT_NE(again.find("read: 1012 | enabled | text: Quartz 12"), std::string::npos) << again;
  EXPECT_NE(again.find("read: 4002 | enabled | text: 3.25"), std::string::npos) << again;
  EXPECT_NE(again.find("read: 306 | enabled | text: 5.4"), std::string::npos) << again;
}
