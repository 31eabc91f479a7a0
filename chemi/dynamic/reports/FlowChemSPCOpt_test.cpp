// The flow-chemisorption SPC document: its report list after start-up, the
// analyzer programs' files it accepts under option 6148, the question about
// graph sets that use variables no longer chosen, and its file read back
// with every report type of the list.
#include "chemi/dynamic/reports/FlowChemSPCOpt.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "chemi/dynamic/reports/FlowChemSPCVarList.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "reports/spc/SPCGraphSet.h"
#include "reports/spc/SPCTabularReport.h"

namespace {

class FlowChemSPCOptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(CFlowChemSPCOpt::kTypeId, CStr(u"Zadoravo"));
    ASSERT_TRUE(CreateFlowChemSPCPrototypes(fs.get()));
  }
  void TearDown() override {
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetSampleTypesForTests();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::unique_ptr<CFlowChemSPCOpt> Open(const std::string& name) {
    return std::unique_ptr<CFlowChemSPCOpt>(static_cast<CFlowChemSPCOpt*>(CreateFlowChemSPCOpt(Spec(name), HRX_EDIT)));
  }
  static void UseModelOptions(bool analyzerFiles) {
    ResetSubsetOptionsForTests();
    auto o = std::make_shared<CSubsetOptions>();
    o->Flags()[CFlowChemSPCOpt::kAnalyzerFilesOption] = analyzerFiles ? 1 : 0;
    RegisterSubsetOptions(CStr(u"Zadoravo"), o);
    SelectSubsetOptions(CStr(u"Zadoravo"));
  }

  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
};

TEST_F(FlowChemSPCOptTest, PrototypeListHoldsTheTableAndTwelveGraphSetsInOrder) {
  auto* list = dynamic_cast<CReportListBase*>(fs->GetReportList(CFlowChemSPCOpt::kReportListId));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 13u);
  for (uint16_t i = 0; i < 13; ++i) {
    EXPECT_EQ(list->GetAt(i)->GetTypeId(), 582u + i) << i;
    EXPECT_EQ(list->GetAt(i)->GetReportListId(), 3000u + i) << i;
  }
  EXPECT_NE(dynamic_cast<CSPCTabularReport*>(list->GetAt(0)), nullptr);
  // A document made from it clones every one, and has the family's code
  // and variable list.
  auto doc = Open("new.SPC");
  ASSERT_TRUE(doc && doc->IsValid());
  EXPECT_EQ(doc->GetReports().GetCount(), 13u);
  EXPECT_EQ(doc->GetFamilyCode(), 5);
  EXPECT_NE(dynamic_cast<CFlowChemSPCVarList*>(doc->GetVarList()), nullptr);
  EXPECT_EQ(doc->GetSampleList().GetFamily(), 5);
}

TEST_F(FlowChemSPCOptTest, AnalyzerFilesAcceptedOnlyUnderTheirOption) {
  const std::set<CStr> names{CStr(u"Zorp"), CStr(u"Jevk"), CStr(u"Zorp Zadoravo"), CStr(u"Jevk Zadoravo")};
  UseModelOptions(true);
  EXPECT_EQ(Open("on.SPC")->GetSampleList().GetPatterns(), names);
  UseModelOptions(false);
  EXPECT_TRUE(Open("off.SPC")->GetSampleList().GetPatterns().empty());
  ResetSubsetOptionsForTests();
  EXPECT_TRUE(Open("none.SPC")->GetSampleList().GetPatterns().empty());
}

