#include "pycnometry/PycSample.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>

#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SampleLog.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/PycSampleInfo.h"
#include "reports/framework/OverlayList.h"
#include "tests/PycRecordBytes.h"

using NPyc::CReportOptionsZiri;
using NPyc::CSampleZiri;
using NPyc::CreatePycSample;
using pyctest::CRecordBytes;

namespace {

class PycSampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    for (EFMDataID id : {SUBSET_PYC_SAMPLE, SUBSET_PYC_METHOD, SUBSET_PYC_REPORT_OPTIONS})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  static std::unique_ptr<CSampleZiri> Open(const CFileSpec& spec) {
    return std::unique_ptr<CSampleZiri>(static_cast<CSampleZiri*>(CreatePycSample(spec, HRX_EDIT)));
  }
  plat::testing::TempDir dir;
};

std::string ReportOptionsTail() {
  CRecordBytes b;
  b.U8(3).U16(13);
  for (int i = 0; i < 13; ++i) b.U16(1);
  OverlayList overlays;
  overlays.Reset();
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(overlays.Save(os));
  return b.Raw(os.str()).Get();
}

}  // namespace

TEST_F(PycSampleTest, ANewSampleIsStoredInRecordOrderAndReadsBackWhole) {
  const CFileSpec spec = Spec("s.SMP");
  {
    auto s = Open(spec);
    ASSERT_TRUE(s && s->IsValid());
    s->GetPycSampleInfo()->SetDescription(CStr(u"Quartz 12"));
    s->GetPycSampleInfo()->SetSampleMass(3.25);
    s->GetPycSampleInfo()->GetCupProperties().title = CStr(u"Cup 3");
    s->GetAnalysisCond()->Data().numCycles = 7;
    s->GetPycCollectedData()->SetExpansionCycle(19.5f, 10.2f, 0, 22.5f, 22.5f, 60, 0, 0);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  {
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    std::set<uint16_t> ids;
    f.GetSubsetIds(ids);
    for (uint16_t id : {1401, 1402, 1403, 1404, 1405, 705, 1419}) EXPECT_EQ(ids.count(id), 1u) << id;
    EXPECT_EQ(f.GetAttribute(FATTR_KIND), CStr(u"Sample"));
    EXPECT_EQ(f.GetAttribute(FATTR_SAMPLE_ID), CStr(u"Quartz 12"));
    EXPECT_EQ(f.GetAttribute(FATTR_APP_NAME), CStr(u"Zadoravo"));
    CRawSubset options(SUBSET_PYC_REPORT_OPTIONS);
    ASSERT_TRUE(f.ReadSubsetFromFile(options));
    const std::string want = CRecordBytes().U8(3).Str(CStr(1898u).Std()).Raw(ReportOptionsTail()).Get();
    EXPECT_EQ(options.Bytes(), want);
  }
  auto s = Open(spec);
  ASSERT_TRUE(s && s->IsValid());
  EXPECT_EQ(s->GetPycSampleInfo()->GetDescription(), CStr(u"Quartz 12"));
  EXPECT_DOUBLE_EQ(s->GetPycSampleInfo()->GetMass().GetSampleMass(), 3.25);
  EXPECT_EQ(s->GetPycSampleInfo()->GetCupProperties().title, CStr(u"Cup 3"));
  EXPECT_EQ(s->GetAnalysisCond()->Data().numCycles, 7);
  EXPECT_EQ(s->GetPycCollectedData()->GetCycleCount(), 1u);
}

TEST_F(PycSampleTest, AFileThatDoesNotReadWholeResetsTheSampleAndIsNotSavedOver) {
  const CFileSpec spec = Spec("broken.SMP");
  {
    auto s = Open(spec);
    s->GetPycSampleInfo()->SetDescription(CStr(u"Kept"));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  {
    // The collected data cut short.
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    CRawSubset data(SUBSET_PYC_COLLECTED_DATA);
    ASSERT_TRUE(f.ReadSubsetFromFile(data));
    data.SetBytes(data.Bytes().substr(0, data.Bytes().size() / 2));
    ASSERT_TRUE(f.WriteSubset(data));
    f.Flush();
  }
  const std::string before = doctest::FileBytes(dir.File("broken.SMP"));
  CLogQuietScope quiet;
  auto s = Open(spec);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->IsReadFailed());
  EXPECT_TRUE(s->GetPycSampleInfo()->GetDescription() != CStr(u"Kept"));
  EXPECT_FALSE(s->SaveAs(CFileSpec()));
  EXPECT_EQ(doctest::FileBytes(dir.File("broken.SMP")), before);
}

TEST_F(PycSampleTest, SavedAsAMethodTheFileIsMethodShaped) {
  auto s = Open(Spec("s.SMP"));
  s->GetPycCollectedData()->SetExpansionCycle(19.5f, 10.2f, 0, 22.5f, 22.5f, 60, 0, 0);
  ASSERT_TRUE(s->SaveAs(Spec("m.MTH")));
  const CFileSpec spec = Spec("m.MTH");
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  std::set<uint16_t> ids;
  f.GetSubsetIds(ids);
  EXPECT_EQ(ids.count(1420), 1u);
  EXPECT_EQ(ids.count(1401), 0u);
  EXPECT_EQ(f.GetAttribute(FATTR_KIND), CStr(u"Method"));
  EXPECT_EQ(f.GetAttribute(FATTR_STATUS), CStr(u"8"));
}

TEST_F(PycSampleTest, ReportOptionsOfEachVersionKeepTheirListAndTitle) {
  doctest::CTestRecord owner(Spec("o.smp"), HRX_EDIT, SUBSET_PYC_SAMPLE);
  const std::string tail = CRecordBytes().U8(3).U16(1).U16(0).U8(1).U16(1).Raw(ReportOptionsTail().substr(29)).Get();
  auto body = [&](uint8_t v) {
    CRecordBytes b;
    b.U8(v);
    if (v == 1) b.Ansi("Density run", 41).Ansi("dropped", 51).U16(1).U16(2).Ansi("dropped", 256).F64(1).F64(2);
    else if (v == 2) b.Str(u"Density run").Str(u"dropped").U16(1).U16(2).Str(u"dropped").F64(1).F64(2);
    else b.Str(u"Density run");
    return b.Raw(tail).Get();
  };
  for (uint8_t v : {1, 2, 3}) {
    CReportOptionsZiri r(&owner);
    std::stringstream is = samptest::Stream(body(v));
    ASSERT_TRUE(r.Load(is)) << int(v);
    EXPECT_EQ(r.title, CStr(u"Density run"));
    EXPECT_EQ(r.GetListBytes(), tail);
    std::ostringstream os(std::ios::binary);
    ASSERT_TRUE(r.Save(os));
    EXPECT_EQ(os.str(), body(3));
  }
  CReportOptionsZiri r(&owner);
  std::stringstream cut = samptest::Stream(body(1).substr(0, 200));
  EXPECT_FALSE(r.Load(cut));
}

TEST_F(PycSampleTest, EachModelSwitchesItsOptions) {
  NPyc::RegisterPycModels(CStr(u"Zadoravo Pycnometry"));
  struct SModel {
    const char16_t* name;
    bool geometry, cup, fill, vacuum;
  };
  const SModel models[] = {{u"Ziri", false, false, false, false}, {u"ZiriVezavu", true, false, false, false},
                           {u"Zeze", true, true, true, true}, {u"Zadoravo Pycnometry", false, true, true, true}};
  for (const SModel& m : models) {
    const CSubsetOptions o = CSubsetOptions::FromName(CStr(m.name));
    EXPECT_EQ(o.IsOn(7168), m.geometry) << CStr(m.name).ToUtf8();
    EXPECT_EQ(o.IsOn(7169), m.cup);
    EXPECT_EQ(o.IsOn(7170), m.fill);
    EXPECT_EQ(o.IsOn(7171), m.vacuum);
    EXPECT_TRUE(o.IsOn(8216));
  }
  // The family's own set is current after the registration.
  EXPECT_TRUE(GetCurrentSubsetOptions()->IsOn(7171));
  auto s = Open(Spec("n.SMP"));
  EXPECT_TRUE(s->GetSubsetOptions().IsOn(7169));
}
