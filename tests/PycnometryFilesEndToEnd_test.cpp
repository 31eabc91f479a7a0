// The pycnometry option files in the real program, driven by its script: a
// conditions file (*.ANC) and a cup file (*.CUP) of older versions opened
// with File > Open show their records on their pages, are saved under a
// new name in the current form with the attributes of their kind, and open
// again the same (the two records compared by their reflection). A damaged
// conditions file gives one message and stays as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "documents/DocumentShell.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "pycnometry/CupProperties.h"
#include "pycnometry/PycAnalysisCond.h"
#include "tests/ProgramSandbox.h"
#include "tests/PycRecordBytes.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 90);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

void PutRecordFile(const std::string& path, EFMDataID id, const std::string& record) {
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    const CFileSpec spec = CFileSpec::FromNative(path);
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kCreate);
    CRawSubset raw(id);
    raw.SetBytes(record);
    EXPECT_TRUE(f.WriteSubset(raw));
    f.Flush();
  }
  CFileManager::Destroy();
}

struct SFileRead {
  std::string record, meta;
  CStr app, version, kind, title;
};

template <class R>
SFileRead ReadBack(const std::string& path, EFMDataID id, CCoordSubset* (*factory)(const CFileSpec&, EHrxState)) {
  SFileRead r;
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    const CFileSpec spec = CFileSpec::FromNative(path);
    {
      CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
      CRawSubset raw(id);
      if (f.ReadSubsetFromFile(raw)) r.record = raw.Bytes();
      r.app = f.GetAttribute(FATTR_APP_NAME);
      r.version = f.GetAttribute(1);
      r.kind = f.GetAttribute(2);
      r.title = f.GetAttribute(4);
    }
    std::unique_ptr<CCoordSubset> doc(factory(spec, HRX_READER));
    if (auto* rec = dynamic_cast<R*>(doc.get()); rec && rec->IsValid()) r.meta = pyctest::MetaDump(*rec);
  }
  CFileManager::Destroy();
  return r;
}

}  // namespace

TEST(PycnometryFilesEndToEnd, ConditionsFileOpenedSavedAndOpenedAgain) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string old = box.Data() + "/helium.ANC";
  const std::string copy = box.Data() + "/helium-copy.ANC";
  PutRecordFile(old, SUBSET_PYC_ANALYSIS_CONDITIONS, pyctest::ConditionsBytes(4));
  const std::string shot = box.File("conditions.png");
  const std::string out = RunScript(box,
                                    "open " + old + "\nread 100\nread 104\nread 111\nread 121\nread 123\nread 120\nread 117\ngrab " +
                                        shot + "\nsaveas " + copy + "\nclose\n",
                                    "anc.out");
  EXPECT_EQ(out.find("box:"), std::string::npos) << out;
  // The conditions page shows the file's values: twelve cycles allow run
  // precision, equilibration by time enables the interval, not the rate.
  for (const char* want : {"read: 100 | enabled | text: He 10 runs", "read: 104 | enabled | text: Helium",
                           "read: 111 | enabled | text: 12", "read: 121 | enabled | on", "read: 123 | enabled",
                           "read: 120 | enabled", "read: 117 | greyed"})
    EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;
  EXPECT_NE(out.find("grab: saved"), std::string::npos) << out;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) plat::WriteFileAtomic(std::string(keep) + "/pyc-conditions.png", Slurp(shot));

  const SFileRead first = ReadBack<NPyc::CAnalysisCondZiri>(copy, SUBSET_PYC_ANALYSIS_CONDITIONS, &NPyc::CreatePycAnalysisCond);
  pyctest::SCondValues now;
  now.fillDirection = now.useVacuumPrep = now.prePurges = 0;
  EXPECT_EQ(first.record, pyctest::ConditionsBytes(6, now));
  EXPECT_EQ(first.version, CStr(u"V01.00"));
  EXPECT_EQ(first.kind, CStr(u"AnlCond"));
  EXPECT_EQ(first.title, CStr(u"He 10 runs"));
  EXPECT_FALSE(first.app.IsEmpty());
  ASSERT_FALSE(first.meta.empty());

  // Opened again from the program's own file and saved once more: equal.
  const std::string again = box.Data() + "/helium-again.ANC";
  const std::string out2 = RunScript(box, "open " + copy + "\nread 111\nsaveas " + again + "\nclose\n", "anc2.out");
  EXPECT_EQ(out2.find("box:"), std::string::npos) << out2;
  const SFileRead second = ReadBack<NPyc::CAnalysisCondZiri>(again, SUBSET_PYC_ANALYSIS_CONDITIONS, &NPyc::CreatePycAnalysisCond);
  EXPECT_EQ(second.record, first.record);
  EXPECT_EQ(second.meta, first.meta);
}

