// The tabular page: the run table in the chosen columns, the statistics
// table against tests/pycnometry_oracle.py and the notes under them.
#include "pycnometry/reports/PycTabularReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "core/UnitTypes.h"
#include "pycnometry/PycQuantities.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

using NPyc::CTabularReportDataEdit;
using NPyc::SPycRunInputs;
using Col = NPyc::CTabularReportData::ETableColumn;

namespace {

std::vector<double> Oracle(const std::vector<double>& x, const std::vector<uint8_t>& excluded) {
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

SPycRunInputs Runs() {
  SPycRunInputs in;
  in.density.sampleMass = 2.0;
  in.density.referenceDensity = 1.1;
  in.volumes = {0.5, 1.0, 0.75, 1.5, 1.0};
  in.temperatures = {22.0, 22.5, 23.0, 22.0, 21.5};
  in.p1 = {19.5, 19.6, 19.4, 19.5, 19.5};
  in.p2 = {10.2, 10.3, 10.1, 10.2, 10.25};
  in.times = {60, 125, 190, 250, 3599};
  in.excluded = {0, 0, 1, 0, 0};
  return in;
}

std::vector<const CReportTableData*> Tables(const CReportPageData& page) {
  std::vector<const CReportTableData*> out;
  for (auto it = page.ItemsBegin(); it != page.ItemsEnd(); ++it)
    if (auto* t = dynamic_cast<const CReportTableData*>(&**it)) out.push_back(t);
  return out;
}

std::vector<CStr> Notes(const CReportPageData& page) {
  std::vector<CStr> out;
  for (auto it = page.ItemsBegin(); it != page.ItemsEnd(); ++it)
    if (auto* t = dynamic_cast<const CReportTextData*>(&**it)) out.push_back(t->GetText());
  return out;
}

double Number(const CReportTableData& t, size_t col, size_t row) {
  const auto& d = *t.GetColumn(col)->GetData();
  if (d.GetKind() == CDataSetColumn::kNumber) return d.GetNumbers().at(row);
  const CFormattedText& cell = d.GetTexts().at(row);
  return cell.GetValueCount() ? cell.GetValueNumber(0) : std::nan("");
}

}  // namespace

// The run numbers are numbers, which a spreadsheet sorts and computes with,
// also with a run excluded: its mark "*" stands in a narrow column of its
// own beside them.
TEST(PycTabularReport, RunNumbersStayNumbersAndAnExcludedRunIsMarkedBesideThem) {
  for (const bool marked : {false, true}) {
    SPycRunInputs in = Runs();
    if (!marked) in.excluded.assign(in.excluded.size(), 0);
    CTabularReportDataEdit t;
    t.columns = {Col(1), Col(4), Col(0), Col(0), Col(0), Col(0), Col(0)};
    CReportPageData page(CStr(u"p"));
    t.BuildPage(in, page, nullptr);
    const auto tables = Tables(page);
    ASSERT_FALSE(tables.empty());
    const CDataSetColumn& numbers = *tables[0]->GetColumn(0)->GetData();
    ASSERT_EQ(numbers.GetKind(), CDataSetColumn::kNumber);
    EXPECT_EQ(numbers.GetNumbers(), (std::vector<double>{1, 2, 3, 4, 5}));
    ASSERT_EQ(tables[0]->GetColumnCount(), marked ? 3u : 2u);
    if (marked) {
      const auto& marks = tables[0]->GetColumn(1)->GetData()->GetTexts();
      ASSERT_EQ(marks.size(), 5u);
      for (size_t r = 0; r < 5; ++r) EXPECT_EQ(marks[r].GetText(), CStr(r == 2 ? u"*" : u"")) << r;
      EXPECT_EQ(tables[0]->GetColumn(2)->GetTitleText(false), CStr(25003u));
    }
  }
}

TEST(PycTabularReport, RunsInTheirColumnsAndStatisticsOverTheIncludedRuns) {
  const SPycRunInputs in = Runs();
  CTabularReportDataEdit t;
  t.columns = {Col(1), Col(4), Col(5), Col(11), Col(15), Col(0), Col(0)};
  t.showRelStdDev[1] = 1;  // mean and deviation of volume and density after a reset, here also rsd of density
  CReportPageData page(CStr(u"p"));
  t.BuildPage(in, page, nullptr);
  const auto tables = Tables(page);
  ASSERT_EQ(tables.size(), 2u);
  const CReportTableData& runs = *tables[0];
  ASSERT_EQ(runs.GetColumnCount(), 6u);
  const auto& marks = runs.GetColumn(1)->GetData()->GetTexts();
  ASSERT_EQ(marks.size(), 5u);
  EXPECT_DOUBLE_EQ(Number(runs, 0, 0), 1);
  EXPECT_EQ(marks[0].GetText(), CStr());
  EXPECT_DOUBLE_EQ(Number(runs, 0, 2), 3);
  EXPECT_EQ(marks[2].GetText(), CStr(u"*"));  // excluded, still listed
  EXPECT_EQ(runs.GetColumn(4)->GetData()->GetTexts()[1].GetText(), CStr(u"2:05"));
  EXPECT_EQ(runs.GetColumn(4)->GetData()->GetTexts()[4].GetText(), CStr(u"59:59"));
  EXPECT_DOUBLE_EQ(Number(runs, 2, 2), 0.75);
  EXPECT_DOUBLE_EQ(Number(runs, 3, 3), 2.0 / 1.5);

  std::vector<double> densities;
  for (double v : in.volumes) densities.push_back(2.0 / v);
  const std::vector<double> ov = Oracle(in.volumes, in.excluded), od = Oracle(densities, in.excluded);
  ASSERT_EQ(ov.size(), 3u) << "python3 oracle did not answer";
  ASSERT_EQ(od.size(), 3u);
  // Density minus the mean of the included runs.
  EXPECT_NEAR(Number(runs, 5, 2), 2.0 / 0.75 - od[0], 1e-12);

  const CReportTableData& stats = *tables[1];
  ASSERT_EQ(stats.GetColumnCount(), 4u);
  EXPECT_EQ(stats.GetColumn(0)->GetData()->GetTexts()[0].GetText(), CStr(25033u));
  EXPECT_NEAR(Number(stats, 1, 0), ov[0], 1e-12);
  EXPECT_NEAR(Number(stats, 2, 0), ov[1], 1e-12);
  EXPECT_TRUE(stats.GetColumn(3)->GetData()->GetTexts()[0].GetText().IsEmpty());
  EXPECT_NEAR(Number(stats, 1, 1), od[0], 1e-12);
  EXPECT_NEAR(Number(stats, 2, 1), od[1], 1e-12);
  EXPECT_NEAR(Number(stats, 3, 1), od[2], 1e-12);
  EXPECT_TRUE(Notes(page).empty());
}

TEST(PycTabularReport, EmptyChoicesAndColumnsThatCannotBeShown) {
  SPycRunInputs in = Runs();
  {
    CTabularReportDataEdit t;
    t.columns.fill(Col(0));
    t.showMean.fill(0);
    t.showStdDev.fill(0);
    CReportPageData page(CStr(u"p"));
    t.BuildPage(in, page, nullptr);
    const auto tables = Tables(page);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->GetColumnCount(), 0u);
  }
  // Neither porosity nor concentration can be shown: both columns go, the
  // concentration statistics row too, and the page says why, in that order.
  in.porosityInRange = false;
  CTabularReportDataEdit t;
  t.columns = {Col(1), Col(9), Col(8), Col(4), Col(0), Col(0), Col(0)};
  t.showMean[4] = 1;
  CReportPageData page(CStr(u"p"));
  t.BuildPage(in, page, nullptr);
  const auto tables = Tables(page);
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0]->GetColumn(2)->GetTitleText(false), CStr(25003u));
  EXPECT_EQ(tables[1]->GetColumn(0)->GetData()->GetTexts().size(), 2u);  // volume and density only
  EXPECT_EQ(Notes(page), (std::vector<CStr>{CStr(23252u), CStr(23251u)}));

  // Porosity statistics asked for without a porosity column: invalid
  // values give no statistics row either.
  {
    CTabularReportDataEdit p;
    p.columns = {Col(1), Col(4), Col(0), Col(0), Col(0), Col(0), Col(0)};
    p.showMean.fill(0);
    p.showStdDev.fill(0);
    p.showRelStdDev.fill(0);
    p.showMean[0] = p.showMean[5] = 1;
    CReportPageData stats(CStr(u"p"));
    p.BuildPage(in, stats, nullptr);
    const auto st = Tables(stats);
    ASSERT_EQ(st.size(), 2u);
    EXPECT_EQ(st[1]->GetColumn(0)->GetData()->GetTexts().size(), 1u) << "the volume row alone";
  }

  // A pore-volume column brings the density-basis note in place of the porosity message.
  t.columns = {Col(7), Col(9), Col(0), Col(0), Col(0), Col(0), Col(0)};
  in.density.referenceDensity = 1.0;
  CReportPageData again(CStr(u"p"));
  t.BuildPage(in, again, nullptr);
  EXPECT_EQ(Notes(again), (std::vector<CStr>{CStr(25043u) + CStr(23872u)}));
}

