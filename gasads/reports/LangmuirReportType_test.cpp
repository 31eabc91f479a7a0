#include "gasads/reports/LangmuirReportType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/StreamUtil.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "reports/framework/ReportGraphAxis.h"
#include "gasads/reports/LangmuirTestSupport.h"
#include "gasads/reports/LegacyReportSelection.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"
#include "tests/GasAdsRecordBytes.h"

using namespace modeltest;

namespace {

// V = Vm b P / (1 + b P) at n pressures from..to (mmHg).
std::vector<SAbsPoint> LangmuirIsotherm(double vm, double b, double from, double to, int n) {
  std::vector<SAbsPoint> out;
  for (int i = 0; i < n; ++i) {
    const double p = from + (to - from) * i / (n - 1);
    out.push_back({p, vm * b * p / (1 + b * p)});
  }
  return out;
}

struct SRun {
  CModelSample sample;
  std::shared_ptr<GAD> gad;
  GADList data;
  explicit SRun(const std::vector<SAbsPoint>& points) : gad(sample.MakeData(points)), data(bettest::DataSets(gad)) {}
  CLangmuirReportType& report() { return sample.Langmuir(); }
  bool run() { return report().DoPlotReport(data, report().GetDataSetCount(data)); }
};

size_t PointRows(CReportTableData* table) {
  return table && table->GetColumnCount() > 0 ? table->GetColumn(0)->GetData()->GetCount() : 0;
}

}  // namespace

TEST(LangmuirReportType, SyntheticIsothermGivesItsParametersBack) {
  SRun run(LangmuirIsotherm(100, 0.01, 10, 700, 15));
  ASSERT_TRUE(run.run());
  const CLangmuirReportType& r = run.report();
  EXPECT_NEAR(r.GetFit().slope, 0.01, 1e-12);
  EXPECT_NEAR(r.GetFit().intercept, 1.0, 1e-9);
  EXPECT_NEAR(r.GetFit().correlation, 1.0, 1e-12);
  EXPECT_NEAR(r.GetMonolayerCapacity(), 100, 1e-8);
  EXPECT_NEAR(r.GetConstant(), 0.01, 1e-12);
  // 4.353 m2/g per cm3 STP/g for nitrogen (0.162 nm2).
  EXPECT_NEAR(r.GetSurfaceArea(), 100 * 4.353, 0.05);
  EXPECT_NEAR(r.GetSurfaceAreaError(), 0, 1e-6);
  // The model reproduces every measured point.
  ASSERT_EQ(r.GetModelQuantities().size(), 15u);
  for (size_t i = 0; i < 15; ++i) EXPECT_NEAR(r.GetModelQuantities()[i], r.GetIsothermPoints()[i].y, 1e-9);
  EXPECT_FALSE(run.report().RunChecks(run.data));
  EXPECT_TRUE(r.IsResultsValid());
}

TEST(LangmuirReportType, ReferenceIsothermsMatchLinregress) {
  const auto goldens = Goldens();
  for (const char* file : {"NaY_N2_77.355.csv", "SiO2_N2_77.355.csv"}) {
    SCOPED_TRACE(file);
    const SGolden& g = goldens.at(std::string("langmuir,") + file);
    SRun run(ReferencePoints(file));
    ASSERT_TRUE(run.run());
    const CPointTableFit& fit = run.report().GetFit();
    EXPECT_EQ(run.report().GetUsedPoints().size(), static_cast<size_t>(g.n));
    EXPECT_NEAR(fit.slope, g.slope, 1e-9 * std::fabs(g.slope));
    EXPECT_NEAR(fit.intercept, g.intercept, 1e-9 * std::fabs(g.intercept));
    EXPECT_NEAR(fit.correlation, g.r, 1e-9);
    EXPECT_NEAR(fit.slopeError, g.slopeError, 1e-7 * g.slopeError);
    EXPECT_NEAR(fit.interceptError, g.interceptError, 1e-7 * g.interceptError);
    EXPECT_NEAR(run.report().GetMonolayerCapacity(), 1 / g.slope, 1e-6 / g.slope);
  }
}

