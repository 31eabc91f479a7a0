#include "gasads/ui/BackfillEditor.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "documents/HrxHub.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/Container.h"
#include "adsorptive/ui/AdsorptiveCombos.h"
#include "forms/QdComboField.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Types.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using Ed = CGasAdsAnalysisBackfEditor;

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
    main.Create(u"zadoravo", {0, 0, 700, 400});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 600, 300}, &main);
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

std::vector<std::string> Utf8(const std::vector<CStr>& v) {
  std::vector<std::string> out;
  for (const CStr& s : v) out.push_back(s.ToUtf8());
  return out;
}

}  // namespace

TEST(BackfillEditor, TheGasNamesStartWithHeliumAndAreListedOnce) {
  using V = std::vector<std::string>;
  EXPECT_EQ(V({"He"}), Utf8(Ed::GasNames(CStr(u"he"), {})));
  EXPECT_EQ(V({"He", "N2"}), Utf8(Ed::GasNames(CStr(u"N2"), {CStr(u"n2"), CStr(), CStr(u"HE")})));
  EXPECT_EQ(V({"He", "Ar", "Kr"}), Utf8(Ed::GasNames(CStr(u"Ar"), {CStr(u"Kr"), CStr(u"kr")})));
}

// Clearing the first switch asks; No puts it back.
TEST(BackfillEditor, ClearingTheFirstSwitchAsksForConfirmation) {
  UiHarness ui;
  ResetLogFrontEndForTests();
  const seltest::SLogHandles log = seltest::InstallRecordingLog();
  Desktop d;
  CRecord rec;
  CGasAdsAnalysisBackf backfill(&rec);
  backfill.GasName = CStr(u"N2");
  auto* page = d.Shown(ui, new Ed(Ed::IDD_BACKFILL, &backfill, &d.frame, CFileSpec()));
  ASSERT_NE(nullptr, page->GetGasNameField());
  EXPECT_EQ(1, page->GetGasNameField()->GetCurSel());  // "He", then the record's "N2"
  log.answers->push_back(1);  // No
  ui.Click(*page, Ed::IDC_OPTION);
  ui.Process();
  EXPECT_EQ(1, backfill.BackfillOption);
  EXPECT_EQ(plat::BST_CHECKED, ui.Check(*page, Ed::IDC_OPTION));
  log.answers->push_back(0);  // Yes
  ui.Click(*page, Ed::IDC_OPTION);
  ui.Process();
  EXPECT_EQ(0, backfill.BackfillOption);
  // The gas chosen by name.
  ui.SelectListItem(*page, Ed::IDC_GAS_NAME, 0);
  ui.Process();
  EXPECT_EQ(CStr(u"He"), backfill.GasName);
  // The gas label follows the second switch.
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_GAS_LABEL));
  ui.Click(*page, Ed::IDC_ENABLED);
  ui.Process();
  EXPECT_EQ(0, backfill.BackfillEnabled);
  EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_GAS_LABEL));
  EXPECT_EQ(2u, log.shown->size());
  ResetLogFrontEndForTests();
}

// Models without their own backfill gas list offer "0" beside the gases;
// those with one do not.
TEST(BackfillEditor, TheGasListOffersZeroUnlessTheModelHasItsOwnList) {
  UiHarness ui;
  for (bool own : {false, true}) {
    SCOPED_TRACE(own ? "8196 on" : "8196 off");
    Desktop d;
    CRecord rec({{8196, own}});
    CTermBackfillAdsorptiveData gas(&rec);
    CGasAdsAnalysisBackf backfill(&rec, &gas);
    auto* page = d.Shown(ui, new Ed(Ed::IDD_BACKFILL_ADSORPTIVE, &backfill, &d.frame, CFileSpec()));
    auto* combo = dynamic_cast<CLocalAdsorptiveCombo*>(page->FindField(Ed::IDC_ADSORPTIVE));
    ASSERT_NE(nullptr, combo);
    EXPECT_EQ(!own, combo->FindStringExact(CStr(u"0")) >= 0);
  }
}

namespace {

// The sample's holder on the hub: it answers its status.
class CStatusHolder : public CBaseHrx {
 public:
  SampleStatus status = 8;
  EHrxResponse OnGetStatusRequest(const CHrxKey&, SampleStatus& s) override {
    s = status;
    return HRX_ACCEPTED;
  }
};

}  // namespace

// A sample whose status goes back from entered (4) to new (8): the fields
// the status locked are enabled again, but the gas and its label stay greyed
// while backfill is off, and follow the switch once it is clicked.
TEST(BackfillEditor, AStatusNoticeKeepsTheGasGreyedWhileBackfillIsOff) {
  UiHarness ui;
  Desktop d;
  CRecord rec;
  CTermBackfillAdsorptiveData gas(&rec);
  CGasAdsAnalysisBackf backfill(&rec, &gas);
  backfill.BackfillEnabled = 0;
  const CFileSpec file(u"Z:\\tmp\\backfill-test\\SILICA.SMP");
  CStatusHolder holder;
  const CHrxKey key = d.hub.HubRegister(&holder, 0, file, HRX_HOLDER);
  auto* page = d.Shown(ui, new Ed(Ed::IDD_BACKFILL_ADSORPTIVE, &backfill, &d.frame, file));
  ASSERT_FALSE(page->GetKey().IsNull());
  ASSERT_NE(nullptr, page->FindField(Ed::IDC_ADSORPTIVE));
  EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_ADSORPTIVE));
  holder.status = 4;
  d.hub.EditDisableNotify(&holder, key, 4);
  EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_ENABLED));
  holder.status = 8;
  d.hub.EditDisableNotify(&holder, key, 8);
  ui.Process();
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_ENABLED));
  for (int id : {Ed::IDC_GAS_LABEL, Ed::IDC_ADSORPTIVE}) EXPECT_FALSE(ui.IsEnabled(*page, id)) << id;
  ui.Click(*page, Ed::IDC_ENABLED);
  ui.Process();
  EXPECT_EQ(1, backfill.BackfillEnabled);
  for (int id : {Ed::IDC_GAS_LABEL, Ed::IDC_ADSORPTIVE}) EXPECT_TRUE(ui.IsEnabled(*page, id)) << id;
  d.hub.HubUnregister(&holder, key);
}
