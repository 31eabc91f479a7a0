#include "particle/ParticleCollectedData.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "documents/FileManager.h"
#include "particle/ParticleAppData.h"
#include "platform/testing/TestSupport.h"
#include "particle/Sedimentation.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "tests/RecordBytes.h"

namespace {

using NPartlib::CBaseline;
using NPartlib::CVedezeCollectedData;
using NPartlib::CVedezeTestData;
using zadtest::CRecordBytes;

template <class T>
std::string Saved(T& record) {
  std::ostringstream os;
  EXPECT_TRUE(record.Save(os));
  return os.str();
}

// The nested records in their current forms (their old forms are read in
// their own tests): two tests, a merge table, a material, a liquid and two
// baselines.
struct SParts {
  std::string header, tests, merge, material, liquid, baseline, selected;
  SParts() {
    CVedezeCollectedData empty;
    std::ostringstream os;
    empty.CollectedDataBase::Write(os);
    header = os.str();
    NPartlib::CVedezeTestDataList list;
    for (double t : {25.0, 35.0}) {
      auto test = std::make_shared<CVedezeTestData>();
      test->SetCellTemperature(t);
      test->SetFullScalePeriod(0.002);
      test->SetReduced(true);
      list.SetTest(list.GetCount(), test);
    }
    tests = Saved(list);
    CMergeData m;
    m.MergeOption = 0;
    m.GetTable().Assign(3, {1.0, 0.25}, {300.0, 500.0});
    merge = Saved(m);
    NPartlib::CSampleProperties quartz(CStr(u"Quartz"), 2.65);
    material = Saved(quartz);
    NPartlib::CLiquidProperties water;
    water.Name = CStr(u"Water");
    liquid = Saved(water);
    CBaseline b;
    b.GetCurve().Points().push_back({4.0f, 0.001f});
    baseline = Saved(b);
    CBaseline s;
    selected = Saved(s);
  }
};

std::string Fixture(const SParts& p, uint8_t v, uint16_t basis, double fraction, uint8_t marker = 0) {
  CRecordBytes b;
  b.U8(v).Raw(p.header).U16(7).U16(basis).U16(1);
  if (v >= 6) {
    b.Str(u"Lot 12");
  } else {
    b.Ansi("Lot 12", 32);
  }
  b.U16(1).F64(fraction).Raw(p.tests).Raw(p.merge);
  if (v >= 5) b.Str(u"extra");
  if (v >= 4) b.U8(marker);
  b.Raw(p.material).Raw(p.liquid).Raw(p.baseline).Raw(p.selected);
  b.F64(0.001).F64(2.0).U16(1).U16(1);
  if (v >= 2) b.U16(0).U16(0);
  return b.Get();
}

bool ReadInto(CVedezeCollectedData& record, const std::string& bytes) {
  std::istringstream is(bytes);
  return record.Load(is);
}

TEST(ParticleCollectedData, EveryStoredVersionReadsAndRewritesAtTheCurrentOne) {
  const SParts parts;
  for (uint8_t v = 1; v <= 6; ++v) {
    SCOPED_TRACE(static_cast<int>(v));
    CVedezeCollectedData record;
    ASSERT_TRUE(ReadInto(record, Fixture(parts, v, 0, 1.5)));
    // Files before the volume basis meant mass by 0.
    EXPECT_EQ(record.GetReportBasis(), v <= 5 ? 3 : 0);
    EXPECT_EQ(record.GetReportSettingA(), 7);
    EXPECT_EQ(record.GetTableForm(), 1);
    EXPECT_EQ(record.GetReportText(), CStr(u"Lot 12"));
    EXPECT_EQ(record.GetParticleExtraText(), v >= 5 ? CStr(u"extra") : CStr());
    EXPECT_TRUE(record.IsMergeEnabled());
    EXPECT_DOUBLE_EQ(record.GetFraction().GetValue(), 1.0);
    EXPECT_EQ(record.GetTestDataList().CountPresent(), 2u);
    EXPECT_EQ(record.GetMergeData().MergeOption, 0);
    EXPECT_TRUE(record.GetMergeData().HasData());
    EXPECT_EQ(record.GetSampleProperties().Name, CStr(u"Quartz"));
    EXPECT_EQ(record.GetLiquidProperties().Name, CStr(u"Water"));
    EXPECT_EQ(record.GetAnalysisBaseline().GetCurve().GetCount(), 1u);
    // The selected baseline is in use: its period of 2 is 500 kilo-counts.
    EXPECT_TRUE(record.UsesSelectedBaseline());
    EXPECT_DOUBLE_EQ(*record.GetActiveBaselinePeriod(), 2.0);
    EXPECT_DOUBLE_EQ(record.GetActiveBaselineIntensity().GetValue(), 500.0);
    EXPECT_TRUE(record.IsMtrlPropUpdateLocked());
    // Before version 2 both flags were on.
    EXPECT_EQ(record.UsesMeanBaseFullScale(), v < 2);
    EXPECT_EQ(record.HasAnalysisTypeNote(), v < 2);

    const std::string current = Saved(record);
    ASSERT_EQ(current[0], 6);
    CVedezeCollectedData back;
    ASSERT_TRUE(ReadInto(back, current));
    EXPECT_TRUE(Saved(back) == current);
  }
}

TEST(ParticleCollectedData, DamagedRecordsFail) {
  const SParts parts;
  const std::string whole = Fixture(parts, 6, 3, 0.5);
  CVedezeCollectedData ok;
  ASSERT_TRUE(ReadInto(ok, whole));
  // Every cut of the record fails, the last byte included.
  for (size_t cut = 1; cut < whole.size(); cut += 7) {
    CVedezeCollectedData record;
    EXPECT_FALSE(ReadInto(record, whole.substr(0, cut))) << cut;
  }
  CVedezeCollectedData record;
  EXPECT_FALSE(ReadInto(record, whole.substr(0, whole.size() - 1)));
  // A marker other than 0, a newer version, a test count the bytes cannot hold.
  EXPECT_FALSE(ReadInto(record, Fixture(parts, 6, 3, 0.5, 1)));
  EXPECT_FALSE(ReadInto(record, CRecordBytes().U8(7).Raw(whole.substr(1)).Get()));
  std::string huge = whole;
  const size_t at = huge.find(parts.tests, 1 + parts.header.size());
  ASSERT_NE(at, std::string::npos);
  huge[at + 1] = '\xff';
  huge[at + 2] = '\xff';
  huge[at + 3] = '\xff';
  huge[at + 4] = '\x7f';
  EXPECT_FALSE(ReadInto(record, huge));
}

TEST(ParticleCollectedData, TestsBaselinesAndMeans) {
  CVedezeCollectedData record;
  for (double t : {20.0, 30.0, 40.0}) {
    auto test = std::make_shared<CVedezeTestData>();
    test->SetCellTemperature(t);
    test->SetReduced(true);
    record.GetTestDataList().SetTest(record.GetTestDataList().GetCount(), test);
  }
  // Changing the baseline choice asks for every test to be reduced again;
  // setting the same choice changes nothing.
  record.SetUseSelectedBaseline(false);
  EXPECT_TRUE(record.GetVedezeTests().GetVedezeTest(1)->IsReduced());
  record.SetUseSelectedBaseline(true);
  for (unsigned k = 0; k < 3; ++k) EXPECT_FALSE(record.GetVedezeTests().GetVedezeTest(k)->IsReduced()) << k;

  CBaseline chosen;
  chosen.GetCurve().Points().push_back({3.0f, 0.004f});
  record.SetSelectedBaseline(chosen, 5e-10);
  EXPECT_EQ(record.GetActiveBaseline().GetCurve().GetCount(), 1u);
  EXPECT_EQ(record.GetSelectedBaselineIntensity().GetValue(), 0.0);

  // Fixed liquid values: the means are those values.
  record.GetLiquidProperties().FixedDensity.SetValue(0.9);
  EXPECT_DOUBLE_EQ(record.GetMeanLiquidDensity().GetValue(), 0.9);

  // Removing test 1 moves tests 2 and 3 down and leaves the last slot empty.
  ASSERT_TRUE(record.RemoveTest(0));
  EXPECT_DOUBLE_EQ(record.GetVedezeTests().GetVedezeTest(0)->GetCellTemperature().GetValue(), 30.0);
  EXPECT_DOUBLE_EQ(record.GetVedezeTests().GetVedezeTest(1)->GetCellTemperature().GetValue(), 40.0);
  EXPECT_EQ(record.GetVedezeTests().GetVedezeTest(2), nullptr);
  EXPECT_EQ(record.GetTestDataList().GetCount(), 3u);
  EXPECT_FALSE(record.RemoveTest(3));
  EXPECT_EQ(CVedezeCollectedData().GetMeanViscosity().GetValue(), DVedezeViscosity().GetValue());

  CMergeData flat;
  flat.GetTable().Assign(3, {0.5, 0.5}, {1.0, 2.0});
  EXPECT_FALSE(flat.HasData());
  CEnteredData entered;
  entered.GetTable().Assign(3, {0.5, 0.5000000001}, {1.0, 2.0});
  EXPECT_FALSE(entered.HasData());  // the ends print alike
  entered.GetTable().Assign(3, {1.0, 0.0}, {1.0, 2.0});
  EXPECT_TRUE(entered.HasData());
}

}  // namespace

