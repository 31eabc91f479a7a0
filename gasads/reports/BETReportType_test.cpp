#include "gasads/reports/BETReportType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "core/StreamUtil.h"
#include "gasads/reports/BETTestSupport.h"
#include "gasads/reports/LangmuirTestSupport.h"
#include "gasads/reports/LegacyReportSelection.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "tests/GasAdsRecordBytes.h"

using namespace bettest;

namespace {

// Points on the BET isotherm of monolayer capacity nm and constant C.
std::vector<SPoint> BETIsotherm(double nm, double c, double from, double to, int n) {
  std::vector<SPoint> out;
  for (int i = 0; i < n; ++i) {
    const double x = from + (to - from) * i / (n - 1);
    out.push_back({x, c * nm * x / ((1 - x) * (1 + (c - 1) * x))});
  }
  return out;
}

// Points whose BET transform is the line slope·x + intercept.
std::vector<SPoint> TransformLine(double slope, double intercept, double from, double to, int n) {
  std::vector<SPoint> out;
  for (int i = 0; i < n; ++i) {
    const double x = from + (to - from) * i / (n - 1);
    out.push_back({x, x / ((1 - x) * (slope * x + intercept))});
  }
  return out;
}

bool HasMessage(const CReport& r, unsigned id) {
  for (const CStr& m : r.GetMessages())
    if (m == CStr(id)) return true;
  return false;
}

// A report run of one data set through the first page.
struct SRun {
  CTestSample sample;
  std::shared_ptr<GAD> gad;
  GADList data;
  explicit SRun(const std::vector<SPoint>& points) : gad(sample.MakeData(points)), data(DataSets(gad)) {}
  CBETReportType& bet() { return sample.Bet(); }
  bool run() { return bet().DoPlotReport(data, bet().GetDataSetCount(data)); }
};

}  // namespace

