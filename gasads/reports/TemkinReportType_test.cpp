#include "gasads/reports/TemkinReportType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/StreamUtil.h"
#include "gasads/reports/LangmuirTestSupport.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

using namespace modeltest;

namespace {

constexpr double kT = 77.35;

// E and K come from the displayed line: V and P in the display units.
double VolumeFactor() { return DVolumeAds().GetUnits().ToDisplay(1.0); }
double PressureFactor() { return DPressureAbs().GetUnits().ToDisplay(1.0); }

// V = slope ln(K P) at n pressures from..to (mmHg).
std::vector<SAbsPoint> TemkinIsotherm(double slope, double k, double from, double to, int n) {
  std::vector<SAbsPoint> out;
  for (int i = 0; i < n; ++i) {
    const double p = from + (to - from) * i / (n - 1);
    out.push_back({p, slope * std::log(k * p)});
  }
  return out;
}

struct SRun {
  CModelSample sample;
  std::shared_ptr<GAD> gad;
  GADList data;
  explicit SRun(const std::vector<SAbsPoint>& points, double t = kT)
      : gad(sample.MakeData(points, t)), data(bettest::DataSets(gad)) {}
  CTemkinReportType& report() { return sample.Temkin(); }
  bool run() { return report().DoPlotReport(data, report().GetDataSetCount(data)); }
};


}  // namespace

TEST(TemkinReportType, SyntheticIsothermGivesEAndK) {
  const double k = 0.05;
  SRun run(TemkinIsotherm(20, k, 25, 700, 12));
  ASSERT_TRUE(run.run());
  const CTemkinReportType& r = run.report();
  const double rt = kT * CTemkinReportType::kGasConstant;
  EXPECT_NEAR(r.GetFit().slope, 20, 1e-9);
  EXPECT_NEAR(r.GetEnergy(), rt / (20 * VolumeFactor()), 1e-12);
  // K per displayed pressure unit: K P = K' P'.
  EXPECT_NEAR(r.GetBindingConstant(), k / PressureFactor(), 1e-9);
  EXPECT_NEAR(r.GetEnergyError(), 0, 1e-9 * r.GetEnergy());
  EXPECT_NEAR(r.GetBindingConstantError(), 0, 1e-6 * r.GetBindingConstant());
  ASSERT_EQ(r.GetModelPoints().size(), 12u);
  EXPECT_NEAR(r.GetModelPoints()[5].y, 20 * std::log(k * r.GetPoints()[5].x), 1e-9);
  ASSERT_LT(r.GetBindingConstant(), 1);
  // K below 1 is flagged by the validation check.
  EXPECT_TRUE(run.report().RunChecks(run.data));
}

TEST(TemkinReportType, CapacityAndHeatScaleE) {
  struct Case {
    uint16_t useCapacity;
    double capacity;
    uint16_t useHeat;
    double heat;
  } cases[] = {{0, 7, 0, 3}, {1, 1, 0, 3}, {1, 4, 0, 3}, {0, 4, 1, 2}, {1, 4, 1, 2}, {0, 4, 1, 1}};
  const double rt = kT * CTemkinReportType::kGasConstant;
  for (const Case& c : cases) {
    SRun run(TemkinIsotherm(20, 2, 10, 700, 8));
    run.report().useCapacity = c.useCapacity;
    run.report().capacity = c.capacity;
    run.report().useHeat = c.useHeat;
    run.report().heat = c.heat;
    ASSERT_TRUE(run.run());
    const double capacity = c.useCapacity ? DMonolayerCapacity().GetUnits().ToDisplay(c.capacity) : 1;
    const double heat = c.useHeat ? c.heat : 1;
    EXPECT_NEAR(run.report().GetEnergy(), rt / (20 * VolumeFactor()) * capacity / heat, 1e-12);
    CReportPageData page(CStr(u"r"));
    EXPECT_NE(run.report().BuildPage(0, page, run.data, nullptr), nullptr);
  }
}