TEST(ParticleCollectedData, SeriesOfTheUserDefinedReport) {
  CVedezeCollectedData data;
  data.SetUseSelectedBaseline(false);
  data.SetAnalysisBaselinePeriod(0.01);  // log B = -2
  NPartlib::CVedezeTestDataList& tests = data.GetVedezeTests();
  auto read = std::make_shared<CVedezeTestData>();
  read->SetFullScalePeriod(0.001);  // log F = -3
  read->SetCellTemperature(30.0);
  read->GetRawProfile().Points() = {{1000, 2.0f, 0.01f}, {6000, 1.5f, 0.001f}, {9000, 1.0f, 0.0031622777f}};
  read->GetReduced().SetOwnSizes(CParticleSizeList({1, 2, 3, 4, 5}));
  const double coarser[] = {0.9, 0.6, 0.2, 0.0, 0.0};
  for (unsigned i = 0; i < 5; ++i) read->GetReduced().SetCumulativeAt(i, DCumulativeValue(coarser[i]));
  auto flat = std::make_shared<CVedezeTestData>();  // no full scale: no raw series
  flat->GetReduced().SetOwnSizes(CParticleSizeList({1, 2, 3, 4}));
  const double plateau[] = {0.5, 0.5, 0.3, 0.3};
  for (unsigned i = 0; i < 4; ++i) flat->GetReduced().SetCumulativeAt(i, DCumulativeValue(plateau[i]));
  tests.SetTest(0, read);
  tests.SetTest(1, nullptr);
  tests.SetTest(2, flat);

  const NPartlib::CSampleProperties& sample = data.GetSampleProperties();
  const NPartlib::CLiquidProperties& liquid = data.GetLiquidProperties();
  CVedezeCollectedData::Series h, t, p, m, d;
  data.BuildRawSeries(sample, liquid, h, t, p, m, d);
  ASSERT_EQ(m.size(), 3u) << "one vector per slot, the empty one too";
  EXPECT_TRUE(m[1].empty());
  EXPECT_TRUE(m[2].empty());
  ASSERT_EQ(m[0].size(), 3u);
  EXPECT_NEAR(m[0][0], 0.0, 1e-6);
  EXPECT_NEAR(m[0][1], 1.0, 1e-6);
  EXPECT_NEAR(m[0][2], 0.5, 1e-6);
  EXPECT_EQ(t[0], (std::vector<double>{1000, 6000, 9000}));
  EXPECT_DOUBLE_EQ(h[0][1], 1.5);
  const double expected = *NPartlib::StokesDiameter(1.5, 6000, liquid.GetDensityAt(30.0).GetValue(),
                                          liquid.GetViscosityAt(30.0).GetValue(), sample.Density.GetValue());
  EXPECT_DOUBLE_EQ(d[0][1], expected);

  CVedezeCollectedData::Series sizes, finer;
  data.BuildSmoothedSeries(sample, liquid, sizes, finer);
  ASSERT_EQ(sizes.size(), 3u);
  // The flat end left off, sizes falling, the fraction finer.
  EXPECT_EQ(sizes[0], (std::vector<double>{4, 3, 2, 1}));
  ASSERT_EQ(finer[0].size(), 4u);
  EXPECT_NEAR(finer[0][1], 0.8, 1e-12);
  EXPECT_NEAR(finer[0][3], 0.1, 1e-12);
  EXPECT_TRUE(sizes[1].empty());
  // Stops before the first later class that equals the first one.
  EXPECT_EQ(sizes[2], std::vector<double>{3});
  EXPECT_NEAR(finer[2][0], 0.7, 1e-12);
}

