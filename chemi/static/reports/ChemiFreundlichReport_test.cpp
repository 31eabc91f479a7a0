#include "chemi/static/reports/ChemiFreundlichReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "chemi/static/reports/testing/ChemiModelTestSupport.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTextExport.h"

using namespace chemimodeltest;

namespace {

class ChemiFreundlich : public ChemiModelTest {
 protected:
  // The report run over a sample with these first-analysis points.
  std::unique_ptr<CChemiFreundlichReportType> Run(const Points& first, bool* ok = nullptr) {
    sample = Sample(first);
    gen = std::make_unique<CChemStatReportGen>(*sample, nullptr);
    auto r = std::make_unique<CChemiFreundlichReportType>(static_cast<CCoordSubset*>(nullptr));
    const bool done = r->DoPlotReport(*gen);
    if (ok) *ok = done;
    return r;
  }
  std::string PageText(CChemiFreundlichReportType& r, int kind) {
    CReportModel model(CStr(u"m"));
    CReportPageData* page = model.AddPage(CStr(u"p")).get();
    for (uint16_t j = 0; j < r.GetOutputCount(); ++j)
      if (r.GetOutputKind(j) == kind) r.BuildPage(j, *sample, *page, gen.get(), nullptr);
    return CStr(BuildReportModelText(model)).ToUtf8();
  }
  std::unique_ptr<statchemreporttest::CReportSample> sample;
  std::unique_ptr<CChemStatReportGen> gen;
};

Points PowerLaw(double k, double n) {
  Points v;
  for (double p : {2.0, 5.0, 10.0, 20.0, 40.0, 80.0}) v.emplace_back(p, k * std::pow(p, 1 / n));
  return v;
}

}  // namespace

// Scattered points against scipy's linregress on log10 data: n, its error,
// K and its error, which is ln 10 K times the intercept's error (not 10^b
// times it, which is 2.30 times too small), and the correlation.
TEST_F(ChemiFreundlich, ScatteredPointsAgainstTheOracle) {
  Points points = PowerLaw(0.4, 2.5);
  for (size_t i = 0; i < points.size(); ++i) points[i].second *= 1 + (i % 2 ? 0.02 : -0.015);
  const std::vector<double> want = AskModelOracle("freundlich", points);
  ASSERT_EQ(want.size(), 5u) << "python3 with numpy and scipy";
  auto r = Run(points);
  const CChemiFreundlichCalc* c = r->GetFreundlichCalc(CAD::kFirst, 0);
  ASSERT_TRUE(IsCalcUsable(c));
  EXPECT_NEAR(c->GetN(), want[0], 1e-9 * want[0]);
  EXPECT_NEAR(c->GetNError(), want[1], 1e-9 * want[1]);
  EXPECT_NEAR(c->GetK(), want[2], 1e-9 * want[2]);
  EXPECT_NEAR(c->GetKError(), want[3], 1e-9 * want[3]);
  EXPECT_NEAR(c->GetFit().GetCorrelation(), want[4], 1e-12);
}