// A point without adsorbed gas has no P/V: it must not enter the line as 0.
TEST(LangmuirReportType, ZeroQuantityIsLeftOut) {
  auto points = LangmuirIsotherm(100, 0.01, 10, 700, 10);
  SRun clean(points);
  ASSERT_TRUE(clean.run());
  points.insert(points.begin() + 3, SAbsPoint{150, 0});
  SRun withZero(points);
  ASSERT_TRUE(withZero.run());
  EXPECT_EQ(withZero.report().GetUsedPoints().size(), 10u);
  EXPECT_DOUBLE_EQ(withZero.report().GetFit().slope, clean.report().GetFit().slope);
  EXPECT_NEAR(withZero.report().GetFit().correlation, 1.0, 1e-12);
}

TEST(LangmuirReportType, FailedFits) {
  struct Case {
    const char* name;
    std::vector<SAbsPoint> points;
    unsigned message;
  } cases[] = {
      // Constant V: P/V = P/Vm, a zero intercept, no Langmuir constant.
      {"zero intercept", {{100, 50}, {200, 50}, {300, 50}, {400, 50}}, CLangmuirReportType::IDS_ZERO_LINE},
      // P/V the same everywhere: a zero slope, no monolayer capacity.
      {"zero slope", {{100, 10}, {200, 20}, {300, 30}, {400, 40}}, CLangmuirReportType::IDS_ZERO_LINE},
      {"one point", {{100, 10}}, CLangmuirReportType::IDS_TOO_FEW_POINTS},
      {"same pressures", {{100, 10}, {100, 11}, {100, 12}}, CLangmuirReportType::IDS_NO_FIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SRun run(c.points);
    EXPECT_FALSE(run.run());
    EXPECT_TRUE(HasMessage(run.report(), c.message));
    EXPECT_TRUE(run.report().HasFailed());
    EXPECT_FALSE(run.report().IsResultsValid());
    EXPECT_EQ(run.report().GetMonolayerCapacity(), 0);
    EXPECT_TRUE(run.report().RunChecks(run.data));
    // The failed sample's report is its messages page.
    EXPECT_EQ(run.report().PageKindOf(0), CLangmuirReportType::kMessagesKind);
  }
}

TEST(LangmuirReportType, ChecksJudgeTheSampleNotTheLastOverlay) {
  CModelSample sample("GOOD");
  CModelSample other("BAD");
  auto good = sample.MakeData(LangmuirIsotherm(100, 0.01, 10, 700, 10));
  // Falling P/V: a negative slope, so a negative Vm and area.
  auto bad = other.MakeData({{100, 5}, {200, 20}, {300, 60}, {400, 200}});
  GADList data{good, bad};
  CLangmuirReportType& r = sample.Langmuir();
  r.flags[CLangmuirReportType::kTransformOverlays] = 1;
  ASSERT_EQ(r.GetDataSetCount(data), 2);
  ASSERT_TRUE(r.DoPlotReport(data, 2));
  EXPECT_TRUE(r.IsDataSetFailed(1) || r.GetSurfaceArea() < 0);
  EXPECT_FALSE(r.RunChecks(data));
  EXPECT_NEAR(r.GetSurfaceArea(), 435.26, 0.05);
  // The overlay alone fails its checks, each with its own verdict.
  GADList alone{bad};
  EXPECT_TRUE(r.RunChecks(alone));
  CReportPageData page(CStr(u"v"));
  auto* table = dynamic_cast<CReportTableData*>(r.AddValidationDetails(page, alone, nullptr));
  ASSERT_NE(table, nullptr);
}

TEST(LangmuirReportType, ReportPressures) {
  // Two rows are too few: the measured points are used, with a note.
  {
    SRun run(LangmuirIsotherm(100, 0.01, 10, 700, 15));
    run.report().useReportPressures = 1;
    run.report().reportPressures.SetCount(2);
    ASSERT_TRUE(run.run());
    EXPECT_TRUE(HasMessage(run.report(), CLangmuirReportType::IDS_TABLE_SHORT));
    EXPECT_EQ(run.report().GetUsedPoints().size(), 15u);
  }
  // The default table (38 ... 228 mmHg) interpolates the isotherm.
  {
    SRun run(LangmuirIsotherm(100, 0.01, 10, 700, 40));
    run.report().useReportPressures = 1;
    ASSERT_TRUE(run.run());
    const auto& used = run.report().GetUsedPoints();
    ASSERT_EQ(used.size(), 6u);
    EXPECT_DOUBLE_EQ(used[0].x, 38);
    EXPECT_DOUBLE_EQ(used[5].x, 228);
    EXPECT_NEAR(run.report().GetMonolayerCapacity(), 100, 0.5);
  }
  // An isotherm that ends below the table's pressures cannot be read there.
  {
    SRun run(LangmuirIsotherm(100, 0.01, 10, 150, 10));
    run.report().useReportPressures = 1;
    EXPECT_FALSE(run.run());
    EXPECT_TRUE(HasMessage(run.report(), CLangmuirReportType::IDS_TABLE_OUTSIDE));
  }
}

TEST(LangmuirReportType, PagesAndFitRange) {
  SRun run(LangmuirIsotherm(100, 0.01, 10, 700, 15));
  CLangmuirReportType& r = run.report();
  r.outputs[CLangmuirReportType::kIsothermPage] = 1;
  // The last fitted pressure is exactly at the maximum: fitted and listed.
  r.SetFitRange(10, 404.2857142857143);
  ASSERT_TRUE(r.DoPlotReport(run.data, 1));
  EXPECT_EQ(r.GetSelectedOutputCount(), 3);
  CReportPageData results(CStr(u"r"));
  CReportTableData* points = dynamic_cast<CReportTableData*>(r.BuildPage(0, results, run.data, nullptr));
  EXPECT_EQ(PointRows(points), 9u);
  // A maximum a hair below that point leaves it out of the fit, but it
  // still shows as the bound and so stays listed.
  {
    const double slopeAll = r.GetFit().slope;
    r.SetFitRange(10, 404.2857142857143 - 1e-9);
    CReportPageData again(CStr(u"r2"));
    EXPECT_EQ(PointRows(dynamic_cast<CReportTableData*>(r.BuildPage(0, again, run.data, nullptr))), 9u);
    EXPECT_NEAR(r.GetFit().slope, slopeAll, 1e-9);
    r.SetFitRange(10, 404.2857142857143);
  }
  CReportPageData transform(CStr(u"t"));
  auto* graph = dynamic_cast<CReportGraphData*>(r.BuildPage(1, transform, run.data, nullptr));
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->GetCurves().size(), 1u);
  const CReportGraphCurve* curve = graph->GetCurve(0);
  ASSERT_NE(curve->GetFitLine(), nullptr);
  ASSERT_NE(curve->GetTwin(), nullptr);
  CReportPageData isotherm(CStr(u"i"));
  auto* iso = dynamic_cast<CReportGraphData*>(r.BuildPage(2, isotherm, run.data, nullptr));
  ASSERT_NE(iso, nullptr);
  CReportPageData options(CStr(u"o"));
  EXPECT_NE(r.AddReportTable(options, true, nullptr), nullptr);
}

