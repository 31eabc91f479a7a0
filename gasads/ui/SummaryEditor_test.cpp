#include "gasads/ui/SummaryEditor.h"

#include <gtest/gtest.h>

#include "documents/DocumentShell.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "gasads/reports/SummaryReport.h"
#include "gasads/ui/PassFailEditor.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using S = CSummaryReportType;

namespace {

// The summary options page in a document window; application flag 1 (the
// micropore methods offered) as given.
struct Desktop {
  CHrxHub hub;
  plat::MainFrame main;
  CContainer frame;
  S summary{static_cast<CCoordSubset*>(nullptr)};
  CSummaryEditor* page = nullptr;
  bool flagBefore;
  explicit Desktop(UiHarness& ui, bool micropore) : flagBefore(GetDocumentShell().GetAppFlag(1)) {
    plat::EnsureGuiApplication();
    if (micropore) GetDocumentShell().SetAppFlag(1);
    else GetDocumentShell().ClearAppFlag(1);
    main.Create(u"zadoravo", {0, 0, 1100, 760});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 1000, 700}, &main);
    page = new CSummaryEditor(summary, &frame);
    frame.ShowPage(0);
    ui.Show(main);
    frame.ShowWindow(true);
    ui.Process();
  }
  ~Desktop() {
    if (flagBefore) GetDocumentShell().SetAppFlag(1);
    else GetDocumentShell().ClearAppFlag(1);
    plat::SetMainWindow(nullptr);
  }
};

void Retype(UiHarness& ui, plat::Window& w, int id, std::u16string_view text) {
  ui.ClearText(w, id);
  ui.Type(w, id, text);
  ui.Tab();
  ui.Process();
}

}  // namespace

// Items 7 and 8 enable their pressures, which refuse values outside 1e-9
// to 0.9998; the micropore results follow application flag 1.
TEST(SummaryEditor, EnableRulesAndPressureLimits) {
  for (bool micropore : {false, true}) {
    UiHarness ui;
    Desktop d(ui, micropore);
    CSummaryEditor& page = *d.page;
    for (int id : {11517, 11518, 11519, 11520, 11521, 11522, 11523, 11524, 11525, 11542, 11543, 11545, 11546})
      EXPECT_EQ(ui.IsEnabled(page, id), micropore) << id;
    if (!micropore) continue;
    EXPECT_TRUE(ui.Grab(d.frame, UiHarness::OutputPath("summary-options.png")));

    d.summary.SetItem(7, true);
    page.UpdateFields();
    EXPECT_TRUE(ui.IsEnabled(page, IDC_SUMMARY_ITEM7_PRESSURE));
    ui.Click(page, 11508);
    EXPECT_FALSE(d.summary.IsItemOn(7));
    EXPECT_FALSE(ui.IsEnabled(page, IDC_SUMMARY_ITEM7_PRESSURE));
    ui.Click(page, 11508);
    for (const char16_t* refused : {u"0.9999", u"0"}) {
      Retype(ui, page, IDC_SUMMARY_ITEM7_PRESSURE, refused);
      EXPECT_DOUBLE_EQ(d.summary.GetAdsorptionVolumePressure(), S::kDefaultPoreVolumePressure) << CStr(refused).ToUtf8();
    }
    Retype(ui, page, IDC_SUMMARY_ITEM7_PRESSURE, u"0.9998");
    EXPECT_DOUBLE_EQ(d.summary.GetAdsorptionVolumePressure(), 0.9998);
    EXPECT_FALSE(ui.IsEnabled(page, IDC_SUMMARY_ITEM8_PRESSURE));
    ui.Click(page, 11509);
    EXPECT_TRUE(d.summary.IsItemOn(8));
    EXPECT_TRUE(ui.IsEnabled(page, IDC_SUMMARY_ITEM8_PRESSURE));
  }
}

// Select all and clear all switch every result, section and the porosity,
// never a test's enabled flag nor the two pressures.
TEST(SummaryEditor, SelectAndClearAllLeaveTestsAndPressures) {
  UiHarness ui;
  Desktop d(ui, true);
  CSummaryEditor& page = *d.page;
  d.summary.GetPassFail(1).SetEnabled(true);
  d.summary.SetRangePressure(S::kRangeAdsorptionVolume, 0.5);
  page.UpdateFields();
  ui.Click(page, IDC_SUMMARY_CLEAR_ALL);
  for (uint16_t n = 0; n < NResultItems::kCount; ++n) EXPECT_FALSE(d.summary.IsItemOn(n)) << n;
  EXPECT_EQ(ui.Check(page, 11501), plat::BST_UNCHECKED);
  EXPECT_FALSE(d.summary.GetPorosityFlag());
  EXPECT_FALSE(d.summary.IsSectionOn(S::kDFTDualModel));
  EXPECT_TRUE(page.IsModified());
  ui.Click(page, IDC_SUMMARY_SELECT_ALL);
  for (uint16_t n = 0; n < NResultItems::kCount; ++n) EXPECT_TRUE(d.summary.IsItemOn(n)) << n;
  EXPECT_EQ(ui.Check(page, IDC_SUMMARY_POROSITY), plat::BST_CHECKED);
  for (int i = 0; i < S::kPassFailCount; ++i) EXPECT_EQ(d.summary.GetPassFail(i).IsEnabled(), i == 1) << i;
  EXPECT_DOUBLE_EQ(d.summary.GetAdsorptionVolumePressure(), 0.5);
  EXPECT_DOUBLE_EQ(d.summary.GetDesorptionVolumePressure(), S::kDefaultPoreVolumePressure);
}

