#include "gasads/ui/GasAdsAnalysisPrepEditor.h"

#include <gtest/gtest.h>

#include "adsorptive/ui/AdsorptiveCombos.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "gasads/ui/DegasStepGrid.h"
#include "gasads/ui/ErrorDoubleField.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using Ed = CGasAdsAnalysisPrepEditor;

namespace {

struct CRecord : CCoordSubset {
  explicit CRecord(std::vector<std::pair<int, bool>> flags = {}) { SetSubsetOptions(flags); }
  EFMDataID GetTypeId() const override { return 302; }
  void Reset() override {}
};

struct Desktop {
  CHrxHub hub;
  plat::MainFrame main;
  CContainer frame;
  Desktop() {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 800, 650}, &main);
  }
  ~Desktop() { plat::SetMainWindow(nullptr); }
  // Shows the form so that it takes clicks.
  template <class P>
  P* Shown(UiHarness& ui, P* page) {
    ui.Show(main);
    frame.ShowWindow(true);
    page->ShowWindow(true);
    ui.Process();
    return page;
  }
};

}  // namespace

TEST(GasAdsAnalysisPrepEditor, TheModelChoosesTheTemplateAndItsFields) {
  UiHarness ui;
  EXPECT_EQ(Ed::IDD_PREP_1029, Ed::TemplateFor(CRecord({{1029, true}, {1041, true}}).GetSubsetOptions()));
  EXPECT_EQ(Ed::IDD_PREP_1041, Ed::TemplateFor(CRecord({{1041, true}}).GetSubsetOptions()));
  EXPECT_EQ(Ed::IDD_PREP, Ed::TemplateFor(CRecord().GetSubsetOptions()));

  Desktop d;
  CRecord rec({{1040, true}, {1039, true}});
  CGasAdsAnalysisPrep prep(&rec);
  prep.UnrestrictedEvacuation = 1;
  auto* page = d.Shown(ui, new Ed(Ed::IDD_PREP, &prep, &d.frame, CFileSpec()));
  // Unrestricted evacuation: no rate and no pressure to start from.
  EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_RATE));
  EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_FROM_PRESSURE));
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_EVAC_TIME));
  EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_DURATION));
  ui.Click(*page, Ed::IDC_UNRESTRICTED);
  ui.Click(*page, Ed::IDC_TIMED_TEST);
  ui.Process();
  EXPECT_EQ(0, prep.UnrestrictedEvacuation);
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_RATE));
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_FROM_PRESSURE));
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_DURATION));
  // Cancel restores what the form was opened with.
  page->RevertData();
  EXPECT_EQ(1, prep.UnrestrictedEvacuation);
  EXPECT_EQ(0, prep.TimedTest);

  // Without options 1040 and 1039 the rate and the vacuum are hidden.
  CRecord bare;
  CGasAdsAnalysisPrep other(&bare);
  auto* hidden = d.Shown(ui, new Ed(Ed::IDD_PREP, &other, &d.frame, CFileSpec()));
  EXPECT_FALSE(ui.IsVisible(*hidden, Ed::IDC_RATE));
  EXPECT_FALSE(ui.IsVisible(*hidden, Ed::IDC_VACUUM));
  EXPECT_TRUE(ui.IsVisible(*hidden, Ed::IDC_EVAC_TIME));
}

// The extended range raises the vacuum's maximum to 30: a value of 5 is
// valid with it and in error without it.
TEST(GasAdsAnalysisPrepEditor, TheExtendedRangeDecidesTheVacuumError) {
  UiHarness ui;
  const int32_t saved = UnitSelection_GasPressure()->GetCurrent();
  UnitSelection_GasPressure()->Select(34);  // mmHg
  Desktop d;
  CRecord rec({{1041, true}, {1039, true}});
  CGasAdsAnalysisPrep prep(&rec);
  prep.ElevatorOperation = 3;
  auto* page = d.Shown(ui, new Ed(Ed::IDD_PREP_1041, &prep, &d.frame, CFileSpec()));
  auto* vacuum = dynamic_cast<CErrorDoubleField*>(page->GetVacuumField());
  ASSERT_NE(nullptr, vacuum);
  EXPECT_EQ(0, vacuum->GetErrorCode());
  ui.Click(*page, Ed::IDC_EXTEND);
  ui.ClearText(*page, Ed::IDC_VACUUM);
  ui.Type(*page, Ed::IDC_VACUUM, u"5\t");
  ui.Process();
  EXPECT_EQ(1, prep.ExtendVacuumRange);
  EXPECT_EQ(0, vacuum->GetErrorCode());
  EXPECT_DOUBLE_EQ(5.0, prep.VacuumLevel);
  ui.Click(*page, Ed::IDC_EXTEND);
  ui.Process();
  EXPECT_EQ(2, vacuum->GetErrorCode());
  ui.Click(*page, Ed::IDC_EXTEND);
  ui.Process();
  EXPECT_EQ(0, vacuum->GetErrorCode());
  // An elevator operation past the three buttons becomes the first.
  EXPECT_EQ(0, prep.ElevatorOperation);
  EXPECT_EQ(plat::BST_CHECKED, ui.Check(*page, Ed::IDC_ELEVATOR_FIRST));
  UnitSelection_GasPressure()->Select(saved);
}

TEST(GasAdsAnalysisPrepEditor, HeatingEnablesItsSettings) {
  UiHarness ui;
  Desktop d;
  CRecord rec({{1041, true}});
  CGasAdsAnalysisPrep prep(&rec);
  auto* page = d.Shown(ui, new Ed(Ed::IDD_PREP_1041, &prep, &d.frame, CFileSpec()));
  ASSERT_NE(nullptr, page->GetStepGrid());
  for (int id : {Ed::IDC_TARGET, Ed::IDC_RAMP, Ed::IDC_HOLD}) EXPECT_FALSE(ui.IsEnabled(*page, id)) << id;
  ui.Click(*page, Ed::IDC_HEAT);
  ui.Process();
  EXPECT_EQ(1, prep.HeatDuringEvacuation);
  for (int id : {Ed::IDC_TARGET, Ed::IDC_RAMP, Ed::IDC_HOLD}) EXPECT_TRUE(ui.IsEnabled(*page, id)) << id;
}

// Models without their own backfill gas list offer "0" beside the gases;
// those with one do not.
TEST(GasAdsAnalysisPrepEditor, TheBackfillGasListOffersZeroUnlessTheModelHasItsOwnList) {
  UiHarness ui;
  for (bool own : {false, true}) {
    SCOPED_TRACE(own ? "8196 on" : "8196 off");
    Desktop d;
    CRecord rec({{1041, true}, {8196, own}});
    CPrepBackfillAdsorptiveData gas(&rec);
    CGasAdsAnalysisPrep prep(&rec, &gas);
    auto* page = d.Shown(ui, new Ed(Ed::IDD_PREP_1041, &prep, &d.frame, CFileSpec()));
    auto* combo = dynamic_cast<CLocalAdsorptiveCombo*>(page->FindField(Ed::IDC_GAS));
    ASSERT_NE(nullptr, combo);
    EXPECT_EQ(!own, combo->FindStringExact(CStr(u"0")) >= 0);
  }
}
