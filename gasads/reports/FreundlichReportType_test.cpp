#include "gasads/reports/FreundlichReportType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "core/StreamUtil.h"
#include "gasads/reports/LangmuirTestSupport.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

using namespace modeltest;

namespace {

// V = K P^(1/n) at n pressures from..to (mmHg).
std::vector<SAbsPoint> FreundlichIsotherm(double k, double n, double from, double to, int count) {
  std::vector<SAbsPoint> out;
  for (int i = 0; i < count; ++i) {
    const double p = from + (to - from) * i / (count - 1);
    out.push_back({p, k * std::pow(p, 1 / n)});
  }
  return out;
}

// K comes from the displayed line: V = K' P'^(1/n) in the display units.
double VolumeFactor() { return DVolumeAds().GetUnits().ToDisplay(1.0); }
double PressureFactor() { return DPressureAbs().GetUnits().ToDisplay(1.0); }
double DisplayedK(double k, double n) { return k * VolumeFactor() / std::pow(PressureFactor(), 1 / n); }

struct SRun {
  CModelSample sample;
  std::shared_ptr<GAD> gad;
  GADList data;
  explicit SRun(const std::vector<SAbsPoint>& points) : gad(sample.MakeData(points)), data(bettest::DataSets(gad)) {}
  CFreundlichReportType& report() { return sample.Freundlich(); }
  bool run() { return report().DoPlotReport(data, report().GetDataSetCount(data)); }
};

std::stringstream OlderRecord(uint8_t v, uint8_t m, CQdPoint minCorner, CQdPoint maxCorner) {
  std::stringstream s;
  s.put(static_cast<char>(v));
  s << std::string(80 * 2 + 8, '\0');
  s.put(static_cast<char>(m));
  zad::WriteLE<uint16_t>(s, 1);
  zad::WriteLE(s, 3.0);
  zad::WriteLE<uint16_t>(s, 0);
  zad::WriteLE<uint16_t>(s, 1);
  CPlotData plot;
  plot.Corner(kPlotMinCorner) = minCorner;
  plot.Corner(kPlotMaxCorner) = maxCorner;
  SStreamRef ref(static_cast<std::ostream*>(&s));
  ::Serialize(ref, static_cast<CDataContainer&>(plot));
  if (m >= 2) {
    zad::WriteLE<uint16_t>(s, 1);
    CPlotData iso;
    ::Serialize(ref, static_cast<CDataContainer&>(iso));
  }
  if (m >= 3)
    for (uint16_t o : {0, 0, 1}) zad::WriteLE<uint16_t>(s, o);
  if (v <= 2) {
    zad::WriteLE(s, 2.0);
    zad::WriteLE(s, 700.0);
  } else {
    CPressureRange range(2, 700, 0);
    ::Serialize(ref, static_cast<CDataContainer&>(range));
  }
  return s;
}

}  // namespace

TEST(FreundlichReportType, SyntheticIsothermGivesKAndN) {
  SRun run(FreundlichIsotherm(5, 2.5, 1, 700, 12));
  ASSERT_TRUE(run.run());
  const CFreundlichReportType& r = run.report();
  EXPECT_NEAR(r.GetN(), 2.5, 1e-9);
  EXPECT_NEAR(r.GetK(), DisplayedK(5, 2.5), 1e-9);
  EXPECT_NEAR(r.GetKError(), 0, 1e-9);
  EXPECT_NEAR(r.GetFit().correlation, 1, 1e-12);
  ASSERT_EQ(r.GetFittedPoints().size(), 12u);
  EXPECT_NEAR(r.GetFittedPoints()[4].y, r.GetPoints()[4].y, 1e-9);
  EXPECT_FALSE(run.report().RunChecks(run.data));
  // Relative to a monolayer capacity (in display units too).
  run.report().relativeToMonolayer = 1;
  run.report().capacity = 2;
  ASSERT_TRUE(run.run());
  EXPECT_NEAR(run.report().GetK(), DisplayedK(5, 2.5) / DMonolayerCapacity().GetUnits().ToDisplay(2), 1e-9);
}

// K = 10^b, so its error is K ln 10 times the intercept's.
TEST(FreundlichReportType, ReferenceIsothermsMatchLinregress) {
  const auto goldens = Goldens();
  for (const char* file : {"NaY_N2_77.355.csv", "SiO2_N2_77.355.csv"}) {
    SCOPED_TRACE(file);
    const SGolden& g = goldens.at(std::string("freundlich,") + file);
    SRun run(ReferencePoints(file));
    ASSERT_TRUE(run.run());
    const CFreundlichReportType& r = run.report();
    EXPECT_EQ(r.GetLogPoints().size(), static_cast<size_t>(g.n));
    EXPECT_NEAR(r.GetFit().slope, g.slope, 1e-9 * g.slope);
    EXPECT_NEAR(r.GetFit().correlation, g.r, 1e-9);
    const double k = std::pow(10.0, g.intercept) * VolumeFactor() / std::pow(PressureFactor(), g.slope);
    EXPECT_NEAR(r.GetN(), 1 / g.slope, 1e-8 / g.slope);
    EXPECT_NEAR(r.GetNError(), g.slopeError / (g.slope * g.slope), 1e-6 * r.GetNError());
    EXPECT_NEAR(r.GetK(), k, 1e-8 * k);
    EXPECT_NEAR(r.GetKError(), k * std::numbers::ln10 * g.interceptError, 1e-6 * r.GetKError());
  }
}