// Specific pore volume is a volume per gram of sample: its column says so,
// in the user's unit of specific volume.
TEST(PycTabularReport, TheSpecificPoreVolumeColumnIsPerGram) {
  CTabularReportDataEdit t;
  t.columns = {Col(1), Col(7), Col(0), Col(0), Col(0), Col(0), Col(0)};
  CReportPageData page(CStr(u"p"));
  t.BuildPage(Runs(), page, nullptr);
  const auto tables = Tables(page);
  ASSERT_FALSE(tables.empty());
  ASSERT_EQ(tables[0]->GetColumnCount(), 3u);
  const CStr title = tables[0]->GetColumn(2)->GetTitleText(true);
  EXPECT_NE(title.Find(CStr(u"cm³/g")), -1) << title.ToUtf8();
  // 1/ρref − 1/ρ of the second run: 1.0 cm³ of 2 g against 1.1 g/cm³.
  EXPECT_NEAR(Number(*tables[0], 2, 1), 1 / 1.1 - 0.5, 1e-12);
}

// The relative standard deviation is a ratio of two values of one unit: in
// any unit the user chose it is the same number, with no unit after it,
// while the mean beside it is converted.
TEST(PycTabularReport, TheRelativeDeviationIsTheSameRatioInEveryUnit) {
  struct SCase {
    std::shared_ptr<CUnitSelection> selection;
    int base, other;  // the internal unit's choice and the converting one
    int slot;
  };
  for (const SCase& c : {SCase{UnitSelection_Volume_cm(), 51, 52, 0},         // cm³, in³
                         SCase{UnitSelection_VolumeSpecific(), 62, 63, 3}}) {  // cm³/g, cm³/10 g
    SCOPED_TRACE(c.slot);
    const int before = c.selection->GetCurrent();
    CTabularReportDataEdit t;
    t.columns.fill(Col(0));
    t.showMean.fill(0);
    t.showStdDev.fill(0);
    t.showRelStdDev.fill(0);
    t.showMean[c.slot] = t.showStdDev[c.slot] = t.showRelStdDev[c.slot] = 1;
    auto cells = [&](int choice) {
      c.selection->Select(choice);
      CReportPageData page(CStr(u"p"));
      t.BuildPage(Runs(), page, nullptr);
      const auto tables = Tables(page);
      EXPECT_EQ(tables.size(), 2u);
      const CReportTableData& stats = *tables.back();
      EXPECT_EQ(stats.GetColumnCount(), 4u);
      const CUnitsContext& shown = *CUnitsContext::GetDefault();
      return std::make_pair(shown.FormatText(stats.GetColumn(1)->GetData()->GetTexts().at(0)),
                            shown.FormatText(stats.GetColumn(3)->GetData()->GetTexts().at(0)));
    };
    const auto [baseMean, baseRsd] = cells(c.base);
    const auto [otherMean, otherRsd] = cells(c.other);
    c.selection->Select(before);
    EXPECT_NE(otherMean, baseMean) << "the mean is converted";
    EXPECT_EQ(otherRsd, baseRsd) << "the ratio is not";
    EXPECT_EQ(baseRsd.Std().find(u' '), std::u16string::npos) << "no unit after it: " << baseRsd.ToUtf8();
    // Volumes 0.5, 1, 1.5 and 1 cm³ (the third run excluded): deviation
    // sqrt(0.125) over a mean of 1.
    if (c.slot == 0) {
      EXPECT_EQ(baseRsd.ToUtf8(), "0.3536");
    }
    // A pore volume per 10 g is ten times the one per gram, no more.
    if (c.slot == 3) {
      EXPECT_NEAR(std::stod(otherMean.ToUtf8()), 10 * std::stod(baseMean.ToUtf8()), 1e-3);
    }
  }
}