// An exact power law gives its K and n back, with zero errors on two
// points; a capacity relative K; the model leaves out p = 0 instead of
// drawing the model value of p = 1 there.
TEST_F(ChemiFreundlich, ExactIsothermsAndTheModelAtZeroPressure) {
  auto r = Run(PowerLaw(0.5, 2));
  const CChemiFreundlichCalc* c = r->GetFreundlichCalc(CAD::kFirst, 0);
  ASSERT_TRUE(IsCalcUsable(c));
  EXPECT_NEAR(c->GetK(), 0.5, 1e-9);
  EXPECT_NEAR(c->GetN(), 2, 1e-9);

  // Two of three points in the fit range.
  sample = Sample({{10, 1}, {40, 2}, {200, 3}});
  gen = std::make_unique<CChemStatReportGen>(*sample, nullptr);
  auto two = std::make_unique<CChemiFreundlichReportType>(static_cast<CCoordSubset*>(nullptr));
  two->secondRange.Set(0, DPressureAbs().GetUnits().FromDisplay(100), 0);
  ASSERT_TRUE(two->DoPlotReport(*gen)) << [&] {
    std::string m;
    for (const CStr& t : two->GetMessages()) m += t.ToUtf8() + "\n";
    return m;
  }();
  const CChemiFreundlichCalc* t = two->GetFreundlichCalc(CAD::kFirst, 0);
  ASSERT_TRUE(t);
  ASSERT_TRUE(IsCalcUsable(t)) << t->GetFitPoints().size() << " " << t->GetAllPoints().size() << " " << t->GetFit().IsValid();
  EXPECT_NEAR(t->GetN(), 2, 1e-9);
  EXPECT_EQ(t->GetNError(), 0);
  EXPECT_EQ(t->GetKError(), 0);

  // Relative to a capacity of 2 (display units): K halves; a capacity that
  // shows as 0 leaves K alone.
  for (double shown : {2.0, 0.0}) {
    sample = Sample(PowerLaw(0.5, 2));
    gen = std::make_unique<CChemStatReportGen>(*sample, nullptr);
    CChemiFreundlichReportType rel(static_cast<CCoordSubset*>(nullptr));
    rel.useCapacity = 1;
    rel.capacity = DMonolayerCapacity(DMonolayerCapacity().GetUnits().FromDisplay(shown));
    ASSERT_TRUE(rel.DoPlotReport(*gen));
    EXPECT_NEAR(rel.GetFreundlichCalc(CAD::kFirst, 0)->GetK(), shown == 2.0 ? 0.25 : 0.5, 1e-9) << shown;
  }

  Points zero = PowerLaw(0.5, 2);
  zero.insert(zero.begin(), {0, 0});
  auto z = Run(zero);
  const CChemiFreundlichCalc* zc = z->GetFreundlichCalc(CAD::kFirst, 0);
  ASSERT_TRUE(IsCalcUsable(zc));
  ASSERT_EQ(zc->GetModel().size(), zero.size());
  EXPECT_TRUE(std::isnan(zc->GetModel()[0]));
  EXPECT_EQ(zc->GetTransformedFit().size(), zero.size() - 1) << "no logarithm of 0";
  z->showIsothermPlot = 1;
  CReportModel model(CStr(u"m"));
  CReportPageData* page = model.AddPage(CStr(u"p")).get();
  auto* graph = dynamic_cast<CReportGraphData*>(z->BuildGraph(*page, *gen, nullptr, 1));
  ASSERT_TRUE(graph && graph->GetCurves().size() == 1u);
  ASSERT_TRUE(graph->GetCurve(0)->GetTwin());
  EXPECT_EQ(graph->GetCurve(0)->GetXData()->GetNumbers().size(), zero.size());
  EXPECT_EQ(graph->GetCurve(0)->GetTwin()->GetXData()->GetNumbers().size(), zero.size() - 1) << "no model at p = 0";
}