// A test's box describes it and enables its edit button; the dialog's OK
// enables the test, and the box text follows the test whether the dialog
// ended with OK or Cancel.
TEST(SummaryEditor, PassFailRowsFollowTheirTests) {
  UiHarness ui;
  Desktop d(ui, true);
  CSummaryEditor& page = *d.page;
  d.summary.GetPassFail(2).SetItem(PF_BET_AREA);
  page.UpdateFields();
  EXPECT_FALSE(ui.IsEnabled(page, IDC_SUMMARY_EDIT_TEST_FIRST));
  ui.Click(page, IDC_SUMMARY_TEST_FIRST);
  EXPECT_TRUE(d.summary.GetPassFail(0).IsEnabled());
  EXPECT_TRUE(ui.IsEnabled(page, IDC_SUMMARY_EDIT_TEST_FIRST));

  // The real dialog: another result, then OK.
  ui.Click(page, IDC_SUMMARY_TEST_FIRST + 2);
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Click(dlg, CSummaryPassFailEditor::IDC_ITEM_FIRST + static_cast<int>(PF_TPLOT_MICROPORE_VOLUME));
    ui.Click(dlg, plat::IDOK);
  });
  ui.Click(page, IDC_SUMMARY_EDIT_TEST_FIRST + 2);
  ui.Process();
  EXPECT_EQ(d.summary.GetPassFail(2).GetItem(), PF_TPLOT_MICROPORE_VOLUME);
  EXPECT_EQ(ui.Text(page, IDC_SUMMARY_TEST_FIRST + 2), NResultItems::Label(PF_TPLOT_MICROPORE_VOLUME).Std());
  EXPECT_EQ(ui.Check(page, IDC_SUMMARY_TEST_FIRST + 2), plat::BST_CHECKED);

  // A dialog that changed the test and was cancelled: the text still follows.
  CSummaryEditor::SetTestEditorForTests([](plat::Window*, CSummaryPassFail& test, int) {
    test.SetItem(PF_HK_WIDTH);
    return false;
  });
  ui.Click(page, IDC_SUMMARY_EDIT_TEST_FIRST);
  CSummaryEditor::SetTestEditorForTests(nullptr);
  EXPECT_EQ(ui.Text(page, IDC_SUMMARY_TEST_FIRST), NResultItems::Label(PF_HK_WIDTH).Std());
  EXPECT_EQ(ui.Text(page, IDC_SUMMARY_TEST_FIRST + 3), NResultItems::Label(0).Std());
}

// A test changed in its dialog and confirmed changes the options; one
// confirmed as it was, or cancelled, does not.
TEST(SummaryEditor, AConfirmedTestChangeMarksTheOptionsChanged) {
  UiHarness ui;
  Desktop d(ui, true);
  CSummaryEditor& page = *d.page;
  d.summary.GetPassFail(1).SetEnabled(true);
  d.summary.GetPassFail(1).SetItem(PF_BET_AREA);
  page.UpdateFields();
  ui.Process();
  const struct {
    const char* what;
    bool change, ok, modified;
  } cases[] = {
      {"unchanged, OK", false, true, false},
      {"changed, cancelled", true, false, false},
      {"changed, OK", true, true, true},
  };
  for (const auto& c : cases) {
    page.SetModified(false);
    ui.OnNextModal([&](plat::Dialog& dlg) {
      if (c.change) ui.Click(dlg, CSummaryPassFailEditor::IDC_ITEM_FIRST + static_cast<int>(PF_TPLOT_MICROPORE_VOLUME));
      ui.Click(dlg, c.ok ? plat::IDOK : plat::IDCANCEL);
    });
    ui.Click(page, IDC_SUMMARY_EDIT_TEST_FIRST + 1);
    ui.Process();
    EXPECT_EQ(page.IsModified(), c.modified) << c.what;
  }
  EXPECT_EQ(d.summary.GetPassFail(1).GetItem(), PF_TPLOT_MICROPORE_VOLUME);
}

// Installed, the summary offers its options and the report-options page's
// Edit button makes the form in the child window it is given.
TEST(SummaryEditor, InstalledEditorOpensFromTheReportType) {
  plat::EnsureGuiApplication();
  CHrxHub hub;
  plat::MainFrame main;
  main.Create(u"zadoravo", {0, 0, 1100, 760});
  plat::SetMainWindow(&main);
  S summary{static_cast<CCoordSubset*>(nullptr)};
  EXPECT_FALSE(summary.HasOptions());
  InstallSummaryEditors();
  EXPECT_TRUE(summary.HasOptions());
  {
    CContainer frame;
    frame.CreateFrame({0, 0, 1000, 700}, &main);
    EXPECT_EQ(summary.EditWithDialogs(&frame), 1);
    ASSERT_EQ(frame.GetPages().size(), 1u);
    EXPECT_NE(dynamic_cast<CSummaryEditor*>(frame.GetPages().front()), nullptr);
  }
  CReportType::SetEditors(S::kListId, {});
  EXPECT_FALSE(summary.HasOptions());
  plat::SetMainWindow(nullptr);
}