namespace {

std::vector<const CReportTableData*> ReportTables(CCoordSubset& record, CReportItem** returned = nullptr) {
  static CReportModel model(CStr(u"Sample"));
  auto page = model.AddPage(CStr(u"Sample"));
  static std::vector<std::shared_ptr<CReportPageData>> kept;
  kept.push_back(page);
  CReportItem* last = record.AddReportTable(&model, page.get());
  if (returned) *returned = last;
  std::vector<const CReportTableData*> out;
  for (size_t i = 0; i < page->GetItemCount(); ++i)
    if (auto* t = dynamic_cast<const CReportTableData*>(page->GetItem(i))) out.push_back(t);
  return out;
}

}  // namespace

TEST(ParticleCollectedData, ReportTables) {
  // Nothing to show: no tables, the anchor returned.
  CVedezeCollectedData none;
  CReportItem* last = nullptr;
  EXPECT_TRUE(ReportTables(none, &last).empty());

  const SParts parts;
  CVedezeCollectedData data;
  ASSERT_TRUE(ReadInto(data, Fixture(parts, 6, 3, 0.5)));
  data.SetTableForm(0);
  const auto tables = ReportTables(data, &last);
  // The analysis data, a row per test, the report text and origin, the
  // merge flag and table, and one table per test.
  ASSERT_EQ(tables.size(), 7u);
  EXPECT_EQ(tables[0]->GetColumn(1)->GetCellText(0), CStr(u"Quartz"));
  EXPECT_EQ(tables[0]->GetColumn(1)->GetCellText(1), CStr(u"Water"));
  ASSERT_EQ(tables[1]->GetColumnCount(), 5u);
  EXPECT_EQ(tables[1]->GetColumn(0)->GetData()->GetCount(), 2u);
  EXPECT_EQ(tables[1]->GetColumn(0)->GetCellText(1), CStr(u"2"));
  EXPECT_EQ(tables[2]->GetColumn(1)->GetCellText(0), CStr(u"Lot 12"));
  EXPECT_EQ(tables[4]->GetColumnCount(), 6u) << "the merge table in its point form";
  EXPECT_EQ(tables[6]->GetColumnCount(), 6u);
  EXPECT_EQ(last, tables[6]) << "the last table is the new anchor";

  // Form 1: each test's table is read at the user's selected sieves, one row
  // per sieve, with their designations.
  data.SetTableForm(1);
  plat::testing::TempDir dir;
  CFileManager::Create(CStr(u"Zadoravo"));
  const CSelectedSieves sieves =
      CParticleAppData::Install(CFileSpec::FromNative(dir.File("zadoravo.ini")), CFileSpec::FromNative(dir.File("") + "/"))
          .GetSelectedSieves();
  ASSERT_GT(sieves.GetCount(), 2u);
  const auto sieved = ReportTables(data);
  ASSERT_EQ(sieved.size(), 7u);
  for (size_t t : {5u, 6u}) {
    ASSERT_EQ(sieved[t]->GetColumnCount(), 3u);
    EXPECT_EQ(sieved[t]->GetColumn(0)->GetData()->GetCount(), sieves.GetCount()) << t;
    EXPECT_EQ(sieved[t]->GetColumn(0)->GetCellText(0), sieves.GetName(0));
  }
  CParticleAppData::UninstallForTests();
  CFileManager::Destroy();

  CEnteredData entered;
  entered.GetTable().Clear();
  EXPECT_TRUE(ReportTables(entered).empty());
  entered.SetDefaultTable();
  entered.TableForm = 0;
  const auto two = ReportTables(entered);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1]->GetColumn(0)->GetData()->GetCount(), 1u) << "two points over three pairs: 1, 1, 0";
}