// Bodies of every version, made after the record's byte table: version 7
// as written; 6 and 5 after the legacy titles, 5 without the second range;
// 4 without ranges; below 4 the byte after the titles decides (3: older
// plot data for both plots and the kinds; 2: no kinds; 1: no isotherm
// plot). The written body is version 7 byte for byte. A cut body fails and
// leaves the reset values; a capacity out of its limits or a log range
// beyond -5..3 resets what was read before it.
TEST_F(ChemiFreundlich, BodiesOfEveryVersion) {
  const std::string logPlot = PlotOptionsBytes(1, 0, -2, 1, -3, 2);
  const std::string isoPlot = PlotOptionsBytes(1, 1, 0, 100, 0, 5);
  const std::string old = OldPlotDataBytes(-2, 1, -3, 2);
  const std::string head = U16(1) + F64(2.5) + U16(0) + U16(1);
  const std::string kinds = U16(0) + U16(1) + U16(1);
  const std::string range = RangeBytes(20, 300, 1);
  struct Case {
    uint8_t version;
    std::string body;
    bool logRead, isoRead;
    uint16_t iso, first, repeat;
    double firstUpper, secondUpper;
  } cases[] = {
      {7, head + logPlot + U16(1) + isoPlot + kinds + range + range, true, true, 1, 0, 1, 300, 300},
      {6, LegacyTitles() + head + logPlot + U16(1) + isoPlot + kinds + range + range, true, true, 1, 0, 1, 300, 300},
      {5, LegacyTitles() + head + logPlot + U16(1) + isoPlot + kinds + range, true, true, 1, 0, 1, 300, 1000},
      {4, LegacyTitles() + head + logPlot + U16(1) + isoPlot + kinds, true, true, 1, 0, 1, 1000, 1000},
      {3, LegacyTitles() + "\x03" + head + old + U16(1) + old + kinds, false, false, 1, 0, 1, 1000, 1000},
      {3, LegacyTitles() + "\x02" + head + old + U16(1) + old, false, false, 1, 1, 0, 1000, 1000},
      {3, LegacyTitles() + "\x01" + head + old, false, false, 0, 1, 0, 1000, 1000},
  };
  CChemiFreundlichReportType r(static_cast<CCoordSubset*>(nullptr));
  for (const Case& c : cases) {
    std::istringstream is(std::string(1, static_cast<char>(c.version)) + c.body, std::ios::binary);
    ASSERT_TRUE(r.Load(is)) << int(c.version) << " " << c.body.size();
    const std::string at = std::to_string(c.version) + "/" + std::to_string(c.body.size());
    EXPECT_EQ(r.useCapacity, 1) << at;
    EXPECT_DOUBLE_EQ(r.capacity.GetValue(), 2.5) << at;
    EXPECT_EQ(r.showTabular, 0) << at;
    EXPECT_EQ(r.showIsothermPlot, c.iso) << at;
    EXPECT_EQ(r.useFirst, c.first) << at;
    EXPECT_EQ(r.useRepeat, c.repeat) << at;
    if (c.logRead) {
      EXPECT_EQ(r.logOptions.xAutoScale, 0) << at;
      EXPECT_EQ(r.logOptions.xMin.GetValue(), -2) << at;
    }
    if (c.isoRead) {
      EXPECT_EQ(r.isothermOptions.xMax.GetValue(), 100) << at;
    }
    EXPECT_EQ(r.firstRange.GetUpper(), c.firstUpper) << at;
    EXPECT_EQ(r.secondRange.GetUpper(), c.secondUpper) << at;
    EXPECT_TRUE(r.secondRange.IsAbsolute()) << at;
    EXPECT_EQ(is.peek(), EOF) << at;
  }
  // Version 7 read and written again: the same bytes, the ranges absolute.
  {
    std::istringstream is(std::string(1, '\x07') + cases[0].body, std::ios::binary);
    ASSERT_TRUE(r.Load(is));
  }
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(r.Save(os));
  EXPECT_EQ(os.str(), "\x07" + head + logPlot + U16(1) + isoPlot + kinds + RangeBytes(20, 300, 0) + RangeBytes(20, 300, 0));

  // Cut bodies and a newer version fail, leaving the reset values.
  const std::string whole = "\x07" + cases[0].body;
  for (size_t cut : {size_t{3}, size_t{14}, whole.size() - 5}) {
    std::istringstream is(whole.substr(0, cut), std::ios::binary);
    EXPECT_FALSE(r.Load(is)) << cut;
    EXPECT_EQ(r.useCapacity, 0) << cut;
    EXPECT_EQ(r.showTabular, 1) << cut;
  }
  {
    std::istringstream is("\x08" + cases[0].body, std::ios::binary);
    EXPECT_FALSE(r.Load(is));
  }
  // Out of limits: a capacity of 5000, a log x range from -7.
  for (const std::string& body : {U16(1) + F64(5000) + U16(0) + U16(1) + logPlot + U16(1) + isoPlot + kinds + range + range,
                                  head + PlotOptionsBytes(1, 0, -7, 1, -3, 2) + U16(1) + isoPlot + kinds + range + range}) {
    std::istringstream is("\x07" + body, std::ios::binary);
    ASSERT_TRUE(r.Load(is)) << "reading goes on";
    EXPECT_EQ(r.useCapacity, 0);
    EXPECT_EQ(r.showTabular, 1) << "reset";
    EXPECT_EQ(r.logOptions.xMin.GetValue(), -5);
    EXPECT_EQ(r.showIsothermPlot, 1) << "read after the reset";
    EXPECT_EQ(r.secondRange.GetUpper(), 300);
  }
}

