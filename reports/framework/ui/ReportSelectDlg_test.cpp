#include "reports/framework/ui/ReportSelectDlg.h"

#include <gtest/gtest.h>

#include "documents/DocumentShell.h"
#include "forms/QdListField.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/testing/ReportTypeFixtures.h"

using plat::testing::UiHarness;
using reporttest::CNumberReportType;

TEST(ReportSelectDlg, RowsSkipHiddenTypesAndSelectTheTypeShown) {
  GetDocumentShell().SetAppFlag(0);
  GetDocumentShell().ClearAppFlag(9);
  CReportListBase prototypes;
  prototypes.SetOwnsItems(1);
  prototypes.Add(new CNumberReportType(nullptr, 100));
  prototypes.Add(new CNumberReportType(nullptr, 1000, CReportTypeBase::kChemStatFlag));  // not enabled
  prototypes.Add(new CNumberReportType(nullptr, 103));
  prototypes.Add(new CNumberReportType(nullptr, 104));
  reporttest::CTestOptions options(nullptr, prototypes);
  options.SelectReport(104);
  UiHarness ui;
  CReportSelectDlg dlg(nullptr, options);
  ui.OnNextModal([&](plat::Dialog& d) {
    plat::ListBox& list = *dlg.GetList();
    ASSERT_EQ(3, list.GetCount());
    EXPECT_EQ(0, plat::GetListCheck(list, 0));
    EXPECT_EQ(1, plat::GetListCheck(list, 2));
    plat::SimulateListClick(list, 1);
    plat::SimulateListCheckToggle(list, 1);
    EXPECT_TRUE(options.IsReportSelected(103));
    EXPECT_FALSE(options.IsReportSelected(1000));
    plat::SimulateListClick(list, 2);
    plat::SimulateListCheckToggle(list, 2);
    EXPECT_FALSE(options.IsReportSelected(104));
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("report-select.png")));
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_EQ(1, options.GetSelectedCount());
  EXPECT_EQ(103, options.GetSelectedIds()[0]);
}

TEST(ReportSelectDlg, WideningRules) {
  EXPECT_EQ(0, CReportSelectDlg::ExtraWidth(10, 100, 200));
  EXPECT_EQ(600, CReportSelectDlg::ExtraWidth(10, 900, 140));  // 700 more wanted
  EXPECT_EQ(7, CReportSelectDlg::ExtraWidth(10, 107, 140));
  int a = 0, c = 0;
  CReportSelectDlg::ButtonShifts(7, a, c);
  EXPECT_EQ(2, a);
  EXPECT_EQ(4, c);
  CReportSelectDlg::ButtonShifts(5, a, c);
  EXPECT_EQ(2, a);
  EXPECT_EQ(2, c);
  CReportSelectDlg::ButtonShifts(12, a, c);
  EXPECT_EQ(3, a);
  EXPECT_EQ(9, c);
}

TEST(ReportSelectDlg, RunThroughTheOptions) {
  CReportListBase prototypes;
  reporttest::FillPrototypes(prototypes, {100});
  reporttest::CTestOptions options(nullptr, prototypes);
  CReportOptionsBase::SetSelectDialogRunner(nullptr);
  EXPECT_FALSE(options.RunReportSelectDialog());
  InstallReportSelectDialog();
  UiHarness ui;
  ui.OnNextModal([&](plat::Dialog& d) { ui.Click(d, plat::IDOK); });
  EXPECT_TRUE(options.RunReportSelectDialog());
  CReportOptionsBase::SetSelectDialogRunner(nullptr);
}
