// The output buttons of a report frame as a user presses them: the Save
// buttons through the program's file selector, Print through the print
// dialog onto the print-to-file target.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/ui/Application.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Printing.h"
#include "reports/framework/ReportDest.h"
#include "reports/output/OutputReportModel.h"
#include "reports/output/RSPrintDlg.h"
#include "reports/output/ReportFrameRegistry.h"
#include "reports/output/ReportModelFrame.h"
#include "reports/output/ReportModelView.h"
#include "reports/output/ReportPrintTestSupport.h"
#include "reports/output/ReportViewToolbar.h"

namespace {

class ReportFrameOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::EnsureGuiApplication();
    SetStyleFilePath(CStr(plat::StoredPath(dir.File("reportstyle.dta")).c_str()));
    ResetReportStyleDataForTest();
    ResetLogFrontEndForTests();
    log = seltest::InstallRecordingLog();
    main.Create(u"zadoravo", {0, 0, 1000, 760});
    plat::SetMainWindow(&main);
    ui.Show(main);
    plat::SetPrintToFileFolder(dir.File("jobs"));
  }
  void TearDown() override {
    plat::SetPrintToFileFolder(std::string());
    CloseAllReportFrames();
    ui.Process();
    ui.Process();
    plat::SetMainWindow(nullptr);
    ResetLogFrontEndForTests();
    ResetReportStyleDataForTest();
    SetStyleFilePath(CStr());
  }
  CReportModelFrame* Show(std::shared_ptr<CReportModel> model) {
    CReportDest dest;
    dest.kind = CReportDest::kScreen;
    OutputReportModel(201, std::move(model), dest, CFileSpec::FromNative(dir.File("S1.SMP")));
    ui.Process();
    return GetReportFrames().empty() ? nullptr : GetReportFrames().back();
  }
  std::u16string Stored(const std::string& name) { return plat::StoredPath(dir.File(name)); }

  plat::testing::TempDir dir;
  plat::testing::UiHarness ui;
  plat::MainFrame main;
  seltest::SLogHandles log;
};

}  // namespace

TEST_F(ReportFrameOutputTest, TheSaveAndPrintButtonsGiveTheFiles) {
  auto model = std::make_shared<CReportModel>(CStr(u"Report of S1"));
  printtest::AddTablePage(*model, CStr(u"Isotherm"), 110);
  printtest::AddTablePage(*model, CStr(u"Summary"), 5);
  CReportModelFrame* frame = Show(model);
  ASSERT_NE(frame, nullptr);
  CReportModelViewToolBar& bar = *frame->GetView()->GetToolBar();

  ui.AnswerNextFileDialog(Stored("S1.PDF"));
  ui.Click(bar, IDC_REPORT_SAVE_PDF);
  ui.Process();
  EXPECT_EQ(printtest::PdfPageCount(dir.File("S1.PDF")), 3);

  ui.AnswerNextFileDialog(Stored("S1.XLS"));
  ui.Click(bar, IDC_REPORT_SAVE_XLS);
  ui.Process();
  EXPECT_TRUE(std::filesystem::exists(dir.File("S1.XLS")));

  ui.AnswerNextFileDialog(Stored("S1.TXT"));
  ui.Click(bar, IDC_REPORT_SAVE_TEXT);
  ui.Process();
  EXPECT_TRUE(std::filesystem::exists(dir.File("S1.TXT")));

  // Print: the dialog opens with the tabs' pages chosen; OK prints them.
  ui.OnNextModal([&](plat::Dialog& d) { ui.Click(d, plat::IDOK); });
  ui.Click(bar, IDC_REPORT_PRINT);
  ui.Process();
  EXPECT_EQ(printtest::PdfPageCount(dir.File("jobs/print-0001.pdf")), 3);
  for (const auto& s : *log.shown) ADD_FAILURE() << "said: " << s.text;
}

TEST_F(ReportFrameOutputTest, XmlAndTextSavesAndTheWindowStaysInFront) {
  // Another document's window below the report's, as a sample's window is.
  auto other = std::make_shared<CReportModel>(CStr(u"Other"));
  printtest::AddTablePage(*other, CStr(u"Other page"), 3);
  ASSERT_NE(Show(other), nullptr);
  auto model = std::make_shared<CReportModel>(CStr(u"Report of S1"));
  printtest::AddTablePage(*model, CStr(u"Isotherm"), 110);
  CReportModelFrame* frame = Show(model);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(main.GetActiveChild(), frame);
  CReportModelViewToolBar& bar = *frame->GetView()->GetToolBar();

  // The text dialog offers text files and all files.
  std::vector<std::u16string> patterns;
  ui.OnNextModal([&](plat::Dialog& d) {
    auto& fd = dynamic_cast<plat::FileDialog&>(d);
    for (const auto& t : fd.GetFileTypes()) patterns.push_back(t.first + u"|" + t.second);
    d.EndDialog(plat::IDCANCEL);
  });
  ui.Click(bar, IDC_REPORT_SAVE_TEXT);
  ui.Process();
  auto offered = [&](const std::u16string& pattern) {
    for (const auto& p : patterns)
      if (p.find(pattern) != std::u16string::npos) return true;
    return false;
  };
  EXPECT_TRUE(offered(u"*.TXT"));
  EXPECT_TRUE(offered(u"*.*"));

  // The XML button writes the report-model XML a reader takes.
  ASSERT_TRUE(ui.IsVisible(bar, IDC_REPORT_SAVE_XML));
  ui.AnswerNextFileDialog(Stored("S1.XML"));
  ui.Click(bar, IDC_REPORT_SAVE_XML);
  ui.Process();
  ASSERT_TRUE(std::filesystem::exists(dir.File("S1.XML")));
  EXPECT_EQ(printtest::RunTool("xmllint --noout " + printtest::Quoted(dir.File("S1.XML"))).status, 0);
  EXPECT_EQ(main.GetActiveChild(), frame);

  // After a PDF the report's window is still the one in front.
  ui.AnswerNextFileDialog(Stored("S1.PDF"));
  ui.Click(bar, IDC_REPORT_SAVE_PDF);
  ui.Process();
  EXPECT_EQ(printtest::PdfPageCount(dir.File("S1.PDF")), 2);
  EXPECT_EQ(main.GetActiveChild(), frame);
  EXPECT_TRUE(frame->IsActiveFrame());
  for (const auto& s : *log.shown) ADD_FAILURE() << "said: " << s.text;
}

TEST_F(ReportFrameOutputTest, ADocumentThatForbidsOutputGreysTheXmlButtonToo) {
  auto model = std::make_shared<CReportModel>(CStr(u"Locked"));
  printtest::AddTablePage(*model, CStr(u"Isotherm"), 3);
  model->SetSourceFlag();
  CReportModelFrame* frame = Show(model);
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(ui.IsEnabled(*frame->GetView()->GetToolBar(), IDC_REPORT_SAVE_XML));
}
