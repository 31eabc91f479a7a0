// A report run over a sample the program opens from its own file: pages in
// the order of the report list, one messages page for a type without
// results, the long comment on its own page.
#include "chemi/dynamic/ChemLibReportGen.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "chemi/dynamic/BETRpt.h"
#include "chemi/dynamic/FlowChemReportTypes.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/NexilReportOptions.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTextExport.h"
#include "tests/FlowChemSampleFile.h"

namespace {

class ChemLibReportGenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_FLOWCHEM_SAMPLE, CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterFlowChemReportTypes(*fs, Spec("default.SMP")));
    // The model offers the BET report.
    auto o = std::make_shared<CSubsetOptions>();
    o->Flags()[6157] = 1;
    RegisterSubsetOptions(CStr(u"Zadoravo"), o);
    SelectSubsetOptions(CStr(u"Zadoravo"));
    // The family's reports are outputs while its application flag is on.
    GetDocumentShell().SetAppFlag(12);
    {
      auto s = Open("s.SMP");
      ASSERT_TRUE(s);
      ASSERT_TRUE(s->SaveAs(CFileSpec()));
    }
    ASSERT_TRUE(zadtest::flowchem::AddFlowChemData(dir.File("s.SMP"), {3, 200, 0}));
    sample = Open("s.SMP");
    ASSERT_TRUE(sample && sample->GetChemCollectedData());
    options = dynamic_cast<CNexilReportOptions*>(sample->GetReportOptions());
    ASSERT_TRUE(options);
    for (ReportID id : {2007, 2008}) options->DeselectReport(id);
  }
  void TearDown() override {
    GetDocumentShell().ClearAppFlag(12);
    sample.reset();
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetSampleTypesForTests();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::unique_ptr<CFlowChemSample> Open(const std::string& name) {
    return std::unique_ptr<CFlowChemSample>(CreateFlowChemSample(Spec(name), HRX_EDIT, true));
  }
  std::vector<std::string> Titles() {
    CReportModel model(CStr(u"r"));
    CChemLibReportGen run(*sample, model);
    std::vector<std::string> t;
    for (auto p = model.GetPagesBegin(); p != model.GetPagesEnd(); ++p) t.push_back((*p)->GetTitle().ToUtf8());
    text = CStr(BuildReportModelText(model)).ToUtf8();
    return t;
  }
  CBETRpt* Bet() { return dynamic_cast<CBETRpt*>(options->GetReportList()->FindById(CBETRpt::kListId)); }

  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
  std::unique_ptr<CFlowChemSample> sample;
  CNexilReportOptions* options = nullptr;
  std::string text;
};

TEST_F(ChemLibReportGenTest, NothingSelectedGivesNoPage) { EXPECT_TRUE(Titles().empty()); }

TEST_F(ChemLibReportGenTest, BETWithoutFlowingGasExperimentsSaysSoOnItsPage) {
  ASSERT_TRUE(Bet());
  ASSERT_TRUE(options->SelectReport(CBETRpt::kListId));
  // Mode 0: the single-point page carries the reason.
  EXPECT_EQ(Titles(), std::vector<std::string>{"Single Point BET Surface Area"});
  EXPECT_NE(text.find("No included experiment is a BET experiment."), std::string::npos) << text;
  // The selection followed the sample's three experiments.
  EXPECT_EQ(Bet()->GetSelectedExperiments()->GetCount(), 3u);
  // Mode 1, all outputs off: the messages page, titled with the name and the
  // note, and nothing else.
  Bet()->mode = CBETRpt::kMultiple;
  EXPECT_EQ(Titles(), std::vector<std::string>{"BET surface area not calculated"});
  EXPECT_NE(text.find("The included experiments have no peaks."), std::string::npos) << text;
}

TEST_F(ChemLibReportGenTest, PagesFollowTheListOrderAndALongCommentHasItsOwnPage) {
  ASSERT_TRUE(options->SelectReport(2019));  // the log before the BET type
  ASSERT_TRUE(options->SelectReport(CBETRpt::kListId));
  auto* info = dynamic_cast<CSampleInformationBase*>(sample->GetSampleInfo());
  ASSERT_TRUE(info);
  info->SetComment(CStr(std::u16string(400, u'c')));
  const std::vector<std::string> t = Titles();
  ASSERT_GE(t.size(), 2u);
  EXPECT_EQ(t[0], CStr(static_cast<unsigned>(CChemLibReportGen::IDS_COMMENTS_PAGE)).ToUtf8());
  EXPECT_EQ(t[1], "Single Point BET Surface Area");
  // 399 characters stay in the header.
  info->SetComment(CStr(std::u16string(399, u'c')));
  EXPECT_EQ(Titles().front(), "Single Point BET Surface Area");
}

}  // namespace
