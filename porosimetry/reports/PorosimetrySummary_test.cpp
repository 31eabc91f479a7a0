// The porosimetry summary: its stored versions 1 to 11 from hand-built
// bodies, the pass/fail verdicts as the page prints them, and a run whose
// secondary values cannot be computed showing them as not available.
#include "porosimetry/reports/PorosimetrySummary.h"

#include <gtest/gtest.h>

#include <sstream>

#include "porosimetry/reports/FractalDimension.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/MaterialCompressibility.h"
#include "porosimetry/reports/testing/PoroSampleFixture.h"
#include "porosimetry/reports/testing/SummaryRecordBytes.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

namespace {

bool LoadFrom(CDataContainer& c, const std::string& bytes) {
  std::istringstream is(bytes);
  return c.Load(is);
}

// Every row of every table on the page as "label | value" texts.
std::vector<std::pair<CStr, CStr>> TableRows(const CReportPageData& page) {
  std::vector<std::pair<CStr, CStr>> rows;
  for (size_t i = 0; i < page.GetItemCount(); ++i) {
    auto* t = dynamic_cast<CReportTableData*>(page.GetItem(i));
    if (!t || t->GetColumnCount() != 2) continue;
    for (size_t r = 0; r < t->GetColumn(0)->GetData()->GetCount(); ++r)
      rows.push_back({t->GetColumn(0)->GetCellText(r), t->GetColumn(1)->GetCellText(r)});
  }
  return rows;
}

}  // namespace

TEST(PorosimetrySummaryRecord, EveryStoredVersionReadsItsFields) {
  for (uint8_t v = 1; v <= 11; ++v) {
    CPorosimetrySummary s;
    s.m_PassFail[0].enabled = true;  // set before: only versions 5 and later bring their own
    ASSERT_TRUE(LoadFrom(s, hgsumbytes::Summary(v))) << int(v);
    EXPECT_EQ(s.GetEnabled(), 1) << int(v);
    if (v == 1) {
      EXPECT_FALSE(s.m_PassFail[0].enabled);
      EXPECT_TRUE(s.m_ShowTotalIntrusion);
      continue;
    }
    EXPECT_FALSE(s.m_ShowTotalIntrusion) << int(v);
    EXPECT_EQ(s.m_BulkDensityPressure.GetValue(), 2.0) << int(v);
    EXPECT_EQ(s.m_ApparentDensityPressure.GetValue(), v >= 7 ? 30000.0 : 61000.0) << int(v);
    // Version 10 stored neither option: both keep their defaults.
    EXPECT_EQ(s.m_PoreShapeExp.GetValue(), v == 10 ? 1.0 : 1.5) << int(v);
    EXPECT_EQ(s.m_PermConstant.GetValue(), v == 10 ? 1.0 / 226 : 0.005) << int(v);
    EXPECT_TRUE(s.m_Reserved2) << int(v);
    EXPECT_EQ(s.m_Percentiles.values[0], 20.0) << int(v);
    EXPECT_EQ(s.m_PassFail[0].enabled, v >= 5) << int(v);
    if (v >= 5) {
      EXPECT_EQ(s.m_PassFail[0].variable, 3u);
      EXPECT_TRUE(s.m_PassFail[0].upperOn);
      EXPECT_EQ(s.m_PassFail[0].upper.GetValue(), 40.0);
      EXPECT_EQ(s.m_PassFail[0].textAbove, CStr(u"too porous"));
    }
    if (v <= 5) {
      const auto& ps = s.m_PoreStructRows.switches;
      EXPECT_EQ(ps[CPoreStructSummary::kThresholdPressure], v == 4 ? 1 : 0) << int(v);
      EXPECT_EQ(ps[CPoreStructSummary::kPermeability], 1) << int(v);
      // Version 2 had one fractal switch for both windows.
      EXPECT_EQ(ps[CPoreStructSummary::kFractal2], v == 2 ? 1 : 0) << int(v);
      EXPECT_EQ(s.m_PhyPropRows.switches[CPhyPropSummary::kCompressibility], 1) << int(v);
      EXPECT_FALSE(s.m_ShowGraph);
    } else {
      EXPECT_TRUE(s.m_ShowGraph) << int(v);
      EXPECT_TRUE(s.m_ShowPeakTable) << int(v);
      EXPECT_EQ(s.m_PoreStructRows.switches, (std::array<uint16_t, 8>{1, 0, 0, 0, 0, 0, 1, 1})) << int(v);
      EXPECT_EQ(s.m_PeakTable.mode, 1) << int(v);
      EXPECT_EQ(s.m_PeakTable.secondRanges.size(), 2u) << int(v);
    }
    EXPECT_EQ(s.m_Tables[0].columns[1], v >= 8 ? 4 : 2) << int(v);
    EXPECT_EQ(s.m_Tables[0].columns[0], 1) << int(v);
    EXPECT_EQ(s.m_Tables[0].columns[2], v >= 8 ? 0 : 4) << int(v);
    EXPECT_EQ(s.m_Tables[2].columns[0], 10) << int(v);
  }
}

