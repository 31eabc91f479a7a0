#include "porosimetry/series/HgporoSPCOpt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/StreamUtil.h"
#include "documents/FileHrx.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/MaterialCompressibility.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "porosimetry/series/SulvekSPCPSDHistory.h"
#include "porosimetry/series/testing/LegacySPCBytes.h"
#include "porosimetry/series/testing/SeriesFixture.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportListBase.h"
#include "reports/output/GraphAxisOptions.h"
#include "reports/spc/SPCData.h"
#include "reports/spc/SPCGraphSet.h"
#include "reports/spc/SPCLegacyImport.h"
#include "reports/spc/SPCSampleList.h"
#include "reports/spc/SPCTabularReport.h"

using hgseries::CSeriesFolder;
using hgseries::Runs;
using hgseries::LegacyBytes;
using hgseries::LegacyCommon;
using hgseries::LegacyAxis;

namespace {

std::vector<std::shared_ptr<CBaseSPCVariable>> Vars(std::initializer_list<uint16_t> ids, double parameter = 0) {
  std::vector<std::shared_ptr<CBaseSPCVariable>> v;
  for (uint16_t id : ids) v.push_back(std::make_shared<CSulvekSPCVariable>(id, id == 118 ? parameter : 0, 0));
  return v;
}

class HgporoSPCTest : public CSeriesFolder {
 protected:
  std::unique_ptr<CHgporoSPCOpt> Options(const std::string& name, EHrxState mode = HRX_EDIT) {
    return std::unique_ptr<CHgporoSPCOpt>(dynamic_cast<CHgporoSPCOpt*>(CreateHgporoSPCOpt(Spec(name), mode)));
  }
};

}  // namespace

TEST_F(HgporoSPCTest, ReportListHoldsTheTableTheHistoryAndTwelveGraphSets) {
  auto* list = dynamic_cast<CReportListBase*>(files->GetReportList(CHgporoSPCOpt::kReportListId));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetListId(), 1);
  ASSERT_EQ(list->GetCount(), 14);
  std::vector<uint16_t> types;
  for (uint16_t i = 0; i < list->GetCount(); ++i) types.push_back(static_cast<uint16_t>(list->GetAt(i)->GetTypeId()));
  EXPECT_EQ(types, (std::vector<uint16_t>{582, 595, 583, 584, 585, 586, 587, 588, 589, 590, 591, 592, 593, 594}));
  // A document holds its own clones, the history among them.
  auto options = Options("doc.SPC");
  ASSERT_TRUE(options && options->IsValid());
  EXPECT_EQ(options->GetTypeId(), 581);
  EXPECT_EQ(options->GetVarList()->GetFamilyCode(), 4);
  EXPECT_NE(dynamic_cast<CSulvekSPCPSDHistory*>(options->GetReportList()->FindById(3013)), nullptr);
}