// A manual range of the transform graph is stored in mmHg/(cm³/g STP), as
// its editor fields store it; the points are drawn in the user's kPa over
// mmol/g, and so is the range: on the report's page and on the editor's.
TEST(LangmuirReportType, AManualTransformRangeStandsInTheUnitsOfThePoints) {
  struct SChoice {
    std::shared_ptr<CUnitSelection> selection;
    int32_t before;
  } choices[] = {{UnitSelection_GasPressure(), UnitSelection_GasPressure()->GetCurrent()},
                 {UnitSelection_GasAdsorbed(), UnitSelection_GasAdsorbed()->GetCurrent()}};
  UnitSelection_GasPressure()->Select(32);  // kPa
  UnitSelection_GasAdsorbed()->Select(26);  // mmol/g
  // kPa per mmHg over mmol/g per cm³/g STP.
  const double factor = 0.1333224 * 22.4141;
  SRun run(LangmuirIsotherm(100, 0.01, 10, 700, 15));
  CLangmuirReportType& r = run.report();
  r.flags[CLangmuirReportType::kTransformAutoY] = 0;
  r.scales[CLangmuirReportType::kTransformY] = CQdPoint(0.5, 8);
  r.flags[CLangmuirReportType::kIsothermAutoY] = 0;
  r.scales[CLangmuirReportType::kIsothermY] = CQdPoint(10, 90);
  r.outputs[CLangmuirReportType::kIsothermPage] = 1;
  ASSERT_TRUE(r.DoPlotReport(run.data, 1));
  CReportPageData transform(CStr(u"t")), isotherm(CStr(u"i")), editor(CStr(u"e"));
  auto* graph = dynamic_cast<CReportGraphData*>(r.BuildPage(1, transform, run.data, nullptr));
  ASSERT_NE(graph, nullptr);
  auto* iso = dynamic_cast<CReportGraphData*>(r.BuildPage(2, isotherm, run.data, nullptr));
  ASSERT_NE(iso, nullptr);
  CReportGraphData* live = editor.AddGraph(nullptr, 75, 775);
  r.SetupEditorGraph(*live, run.data);
  r.FillEditorGraph(*live, run.data);
  for (CReportGraphData* g : {graph, live}) {
    const CReportGraphAxis* y = g->GetAxis(2);
    ASSERT_NE(y, nullptr);
    EXPECT_NEAR(y->GetRangeMin(), 0.5 * factor, 1e-9);
    EXPECT_NEAR(y->GetRangeMax(), 8 * factor, 1e-9);
    // The points' P/V as drawn: P in kPa over V in mmol/g.
    const CReportGraphCurve* c = g->GetCurve(0);
    ASSERT_GT(c->GetYData()->GetCount(), 0u);
    const double p = c->GetXData()->GetNumbers()[0], v = 100 * 0.01 * p / (1 + 0.01 * p);
    EXPECT_NEAR(y->ToDisplay(c->GetYData()->GetNumbers()[0]), p / v * factor, 1e-9);
    EXPECT_NE(y->FormatTitle(true).ToUtf8().find("kPa/(mmol/g)"), std::string::npos) << y->FormatTitle(true).ToUtf8();
  }
  // The isotherm graph's axis converts its stored range itself.
  EXPECT_NEAR(iso->GetAxis(2)->GetRangeMax(), 90 / 22.4141, 1e-9);
  // The options table lists the two manual ranges as the graphs show them,
  // with their units: 0.5 - 8 mmHg/(cm³/g STP) as kPa/(mmol/g), 10 - 90
  // cm³/g STP as mmol/g.
  CReportPageData options(CStr(u"o"));
  auto* table = dynamic_cast<CReportTableData*>(r.AddReportTable(options, true, nullptr));
  ASSERT_NE(table, nullptr);
  ASSERT_GE(table->GetColumnCount(), 2u);
  std::vector<std::string> ranges;
  for (size_t i = 0; i < table->GetColumn(1)->GetData()->GetCount(); ++i) {
    const std::string cell = table->GetColumn(1)->GetCellText(i).ToUtf8();
    if (cell.find(" - ") != std::string::npos) ranges.push_back(cell);
  }
  auto bounds = [](const std::string& cell, double& lo, double& hi) {
    std::istringstream in(cell);
    std::string dash;
    return static_cast<bool>(in >> lo >> dash >> hi);
  };
  bool transformRow = false, isothermRow = false;
  for (const std::string& cell : ranges) {
    double lo = 0, hi = 0;
    ASSERT_TRUE(bounds(cell, lo, hi)) << cell;
    if (cell.find("kPa/(mmol/g)") != std::string::npos) {
      transformRow = true;
      EXPECT_NEAR(lo, 0.5 * factor, 1e-5) << cell;
      EXPECT_NEAR(hi, 8 * factor, 1e-5) << cell;
    } else if (cell.find("mmol/g") != std::string::npos) {
      isothermRow = true;
      EXPECT_NEAR(lo, 10 / 22.4141, 0.01) << cell;
      EXPECT_NEAR(hi, 90 / 22.4141, 0.01) << cell;
    }
  }
  EXPECT_TRUE(transformRow && isothermRow) << ::testing::PrintToString(ranges);
  for (const SChoice& c : choices) c.selection->Select(c.before);
}

