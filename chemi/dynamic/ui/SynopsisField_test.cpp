#include "chemi/dynamic/ui/SynopsisField.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chemi/dynamic/program/FlowChemAnalysisConditions.h"
#include "chemi/dynamic/program/TvorAnalysisSteps.h"
#include "chemi/dynamic/program/TvorExperimentStep.h"
#include "chemi/dynamic/program/TvorInstrumentSettingsStep.h"
#include "chemi/dynamic/program/TvorMarkerSteps.h"
#include "chemi/dynamic/ui/AnalysisCondEditor.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/ColoredList.h"
#include "platform/ui/ControlAutomation.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using namespace NFlowTvor;
using Sub = CChemLibAnalysisCondSubEditor;

namespace {

// The synopsis in the program editor it serves, over a program of six steps
// before the closing one: experiment, flow settings, a repeat block around
// a wait, a second experiment.
class SynopsisFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    log = seltest::InstallRecordingLog();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    InstallDocumentShell(shell);
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(NFlowChem::CAnalysisConditions::kTypeId, CStr(u"Zadoravo Dynamic Chemi"));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1100, 800});
    plat::SetMainWindow(&main);
    InstallAnalysisCondEditor();
    ui.Show(main);

    auto doc = NFlowChem::CAnalysisConditions::Create(CFileSpec::FromNative(dir.File("prog.ANC")), HRX_EDIT,
                                                      CStr(u"Tvor"));
    ASSERT_TRUE(doc && doc->IsValid());
    doc->SetModel(kTvor);
    CChemLibTaskList& list = *doc->GetTaskList();
    std::vector<std::shared_ptr<CChemLibTaskBase>> steps{
        std::make_shared<CExperimentStep>(doc.get()), std::make_shared<CInstrumentSettingsStep>(doc.get()),
        std::make_shared<CStartRepeatStep>(doc.get()), std::make_shared<CWaitStep>(doc.get()),
        std::make_shared<CStopRepeat>(doc.get()),      std::make_shared<CExperimentStep>(doc.get())};
    for (size_t i = 0; i < steps.size(); ++i) list.InsertAt(steps[i], static_cast<int>(i));
    doc->ApplyModelToSteps();
    record = doc.get();
    container = std::make_unique<CDocumentContainer>(doc.release(), true);
    ASSERT_TRUE(container->Create({0, 0, 760, 560}, &main));
    container->ShowWindow(true);
    ui.Process();
    ASSERT_FALSE(container->GetPages().empty());
    page = dynamic_cast<CChemLibAnalysisCondEditor*>(container->GetPages().front());
    ASSERT_NE(page, nullptr);
    sub = page->GetSubEditor();
    field = sub->GetListField();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->Exists());
  }
  void TearDown() override {
    container.reset();
    CDocumentContainer::SetPageProvider(nullptr);
    plat::SetMainWindow(nullptr);
    fs.reset();
    g_pFileSubsystem = nullptr;
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CChemLibTaskList& List() { return *record->GetTaskList(); }
  std::vector<std::u16string> Rows() { return plat::GetControlEntries(*page->GetDlgItem(Sub::IDC_LIST)); }
  // The colours the control draws its lines in, the closing line left out.
  std::vector<plat::Color> Colours() {
    std::vector<plat::Color> c;
    for (int i = 0; i < field->GetCount() - 1; ++i) c.push_back(plat::GetListItemColor(*field, i));
    return c;
  }
  std::u16string Name(int i) { return std::u16string(List().GetItem(i)->GetNameId().View()); }

  plat::testing::TempDir dir;
  std::shared_ptr<seltest::CShell> shell = std::make_shared<seltest::CShell>();
  seltest::SLogHandles log;
  std::unique_ptr<CFileSubsystem> fs;
  plat::MainFrame main;
  UiHarness ui;
  std::unique_ptr<CDocumentContainer> container;
  NFlowChem::CAnalysisConditions* record = nullptr;
  CChemLibAnalysisCondEditor* page = nullptr;
  Sub* sub = nullptr;
  CSynopsisField* field = nullptr;
};

TEST_F(SynopsisFieldTest, LinesNumberedPerExperimentIndentedInBlocksAndColoured) {
  ASSERT_EQ(List().GetCount(), 7);
  const std::vector<std::u16string> rows = Rows();
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0], u" 1.01  " + Name(0));
  EXPECT_EQ(rows[1], u" 1.02  " + Name(1));
  EXPECT_EQ(rows[2], u" 1.03  " + Name(2));
  EXPECT_EQ(rows[3], u" 1.04    " + Name(3));
  EXPECT_EQ(rows[4], u" 1.05  " + Name(4));
  EXPECT_EQ(rows[5], u" 2.01  " + Name(5));
  EXPECT_EQ(rows[6], Name(6)) << "the closing step is not numbered";
  EXPECT_EQ(Colours(), (std::vector<plat::Color>{0xFF0000, 0, 0, 0x820000, 0, 0xFF0000}));
  EXPECT_EQ(plat::GetListItemColor(*field, 6), 0xFF0000u);
  // Each line knows its step.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(field->GetItemData(i), i);
  EXPECT_FALSE(field->HasError());
  EXPECT_TRUE(field->IsMovable(0));
  EXPECT_FALSE(field->IsMovable(7));
  sub->SelectRow(3);
  EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("chemi-synopsis.png")));
}