// Outputs and pages: the messages page only when a selected isotherm could
// not be fitted, the tabular report's rows and point table, K without a
// unit when relative to a capacity, a reversed x axis for a range stored
// the wrong way round.
TEST_F(ChemiFreundlich, OutputsAndPages) {
  bool ok = false;
  auto r = Run(PowerLaw(0.5, 2), &ok);
  ASSERT_TRUE(ok);
  EXPECT_FALSE(r->HasMessagesOutput());
  EXPECT_EQ(r->GetOutputCount(), 2);
  EXPECT_EQ(r->GetPageTitle(0), CStr(7211u) + CStr(3071u));
  EXPECT_EQ(r->GetPageTitle(1), CStr(7211u) + CStr(3072u));
  EXPECT_EQ(r->GetPageTitle(2), CStr());
  const std::string tab = PageText(*r, CChemiModelReportType::kTabular);
  for (unsigned id : {7212u, 7214u, 7216u, 7221u}) EXPECT_NE(tab.find(CStr(id).ToUtf8()), std::string::npos) << id << tab;
  EXPECT_NE(tab.find("0.30103"), std::string::npos) << "log10 of 2 in the point table\n" << tab;
  EXPECT_NE(tab.find("2.0000 \xC2\xB1 0.0000"), std::string::npos) << tab;
  {
    // Every column of the point table, numbers and titles, to the right.
    CReportModel model(CStr(u"m"));
    CReportPageData* page = model.AddPage(CStr(u"p")).get();
    auto* points = dynamic_cast<CReportTableData*>(r->BuildPointTable(CAD::kFirst, *page, nullptr));
    ASSERT_TRUE(points);
    ASSERT_EQ(points->GetColumnCount(), 4u);
    for (size_t c = 0; c < 4; ++c) EXPECT_EQ(points->GetColumn(c)->alignment, 2) << c;
  }

  r->useRepeat = 1;
  r->ClearMessages();
  ASSERT_TRUE(r->DoPlotReport(*gen));
  ASSERT_TRUE(r->HasMessagesOutput());
  EXPECT_EQ(r->GetOutputKind(0), CChemiModelReportType::kMessages);
  EXPECT_EQ(r->GetPageTitle(0), CStr(7211u) + CStr(3070u));
  EXPECT_TRUE(r->IsDataSetWarned(0));
  const auto& m = r->GetMessages();
  EXPECT_NE(std::find(m.begin(), m.end(), CStr(13377u)), m.end());
  const std::string onlyFirst = PageText(*r, CChemiModelReportType::kTabular);
  EXPECT_EQ(onlyFirst.find(CStr(13369u).ToUtf8()), std::string::npos) << "no table of the failed repeat";

  r->useRepeat = 0;
  r->useCapacity = 1;
  r->capacity.SetFromDisplayValue(2);
  r->ClearMessages();
  ASSERT_TRUE(r->DoPlotReport(*gen));
  const std::string rel = PageText(*r, CChemiModelReportType::kTabular);
  EXPECT_NE(rel.find(CStr(7215u).ToUtf8()), std::string::npos) << rel;
  EXPECT_NE(rel.find("0.2500 \xC2\xB1 0.0000"), std::string::npos) << rel;

  r->logOptions.xAutoScale = 0;
  r->logOptions.xMin.SetValue(2);
  r->logOptions.xMax.SetValue(-1);
  CReportModel model(CStr(u"m"));
  CReportPageData* page = model.AddPage(CStr(u"p")).get();
  auto* graph = dynamic_cast<CReportGraphData*>(r->BuildGraph(*page, *gen, nullptr, 0));
  ASSERT_TRUE(graph);
  EXPECT_TRUE(graph->GetAxis(1)->reversed);
  EXPECT_EQ(graph->GetAxis(1)->GetFixedMin(), -1);
  EXPECT_EQ(graph->GetAxis(1)->GetFixedMax(), 2);
  ASSERT_EQ(graph->GetCurves().size(), 1u);
  EXPECT_EQ(graph->GetCurve(0)->GetXData()->GetNumbers().size(), 6u);
  EXPECT_NE(graph->GetCurve(0)->GetFitLine(), nullptr);

  // The first analysis unusable alone: the run fails, the messages page.
  bool failed = true;
  auto bad = Run({{10, 1}, {20, 0}, {40, 0}}, &failed);
  EXPECT_FALSE(failed);
  EXPECT_TRUE(bad->HasMessagesOutput());
}

