#include "chemi/static/reports/ChemiTemkinReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "chemi/static/reports/testing/ChemiModelTestSupport.h"
#include "core/FormatText.h"
#include "core/Meta.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTextExport.h"

using namespace chemimodeltest;

namespace {

class ChemiTemkin : public ChemiModelTest {
 protected:
  const CChemiTemkinCalc* Run(CChemiTemkinReportType& r, const Points& first, double kelvin = 300) {
    sample = Sample(first, {}, kelvin);
    gen = std::make_unique<CChemStatReportGen>(*sample, nullptr);
    r.ClearMessages();
    r.DoPlotReport(*gen);
    return r.GetTemkinCalc(CAD::kFirst, 0);
  }
  std::string TabularText(CChemiTemkinReportType& r) {
    CReportModel model(CStr(u"m"));
    CReportPageData* page = model.AddPage(CStr(u"p")).get();
    for (uint16_t j = 0; j < r.GetOutputCount(); ++j)
      if (r.GetOutputKind(j) == CChemiModelReportType::kTabular) r.BuildPage(j, *sample, *page, gen.get(), nullptr);
    return CStr(BuildReportModelText(model)).ToUtf8();
  }
  std::unique_ptr<statchemreporttest::CReportSample> sample;
  std::unique_ptr<CChemStatReportGen> gen;
};

const double kE = std::numbers::e;

}  // namespace

// (1, 2), (e, 3), (e^2, 4) in the user's units: slope 1, intercept 2,
// K = e^2, H = RT = 2.494323 at 300 K; a given uptake of 2 doubles H, a
// given heat of 4 then divides it by 4; a given value of 2.22e-16 counts
// as not given.
TEST_F(ChemiTemkin, ExactPointsAndTheGivenValues) {
  const Points points = {{1, 2}, {kE, 3}, {kE * kE, 4}};
  CChemiTemkinReportType r(static_cast<CCoordSubset*>(nullptr));
  const CChemiTemkinCalc* c = Run(r, points);
  ASSERT_TRUE(IsCalcUsable(c));
  const double vf = DVolumeAds().GetUnits().ToDisplay(1.0);
  EXPECT_NEAR(c->GetFit().GetSlope() * vf, 1, 1e-9);
  EXPECT_NEAR(c->GetConstant(), kE * kE, 1e-9);
  EXPECT_NEAR(c->GetHeatTerm(), 2.494323, 1e-9);
  EXPECT_NEAR(c->GetHeatTermError(), 0, 1e-9);

  r.useUptake = 1;
  r.uptake.SetFromDisplayValue(2);
  EXPECT_NEAR(Run(r, points)->GetHeatTerm(), 2 * 2.494323, 1e-9);
  r.useHeat = 1;
  r.heat.SetFromDisplayValue(4);
  EXPECT_NEAR(Run(r, points)->GetHeatTerm(), 2 * 2.494323 / 4, 1e-9);

  r.useUptake = 0;
  r.useHeat = 0;
  for (double none : {0.0, 2.220446049250313e-16}) {
    const DMonolayerCapacity q(none);
    const DChemiHeatOfAdsorption e(none);
    CChemiTemkinCalc given(*gen->GetAt(0), CAD::kFirst, q, e, r.firstRange, r.secondRange);
    EXPECT_NEAR(given.GetHeatTerm(), 2.494323, 1e-9) << none;
  }
}

