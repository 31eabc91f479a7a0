#include "porosimetry/JaxtilAnalysisCond.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/UnitTypes.h"
#include "documents/DocText.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "porosimetry/PoroQuantities.h"
#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"
#include "porosimetry/PoroRecordBytes.h"

using namespace poroproto;

namespace {

std::string Saved(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

bool LoadFrom(CDataContainer& c, const std::string& bytes) {
  std::stringstream is = samptest::Stream(bytes);
  return c.Load(is);
}

std::string Reverberi(double a, double b, uint16_t n1, uint16_t n2) {
  return CRecordBytes().U8(1).F64(a).F64(b).U16(n1).U16(n2).Get();
}

// Body of the current version, every nested record in its own current form.
std::string ConditionsV5() {
  CRecordBytes b;
  b.U8(5).Str(u"Ceramic 60k");
  b.Raw(EquilV3(0, 10, 0, 0, 0)).Raw(EquilV3(1, 0, 0.001, 1, 1)).Raw(EvacV3()).Raw(MercuryV3(140, 120, 480));
  b.Raw(PressureTableV2({1, 20, 100, 30000}, 1)).U16(1).U16(25).U16(1).Raw(Reverberi(40, 5000, 4, 12));
  return b.Get();
}

std::string ScanTableBytes(std::initializer_list<SScanEntry> rows) {
  CRecordBytes b;
  b.U8(1).U16(static_cast<uint16_t>(rows.size())).F64(0).F64(5).U16(0);
  for (const SScanEntry& e : rows) b.F64(e.UpperPressure).F64(e.Rate).U16(e.PointsPerDecade);
  return b.Get();
}

class AnalysisCondTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_HGPORO_ANALYSIS_CONDITIONS, CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::unique_ptr<doctest::CTestRecord> Sample(std::vector<std::pair<int, bool>> options = {}, const char* name = "s.smp") {
    auto s = std::make_unique<doctest::CTestRecord>(Spec(name), HRX_EDIT, SUBSET_HGPORO_SAMPLE);
    s->SetSubsetOptions(options);
    return s;
  }
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(AnalysisCondTest, CurrentVersionRoundTripsByteForByte) {
  auto sample = Sample();
  CJaxtilAnalysisCond c(sample.get());
  ASSERT_TRUE(LoadFrom(c, ConditionsV5()));
  EXPECT_EQ(CStr(u"Ceramic 60k"), c.Description);
  EXPECT_EQ(1, c.HighPressureEquil.specialModeVariant);
  EXPECT_DOUBLE_EQ(120, c.MercuryProperties->RecedingContactAngle);
  EXPECT_EQ(4u, c.PressureTable.GetCount());
  EXPECT_TRUE(c.UseEquilInterval);
  EXPECT_EQ(25, c.EquilInterval.GetValue());
  EXPECT_TRUE(c.UseReverberi);
  EXPECT_EQ(12, c.ReverberiOptions->SecondSizeCount.GetValue());
  EXPECT_EQ(ConditionsV5(), Saved(c));
}

TEST_F(AnalysisCondTest, OlderVersionsFillWhatTheyLack) {
  auto sample = Sample();
  // Version 3: no interval switch, no Reverberi options.
  {
    CRecordBytes b;
    b.U8(3).Str(u"v3").Raw(EquilV3(0, 10, 0, 0, 0)).Raw(EquilV3(0, 10, 0, 0, 0)).Raw(EvacV3()).Raw(MercuryV3());
    b.Raw(PressureTableV2({1, 20}, 0));
    CJaxtilAnalysisCond c(sample.get());
    c.UseReverberi = true;
    c.ReverberiOptions->FirstSizeCount.SetValue(3);
    ASSERT_TRUE(LoadFrom(c, b.Get()));
    EXPECT_FALSE(c.UseEquilInterval);
    EXPECT_EQ(0, c.EquilInterval.GetValue());
    EXPECT_FALSE(c.UseReverberi);
    EXPECT_DOUBLE_EQ(30, c.ReverberiOptions->FirstPoreSize);
    EXPECT_DOUBLE_EQ(60000, c.ReverberiOptions->SecondPoreSize);
    EXPECT_EQ(10, c.ReverberiOptions->FirstSizeCount.GetValue());
  }
  // Version 2: the two specific intrusion volumes go to the low- and high-pressure rows.
  {
    CRecordBytes b;
    b.U8(2).Str(u"v2").F64(0.5).F64(0.2).Raw(EquilV3(0, 10, 0, 0, 0)).Raw(EquilV3(0, 10, 0, 0, 0));
    b.Raw(EvacV3()).Raw(MercuryV3()).Raw(PressureTableV2({1, 20, 100, 200}, 1));
    CJaxtilAnalysisCond c(sample.get());
    ASSERT_TRUE(LoadFrom(c, b.Get()));
    const double want[] = {0.5, 0.5, 0.2, 0.2};
    for (size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(want[i], c.PressureTable.GetAt(i).SpecificIntrusionVolume) << i;
  }
  // Version 1: a 41-byte narrow description in Windows-1252, no NUL needed at the end.
  {
    CRecordBytes b;
    b.U8(1).Ansi(std::string("Caf\xE9 ") + std::string(36, 'x'), 41).F64(0).F64(0);
    b.Raw(EquilV3(0, 10, 0, 0, 0)).Raw(EquilV3(0, 10, 0, 0, 0)).Raw(EvacV3()).Raw(MercuryV3());
    b.Raw(PressureTableV2({1}, 0));
    CJaxtilAnalysisCond c(sample.get());
    ASSERT_TRUE(LoadFrom(c, b.Get()));
    EXPECT_EQ(41, c.Description.GetLength());
    EXPECT_EQ(u'\u00E9', c.Description.GetString()[3]);
  }
  // Low-pressure equilibration stored as version 2: four scan tables, the second pair used.
  {
    CRecordBytes b;
    b.U8(4).Str(u"scan").Raw(EquilV2(0, 10, 0));
    b.U8(0).Raw(ScanTableBytes({{100000, 99, 1}})).U8(0).Raw(ScanTableBytes({{100000, 99, 1}}));
    b.Raw(EquilV2(2, 10, 0));  // scanning, scan mode 0
    b.U8(0).Raw(ScanTableBytes({{1000, 10, 7}, {60000, 20, 9}})).U8(0).Raw(ScanTableBytes({{60000, 0.01, 4}}));
    b.Raw(EvacV3()).Raw(MercuryV3()).Raw(PressureTableV2({1, 500, 1001}, 0)).U16(0).U16(0);
    CJaxtilAnalysisCond c(sample.get());
    ASSERT_TRUE(LoadFrom(c, b.Get()));
    EXPECT_DOUBLE_EQ(5, c.PressureTable.GetAt(0).PressureScanRate);
    EXPECT_DOUBLE_EQ(10, c.PressureTable.GetAt(1).PressureScanRate);
    EXPECT_DOUBLE_EQ(20, c.PressureTable.GetAt(2).PressureScanRate);
    EXPECT_EQ(9, c.PressureTable.GetAt(2).PointsPerDecade.GetValue());
    EXPECT_DOUBLE_EQ(0.01, c.PressureTable.GetAt(2).IntrusionScanRate);
  }
}

TEST_F(AnalysisCondTest, DamagedOrNewerBodiesFailWithDefaults) {
  auto sample = Sample();
  const std::string good = ConditionsV5();
  std::string newer = good;
  newer[0] = 6;
  for (const std::string& bad : {good.substr(0, good.size() - 1), good.substr(0, 60), newer}) {
    CJaxtilAnalysisCond c(sample.get());
    EXPECT_FALSE(LoadFrom(c, bad));
    EXPECT_EQ(80u, c.PressureTable.GetCount());
  }
}

TEST_F(AnalysisCondTest, AFileOfItsOwnCarriesTheHeaderANestedRecordNone) {
  {
    auto sample = Sample();
    CJaxtilAnalysisCond nested(sample.get());
    nested.Description = CStr(u"Nested");
    ASSERT_TRUE(sample->SaveAs(CFileSpec()));
    EXPECT_NE(CStr(u"AnlCond"), sample->GetSubsetFile()->GetAttribute(FATTR_KIND));
  }
  {
    CJaxtilAnalysisCond c(Spec("a.anc"), HRX_EDIT);
    ASSERT_TRUE(c.IsValid());
    c.Description = CStr(u"Fine powders");
    c.PressureTable.GetAt(3).Pressure.SetValue(4.5);
    ASSERT_TRUE(c.SaveAs(CFileSpec()));
    CSubsetFile* f = c.GetSubsetFile();
    EXPECT_EQ(CStr(u"Zadoravo"), f->GetAttribute(FATTR_APP_NAME));
    EXPECT_EQ(CStr(u"V01.00"), f->GetAttribute(FATTR_VERSION));
    EXPECT_EQ(CStr(u"AnlCond"), f->GetAttribute(FATTR_KIND));
    EXPECT_EQ(CStr(u"Fine powders"), f->GetAttribute(FATTR_SAMPLE_ID));
  }
  std::unique_ptr<CJaxtilAnalysisCond> back(CJaxtilAnalysisCond::Create(Spec("a.anc"), HRX_READER));
  EXPECT_EQ(CStr(u"Fine powders"), back->Description);
  EXPECT_DOUBLE_EQ(4.5, back->PressureTable.GetAt(3).Pressure);
}

TEST_F(AnalysisCondTest, DensityTableOnlyForModelsWithTheOption) {
  auto with = Sample({{kOptionMercuryDensityTable, true}});
  CJaxtilAnalysisCond a(with.get());
  EXPECT_EQ(1u, a.MercuryProperties->DensityType);
  auto without = Sample({}, "b.smp");
  CJaxtilAnalysisCond b(without.get());
  EXPECT_EQ(0u, b.MercuryProperties->DensityType);
  auto older = Sample({{kOptionMercuryDensityTable, true}}, "c.smp");
  ASSERT_NE(older->GetSubsetFile(), nullptr);
  older->GetSubsetFile()->SetAttribute(FATTR_SECOND_NAME, CStr(u"SulvekXX"));
  CJaxtilAnalysisCond c(older.get());
  EXPECT_EQ(0u, c.MercuryProperties->DensityType);
  EXPECT_FALSE(IsDensityTableModel(nullptr));
}

TEST_F(AnalysisCondTest, PressureForAZeroPoreSizeIsTheHighestPressure) {
  auto sample = Sample();
  CJaxtilAnalysisCond c(sample.get());
  EXPECT_DOUBLE_EQ(61000, c.GetPressureForPoreSize(DHGPoreSize(0.01), true));
  EXPECT_NEAR(c.GetWashburnFactor(true) / 1000, c.GetPressureForPoreSize(DHGPoreSize(1000), true), 1e-9);
}

// The options report names the Reverberi pore sizes with the word of the
// pore-size display choice: radius unless the choice is 2 (diameter).
TEST_F(AnalysisCondTest, ReverberiRowsNameThePoreSizeAsItIsShown) {
  auto s = Sample({}, "r.smp");
  CJaxtilAnalysisCond a(s.get());
  a.UseReverberi = true;
  const int before = UnitSelection_Poresize()->GetCurrent();
  for (int choice : {2, 3}) {
    UnitSelection_Poresize()->Select(choice);
    CReportPageData page(CStr(u"p"));
    a.AddExportTables(page, true, false, nullptr);
    const CStr want = FormatStringId(20232, {NHgPoro::PoreSizeWord(choice)});
    bool found = false;
    for (size_t i = 0; i < page.GetItemCount() && !found; ++i)
      if (auto* t = dynamic_cast<CReportTableData*>(page.GetItem(i)))
        for (size_t c = 0; c < t->GetColumnCount() && !found; ++c)
          for (const CFormattedText& x : t->GetColumn(c)->GetData()->GetTexts()) found = found || x.GetText() == want;
    EXPECT_TRUE(found) << choice << " " << want.ToUtf8();
  }
  EXPECT_EQ(NHgPoro::PoreSizeWord(3), CStr(u"radius"));
  UnitSelection_Poresize()->Select(before);
}
