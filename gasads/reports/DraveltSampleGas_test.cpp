#include "gasads/DraveltSampleGas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleLog.h"
#include "documents/SubsetOptions.h"
#include "documents/TimeDate.h"
#include "documents/testing/SampleTestSupport.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "platform/testing/TestSupport.h"

namespace {

class DraveltSampleGasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    shell = std::make_shared<samptest::CTestShell>();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
    InstallDocumentShell(shell);
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterGasAdsReportTypes(*files, GasAdsReportRows(), Spec("start.SMP")));
    InstallGasAdsRecords();
    InstallGasAdsReportOptions();
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
    CDraveltSampleGas::SetClockForTests([] { return int64_t{1700000000}; });
  }
  void TearDown() override {
    CDraveltSampleGas::SetClockForTests({});
    ResetGasAdsRecordFactories();
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::string Bytes(const std::string& name) const {
    std::ifstream in(dir.File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A saved sample file in the given status.
  void MakeSample(const std::string& name, SampleStatus status) {
    std::unique_ptr<CGasAdsSample> s(static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec(name), HRX_EDIT)));
    ASSERT_TRUE(s && s->IsValid());
    s->SetStatus(status);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }

  plat::testing::TempDir dir;
  std::shared_ptr<samptest::CTestShell> shell;
  std::unique_ptr<CFileSubsystem> files;
};

TEST_F(DraveltSampleGasTest, ASampleWithEnteredDataIsRefusedUnwrittenAndThePreviousLinkStays) {
  MakeSample("new.SMP", CDraveltSampleGas::kStatusNew);
  MakeSample("entered.SMP", SAMPLE_STATUS_ENTERED);
  CDraveltSampleGas port;
  ASSERT_TRUE(port.AttachSampleFile(Spec("new.SMP")));
  const std::string before = Bytes("entered.SMP");
  CLogQuietScope quiet;
  EXPECT_TRUE(port.AttachSampleFile(Spec("entered.SMP"))) << "answers whether a sample is still linked";
  ASSERT_EQ(quiet.HeldBack().size(), 1u);
  EXPECT_EQ(quiet.HeldBack()[0], CStr(CDraveltSampleGas::IDS_SAMPLE_REFUSED));
  EXPECT_EQ(Bytes("entered.SMP"), before);
  EXPECT_EQ(port.GetSampleFile(), Spec("new.SMP"));

  CDraveltSampleGas empty;
  EXPECT_FALSE(empty.AttachSampleFile(Spec("entered.SMP")));
  EXPECT_EQ(Bytes("entered.SMP"), before);
}

TEST_F(DraveltSampleGasTest, LinkingTheLinkedFileAgainOpensNothingAndAMissingFolderIsTold) {
  MakeSample("new.SMP", CDraveltSampleGas::kStatusNew);
  CDraveltSampleGas port;
  ASSERT_TRUE(port.AttachSampleFile(Spec("new.SMP")));
  const CGasAdsSample* linked = port.GetSample();
  EXPECT_TRUE(port.AttachSampleFile(Spec("new.SMP")));
  EXPECT_EQ(port.GetSample(), linked);

  CLogQuietScope quiet;
  EXPECT_FALSE(port.AttachSampleFile(Spec("nowhere/a.SMP")));
  ASSERT_EQ(quiet.HeldBack().size(), 1u);
  EXPECT_NE(quiet.HeldBack()[0].ToUtf8().find("does not exist"), std::string::npos);
  EXPECT_EQ(port.GetSample(), linked);
}