TEST(TemkinReportType, ReferenceIsothermsMatchLinregress) {
  const auto goldens = Goldens();
  for (const char* file : {"NaY_N2_77.355.csv", "SiO2_N2_77.355.csv"}) {
    SCOPED_TRACE(file);
    const SGolden& g = goldens.at(std::string("temkin,") + file);
    SRun run(ReferencePoints(file), 77.355);
    ASSERT_TRUE(run.run());
    const CTemkinReportType& r = run.report();
    EXPECT_EQ(r.GetLogPoints().size(), static_cast<size_t>(g.n));
    EXPECT_NEAR(r.GetFit().slope, g.slope, 1e-9 * std::fabs(g.slope));
    EXPECT_NEAR(r.GetFit().intercept, g.intercept, 1e-8 * std::fabs(g.intercept));
    EXPECT_NEAR(r.GetFit().correlation, g.r, 1e-9);
    const double rt = 77.355 * CTemkinReportType::kGasConstant;
    const double s = g.slope * VolumeFactor();
    EXPECT_NEAR(r.GetEnergy(), rt / s, 1e-9 * rt / s);
    EXPECT_NEAR(r.GetEnergyError(), rt * g.slopeError * VolumeFactor() / (s * s), 1e-6 * r.GetEnergyError());
    const double k = std::exp(g.intercept / g.slope) / PressureFactor();
    EXPECT_NEAR(r.GetBindingConstant(), k, 1e-8 * k);
  }
}

// ln 0 does not exist: the point is left out with a note, the rest fitted.
TEST(TemkinReportType, ZeroPressureIsLeftOut) {
  auto points = TemkinIsotherm(20, 2, 10, 700, 8);
  points.insert(points.begin(), SAbsPoint{0, 0});
  SRun run(points);
  ASSERT_TRUE(run.run());
  EXPECT_TRUE(HasMessage(run.report(), CTemkinReportType::IDS_ZERO_LEFT_OUT));
  EXPECT_FALSE(HasMessage(run.report(), CTemkinReportType::IDS_NO_FIT));
  EXPECT_EQ(run.report().GetLogPoints().size(), 8u);
  EXPECT_TRUE(std::isfinite(run.report().GetEnergy()));
  EXPECT_NEAR(run.report().GetBindingConstant(), 2 / PressureFactor(), 1e-9);
  // The note is seen: the fit succeeded, yet the report opens on its
  // messages page, which says the point was left out.
  EXPECT_EQ(run.report().PageKindOf(0), CTemkinReportType::kMessagesKind);
  CReportPageData page(CStr(u"m"));
  auto* table = dynamic_cast<CReportTableData*>(run.report().BuildPage(0, page, run.data, nullptr));
  ASSERT_NE(table, nullptr);
  bool said = false;
  for (const CFormattedText& t : table->GetColumn(0)->GetData()->GetTexts())
    said = said || t.GetText() == CStr(CTemkinReportType::IDS_ZERO_LEFT_OUT);
  EXPECT_TRUE(said);
  // Without such a point no messages page is added.
  SRun clean(TemkinIsotherm(20, 2, 10, 700, 8));
  ASSERT_TRUE(clean.run());
  EXPECT_EQ(clean.report().GetSelectedOutputCount() + 1, run.report().GetSelectedOutputCount());
  EXPECT_NE(clean.report().PageKindOf(0), CTemkinReportType::kMessagesKind);
}

