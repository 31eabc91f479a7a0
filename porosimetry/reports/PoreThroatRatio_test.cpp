// The pore-throat ratio report: its stored versions, the ratios of an
// ink-bottle set against tests/porethroat_oracle.py, and the rules for the
// points it leaves out and the pages it refuses.
#include "porosimetry/reports/PoreThroatRatio.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/MercuryProperties.h"
#include "porosimetry/reports/testing/PoroSampleFixture.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "tests/RecordBytes.h"

using zadtest::CRecordBytes;

TEST(PoreThroatRatioRecord, EveryStoredVersionReadsAndTheCurrentOneIsWritten) {
  struct SCase {
    uint8_t version;
    std::string body;
    bool graph, table;
    double low, high;
  } cases[] = {
      // Version 1 holds the selected word only: the switches and the range
      // keep their reset values.
      {1, CRecordBytes().U8(1).U16(1).Get(), true, false, 0.1, 61000},
      {2, CRecordBytes().U8(2).U16(1).U16(0).U16(7).Get(), false, true, 0.1, 61000},
      {3, CRecordBytes().U8(3).U16(1).U16(1).U16(1).F64(5).F64(3000).Get(), true, true, 5, 3000},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(int(c.version));
    CPoreThroatRatio r;
    std::istringstream is(c.body);
    ASSERT_TRUE(r.Load(is));
    EXPECT_TRUE(r.IsSelected());
    EXPECT_EQ(c.graph, r.m_showGraph);
    EXPECT_EQ(c.table, r.m_showTable);
    EXPECT_EQ(c.low, r.GetPressureRange().first.GetValue());
    EXPECT_EQ(c.high, r.GetPressureRange().second.GetValue());
    std::ostringstream os;
    ASSERT_TRUE(r.Save(os));
    EXPECT_EQ(CRecordBytes()
                  .U8(3)
                  .U16(1)
                  .U16(c.graph)
                  .U16(c.table)
                  .F64(c.low)
                  .F64(c.high)
                  .Get(),
              os.str());
  }
  CPoreThroatRatio r;
  std::istringstream cut(cases[2].body.substr(0, 10));
  EXPECT_FALSE(r.Load(cut));
  EXPECT_FALSE(r.IsSelected()) << "a failed read resets";
  EXPECT_EQ(1u, r.GetDataSetCount());
}

namespace {

std::vector<std::string> AskOracle(const std::string& questions) {
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/porethroat_oracle.py");
  plat::testing::TempDir dir;
  const std::string in = dir.File("q.txt");
  FILE* f = std::fopen(in.c_str(), "w");
  if (!f) return {};
  std::fputs(questions.c_str(), f);
  std::fclose(f);
  FILE* p = popen(("/usr/bin/python3 '" + script + "' < '" + in + "'").c_str(), "r");
  if (!p) return {};
  std::vector<std::string> answers;
  char line[256];
  while (std::fgets(line, sizeof line, p)) answers.emplace_back(line, std::strcspn(line, "\n"));
  pclose(p);
  return answers;
}

class PoreThroatOnData : public zadtest::PoroSampleFixture {
 protected:
  // Computes the report's ratios on the sample's runs.
  bool Ratios(CPoreThroatRatio& r) {
    CJaxtilPreparedData data(sample.get(), &r);
    data.Compute(false);
    return r.ComputeRatios(&data);
  }
};

}  // namespace

TEST_F(PoreThroatOnData, AnInkBottleSetGivesItsDiameterFactorEverywhere) {
  const CMercuryProperties& hg = *sample->GetAnalysisCond()->MercuryProperties;
  const double k = 2.5;
  const std::vector<zadtest::SRawPoint> intrusion = {{10, 0.0},    {30, 0.04},   {100, 0.1},   {300, 0.17},
                                                     {1000, 0.23}, {3000, 0.27}, {10000, 0.3}};
  std::ostringstream q;
  q.precision(17);
  q << k << ' ' << hg.AdvancingContactAngle.GetValue() << ' ' << hg.RecedingContactAngle.GetValue() << ' '
    << hg.SurfaceTension.GetValue() << '\n';
  for (const auto& pt : intrusion) q << pt.p << ' ' << pt.v << '\n';
  const std::vector<std::string> a = AskOracle(q.str());
  ASSERT_EQ(a.size(), 2 * intrusion.size() + 1) << "python3 oracle did not answer";
  // The extrusion the oracle gives: k times the diameter at each volume.
  std::vector<zadtest::SRawPoint> extrusion;
  for (size_t i = 0; i < intrusion.size(); ++i)
    extrusion.push_back({std::strtod(a[i].c_str(), nullptr), intrusion[intrusion.size() - 1 - i].v});
  SetRuns({intrusion, extrusion});
  CPoreThroatRatio r;
  ASSERT_TRUE(Ratios(r));
  ASSERT_EQ(intrusion.size(), r.m_ratios.size());
  for (size_t i = 0; i < r.m_ratios.size(); ++i) {
    const double oracle = std::strtod(a[intrusion.size() + 1 + i].c_str(), nullptr);
    EXPECT_NEAR(k, oracle, 1e-9) << i;
    // The points are single floats.
    EXPECT_NEAR(oracle, r.m_ratios[i], 1e-4 * k) << i;
    EXPECT_NEAR(100.0 * intrusion[i].v / 0.3, r.m_percents[i], 1e-3) << i;
  }
}

