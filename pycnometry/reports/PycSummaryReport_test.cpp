// The summary page's statistics against tests/pycnometry_oracle.py (numpy
// over the included runs), its limit checks and its messages.
#include "pycnometry/reports/PycSummaryReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "documents/DocText.h"
#include "documents/DocumentShell.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "core/UnitTypes.h"
#include "pycnometry/PycQuantities.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

using NPyc::CSummaryReportDataEdit;
using NPyc::SPycRunInputs;

namespace {

std::vector<double> AskStats(const std::vector<double>& x, const std::vector<uint8_t>& excluded) {
  std::ostringstream q;
  q.precision(17);
  q << "D";
  for (double v : x) q << ' ' << v;
  q << " |";
  for (uint8_t e : excluded) q << ' ' << int(e);
  q << '\n';
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/pycnometry_oracle.py");
  plat::testing::TempDir dir;
  const std::string in = dir.File("q.txt");
  FILE* f = std::fopen(in.c_str(), "w");
  if (!f) return {};
  std::fputs(q.str().c_str(), f);
  std::fclose(f);
  FILE* p = popen(("/usr/bin/python3 '" + script + "' < '" + in + "'").c_str(), "r");
  if (!p) return {};
  std::vector<double> row;
  char line[512];
  if (std::fgets(line, sizeof line, p)) {
    std::istringstream is(line);
    for (double v; is >> v;) row.push_back(v);
  }
  pclose(p);
  return row;
}

struct SRow {
  CStr label, value;
  double number;  // the value's number, NaN for a text
};

std::vector<SRow> Rows(const CReportTableData& t) {
  std::vector<SRow> rows;
  if (t.GetColumnCount() < 2) return rows;  // a table without rows has no columns yet
  const auto& labels = t.GetColumn(0)->GetData()->GetTexts();
  const auto& values = t.GetColumn(1)->GetData()->GetTexts();
  for (size_t r = 0; r < labels.size(); ++r) {
    const CFormattedText& v = values[r];
    rows.push_back({labels[r].GetText(), v.GetText(), v.GetValueCount() ? v.GetValueNumber(0) : std::nan("")});
  }
  return rows;
}

// Five runs, the third excluded; 2 g of a material of envelope density 1.1.
SPycRunInputs Runs() {
  SPycRunInputs in;
  in.density.sampleMass = 2.0;
  in.density.referenceDensity = 1.1;
  in.volumes = {0.5, 1.0, 0.75, 1.5, 1.0};
  in.temperatures = {22.0, 22.5, 23.0, 22.0, 21.5};
  in.excluded = {0, 0, 1, 0, 0};
  return in;
}

const CReportTableData* BuildTable(CSummaryReportDataEdit& s, const SPycRunInputs& in, CReportPageData& page,
                                   const CReportTextData** note = nullptr) {
  CReportDataItemBase* last = s.BuildPage(in, page, nullptr);
  if (note) *note = dynamic_cast<const CReportTextData*>(last);
  for (auto it = page.ItemsBegin(); it != page.ItemsEnd(); ++it)
    if (auto* t = dynamic_cast<const CReportTableData*>(&**it)) return t;
  return nullptr;
}

}  // namespace

