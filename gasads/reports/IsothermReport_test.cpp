#include "gasads/reports/IsothermReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

#include "core/StreamUtil.h"
#include "documents/SubsetOptions.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "gasads/reports/OptionsReport.h"
#include "gasads/reports/SampleLogReport.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

namespace {

// A sample whose report options hold an isotherm and a BET report type.
class CIsoSample : public CGadSampleSource {
 public:
  explicit CIsoSample(const std::string& name, bool withBET = true) : name_(name) {
    prototypes_.SetOwnsItems(1);
    prototypes_.Add(new CIsothermReportType(static_cast<CCoordSubset*>(nullptr)));
    if (withBET) prototypes_.Add(new CBETReportType(static_cast<CCoordSubset*>(nullptr)));
    options_ = std::make_unique<CGasAdsReportOpt>(prototypes_, nullptr, false);
  }
  CFileSpec GetFileSpec() const override { return CFileSpec::FromNative("/data/" + name_ + ".SMP"); }
  CStr GetDescription() const override { return CStr::FromUtf8(name_); }
  CReportOptionsBase* GetReportOptions() const override { return options_.get(); }
  const CReportListBase* GetReportList() const override { return options_->GetReportList(); }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }

  CIsothermReportType& Iso() {
    return *dynamic_cast<CIsothermReportType*>(options_->GetReportList()->FindById(CIsothermReportType::kListId));
  }

  // Adsorption points (relative pressure, quantity) then desorption points.
  std::shared_ptr<GAD> MakeData(const std::vector<std::pair<double, double>>& ads,
                                const std::vector<std::pair<double, double>>& des = {}) {
    auto gad = std::make_shared<GAD>(*this);
    CPressureTable rows(options_->GetReportList());
    for (const auto& p : ads) rows.Add(CPressureData(p.first * 760.0, p.first, p.second, 0));
    for (const auto& p : des) rows.Add(CPressureData(p.first * 760.0, p.first, p.second, 0));
    gad->CopyRows(rows);
    gad->adsorptionCount = static_cast<uint16_t>(ads.size());
    gad->desorptionCount = static_cast<uint16_t>(des.size());
    return gad;
  }

 private:
  std::string name_;
  CReportListBase prototypes_;
  std::unique_ptr<CGasAdsReportOpt> options_;
};

const std::vector<std::pair<double, double>> kAds = {{0.05, 100}, {0.1, 120}, {0.3, 150}, {0.6, 200}, {0.95, 400}};
const std::vector<std::pair<double, double>> kDes = {{0.8, 390}, {0.5, 300}, {0.2, 160}};

bool HasMessage(const CReport& r, unsigned id) {
  const CStr text(id);
  for (const CStr& m : r.GetMessages())
    if (m.Std().find(text.Std()) != std::u16string::npos) return true;
  return false;
}

void PutTitles(std::ostream& os) { os << std::string(80 * 2 + 8, '\0'); }

void PutPlot(std::ostream& os, uint16_t overlay, double xMax) {
  CPlotData p;
  p.SetFlag(kPlotAllDataSets, overlay);
  p.Corner(kPlotMaxCorner) = CQdPoint(xMax, 500);
  SStreamRef ref(&os);
  ::Serialize(ref, static_cast<CDataContainer&>(p));
}

}  // namespace

