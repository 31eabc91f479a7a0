#include "gasads/ui/PTAnalysisCondEditor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "adsorptive/ui/AdsorptiveCombos.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/Container.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsAnalysisCondTestSupport.h"
#include "gasads/ui/AnlCondPoTEditor.h"
#include "gasads/ui/EquilOptionsEditor.h"
#include "gasads/ui/PressureOptionsEditor.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using Ed = CPTAnalysisCondEditor;

namespace {

class PTAnalysisCondEditorTest : public anlcondtest::CRecordTest {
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
  void Open(const anlcondtest::Options& options) {
    owner = Owner(options);
    cond = std::make_unique<CGasAdsAnalysisCond>(owner.get());
    CDocumentContainer::SetPageProvider([this](CDocumentContainer& c, CCoordSubset&, int, int) {
      page = new Ed(static_cast<int>(cond->GetEditorTemplateId()), cond.get(), &c);
      return true;
    });
    container = std::make_unique<CDocumentContainer>(owner.get(), false);
    ASSERT_TRUE(container->Create({0, 0, 760, 640}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    ASSERT_NE(nullptr, page);
  }
  template <class T>
  T* PageOf(int index) {
    return index < 0 ? nullptr : dynamic_cast<T*>(container->GetChild(index)->GetActivePage());
  }

  UiHarness ui;
  seltest::SLogHandles log;
  plat::MainFrame main;
  std::unique_ptr<doctest::CTestRecord> owner;
  std::unique_ptr<CGasAdsAnalysisCond> cond;
  std::unique_ptr<CDocumentContainer> container;
  Ed* page = nullptr;
};

// The model's options choose the page and the templates of its sub-editors.
TEST_F(PTAnalysisCondEditorTest, TheModelChoosesTheTemplates) {
  struct {
    anlcondtest::Options options;
    unsigned page;
    int dose, poAndT, backfill;
  } cases[] = {
      {{}, 5466, 5186, 5216, 5215},
      {{{1046, true}, {1047, true}}, 5459, 5520, 5216, 5580},
      {{{1040, true}, {1048, true}, {1053, true}}, 5032, 5186, 5219, 5215},
      {{{1040, true}, {8208, true}, {1043, true}}, 5032, 5031, 5510, 5215},
      {{{1032, true}}, 5466, 5186, 5030, 5215},
  };
  for (const auto& c : cases) {
    page = nullptr;
    Open(c.options);
    EXPECT_EQ(c.page, cond->GetEditorTemplateId());
    EXPECT_EQ(c.dose, page->GetDoseTemplateId());
    EXPECT_EQ(c.poAndT, page->GetPoAndTTemplateId());
    EXPECT_EQ(c.backfill, page->GetBackfillTemplateId());
    EXPECT_EQ(6, page->GetGridEditor()->GetKind()) << "the page is the conditions' own table";
    container.reset();
  }
}

// Models without their own analysis gas list offer "0" beside the gases;
// those with one do not.
TEST_F(PTAnalysisCondEditorTest, TheGasListOffersZeroUnlessTheModelHasItsOwnList) {
  for (bool own : {false, true}) {
    SCOPED_TRACE(own ? "8196 on" : "8196 off");
    page = nullptr;
    Open({{8196, own}});
    CLocalAdsorptiveCombo* combo = page->GetAdsorptiveCombo();
    ASSERT_NE(nullptr, combo);
    const int zero = combo->FindStringExact(CStr(u"0"));
    EXPECT_EQ(!own, zero >= 0);
    if (zero >= 0) {
      // The entry names no file: choosing it leaves the analysis gas as it was.
      const CStr name = cond->AnalysisAdsorptive->GetName(), mnemonic = cond->AnalysisAdsorptive->GetMnemonic();
      ui.SelectListItem(*page, Ed::IDC_ADSORPTIVE, zero);
      ui.Process();
      EXPECT_EQ(name, cond->AnalysisAdsorptive->GetName());
      EXPECT_EQ(mnemonic, cond->AnalysisAdsorptive->GetMnemonic());
      EXPECT_GE(combo->FindStringExact(CStr(u"0")), 0) << "still offered";
    }
    container.reset();
  }
}

TEST_F(PTAnalysisCondEditorTest, SubEditorsOpenOnceAndFollowTheAbsoluteSwitch) {
  Open({{8204, true}, {1040, true}});
  if (const char* dir = std::getenv("ZAD_SHOTS")) ui.Grab(main, std::string(dir) + "/pt-page.png");
  cond->PoAndT.PoOption = 1;
  ui.Click(*page, Ed::IDC_SWITCH1);
  ui.Process();
  EXPECT_EQ(1, cond->OptionSwitch1);
  EXPECT_TRUE(page->GetGridEditor()->IsAbsolute());
  EXPECT_EQ(1, cond->PoAndT.PoOption) << "this page leaves the Po option alone";

  ui.Click(*page, Ed::IDC_DOSE);
  ui.Process();
  ASSERT_EQ(1, container->GetChildCount());
  EXPECT_NE(nullptr, page->GetDoseEditor()) << "option 1040 doses by table";
  const int equil = page->EditEquil();
  ASSERT_GE(equil, 0);
  EXPECT_EQ(equil, page->EditEquil());
  EXPECT_EQ(2, container->GetChildCount());
  ASSERT_NE(nullptr, PageOf<CGasAdsAnalysisEquilEditor>(equil));
  const int po = page->EditPoAndT();
  ASSERT_NE(nullptr, PageOf<CCombinedPoAndTEditor>(po));
  EXPECT_EQ(3, container->GetChildCount());
  // A picture of the page with its sub-editors, for a look by hand.
  if (const char* dir = std::getenv("ZAD_SHOTS")) {
    page->ShowWindow(true);
    ui.Process();
    ui.Grab(main, std::string(dir) + "/pt-conditions.png");
  }
}

// Cancel puts back the page's own fields and its table together.
TEST_F(PTAnalysisCondEditorTest, RevertRestoresTheSwitchesAndTheTable) {
  Open({});
  const uint16_t rows = cond->PressureTable.GetCount();
  ui.Click(*page, Ed::IDC_SWITCH1);
  ui.Process();
  ASSERT_EQ(1, cond->OptionSwitch1);
  ASSERT_TRUE(page->GetGridEditor()->AppendDataRow());
  page->RevertData();
  EXPECT_EQ(0, cond->OptionSwitch1);
  EXPECT_EQ(rows, cond->PressureTable.GetCount());
}

TEST_F(PTAnalysisCondEditorTest, AStartedAnalysisMeasuresFreeSpaceAndPoAndLocksTheTable) {
  Open({});
  page->EditEquil();
  ui.Process();
  ASSERT_EQ(1, container->GetChildCount());
  page->OnEditDisableNotify(page->GetKey(), 4);
  ui.Process();
  EXPECT_EQ(2, cond->FreeSpace.FreeSpaceType);
  EXPECT_EQ(0, cond->PoAndT.PoOption);
  EXPECT_EQ(0, cond->PoAndT.TempOption);
  EXPECT_TRUE(page->GetGridEditor()->IsCellsReadOnly());
  EXPECT_EQ(0, container->GetChildCount()) << "sub-editors are closed";
  page->OnEditDisableNotify(page->GetKey(), 8);
  EXPECT_FALSE(page->GetGridEditor()->IsCellsReadOnly());
}

}  // namespace