TEST_F(HgporoSPCTest, FiveSamplesOneOfThemNeverAnalysed) {
  std::vector<CFileSpec> samples;
  for (int s = 1; s <= 5; ++s) {
    auto sample = Make("lot" + std::to_string(s) + ".SMP", Runs(s), 0.5 + 0.1 * s);
    ASSERT_TRUE(sample);
    CJaxtilAnalysisCond& c = *sample->GetAnalysisCond();
    c.LowPressureEquil.interval = UEquilInterval(10);
    c.HighPressureEquil.interval = UEquilInterval(static_cast<unsigned short>(20 + s));
    c.LowPressureEquil.rate = DEquilRate(0.001);
    c.HighPressureEquil.rate = DEquilRate(0.002 * s);
    // The low-pressure part ended on the 3rd, the high-pressure part on the 4th.
    sample->GetJaxtilCollectedData()->LowPressureEnd = CReportDateTime::FromTime(1700000000 + 86400 * 2);
    if (s != 2) sample->GetJaxtilCollectedData()->HighPressureEnd = CReportDateTime::FromTime(1700000000 + 86400 * 3);
    if (s == 3) SetRuns(*sample, {});  // no points: the reduction has nothing
    samples.push_back(Write(*sample));
  }
  auto options = Options("series.SPC");
  ASSERT_TRUE(options);
  for (uint16_t id : {100, 102, 103, 106, 107, 113, 115, 119, 120}) options->GetVarList()->AddVariable(CSulvekSPCVariable(id, 0, 0));
  options->GetSampleList().SetFiles(samples);
  ASSERT_TRUE(options->GetData().Recalculate());
  ASSERT_EQ(options->GetData().GetCount(), 5u);

  double lastIntrusion = 0;
  for (size_t i = 0; i < 5; ++i) {
    const std::shared_ptr<CSPCData>& r = options->GetData().GetRecords()[i];
    SCOPED_TRACE(r->GetFileSpec().GetFileName().ToUtf8());
    if (i == 2) {
      EXPECT_TRUE(r->IsEmpty());
      EXPECT_TRUE(r->GetText().IsEmpty());
      EXPECT_EQ(r->GetTime(), 0);
      continue;
    }
    EXPECT_EQ(r->GetText(), CStr::FromUtf8("lot lot" + std::to_string(i + 1) + ".SMP"));
    EXPECT_NEAR(r->GetValue(100).second, 0.5 + 0.1 * static_cast<double>(i + 1), 1e-9);
    // 106 and 107 are the high-pressure record's, not copies of 102 and 103.
    EXPECT_EQ(r->GetValue(102).second, 10);
    EXPECT_EQ(r->GetValue(106).second, 21 + static_cast<double>(i));
    EXPECT_NEAR(r->GetValue(103).second, 0.001, 1e-12);
    EXPECT_NEAR(r->GetValue(107).second, 0.002 * static_cast<double>(i + 1), 1e-12);
    ASSERT_TRUE(r->GetValue(113).first);
    EXPECT_GT(r->GetValue(113).second, lastIntrusion);
    lastIntrusion = r->GetValue(113).second;
    EXPECT_TRUE(r->GetValue(115).first);
    // The later of the two ends; one unset leaves the other.
    const int64_t expected = 1700000000 + 86400 * (i == 1 ? 2 : 3);
    EXPECT_EQ(r->GetTime(), expected);
  }
  // A file that is gone gives its record only.
  plat::RemoveFile(samples[4].NativePath());
  std::shared_ptr<CSPCData> gone = options->CalcSampleData(samples[4], Vars({100}));
  EXPECT_TRUE(gone->IsEmpty());
  EXPECT_EQ(gone->GetFileSpec().GetFullPath(), samples[4].GetFullPath());
}

TEST_F(HgporoSPCTest, ValuesFollowTheReductionAndTheirRules) {
  auto sample = Make("a.SMP", Runs(1), 0.8);
  ASSERT_TRUE(sample);
  sample->GetJaxtilSampleInfo()->UserParameters.GetAt(0).Value = 7.5;
  sample->GetJaxtilSampleInfo()->UserParameters.GetAt(1).Value = -3;
  const CFileSpec file = Write(*sample);
  auto options = Options("v.SPC");
  ASSERT_TRUE(options);
  std::shared_ptr<CSPCData> r =
      options->CalcSampleData(file, Vars({108, 109, 110, 113, 114, 117, 118, 119, 120, 132, 133, 135, 99, 0}, 100));

  // The reduction's own numbers (over the primary pore graph's range).
  std::unique_ptr<CJaxtilSample> again(CJaxtilSample::CreateAndLoad(file, HRX_READER));
  ASSERT_TRUE(again && again->IsValid());
  auto* list = dynamic_cast<CHgReportList*>(again->GetReportOptions()->GetReportList());
  CJaxtilPreparedData data(again.get(), list->GetPrimaryGraph());
  data.Compute(false);
  ASSERT_GT(data.GetState(), 2u);
  EXPECT_NEAR(r->GetValue(113).second, data.m_totalIntrusion, 1e-12);
  EXPECT_NEAR(r->GetValue(114).second, data.m_totalPoreArea, 1e-12);
  EXPECT_NEAR(r->GetValue(117).second, data.m_averageDiameter, 1e-9);
  EXPECT_NEAR(r->GetValue(118).second, data.GetApparentDensityAt(100).GetValue(), 1e-12);
  EXPECT_NEAR(r->GetValue(108).second, data.m_mercuryDensity, 1e-12);
  EXPECT_NEAR(r->GetValue(109).second, again->GetPenetrometerProp()->PenVolume.GetValue(), 1e-12);
  EXPECT_NEAR(r->GetValue(110).second, again->GetPenetrometerProp()->AssemblyMass.GetValue(), 1e-12);
  // The porosity is kept only strictly inside 0..100.
  const double porosity = data.GetPorosity().GetValue();
  EXPECT_EQ(r->GetValue(120).first, porosity > 0 && porosity < 100) << porosity;
  EXPECT_EQ(r->GetValue(132).second, 7.5);
  EXPECT_EQ(r->GetValue(133).second, -3);
  // Ids outside 100..134 give nothing.
  for (uint16_t id : {135, 99, 0}) EXPECT_FALSE(r->GetValue(id).first) << id;
}