TEST_F(DraveltSampleGasTest, EventsAreDatedFromTheStartTimeAndTheDegasRunSetsTheStatuses) {
  MakeSample("new.SMP", CDraveltSampleGas::kStatusNew);
  CDraveltSampleGas port;
  ASSERT_TRUE(port.AttachSampleFile(Spec("new.SMP")));
  auto* own = port.GetDegasConditions();
  ASSERT_NE(own, nullptr);
  port.StartDegas(*own);
  ASSERT_TRUE(port.HasSample());
  EXPECT_EQ(port.GetStartTime(), 1700000000u);
  EXPECT_EQ(port.GetSample()->GetStatus(), CDraveltSampleGas::kStatusDegassing);

  port.LogEventAt(0, CStr(u"heating"));
  port.LogEventAt(90, CStr(u"soaking"));
  auto log = port.GetSample()->GetSampleLog();
  ASSERT_TRUE(log);
  const auto& items = log->GetItems();
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[items.size() - 2].GetText(), CStr(u"heating"));
  EXPECT_EQ(items[items.size() - 2].GetTime().ToTime(), 1700000000);
  EXPECT_EQ(items.back().GetTime().ToTime(), 1700000000 + 90 * 60);

  port.FinishDegas();
  EXPECT_FALSE(port.HasSample());
  std::unique_ptr<CGasAdsSample> again(static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec("new.SMP"), HRX_READER)));
  EXPECT_EQ(again->GetStatus(), CDraveltSampleGas::kStatusDegassed);
  ASSERT_TRUE(again->GetSampleLog());
  EXPECT_EQ(again->GetSampleLog()->GetItems().back().GetText(), CStr(u"soaking"));
}

// The unit tells its events with their minute of the run, possibly late: a
// step that ended before the valve was closed is entered before it, and the
// saved log reads back in time order.
TEST_F(DraveltSampleGasTest, ALateEventGoesToItsPlaceInTheLog) {
  MakeSample("late.SMP", CDraveltSampleGas::kStatusNew);
  CDraveltSampleGas port;
  ASSERT_TRUE(port.AttachSampleFile(Spec("late.SMP")));
  auto* own = port.GetDegasConditions();
  ASSERT_NE(own, nullptr);
  port.StartDegas(*own);
  ASSERT_TRUE(port.HasSample());
  port.LogEventAt(0, CStr(u"started"));
  CDraveltSampleGas::SetClockForTests([] { return int64_t{1700000000 + 30 * 60}; });
  port.LogEventNow(CStr(u"valve closed"));
  port.LogEventAt(10, CStr(u"step 1 done"));  // told after the valve entry
  port.LogEventAt(45, CStr(u"step 2 done"));
  std::unique_ptr<CGasAdsSample> again(static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec("late.SMP"), HRX_READER)));
  ASSERT_TRUE(again && again->GetSampleLog());
  std::vector<std::u16string> texts;
  int64_t last = 0;
  for (const CSampleLogItem& item : again->GetSampleLog()->GetItems()) {
    EXPECT_LE(last, item.GetTime().ToTime());
    last = item.GetTime().ToTime();
    if (item.GetTime().ToTime() >= 1700000000) texts.push_back(item.GetText().Std());
  }
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"started", u"step 1 done", u"valve closed", u"step 2 done"}));
}

TEST_F(DraveltSampleGasTest, TheLinkRecordRoundTripsAndAnEmptyPathRestoresAPortWithoutSample) {
  MakeSample("new.SMP", CDraveltSampleGas::kStatusNew);
  CDraveltSampleGas port;
  ASSERT_TRUE(port.AttachSampleFile(Spec("new.SMP")));
  port.SetStartTime(123456u);
  std::stringstream stored;
  ASSERT_TRUE(port.Save(stored));
  EXPECT_EQ(static_cast<uint8_t>(stored.str()[0]), 1) << "version byte";
  port.ReleaseSample();

  CDraveltSampleGas restored;
  ASSERT_TRUE(restored.Load(stored));
  EXPECT_EQ(restored.GetStartTime(), 123456u);
  EXPECT_EQ(restored.GetSampleFile(), Spec("new.SMP"));
  EXPECT_EQ(restored.GetSample()->GetStatus(), CDraveltSampleGas::kStatusRestored);

  CDraveltSampleGas none;
  std::stringstream blank;
  ASSERT_TRUE(none.Save(blank));
  ASSERT_TRUE(restored.Load(blank));
  EXPECT_FALSE(restored.HasSample());
  EXPECT_TRUE(restored.GetSampleFile().IsEmpty());

  auto chain = CreateGasAdsDraveltChain(1500);
  EXPECT_EQ(chain->GetNumber(), 1500);
  auto made = chain->CreateSample();
  EXPECT_FALSE(made->HasSample());
  EXPECT_EQ(made->completed, 0);
}

}  // namespace
