// The report options of a real gas-adsorption sample over the program's
// report list: what a user sees when a report type's record in the sample
// cannot be read.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "gasads/reports/SummaryReport.h"
#include "platform/testing/TestSupport.h"

namespace {

class ReportOptionsSampleTest : public ::testing::Test {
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
  }
  void TearDown() override {
    ResetGasAdsRecordFactories();
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  static std::vector<CStr> Shown() {
    std::vector<CStr> out;
    for (const SLogEntry& e : LogStartupQueue())
      if (!e.quiet) out.push_back(e.text);
    return out;
  }

  plat::testing::TempDir dir;
  std::shared_ptr<samptest::CTestShell> shell;
  std::unique_ptr<CFileSubsystem> files;
};

}  // namespace

TEST_F(ReportOptionsSampleTest, ADamagedSummaryRecordIsNamedOnceWhenTheSampleOpensAndTheFileIsKept) {
  {
    std::unique_ptr<CCoordSubset> s(CreateGasAdsSample(Spec("s.SMP"), HRX_EDIT));
    ASSERT_TRUE(s && s->IsValid());
    auto* options = dynamic_cast<CGasAdsReportOpt*>(static_cast<CGasAdsSample*>(s.get())->GetReportOptions());
    ASSERT_NE(nullptr, options);
    options->SelectReport(100);
    options->SelectReport(102);
    auto* summary = dynamic_cast<CSummaryReportType*>(options->GetReportList()->FindById(100));
    ASSERT_NE(nullptr, summary);
    summary->SetItem(PF_BET_AREA, false);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  {
    // The summary's settings as saved read back.
    std::unique_ptr<CCoordSubset> s(CreateGasAdsSample(Spec("s.SMP"), HRX_READER));
    ASSERT_TRUE(s && s->IsValid());
    auto* options = dynamic_cast<CGasAdsReportOpt*>(static_cast<CGasAdsSample*>(s.get())->GetReportOptions());
    ASSERT_NE(nullptr, options);
    EXPECT_TRUE(options->IsReportSelected(100));
    auto* summary = dynamic_cast<CSummaryReportType*>(options->GetReportList()->FindById(100));
    ASSERT_NE(nullptr, summary);
    EXPECT_FALSE(summary->IsItemOn(PF_BET_AREA));
    EXPECT_TRUE(summary->IsItemOn(PF_LANGMUIR_AREA));
    EXPECT_TRUE(Shown().empty());
  }
  {
    // The summary's record replaced by a few bytes it cannot read.
    std::unique_ptr<CCoordSubset> s(CreateGasAdsSample(Spec("s.SMP"), HRX_EDIT));
    ASSERT_TRUE(s && s->GetSubsetFile());
    doctest::CBlobRecord damaged(CSummaryReportType::kTypeId, "xx");
    ASSERT_TRUE(s->GetSubsetFile()->WriteSubset(damaged));
    ASSERT_TRUE(s->GetSubsetFile()->Flush());
  }
  ResetLogFrontEndForTests();
  const std::string before = doctest::FileBytes(dir.File("s.SMP"));
  {
    std::unique_ptr<CCoordSubset> s(CreateGasAdsSample(Spec("s.SMP"), HRX_READER));
    ASSERT_TRUE(s);
    const std::vector<CStr> shown = Shown();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(CStr(FormatFromStringId(CReportOptionsSubset::IDS_REPORT_RECORD_DAMAGED) % CStr(6169u).ToWide() %
                   Spec("s.SMP").GetDisplayPath().ToWide()),
              shown.front());
    auto* options = dynamic_cast<CGasAdsReportOpt*>(static_cast<CGasAdsSample*>(s.get())->GetReportOptions());
    ASSERT_NE(nullptr, options);
    EXPECT_FALSE(options->IsReportSelected(100));
  }
  EXPECT_EQ(before, doctest::FileBytes(dir.File("s.SMP")));
}