// Scattered points against scipy's linregress of V on ln p: H, its error,
// K and its error; a point at p = 0 has no model value (it is left out of
// the model curve, not drawn at the value of p = 1); a point with zero
// uptake is neither fitted nor tabulated.
TEST_F(ChemiTemkin, ScatteredPointsAgainstTheOracle) {
  Points points;
  for (double p : {2.0, 5.0, 11.0, 23.0, 47.0, 90.0}) points.emplace_back(p, 0.3 * std::log(p) + 1.1);
  for (size_t i = 0; i < points.size(); ++i) points[i].second *= 1 + (i % 2 ? 0.01 : -0.012);
  const std::vector<double> want = AskModelOracle("temkin 320", points);
  ASSERT_EQ(want.size(), 7u) << "python3 with numpy and scipy";
  CChemiTemkinReportType r(static_cast<CCoordSubset*>(nullptr));
  const CChemiTemkinCalc* c = Run(r, points, 320);
  ASSERT_TRUE(IsCalcUsable(c));
  EXPECT_NEAR(c->GetHeatTerm(), want[2], 1e-9 * want[2]);
  EXPECT_NEAR(c->GetHeatTermError(), want[3], 1e-9 * want[3]);
  EXPECT_NEAR(c->GetConstant(), want[4], 1e-9 * want[4]);
  EXPECT_NEAR(c->GetConstantError(), want[5], 1e-9 * want[5]);
  EXPECT_NEAR(c->GetFit().GetCorrelation(), want[6], 1e-12);

  Points withZero = points;
  withZero.insert(withZero.begin(), {{0, 0}, {1.5, 0}});
  r.showIsothermPlot = 1;
  const CChemiTemkinCalc* z = Run(r, withZero, 320);
  ASSERT_TRUE(IsCalcUsable(z));
  EXPECT_EQ(z->GetTransformedFit().size(), points.size());
  ASSERT_EQ(z->GetModel().size(), z->GetAllPoints().size());
  EXPECT_FALSE(z->GetAllPoints()[0].x > 0) << "the point at p = 0 is used";
  for (size_t i = 0; i < z->GetModel().size(); ++i)
    EXPECT_EQ(std::isnan(z->GetModel()[i]), !(z->GetAllPoints()[i].x > 0)) << i;
  CReportModel model(CStr(u"m"));
  CReportPageData* page = model.AddPage(CStr(u"p")).get();
  auto* graph = dynamic_cast<CReportGraphData*>(r.BuildGraph(*page, *gen, nullptr, 1));
  ASSERT_TRUE(graph && graph->GetCurves().size() == 1u && graph->GetCurve(0)->GetTwin());
  EXPECT_EQ(graph->GetCurve(0)->GetXData()->GetNumbers().size(), withZero.size()) << "zero uptake still drawn";
  EXPECT_EQ(graph->GetCurve(0)->GetTwin()->GetXData()->GetNumbers().size(), withZero.size() - 1);
  auto* plot = dynamic_cast<CReportGraphData*>(r.BuildGraph(*page, *gen, nullptr, 0));
  ASSERT_TRUE(plot);
  EXPECT_EQ(plot->GetCurve(0)->GetXData()->GetNumbers().size(), points.size());
  EXPECT_NE(plot->GetCurve(0)->GetFitLine(), nullptr);
}

// Bodies of every version after the byte table: 7 as written, 6 and 5 after
// the legacy titles, 4 without ranges; below 4 the extra byte decides every
// later step (3: older plot data, kinds; 2: isotherm flag and its older
// plot data, no kinds). A stored heat below its minimum is raised to it.
TEST_F(ChemiTemkin, BodiesOfEveryVersion) {
  const std::string head = U16(1) + F64(2.5) + U16(1) + F64(0) + U16(0) + U16(1);
  const std::string lnPlot = PlotOptionsBytes(1, 0, -2, 4, 0, 3);
  const std::string isoPlot = PlotOptionsBytes(0, 1, 0, 100, 0, 5);
  const std::string old = OldPlotDataBytes(-2, 4, 0, 3);
  const std::string kinds = U16(0) + U16(1) + U16(1);
  const std::string range = RangeBytes(20, 300, 1);
  struct Case {
    uint8_t version;
    std::string body;
    uint16_t iso, first;
    double firstUpper, secondUpper;
  } cases[] = {
      {7, head + lnPlot + U16(1) + isoPlot + kinds + range + range, 1, 0, 300, 300},
      {6, LegacyTitles() + head + lnPlot + U16(1) + isoPlot + kinds + range + range, 1, 0, 300, 300},
      {5, LegacyTitles() + head + lnPlot + U16(1) + isoPlot + kinds + range, 1, 0, 300, 1000},
      {4, LegacyTitles() + head + lnPlot + U16(1) + isoPlot + kinds, 1, 0, 1000, 1000},
      {3, LegacyTitles() + "\x03" + head + old + U16(1) + old + kinds, 1, 0, 1000, 1000},
      {3, LegacyTitles() + "\x02" + head + old + U16(1) + old, 1, 1, 1000, 1000},
      {2, LegacyTitles() + "\x01" + head + old, 0, 1, 1000, 1000},
  };
  CChemiTemkinReportType r(static_cast<CCoordSubset*>(nullptr));
  for (const Case& c : cases) {
    std::istringstream is(std::string(1, static_cast<char>(c.version)) + c.body, std::ios::binary);
    const std::string at = std::to_string(c.version) + "/" + std::to_string(c.body.size());
    ASSERT_TRUE(r.Load(is)) << at;
    EXPECT_EQ(r.useUptake, 1) << at;
    EXPECT_DOUBLE_EQ(r.uptake.GetValue(), 2.5) << at;
    EXPECT_EQ(r.useHeat, 1) << at;
    EXPECT_EQ(r.heat.GetValue(), r.heat.GetFmt().minimum) << "raised to the minimum " << at;
    EXPECT_EQ(r.showTabular, 0) << at;
    EXPECT_EQ(r.showIsothermPlot, c.iso) << at;
    EXPECT_EQ(r.useFirst, c.first) << at;
    EXPECT_EQ(r.firstRange.GetUpper(), c.firstUpper) << at;
    EXPECT_EQ(r.secondRange.GetUpper(), c.secondUpper) << at;
    EXPECT_TRUE(r.firstRange.IsAbsolute()) << at;
    EXPECT_EQ(is.peek(), EOF) << at;
  }
  {
    std::istringstream is("\x07" + cases[0].body, std::ios::binary);
    ASSERT_TRUE(r.Load(is));
  }
  EXPECT_EQ(r.temkinOptions.xMax.GetValue(), 4);
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(r.Save(os));
  const std::string raised = U16(1) + F64(2.5) + U16(1) + F64(r.heat.GetFmt().minimum) + U16(0) + U16(1);
  EXPECT_EQ(os.str(), "\x07" + raised + lnPlot + U16(1) + isoPlot + kinds + RangeBytes(20, 300, 0) + RangeBytes(20, 300, 0));

  const std::string whole = "\x07" + cases[0].body;
  for (size_t cut : {size_t{5}, size_t{20}, whole.size() - 3}) {
    std::istringstream is(whole.substr(0, cut), std::ios::binary);
    EXPECT_FALSE(r.Load(is)) << cut;
    EXPECT_EQ(r.useUptake, 0) << cut;
    EXPECT_EQ(r.showTabular, 1) << cut;
  }
}

