#include "porosimetry/ui/LPEvacEditor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "documents/HrxHub.h"
#include "documents/SampleBase.h"
#include "core/UnitSelection.h"
#include "core/UnitSelectionChangeNotify.h"
#include "core/UnitTypes.h"
#include "forms/Container.h"
#include "forms/FormatId.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/LPEvacuation.h"
#include "porosimetry/ui/ReverberiEditor.h"

using plat::testing::UiHarness;
using Sub = CLPEvacSubEditor;

namespace {

class SampleHolder : public CBaseHrx {
 public:
  SampleStatus status = 0;
  EHrxResponse OnGetStatusRequest(const CHrxKey&, SampleStatus& s) override {
    s = status;
    return HRX_ACCEPTED;
  }
};

struct Desktop {
  CHrxHub hub;
  plat::MainFrame main;
  CContainer frame;
  Desktop() {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 700, 560}, &main);
  }
  ~Desktop() { plat::SetMainWindow(nullptr); }
  void Show(UiHarness& ui) {
    ui.Show(main);
    frame.ShowWindow(true);
    frame.ShowPage(0);
    for (int i = 0; i < 3; ++i) ui.Process();
  }
};

const CFileSpec kFile = CFileSpec::FromNative("/tmp/evacuation-page.SMP");

}  // namespace

// A preset type shows and stores its preset values with its fields locked;
// the custom type unlocks them and keeps what was typed; the gauge choice
// decides which medium crossover is typed.
TEST(LPEvacEditor, APresetTypeStoresItsValuesAndOnlyTheCustomTypeTakesTypedOnes) {
  Desktop d;
  UiHarness ui;
  SampleHolder holder;
  holder.status = SAMPLE_STATUS_NEW;
  d.hub.HubRegister(&holder, 0, kFile, HRX_HOLDER);
  CLPEvacuation evac;
  ASSERT_EQ(evac.SampleType, CLPEvacuation::kPreset1);
  auto* page = new CLPEvacEditor(&d.frame, &evac, kFile);
  ASSERT_TRUE(page->Exists());
  d.Show(ui);
  EXPECT_DOUBLE_EQ(evac.EvacRate.GetValue(), 1.5);
  EXPECT_DOUBLE_EQ(evac.FastCrossover.GetValue(), 200);
  EXPECT_EQ(evac.CrossoverGauge, CLPEvacuation::kGaugeNone);
  for (int id : {Sub::IDC_RATE, Sub::IDC_FAST, Sub::IDC_PRESSURE, Sub::IDC_TIME, Sub::IDC_MEDIUM_PRESSURE,
                 Sub::IDC_GAUGE_FIRST})
    EXPECT_FALSE(ui.IsEnabled(*page, id)) << id;

  ui.Click(*page, Sub::IDC_TYPE_CUSTOM);
  ui.Process();
  EXPECT_EQ(evac.SampleType, CLPEvacuation::kCustom);
  EXPECT_TRUE(ui.IsEnabled(*page, Sub::IDC_RATE));
  EXPECT_FALSE(ui.IsEnabled(*page, Sub::IDC_MEDIUM_PRESSURE)) << "no gauge chosen";
  ui.Click(*page, Sub::IDC_GAUGE_VACUUM);
  ui.Process();
  EXPECT_TRUE(ui.IsEnabled(*page, Sub::IDC_MEDIUM_VACUUM));
  EXPECT_FALSE(ui.IsEnabled(*page, Sub::IDC_MEDIUM_PRESSURE));
  ui.ClearText(*page, Sub::IDC_FAST);
  ui.Type(*page, Sub::IDC_FAST, u"500");
  ui.Tab();
  ui.Process();
  EXPECT_DOUBLE_EQ(evac.FastCrossover.GetValue(), 500);
  EXPECT_TRUE(page->IsModified());

  ui.Click(*page, Sub::IDC_TYPE_FIRST);
  ui.Process();
  EXPECT_DOUBLE_EQ(evac.EvacRate.GetValue(), 3.0);
  EXPECT_DOUBLE_EQ(evac.FastCrossover.GetValue(), 900);
  EXPECT_EQ(evac.CrossoverGauge, CLPEvacuation::kGaugeNone);
  EXPECT_FALSE(ui.IsEnabled(*page, Sub::IDC_MEDIUM_VACUUM));
}

// A sample past its setup (status 2, 4, 16, 32) keeps every field locked
// and its stored values: no preset is applied.
TEST(LPEvacEditor, ASamplePastItsSetupKeepsItsStoredValues) {
  for (SampleStatus status : {SampleStatus{2}, SampleStatus{4}, SampleStatus{16}, SampleStatus{32}}) {
    SCOPED_TRACE(status);
    Desktop d;
    UiHarness ui;
    SampleHolder holder;
    holder.status = status;
    d.hub.HubRegister(&holder, 0, kFile, HRX_HOLDER);
    CLPEvacuation evac;
    auto* page = new CLPEvacEditor(&d.frame, &evac, kFile);
    ASSERT_TRUE(page->Exists());
    d.Show(ui);
    EXPECT_DOUBLE_EQ(evac.FastCrossover.GetValue(), 900) << "the stored value, not the preset 200";
    for (int id : {Sub::IDC_TYPE_FIRST, Sub::IDC_TYPE_CUSTOM, Sub::IDC_RATE, Sub::IDC_TIME})
      EXPECT_FALSE(ui.IsEnabled(*page, id)) << id;
  }
}

