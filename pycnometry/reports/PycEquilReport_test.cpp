#include "pycnometry/reports/PycEquilReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

using NPyc::CEquilReportDataEdit;
using NPyc::SEquilCurve;

namespace {

std::vector<uint16_t> Runs(const std::vector<SEquilCurve>& c) {
  std::vector<uint16_t> out;
  for (const auto& x : c) out.push_back(x.run);
  return out;
}

const CReportTableData* OnlyTable(const CReportPageData& page) {
  for (auto it = page.ItemsBegin(); it != page.ItemsEnd(); ++it)
    if (auto* t = dynamic_cast<const CReportTableData*>(&**it)) return t;
  return nullptr;
}

}  // namespace

TEST(PycEquilReport, TheChosenRunsInStreamOrder) {
  // Stream order, one record per run and kind, run 4 missing.
  std::vector<SEquilCurve> records;
  for (uint16_t r : {0, 1, 2, 3, 5, 6, 7}) records.push_back({r, {19.0 + r}});
  CEquilReportDataEdit e(1);
  EXPECT_EQ(e.quantity, 1);
  EXPECT_EQ(CEquilReportDataEdit(0).quantity, 0);
  struct Case {
    uint16_t first, step, count;
    std::vector<uint16_t> want;
  };
  for (const Case& c : std::vector<Case>{{2, 2, 3, {1, 3, 5}},
                                         {1, 2, 3, {0, 2}},  // run 4 is missing: the runs after it are not taken
                                         {1, 1, 2, {0, 1}},
                                         {9, 1, 8, {}},
                                         {6, 0, 3, {5, 6, 7}}}) {  // a damaged step of 0 moves on by one
    e.firstCycle = UPycCycle(c.first);
    e.cycleStep = UPycCycle(c.step);
    e.cycleCount = UPycEquilReportCycles(c.count);
    EXPECT_EQ(Runs(e.ExtractCurves(records)), c.want) << c.first << " step " << c.step;
  }
}

TEST(PycEquilReport, ShortRunsAndADamagedPointStepStillGiveATable) {
  CEquilReportDataEdit e(0);
  const std::vector<SEquilCurve> curves = {{0, {19.5, 19.4, 19.3, 19.25, 19.2}}, {2, {19.6, 19.5}}};
  struct Case {
    uint16_t step;
    size_t rows;
  };
  for (const Case& c : std::vector<Case>{{0, 5}, {1, 5}, {2, 3}, {60, 1}}) {
    SCOPED_TRACE(c.step);
    e.pointStep = UPycEquilReportPoints(c.step);
    CReportPageData page(CStr(u"p"));
    e.BuildTable(curves, page, nullptr);
    const CReportTableData* t = OnlyTable(page);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetColumnCount(), 2u);
    const auto& first = t->GetColumn(0)->GetData()->GetNumbers();
    const auto& second = t->GetColumn(1)->GetData()->GetNumbers();
    ASSERT_EQ(first.size(), c.rows);
    ASSERT_EQ(second.size(), c.rows);
    EXPECT_DOUBLE_EQ(first[0], 19.5);
    if (c.rows > 2) {
      EXPECT_TRUE(std::isnan(second.back()));
    }
    EXPECT_NE(t->GetColumn(1)->GetTitleText(false).Find(CStr(u"3")), -1);
  }
  CReportPageData empty(CStr(u"p"));
  e.BuildTable({}, empty, nullptr);
  ASSERT_NE(OnlyTable(empty), nullptr);
  EXPECT_EQ(OnlyTable(empty)->GetColumnCount(), 0u);
}
