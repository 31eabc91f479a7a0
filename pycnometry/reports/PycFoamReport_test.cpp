#include "pycnometry/reports/PycFoamReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pycnometry/PycCalculations.h"
#include "pycnometry/PycSample.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

using NPyc::CReportVezavu;
using NPyc::SFoamTables;
using NPyc::SPycCycleData;

namespace {

struct STableShape {
  size_t columns;
  int left;
};

std::vector<STableShape> Shapes(const CReportPageData& page) {
  std::vector<STableShape> out;
  for (auto it = page.ItemsBegin(); it != page.ItemsEnd(); ++it)
    if (auto* t = dynamic_cast<const CReportTableData*>(&**it)) out.push_back({t->GetColumnCount(), t->GetRect().left});
  return out;
}

SPycCycleData Runs(size_t n) {
  SPycCycleData d;
  for (size_t i = 0; i < n; ++i) {
    d.volumes.push_back(6.0 + 0.01 * static_cast<double>(i));
    d.p1.push_back(19.5);
    d.p2.push_back(10.2 + 0.01 * static_cast<double>(i));
    d.times.push_back(static_cast<uint32_t>(60 * (i + 1)));
    d.excluded.push_back(i == 2 ? 1 : 0);
  }
  return d;
}

std::vector<CStr> Texts(const CReportTableData& t, uint16_t column) {
  std::vector<CStr> out;
  const auto& data = t.GetColumn(column)->GetData();
  if (data)
    for (const CFormattedText& t : data->GetTexts()) out.push_back(t.GetText());
  return out;
}

}  // namespace

TEST(PycFoamReport, EachTypeHasItsTables) {
  struct SCase {
    uint16_t type;
    std::vector<STableShape> want;  // results first, then runs and statistics
  };
  // The results table has two columns: label and value.
  const SCase cases[] = {
      {1, {{2, 75}, {8, 75}, {4, 75}}},
      {2, {{2, 75}, {6, 75}, {4, 75}, {6, 120}, {4, 75}}},
      {3, {{2, 75}, {8, 75}, {4, 75}}},
      {4, {{2, 75}, {4, 75}}},
      {5, {{2, 75}, {4, 75}}},
      {0, {{2, 75}, {0, 75}}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.type);
    CReportPageData page(CStr(u"p"));
    SFoamTables t;
    CReportVezavu::BuildFoamTables(t, c.type, page, nullptr);
    NPyc::CFoamGeometryCalc calc;
    calc.geometricVolume = 8.0;
    calc.sampleMass = 0.25;
    calc.materialDensity = 1.2;
    CReportVezavu::FillFoamTables(t, c.type, calc, calc, Runs(5), Runs(4));
    const std::vector<STableShape> got = Shapes(page);
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 1; i < got.size(); ++i) {
      EXPECT_EQ(got[i].columns, c.want[i].columns) << i;
      EXPECT_EQ(got[i].left, c.want[i].left) << i;
    }
  }
}

TEST(PycFoamReport, TheRunTableMarksTheExcludedRunAndItsTimes) {
  CReportPageData page(CStr(u"p"));
  SFoamTables t;
  CReportVezavu::BuildFoamTables(t, 1, page, nullptr);
  NPyc::CFoamGeometryCalc calc;
  calc.geometricVolume = 8.0;
  SPycCycleData d = Runs(4);
  d.times = {125, 59, 3600, 61};
  CReportVezavu::FillFoamTables(t, 1, calc, calc, d, d);
  const CReportTableData* runs = t.tables.at(1)->GetItem();
  const std::vector<CStr> numbers = Texts(*runs, 0);
  ASSERT_EQ(numbers.size(), 4u);
  EXPECT_EQ(numbers[2], CStr(u"3*"));
  EXPECT_EQ(numbers[3], CStr(u"4"));
  const std::vector<CStr> times = Texts(*runs, 7);
  EXPECT_EQ(times, (std::vector<CStr>{CStr(u"2:05"), CStr(u"0:59"), CStr(u"60:00"), CStr(u"1:01")}));
  // The deviation of the excluded run from the mean of the others.
  const double mean = (6.00 + 6.01 + 6.03) / 3;
  EXPECT_NEAR(runs->GetColumn(4)->GetData()->GetNumbers()[2], 6.02 - mean, 1e-12);
}

TEST(PycFoamReport, TheRunDifferenceOfFewerThanThreeRunsIsLeftOut) {
  for (size_t n : {0u, 2u, 3u}) {
    SCOPED_TRACE(n);
    CReportPageData page(CStr(u"p"));
    SFoamTables t;
    CReportVezavu::BuildFoamTables(t, 5, page, nullptr);
    NPyc::CFoamGeometryCalc calc;
    calc.geometricVolume = 8.0;
    CReportVezavu::FillFoamTables(t, 5, calc, calc, Runs(n), Runs(n));
    // Difference and its share with three runs, the material share always.
    const CReportTableData* results = t.results->GetItem();
    EXPECT_EQ(results->GetColumn(0)->GetData()->GetCount(), n >= 3 ? 3u : 1u);
  }
}
