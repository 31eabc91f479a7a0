// The heat of adsorption report: the Kissinger construction over a sample
// and its overlays against tests/kissinger_oracle.py, the pages it makes
// and its stored forms.
#include "chemi/dynamic/reports/HeatRpt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "models/ActiveSurfaceCalc.h"
#include "models/GasLaw.h"
#include "platform/FileSystem.h"
#include "tests/FlowChemReportSample.h"

namespace {

using zadtest::flowchem::SExperiment;
using zadtest::flowchem::SPeak;
using zadtest::flowchem::SSampleContent;

// Tm (K) at each heating rate for E = 100 kJ/mol, ln(Tm²/β) = E/(R Tm) - 14.
std::vector<double> KissingerTemperatures(const std::vector<double>& rates) {
  std::string cmd = "/usr/bin/python3 '" +
                    plat::JoinPath(plat::testing::SourceDir(), "tests/kissinger_oracle.py") + "' 100 -14";
  for (double b : rates) cmd += " " + std::to_string(b);
  std::vector<double> t;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return t;
  double v = 0;
  while (std::fscanf(p, "%lf", &v) == 1) t.push_back(v);
  pclose(p);
  return t;
}

class HeatRptTest : public zadtest::flowchem::ReportSampleTest {
 protected:
  // One temperature-programmed experiment whose peaks have these maxima
  // (K) and heating rates; `tag` tells the files' experiments apart.
  static SSampleContent Content(std::vector<std::pair<double, double>> peaks, uint8_t tag) {
    SSampleContent c;
    c.experiments = 1;
    c.linkedToFirst = 0;
    c.adjust = [peaks, tag](SExperiment& e, size_t) {
      e.type = 2;
      e.useFitPeaks = 0;
      e.guid[15] = tag;
      e.peaks.clear();
      for (const auto& [tm, beta] : peaks) {
        SPeak p;
        p.retT = tm - NGasLaw::kT0;
        p.ramp = beta;
        e.peaks.push_back(p);
      }
    };
    return c;
  }
  CHeatRpt* Heat() { return Find<CHeatRpt>(CHeatRpt::kListId); }
};

TEST_F(HeatRptTest, SampleAndTwoOverlaysRecoverTheActivationEnergy) {
  if (std::system("/usr/bin/python3 -c 'import scipy' >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs scipy";
  const std::vector<double> tm = KissingerTemperatures({5, 10, 20});
  ASSERT_EQ(tm.size(), 3u);
  // The sample also has a peak without a heating rate and one without a
  // temperature: listed, not fitted.
  ASSERT_TRUE(Write("s.SMP", Content({{tm[0], 5}, {tm[1], 0}, {NGasLaw::kT0 * 0, 10}}, 1)));
  ASSERT_TRUE(Write("o1.SMP", Content({{tm[1], 10}}, 2)));
  ASSERT_TRUE(Write("o2.SMP", Content({{tm[2], 20}}, 3)));
  ASSERT_TRUE(OpenWithReport("s.SMP", CHeatRpt::kListId));
  options->GetOverlayList()->SetFile(0, CStr::FromUtf8(dir.File("o1.SMP")));
  options->GetOverlayList()->SetFile(1, CStr::FromUtf8(dir.File("o2.SMP")));
  CHeatRpt* heat = Heat();
  ASSERT_TRUE(heat);
  heat->includeOverlays = true;

  EXPECT_EQ(Run(), (std::vector<std::string>{"Heat of Adsorption: Results", "Heat of Adsorption: Kissinger Plot"}));
  std::shared_ptr<CDynamicHeatCalc> calc = heat->GetHeatCalc();
  ASSERT_TRUE(calc && calc->HasPoints());
  EXPECT_EQ(calc->GetX().GetCount(), 3u) << "the peaks without a rate or a temperature are not fitted";
  EXPECT_NEAR(calc->GetHeat(), 100, 0.1);
  EXPECT_NEAR(calc->GetHeat(), 100, 1e-6) << "three points on the line";
  const auto& records = heat->GetHeatRecords();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].peaks.size(), 3u) << "every peak is listed";
  EXPECT_NE(records[1].label.ToUtf8().find("o1"), std::string::npos) << records[1].label.ToUtf8();
  EXPECT_NE(records[2].label.ToUtf8().find("o2"), std::string::npos) << records[2].label.ToUtf8();
  // The Kissinger results are plain numbers of one decimal, twelve places
  // each; the energy names its unit after them, on the page and above the
  // plot.
  EXPECT_NE(text.find("       100.0 ±          0.0 kJ/mol"), std::string::npos) << text;
  EXPECT_EQ(text.find("100.000"), std::string::npos) << text;
  char slopeText[32];
  std::snprintf(slopeText, sizeof slopeText, "%.1f", calc->GetSlope());
  const std::string slope = slopeText;
  EXPECT_NE(text.find(std::string(12 - slope.size(), ' ') + slope + " ±"), std::string::npos) << slope << "\n" << text;

  // The overlays' experiments take the positions after the sample's: the
  // stored entry at position 1 is the first overlay's experiment.
  std::unique_ptr<CFlowChemSample> o1 = Open("o1.SMP");
  ASSERT_TRUE(o1 && o1->GetChemCollectedData());
  auto selection = heat->GetSelectedExperiments();
  selection->SyncExperimentSelection(*sample->GetChemCollectedData()->BuildExperimentGroups(), sample->GetFileSpec(),
                                     false, 0);
  selection->SyncExperimentSelection(*o1->GetChemCollectedData()->BuildExperimentGroups(), o1->GetFileSpec(), false,
                                     1);
  ASSERT_EQ(selection->GetCount(), 2u);
  selection->GetAt(1).included = 0;
  o1.reset();
  ASSERT_TRUE(heat->PrepareCalcs(*sample));
  ASSERT_EQ(heat->GetHeatRecords().size(), 2u);
  EXPECT_NE(heat->GetHeatRecords()[1].label.ToUtf8().find("o2"), std::string::npos);
  EXPECT_NEAR(heat->GetHeatCalc()->GetHeat(), 100, 1e-6);
  EXPECT_EQ(selection->GetCount(), 2u) << "the walk works on a copy";
}

TEST_F(HeatRptTest, OutputsFollowTheSwitchesAndTooFewPointsSayWhy) {
  ASSERT_TRUE(Write("s.SMP", Content({{500, 10}}, 1)));
  ASSERT_TRUE(OpenWithReport("s.SMP", CHeatRpt::kListId));
  CHeatRpt* heat = Heat();
  ASSERT_TRUE(heat);
  struct Case {
    bool table, graph;
    uint16_t count;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {true, true, 2, {"Heat of Adsorption: Results", "Heat of Adsorption: Kissinger Plot"}},
      {false, true, 1, {"Heat of Adsorption: Kissinger Plot"}},
      {true, false, 1, {"Heat of Adsorption: Results"}},
  };
  for (const Case& c : cases) {
    heat->showTable = c.table;
    heat->showGraph = c.graph;
    EXPECT_EQ(heat->GetOutputCount(), c.count);
    EXPECT_EQ(Run(), c.titles) << c.table << c.graph;
    // Each page's header starts its numbering at 1 (the output numbers the
    // printed pages).
    size_t ones = 0;
    for (size_t at = text.find("Page 1 "); at != std::string::npos; at = text.find("Page 1 ", at + 1)) ++ones;
    EXPECT_EQ(ones, c.titles.size()) << text;
    EXPECT_EQ(text.find("Page 2"), std::string::npos) << text;
    // One point: no fit, the reason on the results and in place of the graph.
    EXPECT_NE(text.find("Too few points"), std::string::npos) << text;
  }
  heat->showTable = heat->showGraph = false;
  EXPECT_EQ(heat->GetOutputCount(), 0);
  EXPECT_EQ(heat->GetPageTitle(0), CStr());
}

TEST_F(HeatRptTest, CorrelationTakesTheTwelvePlacesOfTheRowsAbove) {
  // Two peaks, the hotter at the faster rate: two points on a line.
  ASSERT_TRUE(Write("s.SMP", Content({{500, 5}, {520, 10}}, 1)));
  ASSERT_TRUE(OpenWithReport("s.SMP", CHeatRpt::kListId));
  CHeatRpt* heat = Heat();
  ASSERT_TRUE(heat);
  heat->showGraph = false;
  ASSERT_EQ(Run(), (std::vector<std::string>{"Heat of Adsorption: Results"}));
  std::shared_ptr<CDynamicHeatCalc> calc = heat->GetHeatCalc();
  ASSERT_TRUE(calc && calc->HasPoints());
  ASSERT_NEAR(std::fabs(calc->GetCorrelationCoefficient()), 1, 1e-9);
  // Three decimals, right-aligned in twelve places like the energy, slope
  // and intercept.
  const std::string r = calc->GetCorrelationCoefficient() < 0 ? "      -1.000" : "       1.000";
  const size_t at = text.find(r);
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_EQ(text.find(r + "0"), std::string::npos) << text;
  char slopeText[32];
  std::snprintf(slopeText, sizeof slopeText, "%.1f", calc->GetSlope());
  const std::string slope = slopeText;
  const size_t slopeAt = text.find(std::string(12 - slope.size(), ' ') + slope + " ±");
  ASSERT_NE(slopeAt, std::string::npos) << text;
  // Both columns start at the same place on their lines.
  const size_t slopeLine = text.rfind('\n', slopeAt) + 1;
  const size_t corrLine = text.rfind('\n', at) + 1;
  EXPECT_EQ(slopeAt - slopeLine, at - corrLine) << text;
}

// Bodies as stored, byte by byte: the report base (word 2 and an empty
// selection), then the switches of the version.
std::string HeatBody(uint8_t version, std::initializer_list<uint8_t> switches) {
  std::string b(1, static_cast<char>(version));
  b += std::string("\x02\x00\x01\x00\x00\x00\x00\x01\x01\x00\x01\x00\x00\x00\x00", 15);
  for (uint8_t s : switches) b.push_back(static_cast<char>(s));
  return b;
}

TEST_F(HeatRptTest, StoredVersionsKeepWhatTheyLackAndTruncationFails) {
  CHeatRpt r(static_cast<CCoordSubset*>(nullptr));
  struct Case {
    std::string body;
    bool table, graph, overlays;
  };
  const Case cases[] = {
      {HeatBody(1, {}), false, false, true},  // the object's values stay
      {HeatBody(2, {1, 0}), true, false, true},
      {HeatBody(3, {0, 1, 0}), false, true, false},
  };
  for (const Case& c : cases) {
    r.showTable = false;
    r.showGraph = false;
    r.includeOverlays = true;
    std::istringstream is(c.body);
    ASSERT_TRUE(r.Load(is)) << static_cast<int>(c.body[0]);
    EXPECT_EQ(r.showTable, c.table);
    EXPECT_EQ(r.showGraph, c.graph);
    EXPECT_EQ(r.includeOverlays, c.overlays);
  }
  std::ostringstream os;
  ASSERT_TRUE(r.Save(os));
  // Written as version 3 (the selection in its current form), the switches last.
  ASSERT_GT(os.str().size(), 4u);
  EXPECT_EQ(os.str()[0], 3);
  EXPECT_EQ(os.str().substr(os.str().size() - 3), std::string("\x00\x01\x00", 3));
  CHeatRpt back(static_cast<CCoordSubset*>(nullptr));
  std::istringstream again(os.str());
  ASSERT_TRUE(back.Load(again));
  std::ostringstream os2;
  ASSERT_TRUE(back.Save(os2));
  EXPECT_EQ(os2.str(), os.str());
  for (size_t cut = 1; cut < os.str().size(); ++cut) {
    std::istringstream is(os.str().substr(0, cut));
    EXPECT_FALSE(r.Load(is)) << cut;
  }
}

}  // namespace