TEST(PycSummaryReport, StatisticsOfTheIncludedRunsMatchTheOracle) {
  const SPycRunInputs in = Runs();
  CSummaryReportDataEdit s;
  s.Reset();  // as its list does: mean and deviation of volume and density
  s.showRelStdDev[0] = s.showRelStdDev[1] = 1;
  s.checkLimits[0] = 1;
  s.LowerLimit(0).SetValue(1.0);  // the mean exactly: passes
  s.UpperLimit(0).SetValue(2.0);
  CReportPageData page(CStr(u"p"));
  const CReportTextData* note = nullptr;
  const CReportTableData* t = BuildTable(s, in, page, &note);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(note, nullptr);  // neither pore volume nor porosity shown
  EXPECT_EQ(t->GetTitleText(), CStr(23850u));
  const std::vector<SRow> rows = Rows(*t);
  ASSERT_EQ(rows.size(), 11u);

  std::vector<double> densities;
  for (double v : in.volumes) densities.push_back(2.0 / v);
  const std::vector<double> ov = AskStats(in.volumes, in.excluded), od = AskStats(densities, in.excluded);
  ASSERT_EQ(ov.size(), 3u) << "python3 oracle did not answer";
  ASSERT_EQ(od.size(), 3u);
  EXPECT_EQ(rows[0].label, CStr(23851u));
  EXPECT_EQ(rows[1].label, CStr(23861u));
  EXPECT_NEAR(rows[1].number, ov[0], 1e-12);
  EXPECT_NEAR(rows[2].number, ov[1], 1e-12);
  EXPECT_NEAR(rows[3].number, ov[2], 1e-12);
  EXPECT_EQ(rows[4].value, CStr(23865u));
  EXPECT_TRUE(CStr(rows[5].label).Trim().IsEmpty());
  EXPECT_EQ(rows[6].label, CStr(23852u));
  EXPECT_NEAR(rows[7].number, od[0], 1e-12);
  EXPECT_NEAR(rows[8].number, od[1], 1e-12);
  EXPECT_NEAR(rows[9].number, od[2], 1e-12);
  // The excluded run would have moved the density mean.
  EXPECT_GT(std::fabs(rows[7].number - (4 + 2 + 2.0 / 0.75 + 4.0 / 3 + 2) / 5), 1e-3);

  // Just above the mean the check fails.
  s.LowerLimit(0).SetValue(1.0001);
  CReportPageData again(CStr(u"p"));
  EXPECT_EQ(Rows(*BuildTable(s, in, again))[4].value, CStr(23866u));
}

TEST(PycSummaryReport, AllExcludedInvalidResultsAndTheDensityNote) {
  SPycRunInputs in = Runs();
  in.excluded.assign(5, 1);
  CSummaryReportDataEdit s;
  s.showMean.fill(0);
  s.showStdDev.fill(0);
  s.showMean[0] = 1;
  s.checkLimits[0] = 1;
  s.showMean[4] = 1;  // concentration without a solids density above the liquid's
  s.showMean[3] = 1;
  {
    CReportPageData page(CStr(u"p"));
    const CReportTextData* note = nullptr;
    const std::vector<SRow> rows = Rows(*BuildTable(s, in, page, &note));
    // Volume: heading, mean, limits, blank; pore volume: heading, mean,
    // blank; concentration: its message alone.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[1].value, CStr(23875u));
    EXPECT_EQ(rows[2].value, CStr(23866u));
    EXPECT_EQ(rows[5].value, CStr(23875u));
    EXPECT_EQ(rows[7].label, CStr(23855u) + u":");
    EXPECT_EQ(rows[7].value, CStr(23870u));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetText(), CStr(25043u));
  }
  // The bulk basis, with the reference density left at its default.
  in.densityType = 1;
  in.density.referenceDensity = NPyc::DensityFmt().defaultValue;
  in.porosityInRange = false;
  s.showMean[3] = 0;
  s.showMean[5] = 1;
  CReportPageData page(CStr(u"p"));
  const CReportTextData* note = nullptr;
  const std::vector<SRow> rows = Rows(*BuildTable(s, in, page, &note));
  EXPECT_EQ(rows.back().value, CStr(23871u));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->GetText(), CStr(25044u) + CStr(23872u));
}