TEST_F(HgporoSPCTest, NewSampleGivesNoValues) {
  std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(Spec("new.SMP"), HRX_EDIT));
  ASSERT_TRUE(s && s->IsValid());
  SetRuns(*s, Runs(1));
  ASSERT_EQ(s->GetStatus(), 8);
  const CFileSpec file = Write(*s);
  auto options = Options("n.SPC");
  EXPECT_TRUE(options->CalcSampleData(file, Vars({100, 113}))->IsEmpty());
}

// ---------------------------------------------------------------- legacy import

namespace {

class CLegacyRecord : public CFileHrx {
 public:
  CLegacyRecord(uint16_t id, std::string body) : id_(id), body_(std::move(body)) {}
  EFMDataID GetTypeId() const override { return id_; }
  uint8_t GetVersion() const override { return 1; }
  void Reset() override {}
  bool Read(std::istream&) override { return true; }
  bool Write(std::ostream& os) override {
    os.write(body_.data(), static_cast<std::streamsize>(body_.size()));
    return static_cast<bool>(os);
  }

 private:
  uint16_t id_;
  std::string body_;
};

class HgporoLegacyTest : public HgporoSPCTest {
 protected:
  void SetUp() override {
    HgporoSPCTest::SetUp();
    plat::MakeDirs(dir.File("spc"));
    SetSPCDataDir(CFileSpec::FromNative(dir.Path() + "/"));
    SetSPCProgramFile(CFileSpec::FromNative(dir.File("zadoravo")));
    CSPCReportOpt::SetSaveQuestion([](bool*) { return true; });
  }
  void TearDown() override {
    CSPCReportOpt::SetSaveQuestion(nullptr);
    SetSPCDataDir(CFileSpec());
    SetSPCProgramFile(CFileSpec());
    HgporoSPCTest::TearDown();
  }
  void WriteLegacy(const std::vector<CLegacyRecord*>& records) {
    const CFileSpec spec = MakeLegacySPCFileSpec(4);
    ASSERT_EQ(spec.GetFileName(), CStr(u"SPC_DATAHG.dat"));
    plat::RemoveFile(spec.NativePath());
    CFileManager* fm = CFileManager::Get();
    CSubsetFile* f = fm->OpenSubsetFile(nullptr, spec, HRX_EDIT, false, CSubsetFile::kCreate);
    ASSERT_NE(f, nullptr);
    for (CLegacyRecord* r : records) ASSERT_TRUE(f->WriteSubset(*r));
    ASSERT_TRUE(f->Flush());
    fm->ReleaseSubsetFile(nullptr, f);
  }
  std::unique_ptr<CHgporoSPCOpt> Converted(int part) {
    const CFileSpec target = LegacySPCTargetFile(4, part);
    return std::unique_ptr<CHgporoSPCOpt>(dynamic_cast<CHgporoSPCOpt*>(CreateHgporoSPCOpt(target, HRX_READER)));
  }
};

}  // namespace

