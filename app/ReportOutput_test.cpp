// The program's report output: a finished report document handed to the
// program's own shell opens a report frame in the main frame, with a tab per
// page, the header pane over the body pane, tabs that close and reopen, keys
// and the wheel that scroll, a table that copies as text and the style
// dialog changing the open report live; the File menu closes all reports.
#include <gtest/gtest.h>

#include "app/AppDocumentShell.h"
#include "app/MainFrameBase.h"
#include "core/Log.h"
#include "forms/QdMenu.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportStyles.h"
#include "reports/framework/ReportTableData.h"
#include "reports/output/ReportDataItemView.h"
#include "reports/output/ReportFrameRegistry.h"
#include "reports/output/ReportModelFrame.h"
#include "reports/output/ReportModelView.h"
#include "reports/output/ReportPageWin.h"
#include "reports/output/ReportStyleDialog.h"
#include "reports/output/ReportTableItemWin.h"
#include "reports/output/ReportViewToolbar.h"

using plat::testing::UiHarness;

namespace {

constexpr unsigned ID_FILE_CLOSE_REPORTS = 1019;

// The isotherm page of a run: the header with the logo and the page-number
// cell, a line of text and the 120-row table; then a page of notes.
std::shared_ptr<CReportModel> IsothermReport() {
  auto model = std::make_shared<CReportModel>(CStr(u"Report of S1 alumina"));
  auto page = model->AddPage(CStr(u"Isotherm Tabular Report"));
  CReportHeaderData* h = page->AddHeader();
  h->SetProgramTitle(CStr(u"zadoravo 0.1"));
  h->AddRow(CStr(u"Sample:"), CStr(u"S1 alumina"));
  h->AddRow(CStr(u"Operator:"), CStr(u"J. Smith"));
  h->AddRow(CStr(u"Analysis adsorptive:"), CStr(u"N2"));
  h->SetPageNumber(1);
  h->ApplyStyleDefaults();
  CReportTextData* text = page->AddText();
  text->SetText(CFormattedText(CStr(u"Isotherm at 77.35 K, 120 points.")));
  text->SetRect({kPageLeft, 200, kPageRight, 230}, false);
  text->PlaceAfter(h, 10);
  CReportTableData* table = page->AddTable();
  table->SetTitle(CFormattedText(CStr(u"Isotherm Tabular Report")));
  auto p = CDataSetColumn::Create();
  auto q = CDataSetColumn::Create();
  for (int i = 0; i < 120; ++i) {
    p->AddNumber(0.005 + i * 0.0083);
    q->AddNumber(55.0 + i * 0.75);
  }
  table->AddColumn(CStr(u"Relative Pressure (P/Po)"), p);
  table->AddColumn(CStr(u"Quantity Adsorbed (cm\u00B3/g STP)"), q);
  table->SetRect({kPageLeft, 240, kPageRight, 400}, false);
  table->PlaceAfter(text, 10);
  page->LayoutPage(false);

  auto notes = model->AddPage(CStr(u"Notes"));
  CReportTextData* n = notes->AddText();
  n->SetText(CFormattedText(CStr(u"No notes.")));
  n->SetRect({kPageLeft, 20, kPageRight, 50}, false);
  return model;
}

class ReportOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::EnsureGuiApplication();
    CMainFrameBase::ResetProgramClosingForTests();
    SetStyleFilePath(CStr(plat::StoredPath(dir.File("reportstyle.dta")).c_str()));
    ResetReportStyleDataForTest();
    SetDefaultLogoFile(CStr(plat::StoredPath(plat::ProgramDir() + "/vqxlogo.bmp").c_str()));
    main.CreateFrame(CFileSpec(u"Z:\\nonexistent-folder\\"));
    plat::SetMainWindow(&main);
    ASSERT_TRUE(menu.LoadMenu(128));
    ASSERT_TRUE(menu.AttachToFrame(&main, [] { return false; }));
    main.SetMenu(&menu);
    ASSERT_EQ(main.FinishCreate(), 1);
    main.MoveWindow({0, 0, 1100, 860});
    ui.Show(main);
    InstallDocumentShell(std::make_shared<CAppDocumentShell>());
  }
  void TearDown() override {
    plat::SetFontDialogScript(nullptr);
    CloseAllReportFrames();
    ui.Process();
    ui.Process();
    InstallDocumentShell(nullptr);
    main.SetMenu(nullptr);
    plat::SetMainWindow(nullptr);
    ResetLogFrontEndForTests();
    ResetReportStyleDataForTest();
    SetStyleFilePath(CStr());
  }
  CReportTableWin* TableOf(CReportPageWin& pane) {
    for (const auto& v : pane.GetItemViews())
      if (auto* t = dynamic_cast<CReportTableWin*>(v.get())) return t;
    return nullptr;
  }

  plat::testing::TempDir dir;
  UiHarness ui;
  CMainFrameBase main;
  CQdMenu menu;
};

}  // namespace

