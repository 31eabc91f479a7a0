#include "porosimetry/JaxtilCollectedData.h"

#include <gtest/gtest.h>

#include <clocale>

#include <sstream>

#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "tests/RecordBytes.h"

using zadtest::CRecordBytes;

namespace {

// The common collected-data header (marker, version 5), empty texts and times.
std::string Header() {
  CRecordBytes b;
  b.U8(0xE0).U16(5).U8(32).U16(0).U16(0).Str(u"Hg 2.0").Str(u"").Str(u"").Str(u"").U16(0);
  b.Ansi("", 18).Ansi("", 18).U32(0).U32(0).Ansi("", 18).Str(u"");
  return b.Get();
}

CRecordBytes& Time(CRecordBytes& b, int16_t hour, int16_t year) {
  return b.U16(0).U16(30).U16(static_cast<uint16_t>(hour)).U16(14).U16(5).U16(static_cast<uint16_t>(year)).U16(2)
      .U16(165).U16(0);
}

std::string Body(uint8_t v, uint32_t temperatureKnown = 1) {
  CRecordBytes b;
  b.U8(v).Raw(Header());
  if (v >= 3) b.Str(u"LP 101").Str(u"HP 202");
  else b.Ansi("LP 101", 32).Ansi("HP 202", 32);
  b.U16(2).U16(1);
  if (v >= 2) b.U16(3);
  Time(b, 9, 126);
  Time(b, 10, 126);
  Time(b, 11, 126);
  Time(b, 12, 126);
  b.U8(3).U16(2).U16(3).U16(0).U16(2);
  for (double p : {1.0, 5.0, 3.0}) b.F64(p).F64(-p).U16(0).U16(0).U32(0);
  if (v >= 4) b.U32(temperatureKnown).F64(23.5);
  return b.Get();
}

bool LoadFrom(CDataContainer& c, const std::string& bytes) {
  std::stringstream is = samptest::Stream(bytes);
  return c.Load(is);
}

class CollectedDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  std::unique_ptr<doctest::CTestRecord> Sample(std::vector<std::pair<int, bool>> options, const char* name) {
    auto s = std::make_unique<doctest::CTestRecord>(CFileSpec::FromNative(dir.File(name)), HRX_EDIT,
                                                    SUBSET_HGPORO_SAMPLE);
    s->SetSubsetOptions(options);
    return s;
  }
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(CollectedDataTest, StoredVersions) {
  auto sample = Sample({{kOptionMercuryDensityTable, true}}, "s.smp");
  CJaxtilCollectedData d(sample.get());
  ASSERT_TRUE(LoadFrom(d, Body(4)));
  EXPECT_EQ(CStr(u"HP 202"), d.HighPressureAnalyzerId);
  EXPECT_EQ(3, d.MarkedPointNumber);
  EXPECT_EQ(11, d.HighPressureStart.Get(CReportDateTime::kHour));
  EXPECT_EQ(3, d.IntrusionData.GetPointCount());
  EXPECT_TRUE(d.HasTemperature());
  EXPECT_DOUBLE_EQ(23.5, d.GetTemperature());
  std::ostringstream os;
  ASSERT_TRUE(d.Save(os));
  EXPECT_EQ(Body(4), os.str());

  ASSERT_TRUE(LoadFrom(d, Body(3)));
  EXPECT_FALSE(d.HasTemperature());
  EXPECT_DOUBLE_EQ(25, d.GetTemperature());
  ASSERT_TRUE(LoadFrom(d, Body(2)));
  EXPECT_EQ(CStr(u"LP 101"), d.LowPressureAnalyzerId);
  EXPECT_EQ(3, d.MarkedPointNumber);
  ASSERT_TRUE(LoadFrom(d, Body(1)));
  EXPECT_EQ(0, d.MarkedPointNumber);
  EXPECT_EQ(2, d.LowPressurePort);

  std::string newer = Body(4);
  newer[0] = 5;
  for (const std::string& bad : {Body(4).substr(0, Body(4).size() - 20), newer}) {
    CJaxtilCollectedData b(sample.get());
    EXPECT_FALSE(LoadFrom(b, bad));
  }
}

TEST_F(CollectedDataTest, TemperatureOnlyForDensityTableModels) {
  struct Case {
    std::vector<std::pair<int, bool>> options;
    const char* secondName;
    bool known;
  };
  int n = 0;
  for (const Case& c : {Case{{{kOptionMercuryDensityTable, true}}, nullptr, true}, Case{{}, nullptr, false},
                        Case{{{kOptionMercuryDensityTable, true}}, "SulvekXX", false}}) {
    const std::string name = "t" + std::to_string(n++) + ".smp";
    auto sample = Sample(c.options, name.c_str());
    if (c.secondName) sample->GetSubsetFile()->SetAttribute(FATTR_SECOND_NAME, CStr::FromUtf8(c.secondName));
    CJaxtilCollectedData d(sample.get());
    ASSERT_TRUE(LoadFrom(d, Body(4)));
    EXPECT_EQ(c.known, d.HasTemperature()) << name;
  }
}

TEST_F(CollectedDataTest, SavedWithTheSampleAndReadBackWithThePenetrometer) {
  const CFileSpec spec = CFileSpec::FromNative(dir.File("r.smp"));
  {
    doctest::CTestRecord sample(spec, HRX_EDIT, SUBSET_HGPORO_SAMPLE);
    CJaxtilCollectedData d(&sample);
    d.AddStartPoint();
    d.IntrusionData.AddPoint(1, 30, -2, 60000, true);
    d.PenetrometerProp->PenConstant.SetValue(21.5);
    d.LowPressureAnalyzerId = CStr(u"LP 7");
    ASSERT_TRUE(sample.SaveAs(CFileSpec()));
  }
  doctest::CTestRecord sample(spec, HRX_EDIT, SUBSET_HGPORO_SAMPLE);
  CJaxtilCollectedData d(&sample);
  EXPECT_EQ(CStr(u"LP 7"), d.LowPressureAnalyzerId);
  ASSERT_EQ(2, d.IntrusionData.GetPointCount());
  EXPECT_DOUBLE_EQ(21.5, d.PenetrometerProp->PenConstant);
  EXPECT_EQ((std::vector<uint16_t>{0}), d.IntrusionData.SegmentStarts);
  EXPECT_FLOAT_EQ(1.0f, d.IntrusionData.Points[1].Minutes);
}

#include <cstdio>

#include "core/UnitTypes.h"
#include "documents/DocText.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilSample.h"
#include "core/ClassicNumber.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/PoroQuantities.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

namespace {

std::string Fixed8(double v) { return ClassicPrintf("%.8f", v); }

}  // namespace

// The data table of the sample's export: the columns the flags ask for, the
// pressures and volumes in the units the headings name (not in psia and mL
// under a heading in another unit), the marked point; nothing while the
// sample is new. The numbers have a point under a decimal-comma locale too.
TEST_F(CollectedDataTest, ExportTableCellsStandInTheUnitsTheirHeadingsName) {
  struct SLocale {
    std::string saved = std::setlocale(LC_ALL, nullptr);
    SLocale() { std::setlocale(LC_ALL, "de_DE.UTF-8"); }
    ~SLocale() { std::setlocale(LC_ALL, saved.c_str()); }
  } german;
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(dir.File("e.SMP")), HRX_EDIT));
  ASSERT_TRUE(s && s->IsValid());
  CJaxtilCollectedData& c = *s->GetJaxtilCollectedData();
  c.IntrusionData.Clear();
  c.IntrusionData.AddSegmentStart(0);
  const double raw[3][2] = {{2, -10}, {100, -40}, {30000, -90}};
  for (uint16_t i = 0; i < 3; ++i) c.IntrusionData.AddPoint(i, raw[i][0], raw[i][1], 60000u * (i + 1), false);
  c.MarkedPointNumber = 2;
  c.LowPressureAnalyzerId = CStr(u"LP 7");
  const SPenConstants pen = s->GetPenetrometerProp()->GetConstants();
  const int32_t before = UnitSelection_Pressure()->GetCurrent();
  struct SRestore {
    int32_t choice;
    ~SRestore() { UnitSelection_Pressure()->Select(choice); }
  } restore{before};
  // A pressure unit other than psia.
  for (int32_t choice = 0; choice < 40; ++choice) {
    UnitSelection_Pressure()->Select(choice);
    if (NHgPoro::JaxtilPressureFmt().units.ToDisplay(100.0) != 100.0) break;
  }
  const CFmtNum& pf = NHgPoro::JaxtilPressureFmt();
  ASSERT_NE(pf.units.ToDisplay(100.0), 100.0) << "no pressure unit but psia";
  const CFmtNum& vf = NHgPoro::IntrusionVolFmt();
  struct SCase {
    unsigned flags;
    SampleStatus status;
    std::vector<std::string> titles;  // empty: no data table
  } cases[] = {
      {1u | 8u | 16u, 32,
       {FormatStringId(CJaxtilCollectedData::IDS_PRESSURE, {pf.units.GetLabel()}).ToUtf8(),
        FormatStringId(CJaxtilCollectedData::IDS_VOLUME, {vf.units.GetLabel()}).ToUtf8(),
        FormatStringId(CJaxtilCollectedData::IDS_RAW_PRESSURE, {pf.units.GetLabel()}).ToUtf8(),
        FormatStringId(CJaxtilCollectedData::IDS_RAW_VOLUME, {CStr(19601u)}).ToUtf8(), CStr(19550u).ToUtf8(),
        CStr(19548u).ToUtf8()}},
      {1u | 16u, 32, {"", "", ""}},
      {1u, 32, {}},
      {1u | 8u | 16u, 8, {}},
  };
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.flags);
    s->SetStatus(k.status);
    CReportPageData page(CStr(u"export"));
    c.AddExportTables(page, k.flags, nullptr);
    if (k.status == 8) {
      EXPECT_EQ(0u, page.GetItemCount());
      continue;
    }
    // The analysis table comes first, then the data table.
    ASSERT_EQ(k.titles.empty() ? 1u : 2u, page.GetItemCount());
    if (k.titles.empty()) continue;
    auto* t = dynamic_cast<CReportTableData*>(page.GetItem(1));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(k.titles.size(), t->GetColumnCount());
    if (k.flags & 8u) {
      for (size_t col = 0; col < k.titles.size(); ++col)
        EXPECT_EQ(k.titles[col], t->GetColumn(col)->GetTitle().GetText().ToUtf8()) << col;
      for (uint16_t i = 0; i < 3; ++i) {
        const double p = c.IntrusionData.GetPressure(i, pen);
        EXPECT_EQ(Fixed8(pf.units.ToDisplay(p)), t->GetColumn(0)->GetCellText(i).ToUtf8()) << i;
        EXPECT_NE(Fixed8(p), t->GetColumn(0)->GetCellText(i).ToUtf8()) << i;
        EXPECT_EQ(Fixed8(vf.units.ToDisplay(c.IntrusionData.GetVolume(i, pen))), t->GetColumn(1)->GetCellText(i).ToUtf8());
        EXPECT_EQ(Fixed8(pf.units.ToDisplay(raw[i][0])), t->GetColumn(2)->GetCellText(i).ToUtf8());
        EXPECT_EQ(Fixed8(raw[i][1]), t->GetColumn(3)->GetCellText(i).ToUtf8());
        EXPECT_EQ(i == 1 ? CStr(19548u) : CStr(u" "), t->GetColumn(5)->GetCellText(i)) << i;
        const std::string minutes = t->GetColumn(4)->GetCellText(i).ToUtf8();
        EXPECT_TRUE(minutes.find('.') != std::string::npos && minutes.find(',') == std::string::npos) << minutes;
      }
    } else {
      EXPECT_EQ(Fixed8(pf.units.ToDisplay(raw[0][0])), t->GetColumn(0)->GetCellText(0).ToUtf8());
    }
  }
}