// A run whose volume is not positive has failed: its density of 0 stays
// out of the statistics as an excluded run does, and a note names it; when
// every run is left out the results are not computed.
TEST(PycSummaryReport, AFailedRunStaysOutOfTheStatisticsAndIsNamed) {
  SPycRunInputs in = Runs();
  in.volumes[2] = -0.75;
  in.excluded.assign(5, 0);
  CSummaryReportDataEdit s;
  s.Reset();
  CReportPageData page(CStr(u"p"));
  const std::vector<SRow> rows = Rows(*BuildTable(s, in, page));
  ASSERT_GE(rows.size(), 8u);
  EXPECT_NEAR(rows[1].number, (0.5 + 1.0 + 1.5 + 1.0) / 4, 1e-12) << "volume mean";
  EXPECT_NEAR(rows[5].number, (4 + 2 + 4.0 / 3 + 2) / 4, 1e-12) << "density mean";
  bool named = false;
  for (auto it = page.ItemsBegin(); it != page.ItemsEnd(); ++it)
    if (auto* t = dynamic_cast<const CReportTextData*>(&**it))
      named = named || t->GetText() == FormatStringId(23874u, {CStr(u"3")});
  EXPECT_TRUE(named);

  in.excluded.assign(5, 1);
  in.excluded[2] = 0;
  CReportPageData none(CStr(u"n"));
  EXPECT_EQ(Rows(*BuildTable(s, in, none))[1].value, CStr(23875u));
}

TEST(PycSummaryReport, TheSixtyDegreeResultsOnlyWithTheirOption) {
  const SPycRunInputs in = Runs();
  CSummaryReportDataEdit s;
  s.showMean.fill(0);
  s.showStdDev.fill(0);
  s.showMean[8] = 1;
  {
    CReportPageData page(CStr(u"p"));
    EXPECT_TRUE(Rows(*BuildTable(s, in, page)).empty());
  }
  GetDocumentShell().SetAppFlag(15);
  CReportPageData page(CStr(u"p"));
  const std::vector<SRow> rows = Rows(*BuildTable(s, in, page));
  GetDocumentShell().ClearAppFlag(15);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].label, CStr(23859u));
  const std::vector<double> d60 = in.density.DensitiesAt60F(in.volumes, in.temperatures);
  const std::vector<double> o = AskStats(d60, in.excluded);
  ASSERT_EQ(o.size(), 3u) << "python3 oracle did not answer";
  EXPECT_NEAR(rows[1].number, o[0], 1e-12);
}

// The relative standard deviation is a ratio: with volumes shown in in³ it
// keeps its number and has no unit, while the mean above it is converted.
TEST(PycSummaryReport, TheRelativeDeviationIsARatioWithoutUnit) {
  const int before = UnitSelection_Volume_cm()->GetCurrent();
  CSummaryReportDataEdit s;
  s.showMean.fill(0);
  s.showStdDev.fill(0);
  s.showRelStdDev.fill(0);
  s.checkLimits.fill(0);
  s.showMean[0] = s.showRelStdDev[0] = 1;
  // The mean and the relative deviation as the page shows them.
  std::vector<std::pair<std::string, std::string>> seen;
  for (int choice : {51, 52}) {  // cm³, in³
    UnitSelection_Volume_cm()->Select(choice);
    CReportPageData page(CStr(u"p"));
    const CReportTableData* t = BuildTable(s, Runs(), page);
    ASSERT_NE(t, nullptr);
    const std::vector<SRow> rows = Rows(*t);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[2].label, CStr(23863u));
    const auto& values = t->GetColumn(1)->GetData()->GetTexts();
    const CUnitsContext& shown = *CUnitsContext::GetDefault();
    seen.emplace_back(shown.FormatText(values[1]).ToUtf8(), shown.FormatText(values[2]).ToUtf8());
  }
  UnitSelection_Volume_cm()->Select(before);
  EXPECT_NE(seen[1].first, seen[0].first) << "the mean is converted";
  // Volumes 0.5, 1, 1.5 and 1 cm³ (the third run excluded): deviation
  // sqrt(0.125) over a mean of 1, in either unit.
  EXPECT_EQ(seen[0].second, "0.3536");
  EXPECT_EQ(seen[1].second, "0.3536");
}