TEST(FreundlichReportType, NonPositivePointsStayListedButUnfitted) {
  auto points = FreundlichIsotherm(5, 2.5, 1, 700, 8);
  points.push_back({0, 3});
  points.push_back({50, 0});
  SRun run(points);
  ASSERT_TRUE(run.run());
  EXPECT_EQ(run.report().GetPoints().size(), 10u);
  EXPECT_EQ(run.report().GetLogPoints().size(), 8u);
  EXPECT_NEAR(run.report().GetK(), DisplayedK(5, 2.5), 1e-9);
  // P = 0 takes 1e-9 for its logarithm: about 10^intercept.
  EXPECT_NEAR(run.report().GetFittedPoints()[8].y, std::pow(10.0, run.report().GetFit().intercept), 1e-6);
  CReportPageData page(CStr(u"t"));
  auto* table = dynamic_cast<CReportTableData*>(run.report().BuildPage(0, page, run.data, nullptr));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetColumnCount(), 4u);
}

// n and K belong to each fit: a failed data set never shows the values of
// the one before, and fails the checks.
TEST(FreundlichReportType, ResultsAreInvalidBeforeEachFit) {
  CModelSample sample("GOOD"), other("BAD");
  auto good = sample.MakeData(FreundlichIsotherm(5, 2.5, 1, 700, 8));
  auto bad = other.MakeData({{100, 1}});
  CFreundlichReportType& r = sample.Freundlich();
  r.logLogSettings.SetFlag(kPlotAllDataSets, 1);
  GADList data{good, bad};
  ASSERT_TRUE(r.DoPlotReport(data, r.GetDataSetCount(data)));
  EXPECT_TRUE(r.IsDataSetFailed(1));
  EXPECT_TRUE(HasMessage(r, CFreundlichReportType::IDS_NO_FIT));
  EXPECT_TRUE(std::isnan(r.GetN()));
  EXPECT_TRUE(std::isnan(r.GetK()));
  // The checks compute the sample first.
  EXPECT_FALSE(r.RunChecks(data));
  EXPECT_NEAR(r.GetN(), 2.5, 1e-9);
  GADList alone{bad};
  EXPECT_TRUE(r.RunChecks(alone));
  CReportPageData graphPage(CStr(u"g"));
  auto* graph = dynamic_cast<CReportGraphData*>(r.BuildPage(2, graphPage, data, nullptr));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->GetCurves().size(), 2u);
}

TEST(FreundlichReportType, RecordVersions) {
  CModelSample sample;
  CFreundlichReportType& a = sample.Freundlich();
  a.relativeToMonolayer = 1;
  a.capacity = 40;
  a.isothermPlot = 1;
  a.options = {0, 1, 0};
  a.GetPressureRange().Set(3, 650, 0);
  std::stringstream bytes;
  ASSERT_TRUE(a.Save(bytes));
  CFreundlichReportType b(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(b.Load(bytes));
  EXPECT_EQ(b.capacity, 40);
  EXPECT_EQ(b.isothermPlot, 1);
  EXPECT_EQ(b.options, (std::array<uint16_t, 3>{0, 1, 0}));
  EXPECT_EQ(b.logLogSettings.GetCorner(kPlotMinCorner), CQdPoint(-5, -4));
  EXPECT_EQ(b.GetPressureRange().GetUpper(), 650);
  std::stringstream again;
  ASSERT_TRUE(b.Save(again));
  EXPECT_EQ(again.str(), bytes.str());

  struct Case {
    const char* name;
    uint8_t v, m;
    CQdPoint lo, hi;
    bool reset;
  } cases[] = {
      {"v3 m1", 3, 1, {-1, -1}, {2, 2}, false},
      {"v2 m3", 2, 3, {-1, -1}, {2, 2}, false},
      {"v1 m2", 1, 2, {-1, -1}, {2, 2}, false},
      {"min x -6", 3, 1, {-6, -1}, {2, 2}, true},
      {"max x -4.5", 3, 1, {-1, -1}, {-4.5, 2}, true},
      {"min y -4.5", 3, 1, {-1, -4.5}, {2, 2}, false},
      {"min y 3", 3, 1, {-1, 3}, {2, 2}, false},
      {"min y 3.5", 3, 1, {-1, 3.5}, {2, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = OlderRecord(c.v, c.m, c.lo, c.hi);
    CFreundlichReportType r(static_cast<CCoordSubset*>(nullptr));
    ASSERT_TRUE(r.Load(s));
    EXPECT_EQ(r.relativeToMonolayer, c.reset ? 0 : 1);
    EXPECT_EQ(r.tabular, c.reset ? 1 : 0);
    EXPECT_EQ(r.isothermPlot, c.m >= 2 ? 1 : 0);
    EXPECT_EQ(r.options, c.m >= 3 ? (std::array<uint16_t, 3>{0, 0, 1}) : (std::array<uint16_t, 3>{1, 0, 0}));
    EXPECT_EQ(r.GetPressureRange().GetUpper(), 700);
  }
  const std::string whole = bytes.str();
  for (size_t n = 0; n < whole.size(); n += 5) {
    std::stringstream cut(whole.substr(0, n));
    CFreundlichReportType r(static_cast<CCoordSubset*>(nullptr));
    EXPECT_FALSE(r.Load(cut)) << n;
  }
}