// A sample whose hand-entered data are given up goes back from status 4 to
// 8: the notice unlocks the page, and a preset type still locks its typed
// values and both medium crossovers; the custom type then unlocks them.
TEST(LPEvacEditor, AStatusNoticeThatUnlocksThePageKeepsThePresetTypesLocks) {
  Desktop d;
  UiHarness ui;
  SampleHolder holder;
  holder.status = SAMPLE_STATUS_ENTERED;
  const CHrxKey key = d.hub.HubRegister(&holder, 0, kFile, HRX_HOLDER);
  CLPEvacuation evac;
  evac.CrossoverGauge = CLPEvacuation::kGaugeVacuum;
  auto* page = new CLPEvacEditor(&d.frame, &evac, kFile);
  ASSERT_TRUE(page->Exists());
  d.Show(ui);
  EXPECT_FALSE(ui.IsEnabled(*page, Sub::IDC_TYPE_FIRST));
  holder.status = SAMPLE_STATUS_NEW;
  d.hub.EditDisableNotify(&holder, key, SAMPLE_STATUS_NEW);
  ui.Process();
  for (int id : {Sub::IDC_TYPE_FIRST, Sub::IDC_TYPE_CUSTOM}) EXPECT_TRUE(ui.IsEnabled(*page, id)) << id;
  for (int id : {Sub::IDC_RATE, Sub::IDC_FAST, Sub::IDC_PRESSURE, Sub::IDC_TIME, Sub::IDC_GAUGE_FIRST,
                 Sub::IDC_MEDIUM_PRESSURE, Sub::IDC_MEDIUM_VACUUM})
    EXPECT_FALSE(ui.IsEnabled(*page, id)) << id;
  ui.Click(*page, Sub::IDC_TYPE_CUSTOM);
  ui.Process();
  EXPECT_TRUE(ui.IsEnabled(*page, Sub::IDC_RATE));
  EXPECT_TRUE(ui.IsEnabled(*page, Sub::IDC_MEDIUM_VACUUM));
  EXPECT_FALSE(ui.IsEnabled(*page, Sub::IDC_MEDIUM_PRESSURE));
  d.hub.HubUnregister(&holder, key);
}

// The Reverberi page shows the pressures its two pore sizes stand for:
// the larger size's (receding angle) first, the lower pressure.
TEST(ReverberiEditor, ThePressureTextShowsTheLargerSizesLowerPressureFirst) {
  Desktop d;
  UiHarness ui;
  CJaxtilAnalysisCond conditions(static_cast<CCoordSubset*>(nullptr));
  conditions.Reset();
  ASSERT_TRUE(conditions.ReverberiOptions);
  CReverberiOptions& r = *conditions.ReverberiOptions;
  r.FirstPoreSize = DReverberiPoreSize(30);
  r.SecondPoreSize = DReverberiPoreSize(60000);
  auto* page = new CReverberiEditor(&d.frame, &r, &conditions, CFileSpec());
  ASSERT_TRUE(page->Exists());
  d.Show(ui);
  const double low = conditions.GetPressureForPoreSize(DHGPoreSize(60000), false).GetValue();
  const double high = conditions.GetPressureForPoreSize(DHGPoreSize(30), true).GetValue();
  ASSERT_LT(low, high);
  const CFmtNum& fmt = NHgPoro::JaxtilPressureFmt();
  const CStr expected = FormatStringId(CReverberiEditor::IDS_RANGE, {fmt.Format(low), fmt.Format(high), fmt.units.GetLabel()});
  EXPECT_EQ(CStr(ui.Text(*page, CReverberiEditor::IDC_RANGE)), expected);

  // A typed size changes the text at once.
  ui.ClearText(*page, CReverberiEditor::IDC_SECOND);
  ui.Type(*page, CReverberiEditor::IDC_SECOND, u"1000");
  ui.Tab();
  ui.Process();
  const double lowAfter = conditions.GetPressureForPoreSize(DHGPoreSize(r.SecondPoreSize.GetValue()), false).GetValue();
  EXPECT_NE(CStr(ui.Text(*page, CReverberiEditor::IDC_RANGE)), expected);
  EXPECT_NE(CStr(ui.Text(*page, CReverberiEditor::IDC_RANGE)).Find(fmt.Format(lowAfter)), -1);

  // The labels name the pore size as the display shows it: radius or
  // diameter, following the user's choice.
  const int32_t before = UnitSelection_Poresize()->GetCurrent();
  for (int32_t choice : {3, 2}) {
    UnitSelection_Poresize()->Select(choice);
    NotifyUnitSelectionChange();
    ui.Process();
    const CStr label(ui.Text(*page, CReverberiEditor::IDC_FIRST_LABEL));
    EXPECT_NE(label.Find(CReverberiEditor::PoreSizeWord(choice)), -1) << choice << " " << label.ToUtf8();
    EXPECT_EQ(label.Find(CReverberiEditor::PoreSizeWord(choice == 2 ? 3 : 2)), -1) << label.ToUtf8();
  }
  UnitSelection_Poresize()->Select(before);
  NotifyUnitSelectionChange();
}