TEST(PorosimetrySummaryRecord, WrittenAsVersion11AndReadBackEqual) {
  CPorosimetrySummary a;
  ASSERT_TRUE(LoadFrom(a, hgsumbytes::Summary(11)));
  std::ostringstream os;
  ASSERT_TRUE(a.Save(os));
  EXPECT_EQ(os.str(), hgsumbytes::Summary(11));
  // An older version is written as the current one.
  CPorosimetrySummary b;
  ASSERT_TRUE(LoadFrom(b, hgsumbytes::Summary(4)));
  std::ostringstream os4;
  ASSERT_TRUE(b.Save(os4));
  EXPECT_EQ(static_cast<uint8_t>(os4.str()[0]), 11);
  CPorosimetrySummary c;
  ASSERT_TRUE(LoadFrom(c, os4.str()));
  EXPECT_EQ(c.m_PoreStructRows.switches, b.m_PoreStructRows.switches);
  EXPECT_EQ(c.m_BulkDensityPressure.GetValue(), 2.0);
}

TEST(PorosimetrySummaryRecord, CutBodyFailsAndLeavesADefaultReport) {
  const std::string full = hgsumbytes::Summary(11);
  for (size_t cut : {size_t{3}, size_t{40}, full.size() / 2, full.size() - 1}) {
    CPorosimetrySummary s;
    EXPECT_FALSE(LoadFrom(s, full.substr(0, cut))) << cut;
    EXPECT_TRUE(s.m_ShowTotalIntrusion) << cut;
    EXPECT_EQ(s.m_BulkDensityPressure.GetValue(), 0.1) << cut;
    EXPECT_FALSE(s.m_ShowGraph) << cut;
  }
  CPorosimetrySummary s;
  EXPECT_FALSE(LoadFrom(s, std::string(1, '\x0c') + full.substr(1))) << "a newer version";
}

namespace {

// The verdict rows of one test against a value of 50.
std::vector<std::pair<CStr, CStr>> Verdict(bool lowerOn, bool upperOn, double lower, double upper,
                                           const std::u16string& below, const std::u16string& above) {
  CPorosimetrySummary s;
  s.m_Porosity = DJaxtilPorosity(50);
  CHGSummaryPassFail& t = s.m_PassFail[0];
  t.enabled = true;
  t.variable = 3;
  t.ApplyVariableFormat();
  t.lowerOn = lowerOn;
  t.upperOn = upperOn;
  t.lower.SetValue(lower);
  t.upper.SetValue(upper);
  t.textBelow = CStr(below);
  t.textAbove = CStr(above);
  CJaxtilPreparedData none(static_cast<CJaxtilSample*>(nullptr), nullptr);
  CReportPageData page(CStr(u"p"));
  CReportOptionsTable table(&page, CFormattedText(CStr(u"t")), 75, 775);
  s.AddPassFailRows(none, table);
  table.GetItem(nullptr);
  return TableRows(page);
}

CStr Filled(unsigned id, double a, double b) {
  CFormattedText t{CStr(id)};
  t.AddValue(DJaxtilPorosity(a));
  t.AddValue(DJaxtilPorosity(b));
  CReportPageData page(CStr(u"p"));
  CReportOptionsTable table(&page, CFormattedText(CStr(u"t")), 75, 775);
  table.AddRow(CFormattedText(CStr(u"x")), t);
  table.GetItem(nullptr);
  return TableRows(page)[0].second;
}

}  // namespace

TEST(PorosimetrySummaryPassFail, OnlyTheLimitsWhoseSwitchIsOnAreTested) {
  const CStr name(19963u);
  struct SCase {
    const char* what;
    bool lowerOn, upperOn;
    double lower, upper;
    std::u16string below, above;
    std::vector<std::pair<CStr, CStr>> rows;
  };
  const std::vector<SCase> cases = {
      // Upper only, the lower limit left at 90 above the value: passes.
      {"upper only, passes", false, true, 90, 60, u"low!", u"high!", {{name, CStr(19983u)}}},
      {"upper only, fails high", false, true, 0, 40, u"low!", u"high!",
       {{name, Filled(19982, 40, 10)}, {CStr(u" "), CStr(u"high!")}}},
      // Lower only, the upper limit left at 10 below the value: passes.
      {"lower only, passes", true, false, 30, 10, u"low!", u"high!", {{name, CStr(19983u)}}},
      {"lower only, fails low", true, false, 60, 0, u"low!", u"high!",
       {{name, Filled(19981, 60, 10)}, {CStr(u" "), CStr(u"low!")}}},
      {"both, inside", true, true, 40, 60, u"low!", u"high!", {{name, CStr(19983u)}}},
      {"both, below", true, true, 55, 60, u"low!", u"high!", {{name, Filled(19981, 55, 5)}, {CStr(u" "), CStr(u"low!")}}},
      {"neither", false, false, 60, 40, u"low!", u"high!", {{name, CStr(19980u)}}},
      // An empty text for the failing side gives the verdict row alone.
      {"empty failing text", true, true, 60, 70, u"", u"high!", {{name, Filled(19981, 60, 10)}}},
  };
  for (const SCase& c : cases) EXPECT_EQ(Verdict(c.lowerOn, c.upperOn, c.lower, c.upper, c.below, c.above), c.rows) << c.what;
}