// The published numbers: MCM-41 with the default settings, and the
// microporous samples (absolute pressures against p0 = 1.01325 bar) whose
// default range gives a negative C. Their own ranges follow the consistency
// criteria: the longest run of points up to the maximum of n(1 - p/p0),
// C > 0 and the monolayer pressure 1/(sqrt(C) + 1) inside the range.
TEST(BETReportType, ReferenceIsothermsGiveThePublishedAreas) {
  struct Case {
    const char* file;
    bool defaultRange;
    double from, to;
    double area, tolerance;
    bool defaultCNegative;
  } cases[] = {
      {"MCM-41_N2_77.355.csv", true, 0.05, 0.30, 359, 1, false},
      {"NaY_N2_77.355.csv", false, 0, 0.035, 700, 70, true},
      {"SiO2_N2_77.355.csv", false, 0, 0.34, 200, 20, false},
      {"Takeda5A_N2_77.355.csv", false, 0, 0.094, 1075, 107.5, true},
      {"UiO-66Zr_N2_77.355.csv", false, 0, 0.034, 1250, 125, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    {
      SRun run(ReferenceIsotherm(c.file));
      ASSERT_TRUE(run.run());
      const CNumBETCalculation& calc = run.bet().GetCalculation(0);
      EXPECT_EQ(calc.GetC() < 0, c.defaultCNegative) << calc.GetC();
      // The checks flag the negative C (and so the validation report).
      if (c.defaultCNegative) { EXPECT_TRUE(run.bet().EvaluateChecks()[0].problem); }
      if (c.defaultRange) {
        EXPECT_NEAR(calc.GetSurfaceArea(), c.area, c.tolerance);
        EXPECT_NEAR(calc.GetC(), 127, 1);
        EXPECT_EQ(calc.GetFitPressures().GetCount(), 11u);
        EXPECT_FALSE(run.bet().RunChecks(run.data));
      }
    }
    if (c.defaultRange) continue;
    SRun run(ReferenceIsotherm(c.file));
    run.bet().SetBETRange(c.from, c.to);
    run.bet().GetPressureRange().Set(c.from, c.to, 1);
    ASSERT_TRUE(run.run());
    const CNumBETCalculation& calc = run.bet().GetCalculation(0);
    EXPECT_GT(calc.GetC(), 0);
    const double monolayer = 1 / (std::sqrt(calc.GetC()) + 1);
    EXPECT_GE(monolayer, calc.GetFitPressures()[0]);
    EXPECT_LE(monolayer, calc.GetFitPressures()[calc.GetFitPressures().GetCount() - 1]);
    EXPECT_NEAR(calc.GetSurfaceArea(), c.area, c.tolerance);
  }
}

TEST(BETReportType, SyntheticIsothermAndTheChecks) {
  struct Case {
    const char* what;
    std::vector<SPoint> points;
    double from, to;
    std::array<bool, 4> problems;  // C, correlation, area, fit range
  };
  std::vector<SPoint> noisy = BETIsotherm(10, 100, 0.05, 0.30, 11);
  for (size_t i = 0; i < noisy.size(); ++i) noisy[i].quantity *= i % 2 ? 1.08 : 0.92;
  const Case cases[] = {
      {"n_m 10, C 100", BETIsotherm(10, 100, 0.05, 0.30, 11), 0.05, 0.30, {false, false, false, false}},
      {"negative intercept", TransformLine(0.01, -0.0001, 0.05, 0.30, 11), 0.05, 0.30, {true, false, false, false}},
      {"C above 300", BETIsotherm(10, 500, 0.05, 0.30, 11), 0.05, 0.30, {true, false, false, false}},
      {"scattered points", noisy, 0.05, 0.30, {false, true, false, false}},
      {"range from 0.01", BETIsotherm(10, 100, 0.01, 0.30, 12), 0.01, 0.30, {false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SRun run(c.points);
    run.bet().SetBETRange(c.from, c.to);
    run.bet().GetPressureRange().Set(c.from, c.to, 1);
    ASSERT_TRUE(run.run());
    const auto checks = run.bet().EvaluateChecks();
    ASSERT_EQ(checks.size(), 4u);
    bool any = false;
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(checks[i].problem, c.problems[i]) << i;
      any = any || c.problems[i];
    }
    EXPECT_EQ(run.bet().RunChecks(run.data), any);
  }
  SRun exact(BETIsotherm(10, 100, 0.05, 0.30, 11));
  ASSERT_TRUE(exact.run());
  EXPECT_NEAR(exact.bet().GetSurfaceArea(), 43.53, 0.005);
  SReportResults results(CStr(u"BET"));
  exact.bet().GetResultValues(results, 0);
  EXPECT_NEAR(results.values.at("surface area"), 43.53, 0.005);
  EXPECT_NEAR(results.values.at("bet constant"), 100, 1e-6);
  EXPECT_NEAR(results.values.at("monolayer capacity"), 10, 1e-9);
  SReportResults beyond(CStr(u"BET"));
  exact.bet().GetResultValues(beyond, 26);
  EXPECT_TRUE(beyond.values.empty());
}

// A line that is no BET fit (a negative C, no cross-section, a negative
// monolayer) hands a script its reason instead of the numbers, and says so
// among the messages; C and Vm of a line without a cross-section are a
// result and stay.
TEST(BETReportType, ALineThatIsNoBetFitHandsOnItsReasonNotItsNumbers) {
  struct Case {
    const char* what;
    std::vector<SPoint> points;
    bool noCrossSection;
    unsigned reason;
  } cases[] = {
      {"negative intercept", TransformLine(0.01, -0.0001, 0.05, 0.30, 11), false, CBETReportType::IDS_WITHHELD_C},
      {"no cross-section", BETIsotherm(10, 100, 0.05, 0.30, 11), true, CBETReportType::IDS_WITHHELD_NO_CROSS_SECTION},
      {"negative slope + intercept", TransformLine(-0.02, 0.01, 0.05, 0.30, 11), false,
       CBETReportType::IDS_WITHHELD_MONOLAYER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SRun run(c.points);
    if (c.noCrossSection) run.gad->crossSectionalArea = 0;
    ASSERT_TRUE(run.run());
    EXPECT_EQ(run.bet().GetWithheldReasonId(0), c.reason);
    bool said = false;
    for (const CStr& m : run.bet().GetMessages()) said = said || m.Find(CStr(c.reason)) >= 0;
    EXPECT_TRUE(said);
    SReportResults results(CStr(u"BET"));
    run.bet().GetResultValues(results, 0);
    EXPECT_EQ(results.values.count("surface area"), 0u);
    EXPECT_EQ(results.withheld.at("surface area"), CStr(c.reason));
    EXPECT_EQ(results.values.count("bet constant"), c.noCrossSection ? 1u : 0u);
    if (c.noCrossSection) { EXPECT_NEAR(results.values.at("bet constant"), 100, 1e-6); }
  }
}

// With the report pressure range 0-1 the transform of the points near
// saturation grows without bound: the automatic axes frame the fitted
// points (0.05-0.30: x up to 0.45) and the transform there, not those.
TEST(BETReportType, TheTransformPlotFramesTheFittedPoints) {
  SRun run(ReferenceIsotherm("MCM-41_N2_77.355.csv"));
  run.bet().SetBETRange(0.05, 0.30);
  run.bet().GetPressureRange().Set(0, 1, 1);
  ASSERT_TRUE(run.run());
  CReportPageData page(CStr(u"plot"));
  auto* graph = dynamic_cast<CReportGraphData*>(run.bet().BuildPage(1, page, run.data, nullptr));
  ASSERT_NE(graph, nullptr);
  const CReportGraphAxis* x = graph->GetAxis(1);
  const CReportGraphAxis* y = graph->GetAxis(2);
  ASSERT_TRUE(x && y);
  // By hand from the file: the last fitted point 0.2864, so x up to 0.45;
  // the largest transform x / (n (1 - x)) up to 0.45 is 0.0043968, where
  // the one at 0.984 is 0.2159.
  EXPECT_FALSE(x->IsAutoMax());
  EXPECT_NEAR(x->GetFixedMax(), 0.45, 1e-9);
  EXPECT_FALSE(y->IsAutoMax());
  EXPECT_NEAR(y->GetFixedMax(), 1.1 * 0.0043968, 1e-6);
}

TEST(BETReportType, OnePointInRangeFailsWithItsMessageAndPublishesNothing) {
  SRun run({{0.02, 40}, {0.1, 60}, {0.5, 90}});
  EXPECT_FALSE(run.run());
  EXPECT_TRUE(HasMessage(run.bet(), CBETReportType::IDS_TOO_FEW_POINTS));
  EXPECT_TRUE(HasMessage(run.bet(), CBETReportType::IDS_SAMPLE_FAILED));
  SReportResults results(CStr(u"BET"));
  run.bet().GetResultValues(results, 0);
  EXPECT_EQ(results.values.count("surface area"), 0u);
  // The failed sample's report is its messages page.
  EXPECT_EQ(run.bet().GetSelectedOutputCount(), 3);
  CReportPageData page(CStr(u"p"));
  auto* table = dynamic_cast<CReportTableData*>(run.bet().BuildPage(0, page, run.data, nullptr));
  ASSERT_NE(table, nullptr);
  // Its other pages say that no line could be fitted, and nothing else; the
  // item the next one goes below is still the one before the text.
  for (uint16_t p = 1; p < 3; ++p) {
    SCOPED_TRACE(p);
    CReportPageData other(CStr(u"o"));
    EXPECT_EQ(run.bet().BuildPage(p, other, run.data, nullptr), nullptr);
    ASSERT_EQ(other.GetItemCount(), 1u);
    auto* text = dynamic_cast<CReportTextData*>(other.GetItem(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText().Std(), CStr(static_cast<unsigned>(CBETReportType::IDS_NO_POINTS)).Std());
    EXPECT_EQ(text->GetRect().left, 30);
  }
}

// Two fitted points: the results are listed and the transform plot shows
// both points with the line through them.
TEST(BETReportType, TwoFittedPointsGiveResultsAndALineThroughThem) {
  SRun run({{0.02, 40}, {0.1, 60}, {0.2, 70}, {0.5, 90}});
  run.bet().SetBETRange(0.05, 0.3);
  ASSERT_TRUE(run.run());
  const CNumBETCalculation& c = run.bet().GetCalculation(0);
  ASSERT_EQ(c.GetFitPressures().GetCount(), 2u);
  EXPECT_NE(c.GetSlope(), 0);
  EXPECT_NE(c.GetIntercept(), 0);
  CReportPageData results(CStr(u"r"));
  auto* points = dynamic_cast<CReportTableData*>(run.bet().BuildPage(0, results, run.data, nullptr));
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->GetColumn(0)->GetData()->GetCount(), 2u) << "the fitted points' table";
  auto* table = dynamic_cast<CReportTableData*>(results.GetItem(0));
  ASSERT_NE(table, nullptr);
  const std::string first = table->GetColumn(0)->GetCellText(0).ToUtf8();
  EXPECT_EQ(first, CStr(static_cast<unsigned>(CBETReportType::IDS_AREA)).ToUtf8()) << "the results, not 5063";
  CReportPageData transform(CStr(u"t"));
  auto* graph = dynamic_cast<CReportGraphData*>(run.bet().BuildPage(1, transform, run.data, nullptr));
  ASSERT_NE(graph, nullptr);
  const CReportGraphCurve* fitted = graph->GetCurve(0);
  ASSERT_EQ(fitted->GetXData()->GetCount(), 2u);
  ASSERT_NE(fitted->GetFitLine(), nullptr);
  // The line goes through both points: the transform is exactly linear.
  for (uint32_t i = 0; i < 2; ++i)
    EXPECT_NEAR(c.GetIntercept() + c.GetSlope() * c.GetFitPressures()[i], c.GetFitTransform()[i],
                1e-9 * std::fabs(c.GetFitTransform()[i]));
}

// Overlays on the transform plot: overlay d draws its fitted points in series
// colour and symbol d, its other points in symbol d + 1 and the paler colour.
TEST(BETReportType, OverlayCurvesTakeTheirSeriesColoursAndSymbols) {
  CTestSample sample("SAMPLE"), other("OVERLAY");
  const std::vector<SPoint> points = BETIsotherm(10, 100, 0.02, 0.45, 12);
  auto gad = sample.MakeData(points);
  auto overlay = other.MakeData(points);
  CBETReportType& bet = sample.Bet();
  bet.outputs = {0, 1, 0, 0};
  bet.flags[CBETReportType::kTransformOverlays] = 1;
  GADList data{gad, overlay, overlay};
  ASSERT_TRUE(bet.DoPlotReport(data, 3));
  CReportPageData page(CStr(u"t"));
  auto* graph = dynamic_cast<CReportGraphData*>(bet.BuildPage(0, page, data, nullptr));
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->GetCurves().size(), 3u);
  EXPECT_EQ(graph->GetCurve(0)->GetSymbol(), 4);
  EXPECT_EQ(graph->GetCurve(0)->GetTwin()->GetSymbol(), GetSeriesSymbol(0));
  for (uint16_t d = 1; d < 3; ++d) {
    SCOPED_TRACE(d);
    const CReportGraphCurve* curve = graph->GetCurve(d);
    EXPECT_EQ(curve->GetLineColor(), GetSeriesColor(d));
    EXPECT_EQ(curve->GetSymbol(), GetSeriesSymbol(d));
    ASSERT_NE(curve->GetTwin(), nullptr);
    EXPECT_EQ(curve->GetTwin()->GetSymbol(), GetSeriesSymbol(static_cast<uint16_t>(d + 1)));
    EXPECT_EQ(curve->GetTwin()->GetLineColor(), PaleColor(GetSeriesColor(d), 0.4f));
  }
}

TEST(BETReportType, NoDataSetIsNotGenerated) {
  CTestSample sample;
  CBETReportType& bet = sample.Bet();
  EXPECT_FALSE(bet.DoPlotReport(GADList{}, 0));
  EXPECT_TRUE(bet.HasMessages());
  CReportPageData page(CStr(u"p"));
  auto* line = dynamic_cast<CReportTextData*>(bet.BuildPage(0, page, GADList{}, nullptr));
  ASSERT_NE(line, nullptr);
  EXPECT_NE(line->GetText().Std().find(u"not generated"), std::u16string::npos);
}

TEST(BETReportType, PressureTableMode) {
  // Quantities interpolated at the table's pressures on a BET isotherm give
  // its area back.
  {
    SRun run(BETIsotherm(10, 100, 0.02, 0.45, 40));
    run.bet().pressureTableMode = 1;
    ASSERT_TRUE(run.run());
    const CNumBETCalculation& c = run.bet().GetCalculation(0);
    EXPECT_EQ(c.GetRelativePressures().GetCount(), 5u);
    EXPECT_EQ(c.GetFitPressures().GetCount(), 4u);  // 0.35 lies outside the BET range
    EXPECT_NEAR(c.GetSurfaceArea(), 43.53, 0.05);
  }
  // A first point above the first table pressure: the table lies outside.
  {
    SRun run(BETIsotherm(10, 100, 0.06, 0.45, 20));
    run.bet().pressureTableMode = 1;
    EXPECT_FALSE(run.run());
    EXPECT_TRUE(HasMessage(run.bet(), CBETReportType::IDS_TABLE_OUTSIDE));
    EXPECT_EQ(run.bet().GetCalculation(0).GetFitPressures().GetCount(), 0u);
  }
  // 0.05, 0.10, 0.08: two rising rows only.
  {
    SRun run(BETIsotherm(10, 100, 0.02, 0.45, 20));
    run.bet().pressureTableMode = 1;
    run.bet().pressureTable.RemoveAll();
    for (double p : {0.05, 0.10, 0.08, 0.2}) run.bet().pressureTable.Add(CPressureData(0, p, 0, 0));
    EXPECT_FALSE(run.run());
    EXPECT_TRUE(HasMessage(run.bet(), CBETReportType::IDS_TABLE_NOT_ASCENDING));
    EXPECT_EQ(run.bet().GetCalculation(0).GetFitPressures().GetCount(), 0u);
  }
}

TEST(BETReportType, ExcludedPointsAndOverlayMessages) {
  CTestSample sample("SAMPLE"), other("OVERLAY");
  std::vector<SPoint> points = BETIsotherm(10, 100, 0.05, 0.30, 11);
  auto gad = sample.MakeData(points);
  auto overlay = other.MakeData(points);
  // An excluded point is not fitted.
  std::vector<short> excluded(points.size(), 0);
  excluded[3] = 1;
  gad->SetPointExclusions(true, CBETReportType::kListId, excluded);
  CBETReportType& bet = sample.Bet();
  bet.outputs[CBETReportType::kTransformPage] = 1;
  bet.flags[CBETReportType::kTransformOverlays] = 1;
  GADList data{gad, overlay, overlay};
  ASSERT_EQ(bet.GetDataSetCount(data), 3);
  ASSERT_TRUE(bet.DoPlotReport(data, 3));
  EXPECT_EQ(bet.GetCalculation(0).GetFitPressures().GetCount(), 10u);
  EXPECT_EQ(bet.GetCalculation(1).GetFitPressures().GetCount(), 11u);
  const size_t messages = bet.GetMessages().size();
  ASSERT_TRUE(bet.DoPlotReport(data, 3));
  // The same overlay met again and a second run add no header lines.
  EXPECT_EQ(bet.GetMessages().size(), messages);
  int overlayNotes = 0;
  for (const CStr& m : bet.GetMessages()) overlayNotes += m == CStr(static_cast<unsigned>(CBETReportType::IDS_OVERLAY_NOTE));
  EXPECT_EQ(overlayNotes, 1);
}

TEST(BETReportType, PagesAndGraphs) {
  SRun run(BETIsotherm(10, 100, 0.02, 0.45, 20));
  run.bet().outputs[CBETReportType::kIsothermPage] = 1;
  run.bet().flags[CBETReportType::kTransformAutoX] = 0;
  run.bet().scales[CBETReportType::kTransformMin].x = 0.3;
  run.bet().scales[CBETReportType::kTransformMax].x = 0.05;
  ASSERT_TRUE(run.run());
  ASSERT_EQ(run.bet().GetSelectedOutputCount(), 3);
  EXPECT_EQ(run.bet().GetPageTitle(1), CStr(6065u) + CStr(8266u));
  EXPECT_TRUE(run.bet().GetPageTitle(3).IsEmpty());

  CReportPageData results(CStr(u"r"));
  auto* points = dynamic_cast<CReportTableData*>(run.bet().BuildPage(0, results, run.data, nullptr));
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(results.GetItemCount(), 2u);

  CReportPageData transform(CStr(u"t"));
  auto* graph = dynamic_cast<CReportGraphData*>(run.bet().BuildPage(1, transform, run.data, nullptr));
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->GetCurves().size(), 1u);
  const CReportGraphCurve* fitted = graph->GetCurve(0);
  EXPECT_EQ(fitted->GetXData()->GetCount(), run.bet().GetCalculation(0).GetFitPressures().GetCount());
  ASSERT_NE(fitted->GetFitLine(), nullptr);
  ASSERT_NE(fitted->GetTwin(), nullptr);
  EXPECT_EQ(fitted->GetTwin()->GetXData()->GetCount(), run.bet().GetCalculation(0).GetOtherPressures().GetCount());
  // A manual range entered backwards is shown in order on a reversed axis.
  EXPECT_TRUE(graph->GetAxis(1)->reversed);
  EXPECT_DOUBLE_EQ(graph->GetAxis(1)->GetFixedMin(), 0.05);
  EXPECT_DOUBLE_EQ(graph->GetAxis(1)->GetFixedMax(), 0.3);

  CReportPageData isotherm(CStr(u"i"));
  auto* iso = dynamic_cast<CReportGraphData*>(run.bet().BuildPage(2, isotherm, run.data, nullptr));
  ASSERT_NE(iso, nullptr);
  const CReportGraphCurve* measured = iso->GetCurve(0);
  ASSERT_NE(measured->GetTwin(), nullptr);
  EXPECT_EQ(measured->GetTwin()->GetDrawMode(), 1);
  EXPECT_EQ(measured->GetTwin()->GetXData()->GetCount(), measured->GetXData()->GetCount());
}

// The results page under the validation warning: when the validation
// report checks BET and a check fails, the warning heads the page and the
// results table hangs below it (a free table would be drawn over the
// warning), the fitted points below the results; without a failure the
// results table heads the page itself.
TEST(BETReportType, ResultsPageBelowTheValidationWarning) {
  const struct {
    const char* what;
    double c;
    bool warned;
  } cases[] = {{"C 500 fails the C check", 500, true}, {"C 100 passes", 100, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    modeltest::CModelSample sample;
    std::vector<modeltest::SAbsPoint> points;
    for (const SPoint& p : BETIsotherm(10, c.c, 0.05, 0.30, 11)) points.push_back({p.relative * 760.0, p.quantity});
    GADList data{sample.MakeData(points)};
    sample.Options().SelectReport(CBETReportType::kListId);
    sample.Options().SelectReport(CValidationReportType::kListId);
    CBETReportType& bet = sample.Bet();
    ASSERT_TRUE(bet.DoPlotReport(data, bet.GetDataSetCount(data)));
    ASSERT_EQ(bet.RunChecks(data), c.warned);

    CReportPageData page(CStr(u"r"));
    CReportDataItemBase* last = bet.BuildPage(0, page, data, nullptr);
    CReportTextData* warning = nullptr;
    CReportTableData* results = nullptr;
    for (size_t i = 0; i < page.GetItemCount(); ++i) {
      if (auto* t = dynamic_cast<CReportTextData*>(page.GetItem(i)))
        if (t->GetText() == CStr(static_cast<unsigned>(CReportType::IDS_VALIDATION_WARNING))) warning = t;
      if (auto* t = dynamic_cast<CReportTableData*>(page.GetItem(i)))
        if (t->GetTitleText() == CStr(static_cast<unsigned>(CBETReportType::IDS_RESULTS_TABLE))) results = t;
    }
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(warning != nullptr, c.warned);
    if (warning) {
      EXPECT_EQ(warning->GetAnchor(), nullptr) << "the warning heads the page";
      EXPECT_EQ(results->GetVertMode(), CReportDataItemBase::kBelow);
      EXPECT_EQ(results->GetAnchor(), warning);
    } else {
      EXPECT_EQ(results->GetAnchor(), nullptr);
      EXPECT_EQ(results->GetVertMode(), CReportDataItemBase::kFree);
    }
    auto* fitted = dynamic_cast<CReportTableData*>(last);
    ASSERT_NE(fitted, nullptr);
    EXPECT_NE(fitted, results);
    EXPECT_EQ(fitted->GetAnchor(), results);
  }
}

TEST(BETReportType, IsothermPlotAutomaticMaximumAndRisingPoints) {
  // Quantities 10 to 200: the top is 200 + 0.05 (10 + 200).
  SRun run({{0.01, 10}, {0.05, 50}, {0.1, 100}, {0.09, 150}, {0.2, 200}});
  run.bet().outputs = {0, 0, 1, 1};
  ASSERT_TRUE(run.run());
  CReportPageData page(CStr(u"i"));
  auto* graph = dynamic_cast<CReportGraphData*>(run.bet().BuildPage(0, page, run.data, nullptr));
  ASSERT_NE(graph, nullptr);
  EXPECT_DOUBLE_EQ(graph->GetAxis(2)->GetFixedMax(), 210.5);
  // 0.01, 0.05, 0.1 then a fall: three points drawn.
  EXPECT_EQ(graph->GetCurve(0)->GetXData()->GetCount(), 3u);
}

TEST(BETReportType, RecordVersions) {
  // The current version round trip.
  CTestSample sample;
  CBETReportType& a = sample.Bet();
  a.flags = {0, 1, 1, 0, 0, 1};
  a.outputs = {1, 0, 1, 0};
  a.scales[CBETReportType::kIsothermMax] = CQdPoint(0.9, 500);
  a.SetBETRange(0.07, 0.25);
  a.pressureTableMode = 1;
  a.GetPressureRange().Set(0.02, 0.4, 1);
  std::stringstream bytes;
  ASSERT_TRUE(a.Save(bytes));
  CBETReportType b(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(b.Load(bytes));
  EXPECT_EQ(b.flags, a.flags);
  EXPECT_EQ(b.outputs, a.outputs);
  EXPECT_EQ(b.scales[CBETReportType::kIsothermMax], CQdPoint(0.9, 500));
  EXPECT_EQ(b.betFrom, 0.07);
  EXPECT_EQ(b.betTo, 0.25);
  EXPECT_EQ(b.pressureTableMode, 1);
  EXPECT_EQ(b.GetPressureRange().GetUpper(), 0.4);
  EXPECT_EQ(b.pressureTable.GetCount(), 5);
  // Read back and stored again, the record is the same bytes (a sample
  // saved again unchanged stays byte for byte as it was).
  std::stringstream again;
  ASSERT_TRUE(b.Save(again));
  EXPECT_EQ(again.str(), bytes.str());

  // Every cut of a stored record fails cleanly.
  const std::string whole = bytes.str();
  for (size_t n = 0; n < whole.size(); n += 7) {
    std::stringstream cut(whole.substr(0, n));
    CBETReportType r(static_cast<CCoordSubset*>(nullptr));
    EXPECT_FALSE(r.Load(cut)) << n;
  }
}

// Every stored version, put together from the record's layout: what each
// version holds is read, what it lacks takes the older files' values, and
// the record is written back in the current layout.
TEST(BETReportType, EveryStoredVersionFromItsLayout) {
  using zadtest::CRecordBytes;
  using zadtest::Row;
  using zadtest::SRowBytes;
  // Two table rows; the second's start pressure is left 0 in the file and
  // is read as the first row's relative pressure.
  const std::vector<SRowBytes> stored = {Row(0, 0.1), Row(0, 0.2)};
  std::vector<SRowBytes> readBack = stored;
  readBack[1].start = 0.1;
  // The default table a reset object holds: five rows, each starting where
  // the one before ends.
  std::vector<SRowBytes> resetRows;
  double previous = 0;
  for (double p : {0.05, 0.125, 0.2, 0.275, 0.35}) {
    resetRows.push_back(Row(0, p));
    resetRows.back().start = previous;
    previous = p;
  }
  for (uint8_t v = 1; v <= 7; ++v) {
    SCOPED_TRACE(testing::Message() << "version " << int(v));
    CRecordBytes r;
    r.U8(v);
    if (v < 7) r.Raw(zadtest::LegacyTitlesBytes(v < 3));
    for (uint16_t f : {0, 0, 1}) r.U16(f);
    if (v >= 4) r.U16(1).U16(0).U16(1);
    for (uint16_t o : {1, 0, 1}) r.U16(o);
    if (v >= 4) r.U16(0);
    r.Point(0.1, 0.2).Point(0.4, 5);
    if (v >= 4) r.Point(0.01, 2).Point(0.9, 400);
    if (v >= 2) r.Raw(zadtest::PressureTableBytes(stored));
    if (v >= 5) r.Raw(zadtest::PressureRangeBytes(0.01, 0.5));
    if (v == 5) r.Raw(zadtest::PressureRangeBytes(0.06, 0.28));
    if (v >= 6) r.F64(0.06).F64(0.28);
    if (v >= 5) r.U16(1);

    NLegacyReportSelection::Clear();
    CBETReportType x(static_cast<CCoordSubset*>(nullptr));
    x.Reset();
    std::stringstream in(r.Get());
    ASSERT_TRUE(x.Load(in));
    EXPECT_EQ(in.peek(), EOF) << "the whole record is read";
    const bool v4 = v >= 4, v5 = v >= 5;
    EXPECT_EQ(x.flags, (std::array<uint16_t, 6>{0, 0, 1, uint16_t(v4 ? 1 : 0), uint16_t(v4 ? 0 : 1), 1}));
    // Before version 4 the isotherm page comes up off and the summary flag
    // on, whatever the third output held.
    EXPECT_EQ(x.outputs, (std::array<uint16_t, 4>{1, 0, uint16_t(v4 ? 1 : 0), uint16_t(v4 ? 0 : 1)}));
    EXPECT_EQ(NLegacyReportSelection::GetRecordFlag(NLegacyReportSelection::kBET), v4 ? 0 : 1);
    EXPECT_EQ(x.scales[CBETReportType::kTransformMin], CQdPoint(0.1, 0.2));
    EXPECT_EQ(x.scales[CBETReportType::kTransformMax], CQdPoint(0.4, 5));
    EXPECT_EQ(x.scales[CBETReportType::kIsothermMin], v4 ? CQdPoint(0.01, 2) : CQdPoint(0, 0));
    EXPECT_EQ(x.scales[CBETReportType::kIsothermMax], v4 ? CQdPoint(0.9, 400) : CQdPoint(1.0, 9999.9999));
    ASSERT_EQ(x.pressureTable.GetCount(), v >= 2 ? 2 : 5);
    EXPECT_EQ(x.pressureTable.GetRow(1).ValueRef(1), v >= 2 ? 0.2 : 0.125);
    EXPECT_EQ(x.GetPressureRange().GetLower(), v5 ? 0.01 : 0.05);
    EXPECT_EQ(x.GetPressureRange().GetUpper(), v5 ? 0.5 : 0.30);
    EXPECT_EQ(x.betFrom, v5 ? 0.06 : 0);
    EXPECT_EQ(x.betTo, v5 ? 0.28 : 1.0);
    EXPECT_EQ(x.pressureTableMode, v5 ? 1 : 0);

    // Written back: version 7, no title block, every field in place.
    CRecordBytes w;
    w.U8(7);
    for (uint16_t f : x.flags) w.U16(f);
    for (uint16_t o : x.outputs) w.U16(o);
    w.Point(0.1, 0.2).Point(0.4, 5);
    if (v4) {
      w.Point(0.01, 2).Point(0.9, 400);
    } else {
      w.Point(0, 0).Point(1.0, 9999.9999);
    }
    w.Raw(zadtest::PressureTableBytes(v >= 2 ? readBack : resetRows));
    w.Raw(v5 ? zadtest::PressureRangeBytes(0.01, 0.5) : zadtest::PressureRangeBytes(0.05, 0.30));
    w.F64(x.betFrom).F64(x.betTo).U16(x.pressureTableMode);
    std::stringstream out;
    ASSERT_TRUE(x.Save(out));
    EXPECT_EQ(out.str(), w.Get());
  }
}

TEST(BETReportType, OldSettingsConverter) {
  CTestSample sample;
  CBETReportType& bet = sample.Bet();
  bet.outputs[CBETReportType::kIsothermPage] = 1;
  bet.flags[CBETReportType::kIsothermOverlays] = bet.flags[CBETReportType::kTransformOverlays] = 1;
  std::unique_ptr<COldReportConverter> converter(bet.CreateOldSettingsConverter());
  std::vector<uint8_t> block(160, 0);
  block[COldBETReportConverter::kL2Results] = 1;
  block[COldBETReportConverter::kL2Transform] = 1;
  block[COldBETReportConverter::kL2Summary] = 0xFF;  // sign-extended
  const float yMax = 50;
  std::memcpy(&block[COldBETReportConverter::kL2Scales + 12], &yMax, 4);
  converter->ConvertLayout2(nullptr, block, nullptr);
  EXPECT_EQ(bet.flags[CBETReportType::kTransformAutoX], 1);
  EXPECT_EQ(bet.flags[CBETReportType::kTransformAutoY], 0);
  EXPECT_EQ(bet.scales[CBETReportType::kTransformMax].y, 50);
  EXPECT_EQ(bet.outputs[CBETReportType::kSummaryFlag], 0xFFFF);
  EXPECT_EQ(bet.outputs[CBETReportType::kIsothermPage], 0);
  EXPECT_EQ(bet.flags[CBETReportType::kIsothermOverlays] + bet.flags[CBETReportType::kTransformOverlays], 0);
  EXPECT_EQ(bet.betFrom, 0);
  EXPECT_EQ(bet.betTo, 1.0);

  // Layout 1: the transform plot from its word; a short block reads as 0.
  std::vector<uint8_t> old(8470, 0);
  old[COldBETReportConverter::kL1TransformPlot] = 1;
  converter->ConvertLayout1(nullptr, old);
  EXPECT_EQ(bet.outputs[CBETReportType::kTransformPage], 1);
  EXPECT_EQ(bet.outputs[CBETReportType::kResultsPage], 1);
  converter->ConvertLayout1(nullptr, std::span<const uint8_t>(old.data(), 100));
  EXPECT_EQ(bet.outputs[CBETReportType::kTransformPage], 0);
  // Layout 3 offsets.
  std::vector<uint8_t> l3(80, 0);
  l3[COldBETReportConverter::kL3Transform] = 1;
  const float xMax = 0.4f;
  std::memcpy(&l3[COldBETReportConverter::kL3Scales + 4], &xMax, 4);
  converter->ConvertLayout3(nullptr, l3, nullptr);
  EXPECT_EQ(bet.outputs[CBETReportType::kResultsPage], 0);
  EXPECT_EQ(bet.flags[CBETReportType::kTransformAutoX], 0);
  EXPECT_FLOAT_EQ(static_cast<float>(bet.scales[CBETReportType::kTransformMax].x), 0.4f);
}
