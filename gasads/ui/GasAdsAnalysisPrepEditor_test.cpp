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
#include "platform/testing/TestSupport.h"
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

namespace {

// The sample of the file the page edits, as the document answers the hub:
// its status.
struct CSampleHolder : CBaseHrx {
  SampleStatus status = 8;
  EHrxResponse OnGetStatusRequest(const CHrxKey&, SampleStatus& s) override {
    s = status;
    return HRX_ACCEPTED;
  }
};

}  // namespace

// A status that greys the evacuation page greys its degas steps too: the
// grid and its four row buttons, on a page opened for a sample of that
// status and on a page already open when the status notice comes. A click
// on a greyed row button adds no step; when the status frees the page
// again the steps follow the heating as before.
TEST(GasAdsAnalysisPrepEditor, TheSampleStatusLocksTheDegasSteps) {
  UiHarness ui;
  plat::testing::TempDir dir;
  const CFileSpec file = CFileSpec::FromNative(dir.File("locked.SMP"));
  const int buttons[] = {Ed::IDC_INSERT, Ed::IDC_DELETE, Ed::IDC_CLEAR, Ed::IDC_APPEND};
  for (const SampleStatus locking : {SampleStatus{1}, SampleStatus{2}, SampleStatus{4}}) {
    SCOPED_TRACE(locking);
    Desktop d;
    CSampleHolder sample;
    const CHrxKey key = d.hub.HubRegister(&sample, 0, file, HRX_EDIT);
    CRecord rec({{1041, true}});
    CGasAdsAnalysisPrep prep(&rec);
    prep.HeatDuringEvacuation = 1;
    ASSERT_TRUE(prep.DegasSteps.Insert(CDegasTableEntry(), 0));
    const uint16_t steps = prep.DegasSteps.GetCount();

    // Opened for a locked sample.
    sample.status = locking;
    auto* page = d.Shown(ui, new Ed(Ed::IDD_PREP_1041, &prep, &d.frame, file));
    ASSERT_NE(nullptr, page->GetStepGrid());
    EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_HEAT));
    EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_GRID));
    for (int id : buttons) EXPECT_FALSE(ui.IsEnabled(*page, id)) << id;
    EXPECT_TRUE(page->GetStepGrid()->IsCellsReadOnly());
    ui.Click(*page, Ed::IDC_APPEND);
    ui.Process();
    EXPECT_EQ(steps, prep.DegasSteps.GetCount());
    page->GetWnd()->DestroyWindow();

    // Open while the sample is new, then locked by the notice.
    sample.status = 8;
    auto* open = d.Shown(ui, new Ed(Ed::IDD_PREP_1041, &prep, &d.frame, file));
    EXPECT_TRUE(ui.IsEnabled(*open, Ed::IDC_GRID));
    EXPECT_FALSE(open->GetStepGrid()->IsCellsReadOnly());
    d.hub.EditDisableNotify(&sample, key, locking);
    ui.Process();
    EXPECT_FALSE(ui.IsEnabled(*open, Ed::IDC_GRID));
    for (int id : buttons) EXPECT_FALSE(ui.IsEnabled(*open, id)) << id;
    EXPECT_TRUE(open->GetStepGrid()->IsCellsReadOnly());
    ui.Click(*open, Ed::IDC_APPEND);
    ui.Process();
    EXPECT_EQ(steps, prep.DegasSteps.GetCount());

    // Freed again: the heated sample's steps are open.
    d.hub.EditDisableNotify(&sample, key, 8);
    ui.Process();
    EXPECT_TRUE(ui.IsEnabled(*open, Ed::IDC_GRID));
    EXPECT_FALSE(open->GetStepGrid()->IsCellsReadOnly());
    d.hub.HubUnregister(&sample, key);
  }
}