// The options report: the capacity row only while it is used, the log
// plot's range rows with their logarithm texts.
TEST_F(ChemiFreundlich, OptionsTable) {
  CChemiFreundlichReportType r(static_cast<CCoordSubset*>(nullptr));
  r.logOptions.xAutoScale = 0;
  auto text = [&] {
    CReportModel model(CStr(u"m"));
    CReportPageData* page = model.AddPage(CStr(u"p")).get();
    EXPECT_TRUE(r.AddReportTable(*page, true, nullptr));
    return CStr(BuildReportModelText(model)).ToUtf8();
  };
  const std::string off = text();
  for (unsigned id : {7111u, 7232u, 7101u, 8167u, 7102u}) EXPECT_NE(off.find(CStr(id).ToUtf8()), std::string::npos) << id << off;
  EXPECT_EQ(off.find(CStr(7233u).ToUtf8() + "\t"), std::string::npos) << off;
  EXPECT_EQ(off.find(CStr(8168u).ToUtf8()), std::string::npos);
  r.useCapacity = 1;
  r.showIsothermPlot = 1;
  const std::string on = text();
  EXPECT_NE(on.find(" to "), std::string::npos) << on;
  EXPECT_NE(on.find("Log("), std::string::npos) << "the range's logarithm text\n" << on;
  EXPECT_NE(on.find(CStr(8168u).ToUtf8()), std::string::npos);
}

// An isotherm whose pressures rise, fall and rise again is drawn up to the
// last point before the fall, and so is its model.
TEST_F(ChemiFreundlich, IsothermCurveStopsAtTheFirstFallingPressure) {
  auto r = Run({{2, 0.35}, {5, 0.55}, {10, 0.78}, {7, 0.66}, {40, 1.6}});
  ASSERT_TRUE(IsCalcUsable(r->GetCalc(CAD::kFirst, 0)));
  CReportModel model(CStr(u"m"));
  CReportPageData* page = model.AddPage(CStr(u"p")).get();
  auto* graph = dynamic_cast<CReportGraphData*>(r->BuildGraph(*page, *gen, nullptr, 1));
  ASSERT_TRUE(graph && graph->GetCurves().size() == 1u && graph->GetCurve(0)->GetTwin());
  EXPECT_EQ(graph->GetCurve(0)->GetXData()->GetNumbers().size(), 3u);
  EXPECT_EQ(graph->GetCurve(0)->GetTwin()->GetXData()->GetNumbers().size(), 3u);
}