TEST_F(ReportOutputTest, AReportOpensInAReportFrameOfTheProgram) {
  CReportDest dest;
  dest.kind = CReportDest::kScreen;
  GetDocumentShell().OutputReportModel(201, IsothermReport(), dest, CFileSpec::FromNative(dir.File("S1.SMP")));
  ui.Process();
  ASSERT_EQ(1u, GetReportFrames().size());
  CReportModelFrame* frame = GetReportFrames()[0];
  EXPECT_TRUE(frame->IsFrameVisible());
  frame->Maximize();
  ui.Process();
  CReportModelView& view = *frame->GetView();
  CReportModelViewToolBar& bar = *view.GetToolBar();
  ASSERT_EQ(2u, bar.Tabs().GetTabs().size()) << "a tab per page";

  // The header pane over the body pane.
  CReportModelSplitterWnd* split = view.GetSplitter();
  ASSERT_NE(nullptr, split->GetUpper());
  CReportPageWin& body = *split->GetLower();
  EXPECT_NE(nullptr, split->GetUpper()->GetHeaderWindow());
  EXPECT_LT(split->GetUpper()->GetWindowRect().bottom, body.GetWindowRect().top);
  body.Scroll(true, plat::SB_TOP);
  ui.Process();
  std::string shot = UiHarness::OutputPath("report-frame-isotherm.png");
  EXPECT_TRUE(ui.Grab(main, shot));

  // Keys and the wheel scroll the body.
  // (The focus may have brought the table into view already.)
  const int start = body.GetScrollY();
  body.SimulateKey(plat::VK_NEXT, 0);
  ui.Process();
  const int afterKey = body.GetScrollY();
  EXPECT_GT(afterKey, start);
  const plat::Point at = MapToAncestor(body, *frame, {40, 40});
  frame->ForwardMouseWheel(0, -120, at.x, at.y);
  ui.Process();
  EXPECT_GT(body.GetScrollY(), afterKey);
  body.SimulateKey(plat::VK_HOME, plat::MK_CONTROL);
  ui.Process();

  // The table copies as text: its title, the column titles, all 120 rows.
  CReportTableWin* table = TableOf(body);
  ASSERT_NE(nullptr, table);
  plat::SetClipboardText(u"");
  table->CopyToClipboard();
  const std::u16string copied = plat::GetClipboardText();
  EXPECT_LT(copied.find(u"Isotherm Tabular Report"), copied.find(u"(P/Po)"));
  EXPECT_NE(std::u16string::npos, copied.find(u"(P/Po)"));
  const size_t first = copied.find(u"55.00"), last = copied.find(u"144.25");
  EXPECT_NE(std::u16string::npos, first);
  EXPECT_NE(std::u16string::npos, last);
  EXPECT_LT(first, last);

  // The style dialog changes the open report at once; Cancel restores it.
  // Row 2 edits style 4, the table cells' font.
  ASSERT_EQ(4, kStyleRows[2]);
  const int sizeBefore = GetReportStyle(4).size;
  const int heightBefore = table->GetWindowRect().Height();
  int liveHeight = 0;
  plat::SetFontDialogScript([](plat::FontChoice& c, std::u16string_view) {
    c.pixelHeight = 22;
    return true;
  });
  int liveSize = 0;
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, IDC_STYLE_FONT0 + 2);
    ui.Process();
    liveSize = GetReportStyle(4).size;
    liveHeight = TableOf(*view.GetSplitter()->GetLower())->GetWindowRect().Height();
    EXPECT_TRUE(ui.Grab(main, UiHarness::OutputPath("report-frame-style-live.png")));
    ui.Click(d, plat::IDCANCEL);
  });
  ui.Click(bar, IDC_REPORT_STYLE);
  ui.Process();
  EXPECT_EQ(23, liveSize) << "22 pixels at 96 per inch";
  EXPECT_GT(liveHeight, heightBefore) << "the open table grew with its font";
  EXPECT_EQ(sizeBefore, GetReportStyle(4).size);
  // Back to its size (within the pixel that page units round to).
  EXPECT_NEAR(heightBefore, TableOf(*view.GetSplitter()->GetLower())->GetWindowRect().Height(), 1);

  // Tabs close and reopen.
  bar.CloseTab(bar.Tabs().GetTabs()[0]);
  EXPECT_EQ(CStr(u"Notes"), view.GetSplitter()->GetLower()->GetPage()->GetTitle());
  EXPECT_EQ(nullptr, view.GetSplitter()->GetUpper());
  ui.Click(bar, IDC_REPORT_REOPEN);
  EXPECT_EQ(CStr(u"Isotherm Tabular Report"), view.GetSplitter()->GetLower()->GetPage()->GetTitle());

  // File > Close All Reports.
  menu.FireCommand(&main, ID_FILE_CLOSE_REPORTS);
  ui.Process();
  ui.Process();
  EXPECT_TRUE(GetReportFrames().empty());
}