TEST(PycnometryFilesEndToEnd, CupFileOpenedSavedAndOpenedAgain) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string old = box.Data() + "/steel.CUP";
  const std::string copy = box.Data() + "/steel-copy.CUP";
  PutRecordFile(old, SUBSET_PYC_CUP_PROPERTIES, pyctest::CupBytes(1, u"Steel cup", 5.4, 7.85));
  const std::string shot = box.File("cup.png");
  const std::string out =
      RunScript(box, "open " + old + "\nread 302\nread 306\nread 308\ngrab " + shot + "\nsaveas " + copy + "\nclose\n", "cup.out");
  EXPECT_EQ(out.find("box:"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 302 | enabled | text: Steel cup"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 306 | enabled | text: 5.4"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 308 | enabled | text: 7.85"), std::string::npos) << out;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) plat::WriteFileAtomic(std::string(keep) + "/pyc-cup.png", Slurp(shot));

  const SFileRead first = ReadBack<CCupProperties>(copy, SUBSET_PYC_CUP_PROPERTIES, &CreateCupProperties);
  EXPECT_EQ(first.record, pyctest::CupBytes(2, u"Steel cup", 5.4, 7.85));
  EXPECT_EQ(first.kind, CStr(u"CupProp"));
  EXPECT_EQ(first.title, CStr(u"Steel cup"));
  ASSERT_FALSE(first.meta.empty());
  const std::string again = box.Data() + "/steel-again.CUP";
  const std::string out2 = RunScript(box, "open " + copy + "\nsaveas " + again + "\nclose\n", "cup2.out");
  EXPECT_EQ(out2.find("box:"), std::string::npos) << out2;
  const SFileRead second = ReadBack<CCupProperties>(again, SUBSET_PYC_CUP_PROPERTIES, &CreateCupProperties);
  EXPECT_EQ(second.record, first.record);
  EXPECT_EQ(second.meta, first.meta);

  // The mass edited on the page and saved in place; opened again it shows.
  const std::string out3 =
      RunScript(box, "open " + again + "\ntype 306 6.25\nclick 1422\nclose\n", "cup3.out");
  EXPECT_EQ(out3.find("box:"), std::string::npos) << out3;
  EXPECT_EQ(ReadBack<CCupProperties>(again, SUBSET_PYC_CUP_PROPERTIES, &CreateCupProperties).record,
            pyctest::CupBytes(2, u"Steel cup", 6.25, 7.85));
}

TEST(PycnometryFilesEndToEnd, ADamagedConditionsFileGivesOneMessageAndIsLeftAlone) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string bad = box.Data() + "/cut.ANC";
  PutRecordFile(bad, SUBSET_PYC_ANALYSIS_CONDITIONS, pyctest::ConditionsBytes(6).substr(0, 40));
  const std::string before = Slurp(bad);
  const std::string out = RunScript(box, "open " + bad + "\nclose\n", "bad.out");
  size_t boxes = 0;
  for (size_t at = 0; (at = out.find("box:", at)) != std::string::npos; ++at) ++boxes;
  EXPECT_EQ(boxes, 1u) << out;
  EXPECT_EQ(Slurp(bad), before);
}
