#include "particle/reports/CombinedDesc.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "core/StreamUtil.h"
#include "documents/FileManager.h"
#include "particle/PreparedData.h"
#include "particle/VedezeSample.h"
#include "particle/reports/PartUserReport.h"
#include "particle/reports/ParticleReportTypes.h"
#include "particle/reports/ParticleSummary.h"
#include "particle/reports/RowGraphs.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "tests/ParticleSampleFile.h"

namespace {

using namespace NPartlib;

class CombinedDescTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterParticleReportTypes();
    RegisterSummaryReportType();
  }
  CPartReportOpt options;
};

int CountItems(const CReportPageData& page) {
  int n = 0;
  for (auto it = page.ItemsBegin(); it != page.ItemsEnd(); ++it) ++n;
  return n;
}

TEST_F(CombinedDescTest, ItsListHoldsEveryOtherTypeWithTheSizeTableAndCumulativeGraphSelected) {
  CVedezeReportList list(options, nullptr);
  auto combined = std::dynamic_pointer_cast<CVedezeCombinedDesc>(list.FindReport(CVedezeReportList::kCombinedId));
  ASSERT_TRUE(combined);
  const auto& reports = combined->GetCombinedList().Reports();
  EXPECT_EQ(reports.size(), CVedezeReportList::kCount - 1);
  for (const auto& r : reports) {
    ASSERT_TRUE(r);
    EXPECT_NE(r->GetReportId(), CVedezeReportList::kCombinedId);
    const bool selected = r->GetReportId() == 3 || r->GetReportId() == 5;
    EXPECT_EQ(r->GetEnabled() != 0, selected) << r->GetReportId();
  }
  EXPECT_TRUE(combined->GetCumulativeGraph());
  EXPECT_TRUE(combined->GetFrequencyGraph());
  EXPECT_TRUE(combined->GetSummary());
  EXPECT_TRUE(std::dynamic_pointer_cast<CUDRType>(combined->GetCombinedList().FindReport(21)));
}

TEST_F(CombinedDescTest, TheRecordReadsBackAndOldRecordsLoseOrKeepTheUserDefinedReport) {
  CVedezeCombinedDesc desc(options, nullptr);
  desc.GetCombinedList().FindReport(6)->SetEnabled(1);
  desc.GetCombinedList().FindReport(3)->SetEnabled(0);
  std::ostringstream os;
  ASSERT_TRUE(desc.Save(os));
  CVedezeCombinedDesc back(options, nullptr);
  std::istringstream in(os.str());
  ASSERT_TRUE(back.Load(in));
  EXPECT_EQ(back.GetCombinedList().FindReport(6)->GetEnabled(), 1);
  EXPECT_EQ(back.GetCombinedList().FindReport(3)->GetEnabled(), 0);
  std::ostringstream again;
  ASSERT_TRUE(back.Save(again));
  EXPECT_EQ(again.str(), os.str());
  std::istringstream cut(os.str().substr(0, os.str().size() - 2));
  EXPECT_FALSE(back.Load(cut));

  // Version 1: enabled word, a skipped byte, the old list form (count and
  // an absent flag per position, each absent here).
  auto oldRecord = [](uint16_t count) {
    std::ostringstream v1;
    v1.put(1);
    zad::WriteLE<uint16_t>(v1, 1);
    v1.put(2);
    zad::WriteLE<uint16_t>(v1, count);
    for (uint16_t i = 0; i < count; ++i) zad::WriteLE<uint16_t>(v1, 1);
    return v1.str();
  };
  for (uint16_t count : {uint16_t{3}, uint16_t{CVedezeReportList::kCount - 2}}) {
    // However many positions the old list held, the list is whole again:
    // the user-defined report and the positions it did not hold return
    // deselected, and what is written reads back.
    CVedezeCombinedDesc old(options, nullptr);
    std::istringstream v1(oldRecord(count));
    ASSERT_TRUE(old.Load(v1)) << count;
    EXPECT_EQ(old.GetCombinedList().Reports().size(), CVedezeReportList::kCount - 1) << count;
    for (const auto& r : old.GetCombinedList().Reports()) {
      ASSERT_TRUE(r);
      EXPECT_EQ(r->GetEnabled(), 0) << r->GetReportId();
    }
    ASSERT_TRUE(old.GetCombinedList().FindReport(21));
    std::ostringstream rewritten;
    ASSERT_TRUE(old.Save(rewritten));
    CVedezeCombinedDesc again2(options, nullptr);
    std::istringstream back2(rewritten.str());
    EXPECT_TRUE(again2.Load(back2)) << count;
  }
}

TEST_F(CombinedDescTest, ThePageHoldsItsTitleAndTheSelectedReportsDrawnLow) {
  plat::testing::TempDir dir;
  const std::string path = dir.File("quartz.SMP");
  ASSERT_TRUE(zadtest::WriteParticleSample(path, "Quartz 3"));
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    CVedezeSample sample(CFileSpec::FromNative(path), HRX_READER);
    sample.InitAfterCreate(true);
    ASSERT_FALSE(sample.IsReadFailed());
    std::unique_ptr<CPreparedData> data = sample.PrepareData();
    ASSERT_TRUE(data);
    CVedezeCombinedDesc desc(sample.GetReportOptions(), nullptr);
    for (const auto& r : desc.GetCombinedList().Reports()) r->SetEnabled(0);
    CReportPageData empty(CStr(u"empty"));
    CReportDataItemBase* title = desc.BuildPage(0, sample, *data, empty, nullptr);
    EXPECT_EQ(CountItems(empty), 1);
    EXPECT_TRUE(title);

    desc.SetDefaults();
    CReportPageData page(CStr(u"combined"));
    desc.BuildPage(0, sample, *data, page, nullptr);
    int graphs = 0;
    for (auto it = page.ItemsBegin(); it != page.ItemsEnd(); ++it)
      if (auto* g = dynamic_cast<CReportGraphData*>(it->get())) {
        ++graphs;
        EXPECT_EQ(g->GetRect().bottom - g->GetRect().top, 216);
      }
    EXPECT_EQ(graphs, 1);
    // The title, the size table and the cumulative graph.
    EXPECT_EQ(CountItems(page), 3);
    EXPECT_FALSE(desc.GetCumulativeGraph()->IsCompact());
  }
  CFileManager::Destroy();
}

}  // namespace