TEST(IsothermReport, CurrentRecordRoundTripsAndEveryCutFails) {
  CIsothermReportType a(static_cast<CCoordSubset*>(nullptr));
  a.plots[2].SetFlag(kPlotAllDataSets, 1);
  a.plots[4].Corner(kPlotMaxCorner) = CQdPoint(12, 3000);
  a.tabular = {0, 1, 1};
  a.basis = CIsothermReportType::kPerAreaEntered;
  a.enteredArea = DSurfaceArea(812.5);
  a.branches = {1, 0};
  a.pages = {1, 0, 1, 0, 1, 0};
  a.molecularWeight = DAdsorbateMolWeight(39.948);
  a.interPlotType = 2;
  std::stringstream bytes;
  ASSERT_TRUE(a.Save(bytes));
  CIsothermReportType b(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(b.Load(bytes));
  EXPECT_EQ(b.plots[2].GetFlag(kPlotAllDataSets), 1);
  EXPECT_EQ(b.plots[4].GetCorner(kPlotMaxCorner), CQdPoint(12, 3000));
  EXPECT_EQ(b.tabular, a.tabular);
  EXPECT_EQ(b.basis, a.basis);
  EXPECT_EQ(b.enteredArea.GetValue(), 812.5);
  EXPECT_EQ(b.branches, a.branches);
  EXPECT_EQ(b.pages, a.pages);
  EXPECT_EQ(b.molecularWeight.GetValue(), 39.948);
  EXPECT_EQ(b.interPlotType, 2);
  EXPECT_FALSE(b.IsOldFormat());
  EXPECT_TRUE(b.HasOutputSelected());

  const std::string whole = bytes.str();
  for (size_t n = 0; n + 1 < whole.size(); n += 5) {
    std::stringstream cut(whole.substr(0, n));
    CIsothermReportType r(static_cast<CCoordSubset*>(nullptr));
    EXPECT_FALSE(r.Load(cut)) << n;
  }
  // A version the reader does not know is refused.
  std::string newer = whole;
  newer[0] = 8;
  std::stringstream s8(newer);
  CIsothermReportType r8(static_cast<CCoordSubset*>(nullptr));
  EXPECT_FALSE(r8.Load(s8));
}

TEST(IsothermReport, OlderRecordVersions) {
  // Version 1: the linear flag without the legacy flag meant the
  // logarithmic plot, which takes the linear plot's settings.
  {
    std::stringstream v1;
    v1.put(1);
    PutTitles(v1);
    zad::WriteLE<uint16_t>(v1, 0);
    PutPlot(v1, 1, 0.7);
    for (uint16_t f : {1, 0, 1, 1}) zad::WriteLE<uint16_t>(v1, f);
    CIsothermReportType r(static_cast<CCoordSubset*>(nullptr));
    r.interPlotType = 2;
    ASSERT_TRUE(r.Load(v1));
    EXPECT_EQ(r.branches, (std::array<uint16_t, 2>{1, 0}));
    EXPECT_EQ(r.pages, (std::array<uint16_t, 6>{1, 0, 1, 0, 0, 0}));
    EXPECT_EQ(r.plots[1].GetCorner(kPlotMaxCorner).x, 0.7);
    EXPECT_EQ(r.plots[1].GetFlag(kPlotAllDataSets), 1);
    EXPECT_EQ(r.interPlotType, 0);
    EXPECT_TRUE(r.IsOldFormat());
  }
  // Version 2: per gram, tabular flags 1 0 0, pages 3-5 off; the entered
  // area and the molecular weight stay as they were.
  {
    std::stringstream v2;
    v2.put(2);
    PutTitles(v2);
    PutPlot(v2, 0, 0.9);
    PutPlot(v2, 0, 0.8);
    for (uint16_t f : {1, 1}) zad::WriteLE<uint16_t>(v2, f);
    for (uint16_t f : {0, 1, 1}) zad::WriteLE<uint16_t>(v2, f);
    CIsothermReportType r(static_cast<CCoordSubset*>(nullptr));
    r.basis = 2;
    r.tabular = {0, 1, 1};
    r.enteredArea = DSurfaceArea(55);
    r.molecularWeight = DAdsorbateMolWeight(44);
    ASSERT_TRUE(r.Load(v2));
    EXPECT_EQ(r.basis, 0);
    EXPECT_EQ(r.tabular, (std::array<uint16_t, 3>{1, 0, 0}));
    EXPECT_EQ(r.pages, (std::array<uint16_t, 6>{0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(r.enteredArea.GetValue(), 55);
    EXPECT_EQ(r.molecularWeight.GetValue(), 44);
    EXPECT_EQ(r.plots[1].GetCorner(kPlotMaxCorner).x, 0.8);
  }
  // Version 3: four plots, two tabular flags, basis and area, five pages.
  {
    std::stringstream v3;
    v3.put(3);
    PutTitles(v3);
    for (int i = 0; i < 4; ++i) PutPlot(v3, 0, 0.5 + i * 0.1);
    for (uint16_t f : {0, 1}) zad::WriteLE<uint16_t>(v3, f);
    zad::WriteLE<uint16_t>(v3, 2);
    zad::WriteLE<double>(v3, 321.0);
    for (uint16_t f : {1, 1}) zad::WriteLE<uint16_t>(v3, f);
    for (uint16_t f : {1, 0, 0, 1, 1}) zad::WriteLE<uint16_t>(v3, f);
    CIsothermReportType r(static_cast<CCoordSubset*>(nullptr));
    r.tabular = {1, 1, 1};
    r.molecularWeight = DAdsorbateMolWeight(44);
    ASSERT_TRUE(r.Load(v3));
    EXPECT_EQ(r.tabular, (std::array<uint16_t, 3>{0, 1, 0}));
    EXPECT_EQ(r.basis, 2);
    EXPECT_EQ(r.enteredArea.GetValue(), 321.0);
    EXPECT_EQ(r.pages, (std::array<uint16_t, 6>{1, 0, 0, 1, 1, 0}));
    EXPECT_EQ(r.molecularWeight.GetValue(), 44);
    EXPECT_DOUBLE_EQ(r.plots[3].GetCorner(kPlotMaxCorner).x, 0.8);
  }
}

TEST(IsothermReport, OldSettingsConverterOffsets) {
  CIsothermReportType r(static_cast<CCoordSubset*>(nullptr));
  std::unique_ptr<COldReportConverter> conv(r.CreateOldSettingsConverter());
  ASSERT_NE(conv, nullptr);
  {
    std::vector<uint8_t> block(8500, 0);
    block[8464] = 1;
    conv->ConvertLayout1(nullptr, block);
    EXPECT_EQ(r.pages[0], 1);
    EXPECT_EQ(r.pages[1], 1);
    EXPECT_EQ(r.pages[2], 0);
    EXPECT_EQ(r.plots[0].GetFlag(kPlotAllDataSets), 0);
  }
  {
    std::vector<uint8_t> block(80, 0);
    block[36] = 0;
    block[37] = 1;
    block[47] = 0;
    block[64] = 1;  // symbols only
    const float ranges[] = {0.1f, 0.9f, 0, 0};
    std::memcpy(block.data() + 48, ranges, 16);
    conv->ConvertLayout2(nullptr, block, nullptr);
    EXPECT_EQ(r.pages, (std::array<uint16_t, 6>{0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(r.branches, (std::array<uint16_t, 2>{1, 0}));
    EXPECT_EQ(r.plots[0].GetFlag(kPlotFirstBranch), 0);
    EXPECT_EQ(r.plots[0].GetFlag(kPlotSecondBranch), 1);
    EXPECT_EQ(r.plots[1].GetFlag(kPlotAutoX), 0);
    EXPECT_EQ(r.plots[1].GetFlag(kPlotAutoY), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(r.plots[1].GetCorner(kPlotMaxCorner).x), 0.9f);
  }
  {
    std::vector<uint8_t> block(60, 0);
    block[25] = 1;
    block[26] = 0;
    block[50] = 1;  // desorption only
    block[51] = 2;  // lines only
    conv->ConvertLayout3(nullptr, block, nullptr);
    EXPECT_EQ(r.pages, (std::array<uint16_t, 6>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.branches, (std::array<uint16_t, 2>{0, 1}));
    EXPECT_EQ(r.plots[0].GetFlag(kPlotFirstBranch), 1);
    EXPECT_EQ(r.plots[0].GetFlag(kPlotSecondBranch), 0);
    // A short block reads zeros, never past its end.
    conv->ConvertLayout3(nullptr, std::span<const uint8_t>(block.data(), 10), nullptr);
    EXPECT_EQ(r.branches, (std::array<uint16_t, 2>{1, 0}));
  }
  r.PresetForHighPressureImport(false);
  EXPECT_EQ(r.pages, (std::array<uint16_t, 6>{1, 0, 0, 1, 1, 0}));
  EXPECT_EQ(r.interPlotType, 1);
}

TEST(IsothermReport, RunPagesAndGraphsOfOneSample) {
  CIsoSample sample("MCM");
  CIsothermReportType& iso = sample.Iso();
  GADList data{sample.MakeData(kAds, kDes)};
  ASSERT_TRUE(iso.DoPlotReport(data, iso.GetDataSetCount(data)));
  // No compressibility table: the data set's message says so.
  EXPECT_TRUE(HasMessage(iso, CIsothermReportType::IDS_NO_COMPRESSIBILITY));
  EXPECT_TRUE(iso.HasFailed());
  ASSERT_EQ(iso.GetSelectedOutputCount(), 7);
  EXPECT_EQ(iso.GetPageTitle(1), CStr(5489u));
  EXPECT_EQ(iso.GetPageTitle(6), CStr(8123u));
  EXPECT_EQ(iso.GetPageTitle(7), CStr(5488u) + u" Unknown");

  CReportPageData tab(CStr(u"t"));
  auto* table = dynamic_cast<CReportTableData*>(iso.BuildPage(1, tab, data, nullptr));
  ASSERT_NE(table, nullptr);
  ASSERT_GT(table->GetColumnCount(), 2u);
  EXPECT_EQ(table->GetColumn(0)->GetData()->GetCount(), kAds.size() + kDes.size());

  CReportPageData lin(CStr(u"l"));
  auto* graph = dynamic_cast<CReportGraphData*>(iso.BuildPage(2, lin, data, nullptr));
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->GetCurves().size(), 2u);
  EXPECT_EQ(graph->GetCurve(0)->GetXData()->GetCount(), kAds.size());
  EXPECT_EQ(graph->GetCurve(1)->GetXData()->GetCount(), kDes.size());
  // One colour for both branches of a single sample, the desorption paled.
  EXPECT_EQ(graph->GetCurve(1)->GetLineColor(), PaleColor(graph->GetCurve(0)->GetLineColor(), 0.5f));

  // Composition plot: weight percent against pressure, not smoothed.
  iso.molecularWeight = DAdsorbateMolWeight(28.0134);
  CReportPageData comp(CStr(u"c"));
  auto* pc = dynamic_cast<CReportGraphData*>(iso.BuildPage(6, comp, data, nullptr));
  ASSERT_NE(pc, nullptr);
  const CReportGraphCurve* first = pc->GetCurve(0);
  EXPECT_NEAR(first->GetXData()->GetNumbers()[0], 100 / 22414.0 * 28.0134 * 100, 1e-9);
  EXPECT_NEAR(first->GetYData()->GetNumbers()[0], 0.05 * 760, 1e-9);
}

// Each tabular option adds its own column, and only its own.
TEST(IsothermReport, TabularOptionsChooseTheirColumns) {
  CIsoSample sample("MCM");
  CIsothermReportType& iso = sample.Iso();
  GADList data{sample.MakeData(kAds, kDes)};
  ASSERT_TRUE(iso.DoPlotReport(data, iso.GetDataSetCount(data)));
  auto columns = [&](std::array<uint16_t, 3> tabular) {
    iso.tabular = tabular;
    CReportPageData tab(CStr(u"t"));
    auto* table = dynamic_cast<CReportTableData*>(iso.BuildPage(1, tab, data, nullptr));
    return table ? static_cast<int>(table->GetColumnCount()) : -1;
  };
  const int none = columns({0, 0, 0});
  ASSERT_GT(none, 0);
  EXPECT_EQ(columns({1, 0, 0}), none + 1) << "elapsed time";
  EXPECT_EQ(columns({0, 1, 0}), none + 1) << "interval";
  EXPECT_EQ(columns({0, 0, 1}), none + 1) << "weight percent";
  EXPECT_EQ(columns({1, 1, 1}), none + 3);
}

TEST(IsothermReport, DesorptionOnlyWithOneDesorptionPointDrawsNothing) {
  CIsoSample sample("ONE");
  CIsothermReportType& iso = sample.Iso();
  iso.branches = {0, 1};
  GADList data{sample.MakeData(kAds, {{0.5, 300}})};
  iso.ClearMessages();
  ASSERT_TRUE(iso.DoPlotReport(data, 1));
  EXPECT_FALSE(iso.HasSomethingToPlot());
  // Only the tabular page and the messages page (the 1055 note).
  EXPECT_EQ(iso.GetSelectedOutputCount(), 2);
  EXPECT_FALSE(HasMessage(iso, CIsothermReportType::IDS_NO_COMPRESSIBILITY));
}

TEST(IsothermReport, AreaFactorLeavesOutOverlaysWithoutAUsableArea) {
  CIsoSample sample("S"), good("GOOD"), zero("ZERO"), nan("NAN"), noBet("NOBET", false);
  CIsothermReportType& iso = sample.Iso();
  iso.basis = CIsothermReportType::kPerAreaEntered;
  iso.enteredArea = DSurfaceArea(500);
  iso.plots[0].SetFlag(kPlotAllDataSets, 1);
  good.Iso().basis = CIsothermReportType::kPerAreaEntered;
  good.Iso().enteredArea = DSurfaceArea(250);
  zero.Iso().basis = CIsothermReportType::kPerAreaEntered;
  zero.Iso().enteredArea = DSurfaceArea(0);
  nan.Iso().basis = CIsothermReportType::kPerAreaEntered;
  nan.Iso().enteredArea = DSurfaceArea(std::numeric_limits<double>::quiet_NaN());
  noBet.Iso().basis = CIsothermReportType::kPerAreaBET;
  GADList data{sample.MakeData(kAds), good.MakeData(kAds), zero.MakeData(kAds), nan.MakeData(kAds),
               noBet.MakeData(kAds)};
  struct SCase {
    size_t index;
    bool ok;
    double factor;
  } cases[] = {{0, true, 1 / 500.0}, {1, true, 1 / 250.0}, {2, false, 0}, {3, false, 0}, {4, false, 0}};
  for (const SCase& c : cases) {
    double f = -1;
    EXPECT_EQ(iso.GetAreaFactor(data, c.index, f), c.ok) << c.index;
    EXPECT_EQ(f, c.factor) << c.index;
  }
  ASSERT_EQ(iso.GetDataSetCount(data), 5);
  ASSERT_TRUE(iso.DoPlotReport(data, 5));
  size_t named = 0;
  for (const CStr& m : iso.GetMessages())
    if (m.Std().rfind(CStr(5483u).Std(), 0) == 0) ++named;
  EXPECT_EQ(named, 3u);
  CReportPageData page(CStr(u"g"));
  auto* graph = dynamic_cast<CReportGraphData*>(iso.BuildGraphPage(page, data, nullptr, iso.plots[0], 1));
  ASSERT_NE(graph, nullptr);
  // The sample and the good overlay, adsorption branch each (no desorption).
  ASSERT_EQ(graph->GetCurves().size(), 2u);
  EXPECT_NEAR(graph->GetCurve(1)->GetYData()->GetNumbers()[0], 100 / 250.0, 1e-12);
  // Per gram: every data set normalises by 1.
  iso.basis = CIsothermReportType::kPerGram;
  double f = 0;
  EXPECT_TRUE(iso.GetAreaFactor(data, 2, f));
  EXPECT_EQ(f, 1);
}

TEST(IsothermReport, NoDataSetAndMonotonyCheck) {
  CIsothermReportType iso(static_cast<CCoordSubset*>(nullptr));
  GADList none;
  EXPECT_FALSE(iso.DoPlotReport(none, 0));
  ASSERT_FALSE(iso.GetMessages().empty());
  EXPECT_EQ(iso.GetMessages()[0], CStr(u"1056-  INTERNAL: no GADs in CIsothermReportType::DoPlotReport."));

  CIsoSample sample("MONO");
  GADList rising{sample.MakeData(kAds, kDes)};
  EXPECT_FALSE(sample.Iso().CheckMonotony(rising, nullptr));
  GADList falling{sample.MakeData({{0.1, 100}, {0.2, 90}})};
  EXPECT_TRUE(sample.Iso().CheckMonotony(falling, nullptr));
  // A desorption point that rises again is a problem too.
  GADList bump{sample.MakeData(kAds, {{0.8, 390}, {0.5, 420}})};
  EXPECT_TRUE(sample.Iso().CheckMonotony(bump, nullptr));
}

// The desorption check's allowance by the instrument's option and the
// sample mass: the first option that is on chooses (A, B, C).
TEST(IsothermReport, DesorptionAllowanceByInstrumentAndMass) {
  struct SCase {
    const char* what;
    std::vector<std::pair<int, bool>> flags;
    double mass, r, allowance;
  } cases[] = {
      {"no option: exact agreement", {}, 2, 0.2, 0},
      {"1055", {{1055, true}}, 1, 0.2, 0.2 * 2 * 0.026 + 0.012},
      {"1056 over a 0.5 g sample", {{1056, true}}, 0.5, 0.1, 0.1 * 2 * 0.5 / 0.5 + 0.3 / 0.5},
      {"1057 before 1056", {{1056, true}, {1057, true}}, 1, 0.3, 0.3 * 2 * 0.167 + 0.078},
      {"1054", {{1054, true}}, 1, 0.2, 0.2 * 0.6 + 0.2},
      {"1058 as 1054", {{1058, true}}, 2, 0.2, (0.2 * 0.6 + 0.2) / 2},
      {"an option that is off does not count", {{1057, false}, {1055, true}}, 1, 0, 0.012},
      {"no mass counts as 1 g", {{1054, true}}, 0, 0.2, 0.2 * 0.6 + 0.2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    const CSubsetOptions options = CSubsetOptions::FromFlags(c.flags);
    EXPECT_NEAR(CIsothermReportType::DesorptionAllowance(options, c.mass, c.r), c.allowance, 1e-12);
  }
}

TEST(IsothermReport, PoReadingsJudged) {
  const struct {
    std::vector<double> readings;
    bool byTable;
    int verdict;
  } cases[] = {
      {{}, true, 0},
      {{760, 761, 759}, true, 0},
      {{760, 790}, true, 2},               // 2 % from the mean
      {{760, 1200}, true, 1},              // above the table's last pressure
      {{760, 1200}, false, 2},             // range not judged by the table
      {{0, 0}, true, 1},                   // a mean of 0 is out of range, not a division
      {{-5, 2}, false, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CIsothermReportType::JudgePoReadings(c.readings, 100, 1000, c.byTable), c.verdict) << c.readings.size();
}

TEST(IsothermReport, TabularRowsInterleavePoReadingsByMinute) {
  using P = CIsothermReportType::STabularPoint;
  const std::vector<P> points = {{0.1, 76, 100, 5}, {0.2, 152, 120, 12}, {0.3, 228, 130, 20}};
  // Readings at minutes 0, 5 (the first point's minute), 8, and 30 (after
  // the last point).
  const std::vector<double> po = {760, 761, 762, 763};
  const std::vector<uint32_t> ms = {0, 5 * 60000, 8 * 60000 + 59999, 30 * 60000};
  const auto rows = CIsothermReportType::TabularRows(points, po, ms, false, 0.5, 28);
  ASSERT_EQ(rows.size(), 5u);
  // Minute 0: a Po row of its own, no elapsed time, no interval.
  EXPECT_TRUE(std::isnan(rows[0].relative));
  EXPECT_EQ(rows[0].po, 760);
  EXPECT_EQ(rows[0].elapsed, CStr());
  EXPECT_EQ(rows[0].interval, CStr());
  // The first point carries the reading of its own minute.
  EXPECT_EQ(rows[1].relative, 0.1);
  EXPECT_EQ(rows[1].po, 761);
  EXPECT_EQ(rows[1].quantity, 50);
  EXPECT_NEAR(rows[1].weightPercent, 50 / 22414.0 * 28 * 100, 1e-12);
  EXPECT_EQ(rows[1].elapsed, CStr(u"00:05"));
  EXPECT_EQ(rows[1].interval, CStr(u"0005"));
  // Minute 8 comes before the second point; the previous Po minute is 0,
  // so its interval is empty.
  EXPECT_EQ(rows[2].po, 762);
  EXPECT_EQ(rows[2].interval, CStr());
  EXPECT_EQ(rows[3].interval, CStr(u"0004"));
  EXPECT_TRUE(std::isnan(rows[3].po));
  // The reading after the last point is not shown.
  EXPECT_EQ(rows[4].relative, 0.3);
  EXPECT_TRUE(std::isnan(rows[4].po));
  // An imported analysis lists every reading before the first point.
  const auto imported = CIsothermReportType::TabularRows(points, po, ms, true, 1, 28);
  ASSERT_EQ(imported.size(), 7u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isnan(imported[static_cast<size_t>(i)].relative)) << i;
}

TEST(IsothermReport, HoursAndMinutes) {
  EXPECT_EQ(CIsothermReportType::FormatHoursMinutes(0), CStr());
  EXPECT_EQ(CIsothermReportType::FormatHoursMinutes(5), CStr(u"00:05"));
  EXPECT_EQ(CIsothermReportType::FormatHoursMinutes(125), CStr(u"02:05"));
}

// ---- the options and sample-log report types -------------------------------

TEST(TextReports, StoredVersions) {
  auto load = [](CReportType& r, const std::string& bytes) {
    std::stringstream s(bytes);
    return r.Load(s);
  };
  std::string titles(80 * 2 + 8, '\0');
  std::string off("\0\0", 2), on("\1\0", 2);
  // Options v3, v2 (titles first), v1 (titles, legacy destination block).
  std::string list;
  list += '\0';
  list += std::string("\x02\0\0\0", 4);  // count 2, a u16
  list += std::string(80 * 3, 'x');      // three 80-byte narrow texts
  struct SCase {
    std::string bytes;
    bool ok;
    uint16_t value;
  } options[] = {
      {std::string("\3", 1) + off, true, 0},
      {std::string("\2", 1) + titles + off, true, 0},
      {std::string("\1", 1) + titles + list + off, true, 0},
      {std::string("\1", 1) + titles + list.substr(0, 100), false, 1},
      {std::string("\4", 1) + off, false, 1},
  };
  for (const SCase& c : options) {
    COptionsReportType r(static_cast<CCoordSubset*>(nullptr));
    EXPECT_EQ(load(r, c.bytes), c.ok) << c.bytes.size();
    if (c.ok) { EXPECT_EQ(r.output[0], c.value); }
    EXPECT_EQ(r.GetSelectedOutputCount(), r.output[0] ? 1 : 0);
  }
  SCase logs[] = {
      {std::string("\2", 1) + off, true, 0},
      {std::string("\1", 1) + titles + off, true, 0},
      {std::string("\3", 1) + on, false, 1},
  };
  for (const SCase& c : logs) {
    CSmpLogReportType r(static_cast<CCoordSubset*>(nullptr));
    EXPECT_EQ(load(r, c.bytes), c.ok) << c.bytes.size();
    if (c.ok) { EXPECT_EQ(r.output[0], c.value); }
  }
  // Written: the version byte and the flag.
  CSmpLogReportType fresh(static_cast<CCoordSubset*>(nullptr));
  std::stringstream out;
  ASSERT_TRUE(fresh.Save(out));
  EXPECT_EQ(out.str().substr(0, 3), std::string("\2\1\0", 3));
  GADList none;
  EXPECT_FALSE(fresh.DoPlotReport(none, 0));
  EXPECT_EQ(fresh.GetMessages().back(),
            CStr(u"1001-  INTERNAL ERROR: No sample data items passed to class SmpLogReportType"));
}

// ---- quantities ------------------------------------------------------------

TEST(GasAdsReportQuantities, Descriptors) {
  struct SCase {
    const CFmtNum& fmt;
    double min, max, def;
    int editWidth, decimals, notation, displayWidth;
  } cases[] = {
      {MolecularDiameterFmt(), 1.0, 99999.999, 1.0, 9, 3, 0, 0},
      {HKEnteredIPFmt(), 1e-46, 9.99e-40, 1e-43, 10, 3, 1, 10},
      {HKParamDensityFmt(), 1e13, 9.99e15, 1e14, 10, 3, 1, 10},
      {TemperatureDifferenceCelciusFmt(), -10, 10, 0, 6, 3, 0, 6},
      {DFTVolRelErrorFmt(), -9.999999, 9.999999, 0, 10, 6, 0, 10},
      {PoreWidthFmt(), 0.01, 10000, 0.01, 8, 2, 0, 8},
      {PressureAbsHighFmt(), 0, 7500, 760, 11, 6, 0, 0},
      {TemperatureFmt(), 10, 50, 25, 5, 2, 0, 0},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(c.fmt.minimum, c.min);
    EXPECT_EQ(c.fmt.maximum, c.max);
    EXPECT_EQ(c.fmt.defaultValue, c.def);
    EXPECT_EQ(c.fmt.editSpec.width, c.editWidth);
    EXPECT_EQ(c.fmt.editSpec.decimals, c.decimals);
    EXPECT_EQ(c.fmt.editSpec.notation, c.notation);
    EXPECT_EQ(c.fmt.displaySpec.width, c.displayWidth);
  }
  EXPECT_EQ(DPoreWidth().GetValue(), 0.01);
  EXPECT_EQ(DSurfaceEnergy().GetValue(), 0);
  EXPECT_EQ(HKParamDensityFmt().Format(1e14).Std().size(), 10u);
}