TEST_F(HgporoLegacyTest, TheThreeKindsConvert) {
  const CFileSpec sample = WriteSample("old.SMP", Runs(1));
  CLegacyRecord vars(kOldVarListType, hgseries::LegacyVars());
  LegacyBytes regression;
  regression.raw(LegacyCommon({sample}, 1)).put<int16_t>(1).put<int16_t>(113).put(0.0).put(0.0).raw(LegacyAxis());
  for (int16_t y : {115, 0, 0}) regression.put<int16_t>(y).put(0.0).put(0.0).raw(LegacyAxis());
  CLegacyRecord reg(kOldRegressionType, regression.bytes());
  LegacyBytes control;
  control.raw(LegacyCommon({sample}, 0)).put<uint16_t>(1);
  for (int16_t y : {113, 0, 0})
    control.put<int16_t>(y).put(0.0).put(0.0).raw(LegacyAxis()).put<uint16_t>(2).put<uint16_t>(1).put(3.0).put(1.0).put(2.0).put(0.5);
  CLegacyRecord ctl(kOldControlType, control.bytes());
  CLegacyRecord psd(kOldPSDHistoryType,
                    LegacyBytes().raw(LegacyCommon({sample}, 0)).put<uint16_t>(1).put<uint16_t>(2).put<uint16_t>(1).put<uint16_t>(1).bytes());
  WriteLegacy({&vars, &reg, &ctl, &psd});

  for (int part : {0, 1, 2}) {
    SCOPED_TRACE(part);
    ASSERT_TRUE(ConvertLegacySPCFile(581, part));
    auto o = Converted(part);
    ASSERT_TRUE(o && o->IsValid());
    EXPECT_EQ(o->GetVarList()->GetVariableIds(), (std::vector<uint16_t>{0, 113, 115}));
    EXPECT_EQ(o->GetDescription(), CStr(part == 0 ? 2287u : part == 1 ? 2288u : 19840u));
    ASSERT_EQ(o->GetSampleList().GetFiles().size(), 1u);
    EXPECT_EQ(o->GetSampleList().GetFiles()[0].GetFullPath(), sample.GetFullPath());
    auto* history = dynamic_cast<CSulvekSPCPSDHistory*>(o->GetReportList()->FindById(3013));
    ASSERT_NE(history, nullptr);
    if (part == 2) {
      EXPECT_TRUE(o->IsReportSelected(3013));
      EXPECT_EQ(history->GetTitleKind(), 1);
      EXPECT_EQ(history->GetVar(), 2);
      EXPECT_EQ(history->GetShowIntExt(), 1);
      EXPECT_EQ(history->GetCalcRange(), 1);
    } else {
      EXPECT_TRUE(o->IsReportSelected(CSPCGraphSet::kFirstListId));
      EXPECT_FALSE(o->IsReportSelected(3013));
      EXPECT_EQ(history->GetVar(), 0);
    }
    EXPECT_EQ(o->IsReportSelected(CSPCTabularReport::kListId), part == 0);
  }
}

TEST_F(HgporoLegacyTest, HistoryWithoutSamplesKeepsItsSettingsUnselected) {
  CLegacyRecord psd(kOldPSDHistoryType,
                    LegacyBytes().raw(LegacyCommon({}, 0)).put<uint16_t>(0).put<uint16_t>(1).put<uint16_t>(0).put<uint16_t>(1).bytes());
  WriteLegacy({&psd});
  auto o = Options("fresh.SPC");
  ASSERT_TRUE(o->ImportLegacyFile(2));
  auto* history = dynamic_cast<CSulvekSPCPSDHistory*>(o->GetReportList()->FindById(3013));
  ASSERT_NE(history, nullptr);
  EXPECT_FALSE(o->IsReportSelected(3013));
  EXPECT_EQ(history->GetVar(), 1);
  EXPECT_EQ(history->GetCalcRange(), 1);
  // Another kind, or a part the file does not hold, leaves the defaults.
  o->GetVarList()->AddVariable(CSulvekSPCVariable(100, 0, 0));
  EXPECT_FALSE(o->ImportLegacyFile(3));
  EXPECT_EQ(o->GetVarList()->FindVariable(100), nullptr);
  EXPECT_FALSE(o->ImportLegacyFile(0));
}

