// The user-defined report page of the family: opened over either type's
// slots, the first slot's title and script choice edited.
#include "chemi/dynamic/ui/FlowChemUDREditor.h"

#include <gtest/gtest.h>

#include "chemi/dynamic/reports/FlowChemUserRpt.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/python/UDREditor.h"

using plat::testing::UiHarness;

namespace {

TEST(FlowChemUDREditor, BothTypesOpenTheirSlotsAndATitleTypedIsTheSlots) {
  InstallFlowChemUDREditors();
  UiHarness ui;
  for (bool selective : {false, true}) {
    SCOPED_TRACE(selective);
    CHrxHub hub;
    plat::EnsureGuiApplication();
    plat::MainFrame main;
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
    CContainer frame;
    frame.CreateFrame({0, 0, 800, 560}, &main);
    std::unique_ptr<NFlowChem::CUDRType> udr(
        selective ? new NFlowChem::NSelectiveAds::CUDRType(static_cast<CCoordSubset*>(nullptr))
                  : new NFlowChem::CUDRType(static_cast<CCoordSubset*>(nullptr)));
    udr->GetFlowState()->scripts->Add(CStr(u"peaks"), CStr(u"import vqx\n"));
    ASSERT_EQ(udr->EditWithDialogs(&frame), 1);
    ASSERT_FALSE(frame.GetPages().empty());
    auto* page = dynamic_cast<CUDREditor*>(frame.GetPages().back());
    ASSERT_TRUE(page);
    frame.ShowFrame(true);
    ui.Show(main);
    ui.Process();
    EXPECT_EQ(ui.Text(*page, 2550), u"User script");
    ASSERT_TRUE(page->GetCombo(0));
    // The title is the slot's once a script is chosen.
    ui.SelectListItem(*page, 2565, page->GetCombo(0)->GetCount() - 1);
    ui.Process();
    ui.ClearText(*page, 2550);
    ui.Type(*page, 2550, u"Oxide");
    ui.Process();
    page->SaveFields();
    EXPECT_EQ(udr->GetFlowState()->configs[0]->title, CStr(u"Oxide"));
    EXPECT_EQ(udr->GetFlowState()->configs[0]->hasScript, 1);
    plat::SetMainWindow(nullptr);
  }
}

}  // namespace
