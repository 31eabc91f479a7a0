#include "gasads/ui/GasAdsAnalysisCondEditor.h"

#include <gtest/gtest.h>

#include "documents/ui/DocumentContainer.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/Container.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsAnalysisCondTestSupport.h"
#include "gasads/ui/AnlCondPoTEditor.h"
#include "gasads/ui/DoseOptionsEditor.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using Ed = CGasAdsAnalysisCondEditor;

namespace {

class GasAdsAnalysisCondEditorTest : public anlcondtest::CRecordTest {
 protected:
  void SetUp() override {
    anlcondtest::CRecordTest::SetUp();
    log = seltest::InstallRecordingLog();
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
  }
  void TearDown() override {
    container.reset();
    cond.reset();
    owner.reset();
    CDocumentContainer::SetPageProvider(nullptr);
    plat::SetMainWindow(nullptr);
    anlcondtest::CRecordTest::TearDown();
  }
  void Open(uint16_t collectType) {
    // A dosing model: its Po page is the combined one of all ten choices.
    owner = Owner({{1028, true}, {1024, true}});
    cond = std::make_unique<CGasAdsAnalysisCond>(owner.get());
    cond->IsoCollectType = collectType;
    CDocumentContainer::SetPageProvider([this](CDocumentContainer& c, CCoordSubset&, int, int) {
      page = new Ed(Ed::IDD_CONDITIONS, cond.get(), &c);
      return true;
    });
    container = std::make_unique<CDocumentContainer>(owner.get(), false);
    ASSERT_TRUE(container->Create({0, 0, 760, 640}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    ASSERT_NE(nullptr, page);
  }
  CGasAdsDoseOptEditor* OpenDose() {
    const int index = page->EditDoseOpt();
    ui.Process();
    if (index < 0) return nullptr;
    auto* dose = dynamic_cast<CGasAdsDoseOptEditor*>(container->GetChild(index)->GetActivePage());
    if (dose) {
      dose->ShowWindow(true);
      ui.Process();
    }
    return dose;
  }

  UiHarness ui;
  seltest::SLogHandles log;
  plat::MainFrame main;
  std::unique_ptr<doctest::CTestRecord> owner;
  std::unique_ptr<CGasAdsAnalysisCond> cond;
  std::unique_ptr<CDocumentContainer> container;
  Ed* page = nullptr;
};

TEST_F(GasAdsAnalysisCondEditorTest, ASecondRequestShowsTheOpenSubEditor) {
  Open(CGasAdsAnalysisCond::ByDosing);
  const int first = page->EditEquil();
  ASSERT_GE(first, 0);
  EXPECT_EQ(first, page->EditEquil());
  EXPECT_EQ(1, container->GetChildCount());
  EXPECT_NE(nullptr, page->GetEquilEditor());
  ASSERT_NE(nullptr, OpenDose());
  EXPECT_EQ(2, container->GetChildCount());
}

// Switching the collection type closes the other type's sub-editors: at
// once when unchanged; with changes Yes keeps them, No reverts them, and
// Cancel keeps the type.
TEST_F(GasAdsAnalysisCondEditorTest, TheCollectionTypeSwitchClosesTheOtherTypesSubEditors) {
  struct SCase {
    bool modify;
    int answer;  // 0 yes, 1 no, 2 cancel
    uint16_t type;      // after the switch
    int children;       // open after the switch
    uint16_t switchOn;  // the dose editor's low-pressure switch afterwards
  } cases[] = {
      {false, 0, CGasAdsAnalysisCond::AtTargetPressures, 0, 0},
      {true, 0, CGasAdsAnalysisCond::AtTargetPressures, 0, 1},
      {true, 1, CGasAdsAnalysisCond::AtTargetPressures, 0, 0},
      {true, 2, CGasAdsAnalysisCond::ByDosing, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "answer " << c.answer);
    Open(CGasAdsAnalysisCond::ByDosing);
    CGasAdsDoseOptEditor* dose = OpenDose();
    ASSERT_NE(nullptr, dose);
    if (c.modify) ui.Click(*dose, CGasAdsDoseOptEditor::IDC_LOW_DOSE_ON);
    ASSERT_EQ(c.modify ? 1 : 0, cond->PressureOptions.LowPressureDoseOn);
    log.shown->clear();
    if (c.modify) log.answers->push_back(c.answer);
    ui.Click(*page, Ed::IDC_AT_TARGETS);
    EXPECT_EQ(c.type, cond->IsoCollectType);
    EXPECT_EQ(plat::BST_CHECKED, ui.Check(*page, c.type ? Ed::IDC_BY_DOSING : Ed::IDC_AT_TARGETS));
    EXPECT_EQ(c.children, container->GetChildCount());
    EXPECT_EQ(c.switchOn, cond->PressureOptions.LowPressureDoseOn);
    EXPECT_EQ(c.children == 0, page->GetDoseEditor() == nullptr);
    EXPECT_EQ(c.modify ? 1u : 0u, log.shown->size()) << "asked only about changes";
    container.reset();
    page = nullptr;
  }
}

TEST_F(GasAdsAnalysisCondEditorTest, TheAbsoluteSwitchRestrictsPoToEnteredValues) {
  Open(CGasAdsAnalysisCond::AtTargetPressures);
  cond->PoAndT.PoOption = kPoFromTemperature;
  EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_DOSE)) << "no dosing at target pressures";
  const int index = page->EditPoAndT();
  ASSERT_GE(index, 0);
  auto* po = dynamic_cast<CCombinedPoAndTEditor*>(container->GetChild(index)->GetActivePage());
  ASSERT_NE(nullptr, po);
  po->ShowWindow(true);
  ui.Process();
  EXPECT_EQ(3, po->GetChoice());
  EXPECT_TRUE(ui.IsEnabled(*po, CCombinedPoAndTEditor::IDC_CHOICE_FIRST + 1));
  // Choice 1: measured during the analysis, temperature from Po.
  ui.Click(*po, CCombinedPoAndTEditor::IDC_CHOICE_FIRST + 1);
  EXPECT_EQ(kPoMeasured, cond->PoAndT.PoOption);
  EXPECT_EQ(kTempFromPo, cond->PoAndT.TempOption);
  EXPECT_FALSE(po->GetDlgItem(CCombinedPoAndTEditor::IDC_BATH)->IsWindowVisible());
  ui.Click(*page, Ed::IDC_SWITCH1);
  EXPECT_EQ(1, cond->OptionSwitch1);
  EXPECT_EQ(kPoEntered, cond->PoAndT.PoOption);
  EXPECT_EQ(kTempEntered, cond->PoAndT.TempOption);
  EXPECT_EQ(5, po->GetChoice());
  EXPECT_FALSE(ui.IsEnabled(*po, CCombinedPoAndTEditor::IDC_CHOICE_FIRST + 1));
  EXPECT_FALSE(po->GetDlgItem(CCombinedPoAndTEditor::IDC_ENTERED_PO)->IsWindowVisible());
  EXPECT_TRUE(po->GetDlgItem(CCombinedPoAndTEditor::IDC_BATH)->IsWindowVisible());
}

}  // namespace