TEST_F(PoreThroatOnData, PointsOutsideTheExtrusionAndItsFallingPercentsAreLeftOut) {
  // The extrusion falls back to 20 % only: intrusion points below that
  // percent have no extrusion diameter. Its last point (read first going
  // backwards) is followed by one of a lower percent, which is passed over.
  SetRuns({{{10, 0.0}, {100, 0.05}, {1000, 0.2}, {10000, 0.3}},
           {{5000, 0.3}, {500, 0.2}, {50, 0.1}, {20, 0.06}, {15, 0.08}}});
  CPoreThroatRatio r;
  ASSERT_TRUE(Ratios(r));
  CJaxtilPreparedData data(sample.get(), &r);
  data.Compute(false);
  const double lowest = data.GetValue(1, data.GetPointCount(1) - 1, CPorosityInfo::cumVolumePercent).GetValue();
  for (double p : r.m_percents) EXPECT_GE(p, lowest);
  for (unsigned j = 0; j < data.GetPointCount(0); ++j) {
    const double p = data.GetValue(0, j, CPorosityInfo::cumVolumePercent).GetValue();
    const bool used = std::find(r.m_percents.begin(), r.m_percents.end(), p) != r.m_percents.end();
    EXPECT_EQ(p >= lowest, used) << j;
  }
  EXPECT_EQ(r.m_percents.size(), r.m_ratios.size());
}

TEST_F(PoreThroatOnData, PagesOfTheReportAndTheirRefusals) {
  CPoreThroatRatio r;
  r.m_showTable = true;
  ASSERT_EQ(2u, r.GetDataSetCount());
  EXPECT_EQ(CStr(u"Pore-Throat Ratio Graph"), r.GetPageTitle(0));
  EXPECT_EQ(CStr(u"Pore-Throat Ratio Table"), r.GetPageTitle(1));
  EXPECT_EQ(CStr(u"Pore-Throat Ratio"), r.GetPageTitle(2));
  struct SCase {
    const char* what;
    std::vector<std::vector<zadtest::SRawPoint>> runs;
    bool computed;
  } cases[] = {
      {"intrusion only", {{{10, 0.0}, {100, 0.1}, {1000, 0.3}}}, false},
      {"one extrusion point", {{{10, 0.0}, {100, 0.1}, {1000, 0.3}}, {{500, 0.3}}}, false},
      // Only the last intrusion point lies in the extrusion's span.
      {"one usable point", {{{10, 0.0}, {100, 0.1}, {1000, 0.3}}, {{800, 0.3}, {700, 0.295}}}, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetRuns(c.runs);
    CJaxtilPreparedData data(sample.get(), &r);
    data.Compute(false);
    r.ClearMessages();
    CReportModel model(CStr(u"r"));
    auto page = model.AddPage(CStr(u"p"));
    auto* item = r.BuildPage(0, data, *page, nullptr);
    EXPECT_NE(nullptr, dynamic_cast<CReportTableData*>(item)) << "the messages table";
    ASSERT_EQ(1u, r.GetMessages().size());
    EXPECT_EQ(CStr(static_cast<unsigned>(CPoreThroatRatio::IDS_NOT_SHOWN)), r.GetMessages()[0]);
    EXPECT_EQ(c.computed, r.m_computed);
  }
  // Enough points: a linear graph of the ratios, then their table.
  SetRuns({{{10, 0.0}, {100, 0.1}, {1000, 0.25}, {10000, 0.3}}, {{5000, 0.3}, {500, 0.28}, {50, 0.2}, {10, 0.1}}});
  CJaxtilPreparedData data(sample.get(), &r);
  data.Compute(false);
  r.ClearMessages();
  CReportModel model(CStr(u"r"));
  auto page = model.AddPage(CStr(u"p"));
  auto* graph = dynamic_cast<CReportGraphData*>(r.BuildPage(0, data, *page, nullptr));
  ASSERT_NE(nullptr, graph);
  ASSERT_EQ(1u, graph->GetCurves().size());
  EXPECT_TRUE(graph->GetAxis(1)->IsLinear());
  EXPECT_EQ(CStr(u"Cumulative Volume Percent (%)"), graph->GetAxis(1)->GetTitle().GetText());
  EXPECT_GE(r.m_ratios.size(), 2u);
  auto* table = dynamic_cast<CReportTableData*>(r.BuildPage(1, data, *page, graph));
  ASSERT_NE(nullptr, table);
  EXPECT_FALSE(r.HasMessages());
}