// A negative pressure fails the data set, as do fewer than two points left
// above zero; each failure says so once, with the failure's own text.
TEST(TemkinReportType, NegativePressureOrTooFewPointsFailTheSampleWithOneMessage) {
  auto good = TemkinIsotherm(20, 2, 10, 700, 8);
  auto withNegative = good;
  withNegative.insert(withNegative.begin(), SAbsPoint{-5, 1});
  struct SCase {
    const char* what;
    std::vector<SAbsPoint> points;
  } cases[] = {
      {"a negative pressure", withNegative},
      {"one point above zero and one at zero", {{0, 0}, {100, 5}}},
      {"one point", {{100, 5}}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    SRun run(c.points);
    // The range reaches below zero, so the negative reading gets to the fit.
    run.report().GetPressureRange().Set(-100, 1000, 0);
    EXPECT_FALSE(run.run());
    const auto& messages = run.report().GetMessages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), CStr(CTemkinReportType::IDS_NO_FIT)), 1);
    EXPECT_FALSE(HasMessage(run.report(), CTemkinReportType::IDS_ZERO_LEFT_OUT));
    EXPECT_FALSE(HasMessage(run.report(), 5420));
    EXPECT_FALSE(run.report().GetFit().IsValid());
    EXPECT_EQ(run.report().PageKindOf(0), CTemkinReportType::kMessagesKind);
  }
}

TEST(TemkinReportType, FailuresAndOverlays) {
  {
    // All pressures equal: no line, a message, a failed sample.
    SRun run({{100, 1}, {100, 2}, {100, 3}});
    EXPECT_FALSE(run.run());
    EXPECT_TRUE(HasMessage(run.report(), CTemkinReportType::IDS_INVALID_FIT));
    EXPECT_TRUE(run.report().RunChecks(run.data));
    EXPECT_EQ(run.report().PageKindOf(0), CTemkinReportType::kMessagesKind);
  }
  // A failed overlay: messages page first, the checks still judge the sample.
  CModelSample sample("GOOD"), other("BAD");
  auto good = sample.MakeData(TemkinIsotherm(20, 2, 10, 700, 8), kT);
  auto bad = other.MakeData({{100, 1}}, kT);
  GADList data{good, bad};
  CTemkinReportType& r = sample.Temkin();
  r.temkinSettings.SetFlag(kPlotAllDataSets, 1);
  r.isothermPlot = 1;
  ASSERT_TRUE(r.DoPlotReport(data, r.GetDataSetCount(data)));
  EXPECT_TRUE(r.IsDataSetFailed(1));
  EXPECT_EQ(r.GetSelectedOutputCount(), 4);
  EXPECT_EQ(r.PageKindOf(0), CTemkinReportType::kMessagesKind);
  EXPECT_FALSE(r.RunChecks(data));
  // Both graph pages carry the overlay.
  for (uint16_t page = 2; page <= 3; ++page) {
    CReportPageData p(CStr(u"g"));
    auto* graph = dynamic_cast<CReportGraphData*>(r.BuildPage(page, p, data, nullptr));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetCurves().size(), 2u);
  }
  CReportPageData options(CStr(u"o"));
  EXPECT_NE(r.AddReportTable(options, true, nullptr), nullptr);
}

// The graph takes the page's full height at the top of a page and 630
// below another item (the validation warning).
TEST(TemkinReportType, GraphHeightBelowAnotherItem) {
  SRun run(TemkinIsotherm(20, 2, 10, 700, 8));
  ASSERT_TRUE(run.run());
  CTemkinReportType& r = run.report();
  uint16_t graphPage = 0;
  while (graphPage < 4 && r.PageKindOf(graphPage) != CTemkinReportType::kTemkinKind) ++graphPage;
  ASSERT_LT(graphPage, 4);
  CReportPageData alone(CStr(u"a"));
  auto* top = r.BuildPage(graphPage, alone, run.data, nullptr);
  ASSERT_NE(dynamic_cast<CReportGraphData*>(top), nullptr);
  EXPECT_EQ(top->GetRect().bottom, 650);
  CReportPageData below(CStr(u"b"));
  CReportDataItemBase* warning = below.AddText();
  auto* under = r.BuildPage(graphPage, below, run.data, warning);
  ASSERT_NE(dynamic_cast<CReportGraphData*>(under), nullptr);
  EXPECT_EQ(under->GetRect().bottom, 630);
}

