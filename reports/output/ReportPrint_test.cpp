#include "reports/output/ReportPrint.h"

#include <gtest/gtest.h>

#include "platform/ui/DrawContext.h"
#include "platform/ui/DrawTargets.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Printing.h"
#include "reports/output/RSPrintDlg.h"
#include "reports/output/ReportPageWin.h"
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

namespace {

// Pages of every shape the layout takes apart: a headed table running over
// several printed pages, texts and tables placed below and right of one
// another, a header with a banner and comments, a page of a lone table, a
// lone graph under a header, a page without items.
std::unique_ptr<CReportModel> ShapesOfPages() {
  auto model = std::make_unique<CReportModel>(CStr(u"Report of S1"));
  CReportPageData* runs = printtest::AddTablePage(*model, CStr(u"Isotherm"), 150);
  runs->GetHeader()->SetBanner(CStr(u"Preliminary"));
  runs->GetHeader()->SetComments(CStr(u"Degassed at 300 \u00B0C for 12 hours under vacuum."));

  CReportPageData* placed = printtest::AddTablePage(*model, CStr(u"Summary"), 12);
  CReportTextData* below = placed->AddText();
  below->SetText(CFormattedText(CStr(u"Single point surface area: 482.7725 m\u00B2/g")));
  below->SetRect({kPageLeft, 120, 400, 150}, false);
  below->PlaceAfter(placed->GetHeader(), 10);
  CReportTextData* right = placed->AddText();
  right->SetText(CFormattedText(CStr(u"BET surface area: 494.0432 m\u00B2/g, a text long enough to wrap")));
  right->SetRect({410, 120, kPageRight, 150}, false);
  right->PlaceRightOf(below, 15);
  placed->LayoutPage(false);

  printtest::AddTablePage(*model, CStr(u"Lone table"), 60, false);

  auto graph = model->AddPage(CStr(u"BET Surface Area Plot"));
  CReportHeaderData* h = graph->AddHeader();
  h->SetProgramTitle(u"zadoravo");
  h->AddTextPair(u"Report", u"BET Surface Area Plot");
  graph->AddGraph(h, 75, 775);

  model->AddPage(CStr(u"Empty"));
  return model;
}

struct SPrinted {
  int total = 0;
  std::vector<std::unique_ptr<plat::ImageBuffer>> pages;
};

constexpr int kA4W = 794, kA4H = 1123;

std::unique_ptr<plat::ImageBuffer> BlankPage() {
  auto page = std::make_unique<plat::ImageBuffer>(kA4W, kA4H, 96, 96);
  page->Fill(plat::Rgb(255, 255, 255));
  return page;
}

}  // namespace

// The queue's pages, of every shape, print the pixels of the same pages'
// windows laid out by hand (attached, updated in full, laid out for the
// device).
TEST_F(ReportPrintTest, TheQueuesPagesPrintAsPagesLaidOutByHand) {
  const plat::Rect all{0, 0, kA4W, kA4H - 25};
  for (bool logo : {false, true}) {
    GetReportStyleData().header.showLogo = logo;
    const std::unique_ptr<CReportModel> once = ShapesOfPages();
    const std::unique_ptr<CReportModel> twice = ShapesOfPages();

    SPrinted now;
    {
      CReportPrintQueue queue(frame);
      plat::ImageBuffer device(1, 1, 96, 96);
      auto dc = device.Begin();
      now.total = queue.Layout(*once, AllPageNames(*once), *dc, [&](const CReportPageData&) { return all; });
      for (int i = 0; i < now.total; ++i) {
        now.pages.push_back(BlankPage());
        auto pdc = now.pages.back()->Begin();
        ASSERT_TRUE(queue.PrintPage(*pdc, i));
      }
    }

    SPrinted before;
    {
      plat::ImageBuffer device(1, 1, 96, 96);
      auto dc = device.Begin();
      std::vector<std::unique_ptr<CReportPageWin>> windows;
      for (const CStr& name : AllPageNames(*twice)) {
        auto win = std::make_unique<CReportPageWin>(CReportPageWin::kWholePage);
        ASSERT_TRUE(win->Create(CStr(u"Temp Printing Report"), plat::Rect{}, frame));
        win->AttachPage(twice->FindPage(name).get());
        win->OnItemUpdate(0);
        win->LayoutForDevice(*dc, all);
        const int n = win->CountPrintPages(*dc);
        before.total += n;
        windows.push_back(std::move(win));
      }
      int counter = 0;
      for (auto& win : windows) {
        for (int i = 0; i < win->GetPrintPageCount(); ++i, ++counter) {
          before.pages.push_back(BlankPage());
          auto pdc = before.pages.back()->Begin();
          pdc->SetBkMode(plat::BkMode::Transparent);
          win->PrintPage(*pdc, i, counter, before.total);
        }
        win->DestroyWindow();
      }
    }

    ASSERT_EQ(before.total, now.total) << "logo " << logo;
    EXPECT_GE(now.total, 7);
    for (int i = 0; i < now.total; ++i) {
      EXPECT_EQ(0, now.pages[i]->CountDifferences(*before.pages[i])) << "printed page " << i + 1 << ", logo " << logo;
      if (now.pages[i] != now.pages.back()) {  // the last is the page without items
        EXPECT_GT(now.pages[i]->CountDifferences(*BlankPage()), 0) << "printed page " << i + 1 << " is blank";
      }
    }
  }
}