// The result rows follow the two given values; the point table leaves out
// points with zero uptake; the options report shows a given value's row
// only while it is used.
TEST_F(ChemiTemkin, ResultRowsAndOptions) {
  const Points points = {{1, 2}, {kE, 3}, {kE * kE, 4}, {30, 0}};
  CChemiTemkinReportType r(static_cast<CCoordSubset*>(nullptr));
  r.secondRange.Set(0, DPressureAbs().GetUnits().FromDisplay(10), 0);
  ASSERT_TRUE(IsCalcUsable(Run(r, points)));
  const std::string plain = TabularText(r);
  EXPECT_NE(plain.find(CStr(7244u).ToUtf8()), std::string::npos) << plain;
  EXPECT_NE(plain.find("2.494323 \xC2\xB1 0.000000 " +
                       FormatTextWith(CStr(7245u), DVolumeAds().GetUnits().GetLabel().ToWide()).ToUtf8()),
            std::string::npos)
      << plain;
  EXPECT_NE(plain.find("7.3891 \xC2\xB1 0.0000"), std::string::npos) << plain;
  EXPECT_EQ(plain.find(CStr(7253u).ToUtf8()), std::string::npos);
  struct Case {
    uint16_t uptake, heat;
    unsigned row;
  } cases[] = {{1, 0, 7246}, {0, 1, 7247}, {1, 1, 7250}};
  for (const Case& c : cases) {
    r.useUptake = c.uptake;
    r.useHeat = c.heat;
    Run(r, points);
    const std::string text = TabularText(r);
    EXPECT_NE(text.find(CStr(c.row).ToUtf8()), std::string::npos) << c.row << text;
    EXPECT_EQ(text.find(CStr(7253u).ToUtf8()) != std::string::npos, c.uptake != 0) << c.row;
    EXPECT_EQ(text.find(CStr(7254u).ToUtf8()) != std::string::npos, c.heat != 0) << c.row;
  }
  // The given heat is a chemisorption heat: kJ/mol on its row, held to
  // 0.001 to 1000.
  EXPECT_DOUBLE_EQ(r.heat.GetFmt().minimum, 0.001);
  EXPECT_DOUBLE_EQ(r.heat.GetFmt().maximum, 1000);
  {
    const std::string text = TabularText(r);
    const size_t at = text.find(CStr(7254u).ToUtf8());
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_NE(text.substr(at, text.find('\n', at) - at).find("kJ/mol"), std::string::npos) << text;
  }
  auto options = [&] {
    CReportModel model(CStr(u"m"));
    CReportPageData* page = model.AddPage(CStr(u"p")).get();
    EXPECT_TRUE(r.AddReportTable(*page, true, nullptr));
    return CStr(BuildReportModelText(model)).ToUtf8();
  };
  r.useUptake = 0;
  r.useHeat = 1;
  const std::string o = options();
  EXPECT_NE(o.find(CStr(7280u).ToUtf8()), std::string::npos) << o;
  EXPECT_EQ(o.find(CStr(7276u).ToUtf8()), std::string::npos) << o;
  EXPECT_NE(o.find(CStr(8169u).ToUtf8()), std::string::npos) << o;
}

// The stored members of the model reports are described for the record
// views.
TEST(ChemiModelReportMeta, RecordsDescribeTheirMembers) {
  EXPECT_EQ(NMeta::Walk(CChemiFreundlichReportType(static_cast<CCoordSubset*>(nullptr))).members.size(), 8u);
  EXPECT_EQ(NMeta::Walk(CChemiTemkinReportType(static_cast<CCoordSubset*>(nullptr))).members.size(), 10u);
}