namespace {

class CHgDefaultSource : public CDefaultDocumentSource {
 public:
  explicit CHgDefaultSource(CFileSpec path) : path_(std::move(path)) {}
  CSampleBase* CreateFirstDefault(CFileSpec& path) override {
    path = path_;
    auto* s = CJaxtilDefaultSample::CreateAndLoad(path_, CStr(u"Zadoravo Hg Porosimetry"), HRX_EDIT);
    if (s && s->GetJaxtilSampleInfo()) s->GetJaxtilSampleInfo()->UserParameters.GetAt(1).Name = CStr(u"Lot hardness");
    return s;
  }
  CSampleBase* CreateNextDefault(CFileSpec&) override { return nullptr; }

 private:
  CFileSpec path_;
};

}  // namespace

TEST_F(HgporoSPCTest, UserParametersAreNamedByTheDefaultSample) {
  CHgDefaultSource source(Spec("zadoravo.SMP"));
  ASSERT_TRUE(files->CreateDefaultDocuments(source));
  auto sample = Make("p.SMP", Runs(1));
  ASSERT_TRUE(sample);
  sample->GetJaxtilSampleInfo()->UserParameters.GetAt(1).Name = CStr(u"own name");
  sample->GetJaxtilSampleInfo()->UserParameters.GetAt(1).Value = 4.25;
  const CFileSpec file = Write(*sample);
  for (int kind : {0, 1, 2, 3}) EXPECT_EQ(CSulvekSPCVariable(133, 0, 0).GetName(kind), CStr(u"Lot hardness")) << kind;
  EXPECT_EQ(Options("u.SPC")->CalcSampleData(file, Vars({133}))->GetValue(133).second, 4.25);
}

// A report list without its compressibility report gives no sample
// compressibility correction: the values are those of the uncorrected
// reduction, not of a fit with a default report.
TEST_F(HgporoSPCTest, WithoutTheCompressibilityReportNothingIsCorrected) {
  struct SMakerBack {
    CHgReportList::EntryMaker maker = CHgReportList::GetEntryMaker(NHgReportList::kMaterialCompressibility);
    ~SMakerBack() { CHgReportList::SetEntryMaker(NHgReportList::kMaterialCompressibility, maker); }
  } back;
  CHgReportList::SetEntryMaker(NHgReportList::kMaterialCompressibility, {});
  auto sample = Make("c.SMP", Runs(1), 0.8);
  ASSERT_TRUE(sample);
  ASSERT_EQ(sample->GetReportOptions()->GetReportList()->GetReport(NHgReportList::kMaterialCompressibility), nullptr);
  sample->GetReportOptions()->ReportParams.CorrectCompressibility = true;
  sample->GetReportOptions()->ReportParams.CompressibilitySource = 0;
  const CFileSpec file = Write(*sample);
  auto options = Options("c.SPC");
  ASSERT_TRUE(options);
  std::shared_ptr<CSPCData> r = options->CalcSampleData(file, Vars({113}));
  ASSERT_TRUE(r->GetValue(113).first);

  std::unique_ptr<CJaxtilSample> again(CJaxtilSample::CreateAndLoad(file, HRX_READER));
  ASSERT_TRUE(again && again->IsValid());
  auto* list = dynamic_cast<CHgReportList*>(again->GetReportOptions()->GetReportList());
  CMaterialCompressibility standard;
  CJaxtilPreparedData fitted(again.get(), list->GetPrimaryGraph());
  fitted.SetCompressibilityReport(&standard);
  fitted.Compute(false);
  again->GetReportOptions()->ReportParams.CorrectCompressibility = false;
  CJaxtilPreparedData plain(again.get(), list->GetPrimaryGraph());
  plain.Compute(false);
  ASSERT_NE(fitted.m_totalIntrusion, plain.m_totalIntrusion) << "a default fit would correct these data";
  EXPECT_NEAR(r->GetValue(113).second, plain.m_totalIntrusion, 1e-12);
}