TEST(TemkinReportType, RecordVersions) {
  CModelSample sample;
  CTemkinReportType& a = sample.Temkin();
  a.useCapacity = 1;
  a.capacity = 12.5;
  a.useHeat = 1;
  a.heat = 3.5;
  a.isothermPlot = 1;
  a.options = {0, 1, 1};
  a.temkinSettings.Corner(kPlotMaxCorner) = CQdPoint(7, 300);
  a.GetPressureRange().Set(1, 600, 0);
  std::stringstream bytes;
  ASSERT_TRUE(a.Save(bytes));
  CTemkinReportType b(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(b.Load(bytes));
  EXPECT_EQ(b.capacity, 12.5);
  EXPECT_EQ(b.heat, 3.5);
  EXPECT_EQ(b.isothermPlot, 1);
  EXPECT_EQ(b.options, (std::array<uint16_t, 3>{0, 1, 1}));
  EXPECT_EQ(b.temkinSettings.GetCorner(kPlotMaxCorner), CQdPoint(7, 300));
  EXPECT_EQ(b.GetPressureRange().GetUpper(), 600);
  std::stringstream again;
  ASSERT_TRUE(b.Save(again));
  EXPECT_EQ(again.str(), bytes.str());

  // Older bodies: title block, inner version, two f64 for the range (v1).
  auto older = [](uint8_t v, uint8_t m, double xMax) {
    std::stringstream s;
    s.put(static_cast<char>(v));
    s << std::string(80 * 2 + 8, '\0');
    s.put(static_cast<char>(m));
    zad::WriteLE<uint16_t>(s, 1);
    zad::WriteLE(s, 2.0);
    zad::WriteLE<uint16_t>(s, 0);
    zad::WriteLE(s, 1.0);
    zad::WriteLE<uint16_t>(s, 0);
    zad::WriteLE<uint16_t>(s, 1);
    CPlotData plot;
    plot.Corner(kPlotMaxCorner) = CQdPoint(xMax, 50);
    SStreamRef ref(static_cast<std::ostream*>(&s));
    ::Serialize(ref, static_cast<CDataContainer&>(plot));
    if (v == 1) {
      zad::WriteLE(s, 5.0);
      zad::WriteLE(s, 500.0);
    } else {
      CPressureRange range(5, 500, 0);
      ::Serialize(ref, static_cast<CDataContainer&>(range));
    }
    return s;
  };
  {
    auto s = older(1, 1, 6);
    CTemkinReportType r(static_cast<CCoordSubset*>(nullptr));
    ASSERT_TRUE(r.Load(s));
    EXPECT_EQ(r.useCapacity, 1);
    EXPECT_EQ(r.capacity, 2.0);
    EXPECT_EQ(r.tabular, 0);
    EXPECT_EQ(r.isothermPlot, 0);
    EXPECT_EQ(r.options, (std::array<uint16_t, 3>{1, 0, 0}));
    EXPECT_EQ(r.GetPressureRange().GetLower(), 5);
    EXPECT_EQ(r.GetPressureRange().GetUpper(), 500);
  }
  {
    // An ln P limit beyond its format resets every setting.
    auto s = older(2, 1, 1e6);
    CTemkinReportType r(static_cast<CCoordSubset*>(nullptr));
    ASSERT_TRUE(r.Load(s));
    EXPECT_EQ(r.useCapacity, 0);
    EXPECT_EQ(r.capacity, 1.0);
    EXPECT_EQ(r.tabular, 1);
    EXPECT_EQ(r.GetPressureRange().GetUpper(), 500);
  }
  const std::string whole = bytes.str();
  for (size_t n = 0; n < whole.size(); n += 5) {
    std::stringstream cut(whole.substr(0, n));
    CTemkinReportType r(static_cast<CCoordSubset*>(nullptr));
    EXPECT_FALSE(r.Load(cut)) << n;
  }
}