// A saved document whose graph set follows a variable that its list does
// not hold: opening it asks; yes clears that variable, no keeps it.
TEST_F(FlowChemSPCOptTest, GraphSetVariablesMissingFromTheListAreClearedOnYes) {
  {
    auto doc = Open("g.SPC");
    doc->GetVarList()->AddVariable(CFlowChemSPCVariable(113));
    auto* set = dynamic_cast<CSPCGraphSet*>(doc->GetReports().FindById(CSPCGraphSet::kFirstListId + 1));
    ASSERT_NE(set, nullptr);
    set->SetCalcType(CSPCGraphSet::kRegression);
    set->SetXVariable(100);  // not in the list
    set->SetYVariable(0, 113);
    ASSERT_TRUE(doc->SaveAs(CFileSpec()));
  }
  for (const int32_t answer : {1, 0}) {
    seltest::SLogHandles log = seltest::InstallRecordingLog();
    log.answers->push_back(answer);
    auto doc = Open("g.SPC");
    auto* set = dynamic_cast<CSPCGraphSet*>(doc->GetReports().FindById(CSPCGraphSet::kFirstListId + 1));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(log.shown->size(), 1u) << answer;
    EXPECT_EQ(log.shown->front().text, CStr(CFlowChemSPCOpt::IDS_MISSING_GRAPH_VARIABLES).ToUtf8());
    EXPECT_EQ(set->GetXVariable(), answer == 0 ? 0 : 100) << answer;
    EXPECT_EQ(set->GetYVariable(0), 113) << answer;
    EXPECT_EQ(set->AllVariablesPresent(), answer == 0) << answer;
    ResetLogFrontEndForTests();
  }
}

std::string Bytes(CReportTypeBase& r) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(r.Save(os));
  return os.str();
}

TEST_F(FlowChemSPCOptTest, FileRoundTripsWithEveryReportType) {
  std::vector<std::string> before;
  {
    auto doc = Open("r.SPC");
    for (uint16_t id : {100, 113, 139, 148}) ASSERT_TRUE(doc->GetVarList()->AddVariable(CFlowChemSPCVariable(id)));
    ASSERT_TRUE(doc->GetVarList()->AddVariable(CFlowChemSPCVariable(110, 4)));
    auto* table = dynamic_cast<CSPCTabularReport*>(doc->GetReports().FindById(CSPCTabularReport::kListId));
    ASSERT_NE(table, nullptr);
    table->AddVariableId(113);
    table->AddVariableId(139);
    const uint16_t vars[] = {100, 113, 139, 148};
    for (uint16_t i = 1; i < 13; ++i) {
      auto* set = dynamic_cast<CSPCGraphSet*>(doc->GetReports().GetAt(i));
      ASSERT_NE(set, nullptr) << i;
      set->SetCalcType(i % 2 ? CSPCGraphSet::kControlChart : CSPCGraphSet::kRegression);
      set->SetXVariable(i % 2 ? 0 : 100);
      set->SetYVariable(0, vars[i % 4]);
      ASSERT_TRUE(doc->SelectReport(static_cast<ReportID>(3000 + i)));
    }
    ASSERT_TRUE(doc->SelectReport(CSPCTabularReport::kListId));
    doc->GetSampleList().SetFiles({Spec("a.SMP"), Spec("b.SMP")});
    for (uint16_t i = 0; i < 13; ++i) before.push_back(Bytes(*doc->GetReports().GetAt(i)));
    ASSERT_TRUE(doc->SaveAs(CFileSpec()));
  }
  seltest::SLogHandles log = seltest::InstallRecordingLog();
  auto doc = Open("r.SPC");
  EXPECT_TRUE(log.shown->empty()) << "every graph-set variable is in the list";
  EXPECT_EQ(doc->GetVarList()->GetVariableIds(), (std::vector<uint16_t>{0, 100, 113, 139, 148, 110}));
  EXPECT_DOUBLE_EQ(doc->GetVarList()->FindVariable(110)->GetParameter(), 4);
  EXPECT_EQ(doc->GetSampleList().GetStoredFiles().size(), 2u);
  for (uint16_t i = 0; i < 13; ++i) EXPECT_TRUE(doc->IsSelectedAt(i)) << i;
  for (uint16_t i = 0; i < 13; ++i) EXPECT_TRUE(Bytes(*doc->GetReports().GetAt(i)) == before[i]) << i;
}

}  // namespace
