// A flow-chemisorption sample with experiments opened in the started
// program through File > Open: its window shows the sample-information pages
// with what the file holds, and closing it unchanged writes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/FamilyServices.h"
#include "app/FlowChemFamily.h"
#include "app/GasAdsFamily.h"
#include "app/MainFrameBase.h"
#include "app/RizadevoApp.h"
#include "app/testing/AppSandbox.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "chemi/dynamic/ui/FlowChemSampleInfoEditor.h"
#include "chemi/dynamic/ui/MetalTableEditor.h"
#include "chemi/dynamic/ui/NexilReportOptsEditor.h"
#include "core/Log.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/SmpInfoEditorBase.h"
#include "platform/ui/ListControls.h"
#include "platform/FileSystem.h"
#include "platform/ui/testing/UiHarness.h"
#include "tests/FlowChemSampleFile.h"

using plat::testing::UiHarness;

namespace {

TEST(FlowChemSampleWindow, OpenedFileShowsItsInformationPages) {
  apptest::CAppSandbox box;
  UiHarness ui;
  ResetFamilyServicesForTests();
  CRizadevoApp::ResetDefaultSampleCounterForTests();
  ResetSampleTypesForTests();
  InstallGasAdsFamily();
  InstallFlowChemFamily();
  CRizadevoApp app;
  ASSERT_EQ(app.InitInstance(), 1) << (box.boxes.empty() ? "" : box.boxes.back());
  CMainFrameBase* frame = app.GetMainFrame();
  ui.Show(*frame);

  const std::string path = box.dir.File("docs/platinum.SMP");
  {
    std::unique_ptr<CFlowChemSample> s(CreateFlowChemSample(CFileSpec::FromNative(path), HRX_EDIT, true));
    ASSERT_TRUE(s && s->IsValid());
    s->GetSampleInfo()->SetDescription(CStr(u"Platinum on alumina 0.5 %"));
    s->GetSampleInfo()->SetComment(CStr(u"Reduced in hydrogen at 400 °C"));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  ASSERT_TRUE(zadtest::flowchem::AddFlowChemData(path));
  std::string before;
  plat::ReadFile(path, before);

  const size_t opened = frame->GetContainers().size();
  frame->OpenFiles({CFileSpec::FromNative(path)});
  ui.Process();
  ASSERT_EQ(frame->GetContainers().size(), opened + 1) << (box.boxes.empty() ? "" : box.boxes.back());
  EXPECT_TRUE(box.boxes.empty()) << box.boxes.back();
  auto* c = dynamic_cast<CDocumentContainer*>(frame->GetContainers().back());
  ASSERT_NE(c, nullptr);
  auto* sample = dynamic_cast<CFlowChemSample*>(c->GetRecord());
  ASSERT_NE(sample, nullptr);
  EXPECT_FALSE(sample->IsDamaged());
  EXPECT_EQ(sample->GetSampleInfo()->GetDescription(), CStr(u"Platinum on alumina 0.5 %"));
  auto* data = dynamic_cast<CChemLibCollectedData*>(sample->GetCollectedData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetExperimentCount(), 2u);

  // The sample opens on its one-page overview; the Edit view (1) holds the
  // family's own information page (with its metal-table, import and log
  // buttons) and the report-options page, each under its title.
  plat::ComboBox* chooser = c->GetViewChooser();
  ASSERT_NE(chooser, nullptr);
  int edit = -1;
  for (int i = 0; i < chooser->GetCount() && edit < 0; ++i)
    if (chooser->GetItemData(i) == 1) edit = i;
  ASSERT_GE(edit, 0) << "the window offers the Edit view";
  chooser->SetCurSel(edit);
  ASSERT_TRUE(c->ShowView(true));
  ui.Process();
  NFlowChem::CSampleInfoEditor* information = nullptr;
  bool options = false;
  for (CQdEditor* p : c->GetPages()) {
    if (auto* page = dynamic_cast<NFlowChem::CSampleInfoEditor*>(p)) information = page;
    if (auto* page = dynamic_cast<CNexilReportOptsEditor*>(p)) {
      options = true;
      EXPECT_EQ(page->GetTitle(), CStr(u"Report Options"));
    }
  }
  ASSERT_NE(information, nullptr) << "the sample-information page is among the window's pages";
  EXPECT_TRUE(options) << "the report-options page follows the information page";
  EXPECT_TRUE(dynamic_cast<NFlowChem::CSampleInfo*>(sample->GetSampleInfo()) != nullptr)
      << "the sample holds the family's information record";
  for (int i = 0; i < static_cast<int>(c->GetPages().size()); ++i) {
    if (c->GetPages()[i] != information) continue;
    c->ShowPage(i);
    break;
  }
  ui.Process();
  EXPECT_TRUE(ui.Grab(*frame, UiHarness::OutputPath("flowchem-sample-info.png")));

  // Its metal-table button opens the sample's metal table as a page of the
  // window, with the built-in metals of a new sample.
  ui.Click(*information->GetWnd(), NFlowChem::CSampleSubEditor::IDC_METAL_TABLE);
  ui.Process();
  MetalTableEditor* metals = information->GetSampleSubEditor()->GetMetalPage();
  ASSERT_NE(metals, nullptr) << (box.boxes.empty() ? "" : box.boxes.back());
  ASSERT_NE(metals->GetGridEditor(), nullptr);
  EXPECT_EQ(metals->GetGridEditor()->GetTable(), sample->GetSampleInfo() ? dynamic_cast<NFlowChem::CSampleInfo*>(sample->GetSampleInfo())->GetMetalTable().get() : nullptr);
  EXPECT_EQ(metals->GetGridEditor()->GetTable()->GetCount(), 10);
  EXPECT_EQ(metals->GetTitle(), CStr(u"Metal Table"));
  EXPECT_TRUE(ui.Grab(*frame, UiHarness::OutputPath("flowchem-sample-metals.png")));

  for (CContainer* open : std::vector<CContainer*>(frame->GetContainers())) open->SetModified(false);
  frame->SendClose();
  app.ExitInstance();
  std::string after;
  plat::ReadFile(path, after);
  EXPECT_TRUE(after == before) << "a sample opened and closed unchanged is not written";
  ResetLogFrontEndForTests();
  CMainFrameBase::ResetProgramClosingForTests();
  ResetFamilyServicesForTests();
  ResetSampleTypesForTests();
}

}  // namespace
