#include "pycnometry/reports/PycEquilReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "documents/FileManager.h"
#include "platform/testing/TestSupport.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycSample.h"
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
                                         {5, 1, 8, {5, 6, 7}},  // run 5 (from 1) missing: the series starts at 6
                                         {5, 2, 8, {6}},  // the series 4, 6, 8 keeps its step
                                         {9, 1, 8, {}},
                                         {6, 0, 3, {5, 6, 7}}}) {  // a damaged step of 0 moves on by one
    e.firstCycle = UPycCycle(c.first);
    e.cycleStep = UPycCycle(c.step);
    e.cycleCount = UPycEquilReportCycles(c.count);
    EXPECT_EQ(Runs(e.ExtractCurves(records)), c.want) << c.first << " step " << c.step;
  }
  // An instrument whose sets start at its second run, First run 1: the
  // runs recorded are shown.
  std::vector<SEquilCurve> late;
  for (uint16_t r : {1, 2, 3}) late.push_back({r, {19.0 + r}});
  e.firstCycle = UPycCycle(1);
  e.cycleStep = UPycCycle(1);
  e.cycleCount = UPycEquilReportCycles(8);
  EXPECT_EQ(Runs(e.ExtractCurves(late)), (std::vector<uint16_t>{1, 2, 3}));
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

// A networked instrument records absolute pressures: the fill and expansion
// pages show them as gauge pressures, less the run's starting pressure; a
// sample of our own instruments keeps its readings as they are.
TEST(PycEquilReport, AbsoluteReadingsAreShownAsGaugePressures) {
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(SUBSET_PYC_SAMPLE, CStr(u"Zadoravo Pycnometry"));
  plat::testing::TempDir dir;
  for (const bool network : {true, false}) {
    SCOPED_TRACE(network ? "network" : "own");
    const CFileSpec spec = CFileSpec::FromNative(dir.File(network ? "n.SMP" : "o.SMP"));
    std::unique_ptr<NPyc::CSampleZiri> s(static_cast<NPyc::CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT)));
    ASSERT_TRUE(s && s->IsValid());
    NPyc::CCollectedDataZiri& c = *s->GetPycCollectedData();
    if (network) c.SetNetworkResult();
    c.SetExpansionCycle(118.5f, 64.0f, 14.5f, 22.5f, 22.5f, 60, 0, 0);
    c.SetExpansionCycle(118.0f, 63.5f, 14.25f, 22.5f, 22.5f, 120, 0, 1);
    ASSERT_TRUE(c.AddEquilibrationSet(0, 60, 1, {119.0f, 118.5f}));
    ASSERT_TRUE(c.AddEquilibrationSet(1, 120, 1, {118.5f, 118.0f}));
    ASSERT_TRUE(c.AddEquilibrationSet(1, 120, 2, {64.0f, 63.5f}));
    const double zero0 = network ? 14.5 : 0.0, zero1 = network ? 14.25 : 0.0;
    CEquilReportDataEdit p1(0), p2(1);
    const auto fill = p1.ReadCurves(*s);
    ASSERT_EQ(fill.size(), 2u);
    EXPECT_DOUBLE_EQ(fill[0].values[0], 119.0 - zero0);
    EXPECT_DOUBLE_EQ(fill[1].values[1], 118.0 - zero1);
    const auto expansion = p2.ReadCurves(*s);
    ASSERT_EQ(expansion.size(), 1u);
    EXPECT_DOUBLE_EQ(expansion[0].values[0], 64.0 - zero1);
  }
  CFileManager::Destroy();
}
