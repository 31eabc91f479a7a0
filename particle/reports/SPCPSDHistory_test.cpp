// The size-distribution history over real sample files: a sample that gives
// no data leaves no column while the axis spans the whole list, the depth
// values of every axis mode (a file of 1972-01-01 is the year 1972.0), the
// class fractions of the average test, eleven files while ten are held
// elsewhere, and the stored axis mode.
#include "particle/reports/SPCPSDHistory.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetOptions.h"
#include "particle/ParticleSizeList.h"
#include "particle/PreparedData.h"
#include "particle/RefCache.h"
#include "particle/reports/ParticleReportTypes.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "tests/ParticleSampleFile.h"

using NPartlib::CRefCache;
using NPartlib::CSPCPSDHistory;

namespace {

class SPCPSDHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    NPartlib::RegisterParticleReportTypes();
    CRefCache::Instance().Clear();
  }
  void TearDown() override {
    CRefCache::Instance().Clear();
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetLogFrontEndForTests();
  }
  CFileSpec Sample(const std::string& name) {
    const std::string path = dir.File(name);
    EXPECT_TRUE(zadtest::WriteParticleSample(path, name));
    return CFileSpec::FromNative(path);
  }
  CReportGraphData* Build(CSPCPSDHistory& history, const std::vector<CFileSpec>& files) {
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_PSIZE_SAMPLE, CStr(u"Zadoravo Particle Sizing"));
    page = std::make_shared<CReportPageData>(CStr(u"h"));
    history.BuildGraph(files, *page);
    CFileManager::Destroy();
    return page->GetItemCount() == 1 ? dynamic_cast<CReportGraphData*>(page->GetItem(0)) : nullptr;
  }
  plat::testing::TempDir dir;
  std::shared_ptr<CReportPageData> page;
};

}  // namespace

TEST_F(SPCPSDHistoryTest, AMissingSampleLeavesNoColumnAndTheAxisSpansTheList) {
  const std::vector<CFileSpec> files = {Sample("a.SMP"), CFileSpec::FromNative(dir.File("gone.SMP")),
                                        Sample("c.SMP")};
  CSPCPSDHistory history(CFileSpec(), HRX_NONE);
  CReportGraphData* graph = Build(history, files);
  ASSERT_TRUE(graph);
  const CReportGraphExtraData* extra = graph->GetExtraData();
  ASSERT_TRUE(extra);
  EXPECT_EQ(extra->GetColumnCount(), 2u);
  EXPECT_EQ(extra->GetSecondColumn()->GetNumbers(), (std::vector<double>{1, 3}));
  const CReportGraphAxis* samples = graph->GetAxis(2);
  ASSERT_TRUE(samples);
  EXPECT_EQ(samples->GetKind(), 5);
  EXPECT_DOUBLE_EQ(samples->GetRangeMin(), 1.0);
  EXPECT_DOUBLE_EQ(samples->GetRangeMax(), 3.0);
  EXPECT_EQ(graph->GetTitleItem()->GetText(), CStr(static_cast<unsigned>(CSPCPSDHistory::IDS_TITLE_POSITION_0)));
  // One value per class of the 40-per-decade table: the mass between its
  // boundaries, the average of the tests; the whole sample sums to the
  // measured span.
  const std::vector<double> bounds = NPartlib::StandardClassBoundaries(40);
  const std::vector<double>& mids = extra->GetFirstColumn()->GetNumbers();
  ASSERT_EQ(mids.size(), bounds.size() - 1);
  EXPECT_DOUBLE_EQ(mids[0], (bounds[0] + bounds[1]) / 2);
  const std::vector<double>& column = extra->GetColumn(0)->GetNumbers();
  ASSERT_EQ(column.size(), mids.size());
  double sum = 0;
  for (double v : column) {
    EXPECT_GE(v, -1e-12);
    sum += v;
  }
  EXPECT_NEAR(sum, 1.0, 0.02);
}

TEST_F(SPCPSDHistoryTest, TheAxisModesPlaceTheSamplesByPositionOrFileTime) {
  EXPECT_DOUBLE_EQ(CSPCPSDHistory::SamplePosition(2, 0, 63072000.0), 1972.0);
  EXPECT_DOUBLE_EQ(CSPCPSDHistory::SamplePosition(3, 0, 600.0), 11.0);
  EXPECT_DOUBLE_EQ(CSPCPSDHistory::SamplePosition(4, 0, 86400.0 * 3), 4.0);
  EXPECT_DOUBLE_EQ(CSPCPSDHistory::SamplePosition(1, 4, 123.0), 5.0);
  EXPECT_DOUBLE_EQ(CSPCPSDHistory::SamplePosition(7, 4, 123.0), 0.0);
  // Through a real file written at 1972-01-01 00:00:00 UTC.
  const CFileSpec file = Sample("old.SMP");
  struct utimbuf times {63072000, 63072000};
  ASSERT_EQ(utime(dir.File("old.SMP").c_str(), &times), 0);
  CSPCPSDHistory history(CFileSpec(), HRX_NONE);
  history.SetAxisMode(2);
  CReportGraphData* graph = Build(history, {file});
  ASSERT_TRUE(graph && graph->GetExtraData());
  EXPECT_EQ(graph->GetExtraData()->GetSecondColumn()->GetNumbers(), std::vector<double>{1972.0});
  // The mode is the record.
  std::stringstream s;
  ASSERT_TRUE(history.Save(s));
  EXPECT_EQ(s.str(), std::string("\x01\x02\x00", 3));
  CSPCPSDHistory back(CFileSpec(), HRX_NONE);
  ASSERT_TRUE(back.Load(s));
  EXPECT_EQ(back.GetAxisMode(), 2);
}

TEST_F(SPCPSDHistoryTest, ElevenFilesWhileTenAreHeldElsewhereAllGetTheirColumn) {
  std::vector<CFileSpec> files;
  for (int i = 0; i < 11; ++i) files.push_back(Sample("s" + std::to_string(i) + ".SMP"));
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(SUBSET_PSIZE_SAMPLE, CStr(u"Zadoravo Particle Sizing"));
  std::vector<CRefCache::DataPtr> held;
  for (int i = 0; i < 10; ++i) held.push_back(CRefCache::Instance().Get(files[static_cast<size_t>(i)]));
  CFileManager::Destroy();
  for (const auto& h : held) ASSERT_TRUE(h);
  CSPCPSDHistory history(CFileSpec(), HRX_NONE);
  CReportGraphData* graph = Build(history, files);
  ASSERT_TRUE(graph && graph->GetExtraData());
  EXPECT_EQ(graph->GetExtraData()->GetColumnCount(), 11u);
  // The eleventh found no free slot: it is not cached, the ten held are.
  EXPECT_EQ(CRefCache::Instance().FindSlot(files[10].GetFullPath()), -1);
  for (int i = 0; i < 10; ++i) EXPECT_GE(CRefCache::Instance().FindSlot(files[static_cast<size_t>(i)].GetFullPath()), 0);
}
