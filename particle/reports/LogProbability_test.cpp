#include "particle/reports/LogProbability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "particle/CumulativeVsSize.h"
#include "particle/PreparedData.h"
#include "particle/reports/RowVariableTexts.h"
#include "particle/reports/TableRow.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"

namespace {

using namespace NPartlib;

// A log-normal mass distribution (median 5 µm, sigma of ln d 0.6) on a
// fine logarithmic grid, as the fraction coarser than each size.
CPreparedData LogNormal() {
  std::vector<double> sizes, values;
  for (int k = 0; k <= 240; ++k) {
    const double d = 0.1 * std::pow(10.0, k / 60.0);
    sizes.push_back(d);
    values.push_back(0.5 * std::erfc(std::log(d / 5.0) / (0.6 * std::sqrt(2.0))));
  }
  CCumulativeVsSize table(3);
  table.Assign(3, values, sizes);
  CPreparedData data;
  data.AddTest(CBasePreparedTestData::CreateFromTable(table, 1.0));
  return data;
}

TEST(LogProbability, ALogNormalDistributionIsAStraightLine) {
  CPreparedData data = LogNormal();
  CPartReportOpt options;
  options.SetTestSelection(9);
  std::vector<double> x, y;
  LogProbabilityPoints(options, data, 9, 3, x, y);
  ASSERT_GT(x.size(), 20u);
  // The deviate of the coarser fraction is -(ln d - ln 5) / 0.6, within the
  // table's two decimals (its nodes above 2 lie further apart).
  for (size_t i = 0; i < x.size(); ++i) {
    const double z = -std::log(x[i] / 5.0) / 0.6;
    EXPECT_NEAR(y[i], z, std::fabs(z) < 2.0 ? 0.03 : 0.12) << x[i];
    EXPECT_LE(std::fabs(y[i]), 2.88);
  }

  CLogProbability report(options, nullptr);
  CReportPageData page(CStr(u"p"));
  auto* graph = static_cast<CReportGraphData*>(report.BuildDataPage(data, page, nullptr));
  ASSERT_EQ(graph->GetCurves().size(), 2u);
  EXPECT_EQ(graph->GetRect().bottom - graph->GetRect().top, 650);
  const CReportGraphCurve* marks = graph->GetCurve(1);
  ASSERT_EQ(marks->GetXData()->GetCount(), 9u);
  // The median mark sits at 5 µm and deviate 0.
  EXPECT_NEAR(marks->GetXData()->GetNumbers()[4], 5.0, 0.05);
  EXPECT_NEAR(marks->GetYData()->GetNumbers()[4], 0.0, 1e-9);

  // Shown in the other sense, curve and marks mirror about zero (to the
  // rounding of taking the fraction coarser back from the finer one shown).
  const int before = UnitSelection_Cumulative()->GetCurrent();
  UnitSelection_Cumulative()->Select(7);
  std::vector<double> mx, my;
  LogProbabilityPoints(options, data, 9, 3, mx, my);
  UnitSelection_Cumulative()->Select(before);
  ASSERT_EQ(my.size(), y.size());
  for (size_t i = 0; i < y.size(); ++i) {
    EXPECT_EQ(mx[i], x[i]);
    EXPECT_NEAR(my[i], -y[i], 1e-12);
  }
}

}  // namespace

TEST(LogProbability, AxisVariablesTitleWithTheirOwnTextsInThePlainMode) {
  // Plain mode: text 16220 + type; the spread mode titles as a row variable.
  const struct {
    int type;
    unsigned id;
  } cases[] = {{15, 16235}, {13, 16233}, {16, 16236}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const CStr title = NPartlib::CNumRowVariable(c.type, 0).GetValueTitle(3).GetText();
    EXPECT_EQ(title.Find(CStr(c.id)), 0) << title.ToUtf8();
  }
  EXPECT_NE(NPartlib::CNumRowVariable(15, 0).GetValueTitle(3).GetText(),
            NPartlib::CRowVariable(15, 0).GetValueTitle(3).GetText());
  const NPartlib::CNumRowVariable spread(15, 1);
  EXPECT_EQ(spread.GetValueTitle(3).GetText(), spread.CRowVariable::GetValueTitle(3).GetText());
}