TEST(LangmuirReportType, RecordVersions) {
  CModelSample sample;
  CLangmuirReportType& a = sample.Langmuir();
  a.flags = {0, 1, 1, 0, 0, 1};
  a.outputs = {1, 0, 1, 0};
  a.scales[CLangmuirReportType::kIsothermY] = CQdPoint(5, 500);
  a.SetFitRange(20, 400);
  a.useReportPressures = 1;
  a.GetPressureRange().Set(5, 700, 0);
  std::stringstream bytes;
  ASSERT_TRUE(a.Save(bytes));
  CLangmuirReportType b(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(b.Load(bytes));
  EXPECT_EQ(b.flags, a.flags);
  EXPECT_EQ(b.outputs, a.outputs);
  EXPECT_EQ(b.scales[CLangmuirReportType::kIsothermY], CQdPoint(5, 500));
  EXPECT_EQ(b.fitMin, 20);
  EXPECT_EQ(b.fitMax, 400);
  EXPECT_EQ(b.useReportPressures, 1);
  EXPECT_EQ(b.GetPressureRange().GetUpper(), 700);
  ASSERT_EQ(b.reportPressures.GetCount(), 6);
  EXPECT_EQ(b.reportPressures.GetRow(5).Value(3), 228);
  std::stringstream again;
  ASSERT_TRUE(b.Save(again));
  EXPECT_EQ(again.str(), bytes.str());

  // Every cut of a stored record fails cleanly.
  const std::string whole = bytes.str();
  for (size_t n = 0; n < whole.size(); n += 7) {
    std::stringstream cut(whole.substr(0, n));
    CLangmuirReportType r(static_cast<CCoordSubset*>(nullptr));
    EXPECT_FALSE(r.Load(cut)) << n;
  }
}

TEST(LangmuirReportType, OldSettingsConverter) {
  CModelSample sample;
  CLangmuirReportType& r = sample.Langmuir();
  r.outputs[CLangmuirReportType::kIsothermPage] = 1;
  std::unique_ptr<COldReportConverter> converter(r.CreateOldSettingsConverter());
  EXPECT_EQ(r.outputs[CLangmuirReportType::kIsothermPage], 0);
  EXPECT_EQ(r.fitMax, 1000);
  std::vector<uint8_t> block(9000, 0);
  block[COldLangmuirReportConverter::kL1TransformPlot] = 1;
  converter->ConvertLayout1(nullptr, block);
  EXPECT_EQ(r.outputs[CLangmuirReportType::kTransformPage], 1);
  std::fill(block.begin(), block.end(), 0);
  block[COldLangmuirReportConverter::kL3Results] = 1;
  const float limits[] = {0, 0, 2, 8};
  std::memcpy(block.data() + COldLangmuirReportConverter::kL3Scales, limits, sizeof limits);
  converter->ConvertLayout3(nullptr, block, nullptr);
  EXPECT_EQ(r.outputs[CLangmuirReportType::kResultsPage], 1);
  EXPECT_EQ(r.outputs[CLangmuirReportType::kTransformPage], 0);
  EXPECT_EQ(r.flags[CLangmuirReportType::kTransformAutoX], 1);
  EXPECT_EQ(r.flags[CLangmuirReportType::kTransformAutoY], 0);
  EXPECT_EQ(r.scales[CLangmuirReportType::kTransformY], CQdPoint(2, 8));
  // A short block reads as zeros.
  converter->ConvertLayout2(nullptr, std::span<const uint8_t>(block.data(), 10), nullptr);
  EXPECT_EQ(r.outputs[CLangmuirReportType::kResultsPage], 0);
}

// Every stored version, put together from the record's layout: what each
// version stores, what the reader gives the fields it lacks, and the record
// written back in the current layout.
TEST(LangmuirReportType, EveryStoredVersionFromItsLayout) {
  using zadtest::CRecordBytes;
  using zadtest::Row;
  // The older records kept the report pressures in column 0.
  const std::vector<zadtest::SRowBytes> rows = {Row(55, 0), Row(66, 0), Row(77, 0), Row(88, 0)};
  std::vector<zadtest::SRowBytes> resetRows;
  for (double p : {38.0, 76.0, 114.0, 152.0, 190.0, 228.0}) resetRows.push_back(Row(p, 0));
  for (uint8_t v = 1; v <= 7; ++v) {
    SCOPED_TRACE(testing::Message() << "version " << int(v));
    const bool v4 = v >= 4, v5 = v >= 5;
    CRecordBytes r;
    r.U8(v);
    if (v < 7) r.Raw(zadtest::LegacyTitlesBytes(v == 1));
    if (v4) {
      for (uint16_t f : {0, 1, 1, 1, 0, 0}) r.U16(f);
      for (uint16_t o : {1, 0, 1, 9}) r.U16(o);
      r.Point(1, 2).Point(3, 4).Point(5, 6).Point(7, 8);
    } else {
      for (uint16_t f : {0, 0, 1}) r.U16(f);
      for (uint16_t o : {0, 1, 1}) r.U16(o);
      r.Point(1, 2).Point(3, 4);
    }
    if (v >= 2) r.Raw(zadtest::PressureTableBytes(rows));
    if (v5) r.Raw(zadtest::PressureRangeBytes(3, 333, 1));
    if (v == 5) r.Raw(zadtest::PressureRangeBytes(30, 300, 1));
    if (v >= 6) r.F64(11).F64(222);
    if (v5) r.U16(1);

    CLangmuirReportType x(static_cast<CCoordSubset*>(nullptr));
    x.Reset();
    std::stringstream in(r.Get());
    ASSERT_TRUE(x.Load(in));
    EXPECT_EQ(in.peek(), EOF) << "the whole record is read";
    // Before version 4 both graphs go back to their defaults and the
    // isotherm page is off.
    const std::array<uint16_t, 6> flags = v4 ? std::array<uint16_t, 6>{0, 1, 1, 1, 0, 0}
                                             : std::array<uint16_t, 6>{1, 1, 0, 0, 1, 1};
    const std::array<uint16_t, 4> outputs = v4 ? std::array<uint16_t, 4>{1, 0, 1, 0}
                                               : std::array<uint16_t, 4>{0, 1, 0, 0};
    EXPECT_EQ(x.flags, flags);
    EXPECT_EQ(x.outputs, outputs);
    EXPECT_EQ(x.scales[CLangmuirReportType::kTransformX], v4 ? CQdPoint(1, 2) : CQdPoint(0, 1000));
    EXPECT_EQ(x.scales[CLangmuirReportType::kIsothermY], v4 ? CQdPoint(7, 8) : CQdPoint(0, 1000));
    // Version 1 stores no report pressures: the table keeps what it held.
    ASSERT_EQ(x.reportPressures.GetCount(), v >= 2 ? 4 : 6);
    EXPECT_EQ(x.reportPressures.GetRow(1).Value(3), v >= 2 ? 66 : 76);
    EXPECT_EQ(x.GetPressureRange().GetLower(), v5 ? 3 : 10);
    EXPECT_EQ(x.GetPressureRange().GetUpper(), v5 ? 333 : 500);
    EXPECT_EQ(x.GetPressureRange().IsRelative(), 0) << "always absolute";
    EXPECT_EQ(x.fitMin, v == 5 ? 30 : v >= 6 ? 11 : 0);
    EXPECT_EQ(x.fitMax, v == 5 ? 300 : v >= 6 ? 222 : 1000);
    EXPECT_EQ(x.useReportPressures, v5 ? 1 : 0) << "not stored before version 5";

    CRecordBytes w;
    w.U8(7);
    for (uint16_t f : flags) w.U16(f);
    for (uint16_t o : outputs) w.U16(o);
    if (v4) {
      w.Point(1, 2).Point(3, 4).Point(5, 6).Point(7, 8);
    } else {
      for (int i = 0; i < 4; ++i) w.Point(0, 1000);
    }
    w.Raw(zadtest::PressureTableBytes(v >= 2 ? rows : resetRows));
    w.Raw(v5 ? zadtest::PressureRangeBytes(3, 333, 0) : zadtest::PressureRangeBytes(10, 500, 0));
    w.F64(x.fitMin).F64(x.fitMax).U16(x.useReportPressures);
    std::stringstream out;
    ASSERT_TRUE(x.Save(out));
    EXPECT_EQ(out.str(), w.Get());
  }
}

// The t-plot can take its total area from the sample's Langmuir settings.
TEST(LangmuirReportType, TPlotTakesTheLangmuirArea) {
  CModelSample sample;
  auto gad = sample.MakeData(ReferencePoints("MCM-41_N2_77.355.csv"));
  GADList data{gad};
  sample.Langmuir().SetFitRange(0, 300);
  CLangmuirReportType probe(static_cast<CCoordSubset*>(nullptr));
  const double area = probe.ComputeSurfaceArea(*gad);
  ASSERT_GT(area, 0);
  CTPlotReportType& t = sample.TPlot();
  t.totalAreaSource = CTPlotReportType::kTotalLangmuir;
  t.DoPlotReport(data, t.GetDataSetCount(data));
  EXPECT_DOUBLE_EQ(t.GetCalc(0).GetReferenceArea(), area);
}

// The interactive editor's graph and results: the range moves through
// SetFitRange and comes back through the fill hooks.
TEST(LangmuirReportType, EditorHooks) {
  SRun run(LangmuirIsotherm(100, 0.01, 10, 700, 15));
  CLangmuirReportType& r = run.report();
  CReportPageData page(CStr(u"e"));
  CReportGraphData* graph = page.AddGraph(nullptr, 75, 775);
  r.SetupEditorGraph(*graph, run.data);
  ASSERT_EQ(graph->GetCurves().size(), 1u);
  EXPECT_EQ(r.FillEditorGraph(*graph, run.data), 1u);
  const CReportGraphCurve* curve = graph->GetCurve(0);
  EXPECT_EQ(curve->GetXData()->GetCount(), 15u);
  r.SetFitRange(10, 300);
  r.FillEditorGraph(*graph, run.data);
  EXPECT_LT(curve->GetXData()->GetCount(), 15u);
  ASSERT_NE(curve->GetTwin(), nullptr);
  EXPECT_EQ(curve->GetXData()->GetCount() + curve->GetTwin()->GetXData()->GetCount(), 15u);
  CReportOptionsTable results(nullptr, CFormattedText(CStr(u"r")), 75, 775);
  r.FillEditorResults(results, run.data);
  EXPECT_EQ(results.TakeItem()->GetColumn(0)->GetData()->GetCount(), 7u);
  // Nothing to fit: the one "no results" row.
  r.SetFitRange(800, 900);
  CReportOptionsTable none(nullptr, CFormattedText(CStr(u"n")), 75, 775);
  r.FillEditorResults(none, run.data);
  EXPECT_EQ(none.TakeItem()->GetColumn(0)->GetData()->GetCount(), 1u);
}

// A version-1 report-options record that selects the Langmuir report marks
// the Langmuir column of the oldest records' selection, and only that one.
TEST(LangmuirReportType, StaticOptionFillsItsColumnOfTheOldSelection) {
  NLegacyReportSelection::Clear();
  CLangmuirReportType prototype(static_cast<CCoordSubset*>(nullptr));
  CReportType& base = prototype;
  base.SetStaticOption(true);
  for (int c = 0; c < NLegacyReportSelection::kColumns; ++c) {
    const auto column = static_cast<NLegacyReportSelection::EColumn>(c);
    EXPECT_EQ(NLegacyReportSelection::GetStaticOption(column), c == NLegacyReportSelection::kLangmuir ? 1 : 0) << c;
    EXPECT_EQ(NLegacyReportSelection::GetRecordFlag(column), 0) << c;
  }
  base.SetStaticOption(false);
  EXPECT_EQ(NLegacyReportSelection::GetStaticOption(NLegacyReportSelection::kLangmuir), 0);
  NLegacyReportSelection::Clear();
}