// A position in the program fixes the steps already run and the current
// one; a repeat block that has begun is fixed whole.
TEST_F(SynopsisFieldTest, PositionFixesTheStepsRunAndTheCurrentOne) {
  struct SCase {
    int step;
    std::vector<plat::Color> colours;
    int lastFixed;
  };
  const plat::Color run = CSynopsisField::kRun, cur = CSynopsisField::kCurrent;
  for (const SCase& c : {SCase{1, {run, cur, 0, 0x820000, 0, 0xFF0000}, 1},
                         SCase{2, {run, run, cur, run, run, 0xFF0000}, 4}}) {
    SCOPED_TRACE(c.step);
    field->SetPosition(0, c.step);
    field->SetTaskList(List());
    EXPECT_EQ(Colours(), c.colours);
    EXPECT_EQ(field->GetCurSel(), c.step);
    EXPECT_EQ(field->GetLastFixedLine(), c.lastFixed);
    EXPECT_FALSE(field->IsMovable(c.lastFixed));
    EXPECT_TRUE(field->IsMovable(c.lastFixed + 1));
  }
  // A fixed step is not moved when asked.
  const uint16_t wait = List().GetItem(3)->GetTypeCode();
  EXPECT_EQ(sub->MoveStepByKey(plat::VK_UP, 3), -1);
  EXPECT_EQ(List().GetItem(3)->GetTypeCode(), wait);
  field->SetPosition(-1, -1);
  field->SetTaskList(List());
  EXPECT_EQ(field->GetLastFixedLine(), -1);
  EXPECT_EQ(field->GetCurSel(), -1);
}

TEST_F(SynopsisFieldTest, StepWithSettingsTheModelCannotUseTurnsRedAndSetsTheError) {
  auto* settings = dynamic_cast<CInstrumentSettingsStep*>(List().GetItem(1));
  ASSERT_NE(settings, nullptr);
  settings->blendValve = 2;  // blend positions 3 and 4 are the Ruvk's only
  settings->SetModel(kNovk);
  sub->RefreshList(1);
  EXPECT_EQ(plat::GetListItemColor(*field, 1), 0x0000FFu);
  EXPECT_TRUE(field->HasError());
  EXPECT_EQ(field->GetErrorCode(), 4);
  EXPECT_EQ(field->GetErrorText(), CStr(static_cast<unsigned>(CSynopsisField::IDS_SETTINGS_ERROR)));
  EXPECT_FALSE(field->GetErrorText().IsEmpty());
  EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("chemi-synopsis-error.png")));

  settings->blendValve = 0;
  sub->RefreshList(1);
  EXPECT_EQ(plat::GetListItemColor(*field, 1), 0u);
  EXPECT_FALSE(field->HasError());
  EXPECT_TRUE(field->GetErrorText().IsEmpty());
}

// Ctrl+Up/Down reach the editor after the key, as a move of the step; at
// either end of the list nothing is posted. Plain arrows move the selection.
TEST_F(SynopsisFieldTest, CtrlArrowsPostMovesToTheEditor) {
  const std::vector<std::u16string> before = Rows();
  EXPECT_EQ(field->VKeyToItem(plat::VK_UP, 0, true), -2);
  EXPECT_EQ(field->VKeyToItem(plat::VK_DOWN, 6, true), -2);
  ui.Process();
  EXPECT_EQ(Rows(), before);
  EXPECT_FALSE(page->IsModified());

  const uint16_t settings = List().GetItem(1)->GetTypeCode();
  EXPECT_EQ(field->VKeyToItem(plat::VK_DOWN, 1, true), -2);
  EXPECT_EQ(List().GetItem(1)->GetTypeCode(), settings) << "the move waits until the key is handled";
  ui.Process();
  EXPECT_EQ(List().GetItem(2)->GetTypeCode(), settings);
  EXPECT_TRUE(page->IsModified());

  field->SetCurSel(4, true);
  EXPECT_EQ(field->VKeyToItem(plat::VK_UP, 4, false), -2);
  EXPECT_EQ(field->GetCurSel(), 3);
  EXPECT_EQ(sub->GetSelectedRow(), 3);
}

}  // namespace