class PorosimetrySummaryRun : public zadtest::PoroSampleFixture {};

TEST_F(PorosimetrySummaryRun, AListWithoutTheCompressibilityReportShowsNotAvailableNeverAnOlderValue) {
  sample->GetJaxtilSampleInfo()->GetMass().SetSampleMass(1.0);
  SetRuns({{{10, 0.01}, {100, 0.1}, {400, 0.3}, {1000, 0.4}, {4000, 0.45}, {10000, 0.5}, {30000, 0.52}}});
  CPorosimetrySummary s;
  CFractalDimension fractal;
  fractal.m_low1 = DJaxtilPressure(50);
  fractal.m_high1 = DJaxtilPressure(20000);
  CMaterialCompressibility compressibility;
  bool withCompressibility = true;
  s.SetReportLookup([&](unsigned p) -> CJaxtilReport* {
    if (p == 16) return &fractal;
    if (p == 14) return withCompressibility ? &compressibility : nullptr;
    return nullptr;
  });
  s.m_PoreStructRows.switches[CPoreStructSummary::kFractal1] = 1;
  s.m_PoreStructRows.switches[CPoreStructSummary::kPermeability] = 1;
  CJaxtilPreparedData data(sample.get(), nullptr);
  ASSERT_TRUE(data.Compute(false));
  ASSERT_TRUE(s.ComputeResults(data, false));
  EXPECT_GT(s.m_FractalDimension1, 0);
  const double earlier = s.m_FractalDimension1;
  withCompressibility = false;
  EXPECT_FALSE(s.ComputeResults(data, false));
  EXPECT_EQ(s.m_FractalDimension1, 0) << "left from the previous run: " << earlier;
  EXPECT_TRUE(s.HasMessages());
  EXPECT_GT(s.m_TotalIntrusion.GetValue(), 0) << "the summary's own values are still computed";
  CReportPageData page(CStr(u"p"));
  s.BuildPage(0, data, page, nullptr);
  const auto rows = TableRows(page);
  bool sawFractal = false, sawPermeability = false;
  for (const auto& [label, value] : rows) {
    if (label == CStr(19242u)) {
      sawFractal = true;
      EXPECT_EQ(value, CStr(19656u));
    }
    if (label == CStr(19235u)) {
      sawPermeability = true;
      EXPECT_EQ(value, CStr(19656u));
    }
  }
  EXPECT_TRUE(sawFractal && sawPermeability);
  // Under the being-edited flag only the summary's own values are computed.
  withCompressibility = true;
  s.SetBeingEdited(true);
  EXPECT_TRUE(s.ComputeResults(data, false));
  EXPECT_EQ(s.m_FractalDimension1, 0);
  s.SetBeingEdited(false);
  EXPECT_TRUE(s.ComputeResults(data, false));
  EXPECT_EQ(s.m_FractalDimension1, earlier);
  // Those of the last full run stay while the flag is set again.
  s.SetBeingEdited(true);
  EXPECT_TRUE(s.ComputeResults(data, false));
  EXPECT_EQ(s.m_FractalDimension1, earlier);
  s.SetBeingEdited(false);
}

TEST_F(PorosimetrySummaryRun, DensityPressuresAreTheDataEnds) {
  sample->GetJaxtilSampleInfo()->GetMass().SetSampleMass(1.0);
  SetRuns({{{2, 0.0}, {100, 0.1}, {400, 0.3}, {1000, 0.4}}});
  CPorosimetrySummary s;
  CJaxtilPreparedData data(sample.get(), nullptr);
  ASSERT_TRUE(data.Compute(false));
  s.ComputeResults(data, false);
  EXPECT_NEAR(s.m_BulkDensityPressureUsed.GetValue(), 2, 1e-4) << "the first point above the option's 0.1";
  EXPECT_NEAR(s.m_ApparentDensityPressureUsed.GetValue(), 1000, 1e-3) << "the final pressure below 61000";
  EXPECT_NEAR(s.m_BulkDensity.GetValue(), data.GetApparentDensityAt(2).GetValue(), 1e-12);
}
