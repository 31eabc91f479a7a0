#include "gasads/ui/SeparatePoAndTEditor.h"

#include <gtest/gtest.h>

#include "documents/ui/DocumentContainer.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/Container.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsAnalysisCondTestSupport.h"
#include "gasads/ui/PTAnalysisCondEditor.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using Ed = CPTAnalysisCondEditor;
using Po = CSeparatePoAndTEditor;

namespace {

class SeparatePoAndTEditorTest : public anlcondtest::CRecordTest {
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
  // The Po page of a model that obtains Po and the temperature separately.
  Po* Open(uint16_t poOption, bool restricted, bool seriesless = false, bool poTube = false) {
    anlcondtest::Options options = {{1040, true}, {8208, true}, {1043, true}};
    if (seriesless) options.push_back({1053, true});
    if (poTube) options.push_back({1048, true});
    owner = Owner(options);
    cond = std::make_unique<CGasAdsAnalysisCond>(owner.get());
    cond->PoAndT.PoOption = poOption;
    cond->PoAndT.TempOption = kTempEntered;
    cond->OptionSwitch1 = restricted ? 1 : 0;
    CDocumentContainer::SetPageProvider([this](CDocumentContainer& c, CCoordSubset&, int, int) {
      page = new Ed(static_cast<int>(cond->GetEditorTemplateId()), cond.get(), &c);
      return true;
    });
    container = std::make_unique<CDocumentContainer>(owner.get(), false);
    EXPECT_TRUE(container->Create({0, 0, 760, 640}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    if (!page) return nullptr;
    const int index = page->EditPoAndT();
    auto* po = index < 0 ? nullptr : dynamic_cast<Po*>(container->GetChild(index)->GetActivePage());
    if (po) {
      po->ShowWindow(true);
      ui.Process();
    }
    return po;
  }

  UiHarness ui;
  seltest::SLogHandles log;
  plat::MainFrame main;
  std::unique_ptr<doctest::CTestRecord> owner;
  std::unique_ptr<CGasAdsAnalysisCond> cond;
  std::unique_ptr<CDocumentContainer> container;
  Ed* page = nullptr;
};

// Opening: the Po choice shown for the stored option, what a restricted page
// or a model without separate Po series makes of it, and whether that
// counts as a change.
TEST_F(SeparatePoAndTEditorTest, OpeningMapsTheStoredPoOption) {
  struct {
    uint16_t stored;
    bool restricted, seriesless;
    uint16_t po;      // the Po option afterwards
    uint16_t choice;  // the Po choice shown
    bool modified;
    bool poTube = false;
  } cases[] = {
      {kPoSingleValue, false, false, kPoSingleValue, NPoSel::kOptSingleValue, false},
      {kPoMeasuredSeries3, false, false, kPoEntered, NPoSel::kOptEntered, true},
      {kPoSingleValue, true, false, kPoEntered, NPoSel::kOptEntered, true},
      {kPoFromTemperature, true, false, kPoFromTemperature, NPoSel::kOptFromTemperature, false},
      {kPoMeasuredSeries5, false, true, kPoMeasured, NPoSel::kOptMeasured, true},
      // The Po-tube models: their own form, with Po measured during the analysis.
      {kPoMeasured, false, false, kPoMeasured, NPoSel::kOptMeasured, false, true},
      {kPoMeasuredSeries5, false, true, kPoMeasured, NPoSel::kOptMeasured, true, true},
      {kPoMeasured, true, false, kPoEntered, NPoSel::kOptEntered, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << c.stored << " restricted " << c.restricted);
    Po* po = Open(c.stored, c.restricted, c.seriesless, c.poTube);
    ASSERT_NE(nullptr, po);
    EXPECT_EQ(c.poTube ? (c.seriesless ? 5219 : 5217) : 5510, po->GetTemplateId());
    EXPECT_EQ(c.po, cond->PoAndT.PoOption);
    EXPECT_EQ(c.choice, po->GetPoChoice());
    EXPECT_EQ(c.modified, po->IsModified());
    if (c.seriesless) { EXPECT_FALSE(po->GetDlgItem(Po::IDC_PO_FIRST)->IsWindowVisible()); }
    // Po measured during the analysis has its button on the Po-tube form
    // (offered unless the page is restricted) and none elsewhere.
    EXPECT_EQ(c.poTube, ui.IsVisible(*po, Po::IDC_PO_LAST_1048));
    if (c.poTube) {
      EXPECT_EQ(!c.restricted, ui.IsEnabled(*po, Po::IDC_PO_LAST_1048));
      EXPECT_EQ(c.choice == NPoSel::kOptMeasured ? plat::BST_CHECKED : plat::BST_UNCHECKED,
                ui.Check(*po, Po::IDC_PO_LAST_1048));
    }
    container.reset();
    page = nullptr;
  }
}

// Po from the bath temperature needs an entered temperature; entered Po is
// editable only while chosen; a restricted page offers only those two.
TEST_F(SeparatePoAndTEditorTest, ChoicesStoreTheirOptionsAndEnableTheirValues) {
  Po* po = Open(kPoEntered, false);
  ASSERT_NE(nullptr, po);
  EXPECT_TRUE(ui.IsEnabled(*po, Po::IDC_ENTERED_PO));
  ui.Click(*po, Po::IDC_TEMP_FROM_PO);
  EXPECT_EQ(kTempFromPo, cond->PoAndT.TempOption);
  EXPECT_FALSE(ui.IsEnabled(*po, Po::IDC_BATH));

  ui.Click(*po, Po::IDC_PO_FIRST + static_cast<int>(NPoSel::kOptFromTemperature));
  EXPECT_EQ(kPoFromTemperature, cond->PoAndT.PoOption);
  EXPECT_EQ(kTempEntered, cond->PoAndT.TempOption) << "Po from the temperature cannot derive it";
  EXPECT_FALSE(ui.IsEnabled(*po, Po::IDC_TEMP_FROM_PO));
  EXPECT_TRUE(ui.IsEnabled(*po, Po::IDC_BATH));
  EXPECT_FALSE(ui.IsEnabled(*po, Po::IDC_ENTERED_PO));
  EXPECT_TRUE(po->IsModified());

  ui.Click(*po, Po::IDC_PO_FIRST + static_cast<int>(NPoSel::kOptPsatGas));
  EXPECT_EQ(kPoFromPsatGas, cond->PoAndT.PoOption);
  EXPECT_TRUE(ui.IsEnabled(*po, Po::IDC_TEMP_FROM_PO));

  // The absolute switch restricts the open page.
  ui.Click(*page, Ed::IDC_SWITCH1);
  EXPECT_EQ(kPoEntered, cond->PoAndT.PoOption);
  EXPECT_FALSE(ui.IsEnabled(*po, Po::IDC_PO_FIRST + static_cast<int>(NPoSel::kOptPsatGas)));
  EXPECT_TRUE(ui.IsEnabled(*po, Po::IDC_PO_FIRST + static_cast<int>(NPoSel::kOptFromTemperature)));
  EXPECT_TRUE(ui.IsEnabled(*po, Po::IDC_PO_FIRST + static_cast<int>(NPoSel::kOptEntered)));
}

}  // namespace
