#include "reports/output/ReportPrint.h"

#include <gtest/gtest.h>

#include "platform/ui/DrawContext.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Printing.h"
#include "reports/output/RSPrintDlg.h"
#include "reports/output/ReportPrintTestSupport.h"

using printtest::OutputFixture;
using printtest::RunTool;

namespace {

// A measuring device of A4 at 96 dpi that keeps the text drawn.
class TextLog : public plat::MeasureContext {
 public:
  TextLog() : plat::MeasureContext(96, 96, plat::Size{794, 1123}) {}
  std::vector<std::u16string> lines;
  bool Has(const std::u16string& t) const {
    for (const auto& l : lines)
      if (l == t) return true;
    return false;
  }

 protected:
  void DoText(int, int, int, int, const std::u16string& t) override { lines.push_back(t); }
};

class ReportPrintTest : public OutputFixture {
 protected:
  void SetUp() override {
    OutputFixture::SetUp();
    plat::SetPrintToFileFolder(dir.File("jobs"));
  }
  void TearDown() override {
    plat::SetPrintToFileFolder(std::string());
    OutputFixture::TearDown();
  }
  std::string Job(int n) const {
    char name[32];
    std::snprintf(name, sizeof name, "jobs/print-%04d.pdf", n);
    return dir.File(name);
  }
  std::string Text(const std::string& pdf) { return RunTool("pdftotext -layout " + printtest::Quoted(pdf) + " -").out; }
};

}  // namespace

TEST_F(ReportPrintTest, TheQueueServesEachPagesPrintedPagesInTurnWithTheJobsNumbers) {
  CReportModel model(CStr(u"Report"));
  printtest::AddTablePage(model, CStr(u"A"), 110);  // 2 printed pages
  printtest::AddTablePage(model, CStr(u"B"), 5);    // 1
  printtest::AddTablePage(model, CStr(u"C"), 180);  // 3
  CReportPrintQueue queue(frame);
  TextLog layout;
  const plat::Rect all{0, 0, 794, 1123};
  // A name without a page is skipped.
  ASSERT_EQ(queue.Layout(model, {CStr(u"A"), CStr(u"gone"), CStr(u"B"), CStr(u"C")}, layout,
                         [&](const CReportPageData&) { return all; }),
            6);
  EXPECT_EQ(queue.GetWindowCount(), 3u);
  const char16_t* from[] = {u"A", u"A", u"B", u"C", u"C", u"C"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(queue.PageOf(i)->GetTitle(), CStr(from[i]));
    TextLog page;
    ASSERT_TRUE(queue.PrintPage(page, i));
    const std::string n = "Page " + std::to_string(i + 1) + " of 6";
    EXPECT_TRUE(page.Has(CStr::FromUtf8(n).Std())) << n;
  }
  TextLog past;
  EXPECT_FALSE(queue.PrintPage(past, 6));
  EXPECT_EQ(queue.PageOf(6), nullptr);
  queue.Clear();
  EXPECT_EQ(queue.GetWindowCount(), 0u);
}

TEST_F(ReportPrintTest, EachCallIsOneJobOfEveryPageOnThePrintToFileTarget) {
  CReportModel model(CStr(u"Report"));
  printtest::AddTablePage(model, CStr(u"A"), 110);
  printtest::AddTablePage(model, CStr(u"B"), 5);
  // The printer destination with three copies asks for three jobs.
  for (int copy = 0; copy < 3; ++copy) {
    const SPrintJobResult r = PrintReportPages(model, {}, frame);
    ASSERT_TRUE(r.printed) << r.message.ToUtf8();
    EXPECT_EQ(r.pages, 3);
    EXPECT_EQ(r.outputFile, Job(copy + 1));
  }
  EXPECT_FALSE(printtest::Exists(Job(4)));
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(printtest::PdfPageCount(Job(n)), 3) << n;
  const std::string t = Text(Job(2));
  EXPECT_LT(t.find("Table of A"), t.find("Table of B"));
  EXPECT_NE(t.find("Page 3 of 3"), std::string::npos);
  EXPECT_TRUE(Said("print-0003.pdf"));

  // Nothing to print is said and leaves no file.
  CReportModel empty(CStr(u"Empty"));
  const SPrintJobResult none = PrintReportPages(empty, {}, frame);
  EXPECT_FALSE(none.printed);
  EXPECT_FALSE(printtest::Exists(Job(4)));
  EXPECT_TRUE(Said("no page to print"));
}

TEST_F(ReportPrintTest, TheDialogChoosesPagesInListOrderAndTheJobPrintsOnlyThose) {
  CReportModel model(CStr(u"Report"));
  std::vector<CReportPageData*> pages;
  for (const char16_t* n : {u"A", u"B", u"C", u"D", u"E"}) pages.push_back(printtest::AddTablePage(model, CStr(n), 5));
  CRSPrintDlg dlg(model, {pages[0], pages[4]}, pages[2], &frame);
  std::vector<int> opened, current;
  size_t shownBefore = 0;
  bool stayed = false;
  ui.OnNextModal([&](plat::Dialog& d) {
    auto* list = dynamic_cast<plat::ListView*>(d.GetDlgItem(IDC_RSP_PAGES));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 5);
    EXPECT_EQ(list->GetItemText(3, 0), u"D");
    opened = list->GetSelectedItems();  // the pages open as tabs
    ui.Click(d, IDC_RSP_CURRENT);
    current = list->GetSelectedItems();
    // OK with nothing chosen says so and stays.
    ui.Click(d, IDC_RSP_NONE);
    shownBefore = log.shown->size();
    ui.Click(d, plat::IDOK);
    stayed = !d.IsEnded();
    EXPECT_TRUE(ui.Grab(d, plat::testing::UiHarness::OutputPath("report-print-dialog.png")));
    // Two of five, picked last one first.
    list->SetItemSelected(3, true);
    list->SetItemSelected(1, true);
    ui.Click(d, plat::IDOK);
    if (!d.IsEnded()) d.EndDialog(plat::IDCANCEL);
  });
  ASSERT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(opened, (std::vector<int>{0, 4}));
  EXPECT_EQ(current, (std::vector<int>{2}));
  EXPECT_TRUE(stayed);
  ASSERT_GT(log.shown->size(), shownBefore);
  EXPECT_EQ((*log.shown)[shownBefore].text, CStr().LoadString(IDS_RSP_NOTHING_CHOSEN).ToUtf8());
  ASSERT_EQ(dlg.GetChosenNames(), (std::vector<CStr>{CStr(u"B"), CStr(u"D")}));
  EXPECT_EQ(dlg.GetCopies(), 1);

  const SPrintJobResult r = PrintReportPages(model, dlg.GetChosenNames(), frame, dlg.GetPrinterName());
  ASSERT_TRUE(r.printed);
  EXPECT_EQ(printtest::PdfPageCount(r.outputFile), 2);
  const std::string t = Text(r.outputFile);
  EXPECT_LT(t.find("Table of B"), t.find("Table of D"));
  for (const char* other : {"Table of A", "Table of C", "Table of E"}) EXPECT_EQ(t.find(other), std::string::npos);
}
