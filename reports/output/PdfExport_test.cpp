#include "reports/output/PdfExport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/ui/DrawContext.h"
#include "platform/ui/DrawTargets.h"
#include "platform/ui/ScreenGeometry.h"
#include "reports/framework/ui/ReportDestSubEditor.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/output/GraphDrawTestSupport.h"
#include "reports/output/PdfLibrary.h"
#include "reports/output/ReportPrint.h"
#include "reports/output/ReportPrintTestSupport.h"

using printtest::OutputFixture;
using printtest::RunTool;

namespace {

// Rows of a table page that needs 2 and 3 printed A4 pages at 96 dpi.
constexpr int kRows2 = 110;
constexpr int kRows3 = 180;

class PdfExportTest : public OutputFixture {
 protected:
  void TearDown() override {
    SetPdfLibraryPathForTests(std::string());
    OutputFixture::TearDown();
  }
};

}  // namespace

TEST(PdfErrorTexts, CodesOfTheTableHaveTextsAndOthersTheirNumber) {
  EXPECT_EQ(PdfErrorStringId(0), 2980u);
  EXPECT_EQ(PdfErrorStringId(104), 2984u);
  EXPECT_EQ(PdfErrorStringId(202), 2986u);
  EXPECT_EQ(PdfErrorStringId(405), 2994u);
  EXPECT_EQ(PdfErrorStringId(412), 3001u);
  EXPECT_EQ(PdfErrorStringId(999), 3003u);
  EXPECT_EQ(PdfErrorStringId(150), 0u);
  EXPECT_EQ(PdfErrorStringId(413), 0u);
  // A code without a text of its own is still said, with its number.
  EXPECT_NE(PdfErrorText(150).ToUtf8().find("150"), std::string::npos);
  EXPECT_EQ(PdfErrorText(405), CStr().LoadString(2994));
}

TEST_F(PdfExportTest, TheLibraryBindsAndMakesPagesOnlyFromADrawnCanvas) {
  CPdfLibrary lib;
  lib.Init();
  ASSERT_TRUE(lib.IsReady()) << GetPdfLibraryPath();
  EXPECT_EQ(lib.GetCanvasWidth(), 793);
  EXPECT_EQ(lib.GetCanvasHeight(), 1123);
  // A page before any canvas is an error of the library, said in its text.
  EXPECT_FALSE(lib.LoadFirstPage());
  EXPECT_EQ(lib.LastErrorCode(), 102);
  EXPECT_TRUE(Said(CStr().LoadString(2982).ToUtf8()));
  // Saving without pages fails likewise and writes nothing.
  EXPECT_FALSE(lib.SaveToFile(dir.File("empty.pdf")));
  EXPECT_EQ(lib.LastErrorCode(), 201);
  EXPECT_FALSE(printtest::Exists(dir.File("empty.pdf")));
  // The entry points as called: a canvas outside the sizes is refused.
  EXPECT_EQ(lib.CallGetCanvasDC(0, 1123), 0);
  EXPECT_EQ(lib.CallLastErrorCode(), 103);
  EXPECT_EQ(lib.CallNewPageFromCanvasDC(96, 3), 0);
  EXPECT_EQ(lib.CallLastErrorCode(), 102);
  plat::DrawContext* dc = lib.GetCanvasDC();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(dc->GetSize(), (plat::Size{793, 1123}));
  dc->TextOut(100, 100, u"Hello canvas");
  EXPECT_TRUE(lib.LoadFirstPage());
  ASSERT_TRUE(lib.SaveToFile(dir.File("one.pdf")));
  lib.Release();
  EXPECT_FALSE(lib.IsReady());
  EXPECT_EQ(printtest::PdfPageCount(dir.File("one.pdf")), 1);
  EXPECT_NE(RunTool("pdftotext " + printtest::Quoted(dir.File("one.pdf")) + " -").out.find("Hello canvas"),
            std::string::npos);
}

// The canvas follows the screen: its resolution and the monitor's scale. On
// a monitor scaled 1.5 times the canvas is smaller, and what is drawn for
// the sheet still fills an A4 page.
TEST_F(PdfExportTest, TheCanvasIsAnA4SheetInTheScreensLogicalPixels) {
  struct SCase {
    plat::ScreenMetrics screen;
    int width, height, canvasDpi;
  };
  const SCase cases[] = {
      {{96, 96, 1.0, 1.0}, 793, 1123, 96},
      {{96, 96, 1.5, 1.5}, 529, 748, 64},
      {{120, 120, 1.0, 1.0}, 992, 1404, 120},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.width);
    CPdfLibrary lib;
    lib.Init(c.screen);
    ASSERT_TRUE(lib.IsReady());
    EXPECT_EQ(lib.GetResolution(), c.screen.dpiX);
    EXPECT_EQ(lib.GetCanvasWidth(), c.width);
    EXPECT_EQ(lib.GetCanvasHeight(), c.height);
    plat::DrawContext* dc = lib.GetCanvasDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->GetSize(), (plat::Size{c.width, c.height}));
    EXPECT_EQ(dc->PixelsPerInchX(), c.canvasDpi);
    // A word half way across the sheet.
    dc->TextOut(c.width / 2, c.height / 2, u"Middle");
    ASSERT_TRUE(lib.LoadFirstPage());
    const std::string pdf = dir.File("scaled.pdf");
    ASSERT_TRUE(lib.SaveToFile(pdf));
    lib.Release();
    EXPECT_NE(RunTool("pdfinfo " + printtest::Quoted(pdf)).out.find("(A4)"), std::string::npos);
    const std::string box = RunTool("pdftotext -bbox " + printtest::Quoted(pdf) + " -").out;
    const size_t at = box.find("xMin=\"");
    ASSERT_NE(at, std::string::npos) << box;
    // Half of the 595-point A4 width.
    EXPECT_NEAR(std::stod(box.substr(at + 6)), 297.6, 3.0) << box;
  }
}

TEST_F(PdfExportTest, ALibraryWithoutTheEntryPointsOrABarePathIsNotLoaded) {
  CPdfLibrary lib;
  // A shared library that is there but exports none of the entry points.
  lib.BindEntryPoints("/lib/x86_64-linux-gnu/libm.so.6");
  EXPECT_FALSE(lib.IsLoaded());
  EXPECT_FALSE(lib.IsReady());
  EXPECT_EQ(lib.GetCanvasDC(), nullptr);
  EXPECT_FALSE(lib.SaveToFile(dir.File("x.pdf")));
  EXPECT_TRUE(Said("libzadpdf.so could not be loaded"));
  EXPECT_FALSE(printtest::Exists(dir.File("x.pdf")));
  // A bare name would be searched for in the system's folders: refused.
  lib.BindEntryPoints("libzadpdf.so");
  EXPECT_FALSE(lib.IsLoaded());
  lib.Release();  // also when nothing is loaded
  lib.BindEntryPoints(GetPdfLibraryPath());
  EXPECT_TRUE(lib.IsReady());
}

TEST_F(PdfExportTest, PagesOfTwoAndThreePrintedPagesMakeAFivePageA4File) {
  CReportModel model(CStr(u"BET Report"));
  printtest::AddTablePage(model, CStr(u"Isotherm"), kRows2);
  printtest::AddTablePage(model, CStr(u"Points"), kRows3);
  {
    // The layout alone: the two pages need 2 and 3 printed pages.
    CReportPrintQueue queue(frame);
    plat::MeasureContext canvas(96, 96, plat::Size{793, 1123});
    bool cancelled = true;
    ASSERT_EQ(LayoutPagesForPdf(queue, model, AllPageNames(model), canvas, &cancelled), 5);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(queue.PageOf(1)->GetTitle(), CStr(u"Isotherm"));
    EXPECT_EQ(queue.PageOf(2)->GetTitle(), CStr(u"Points"));
  }
  const std::string pdf = dir.File("BET Report.PDF");
  const SPdfExportResult r = ExportReportPdf(model, pdf, frame);
  ASSERT_TRUE(r.written) << r.message.ToUtf8();
  EXPECT_EQ(r.pages, 5);
  EXPECT_TRUE(Said(".PDF was written"));

  const printtest::SToolRun info = RunTool("pdfinfo " + printtest::Quoted(pdf));
  ASSERT_EQ(info.status, 0) << "pdfinfo must be installed (poppler-utils)";
  EXPECT_EQ(printtest::PdfPageCount(pdf), 5) << info.out;
  EXPECT_NE(info.out.find("(A4)"), std::string::npos) << info.out;

  const std::string q = printtest::Quoted(pdf);
  const std::string page1 = RunTool("pdftotext -layout -f 1 -l 1 " + q + " -").out;
  const std::string page2 = RunTool("pdftotext -layout -f 2 -l 2 " + q + " -").out;
  const std::string page5 = RunTool("pdftotext -layout -f 5 -l 5 " + q + " -").out;
  EXPECT_NE(page1.find("Table of Isotherm"), std::string::npos) << page1;
  EXPECT_NE(page1.find("r0"), std::string::npos);
  EXPECT_NE(page1.find("Page 1 of 5"), std::string::npos) << page1;
  // The table goes on on page 2 under its repeated column titles.
  EXPECT_NE(page2.find("Pressure"), std::string::npos) << page2;
  EXPECT_NE(page2.find("Uptake"), std::string::npos);
  EXPECT_NE(page2.find("r" + std::to_string(kRows2 - 1)), std::string::npos) << page2;
  EXPECT_NE(page2.find("Page 2 of 5"), std::string::npos);
  EXPECT_NE(page5.find("r" + std::to_string(kRows3 - 1)), std::string::npos) << page5;
  EXPECT_NE(page5.find("Page 5 of 5"), std::string::npos);
  // The first page as a picture, to be looked at (kept out of the sources).
  const std::string png = plat::testing::UiHarness::OutputPath("report-pdf-page1");
  EXPECT_EQ(RunTool("pdftoppm -r 96 -png -f 1 -l 1 -singlefile " + q + " " + printtest::Quoted(png)).status, 0);
  EXPECT_TRUE(printtest::Exists(png + ".png"));
}

TEST_F(PdfExportTest, ATallHeaderIsAskedAboutOnceAndCancelWritesNothing) {
  CReportModel model(CStr(u"Report"));
  // A logo 7.5 inches high makes every header taller than the page allows.
  plat::ImageBuffer logo(40, 150);
  logo.Fill(plat::Rgb(30, 60, 200));
  ASSERT_TRUE(logo.SaveBmp(dir.File("logo.bmp")));
  GetReportStyleData().header.logoFile = CStr::FromUtf8(dir.File("logo.bmp"));
  GetReportStyleData().header.showLogo = true;
  GetReportStyleData().header.logoHeight = 7.5;
  GetReportStyleData().header.logoWidth = 2.0;
  for (const char16_t* name : {u"One", u"Two"}) printtest::AddTablePage(model, CStr(name), 5);
  const std::string pdf = dir.File("tall.pdf");
  log.answers->push_back(0);  // OK
  SPdfExportResult r = ExportReportPdf(model, pdf, frame);
  EXPECT_TRUE(r.written) << r.message.ToUtf8();
  const std::string question = CStr().LoadString(IDS_PDF_TALL_HEADER).ToUtf8();
  int asked = 0;
  for (const auto& s : *log.shown) asked += s.text == question;
  EXPECT_EQ(asked, 1) << model.GetPagesBegin()->get()->GetHeader()->GetRect().Height();

  plat::RemoveFile(pdf);
  log.shown->clear();
  log.answers->push_back(2);  // Cancel
  r = ExportReportPdf(model, pdf, frame);
  EXPECT_FALSE(r.written);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(log.shown->size(), 1u);  // the question, and nothing after it
  EXPECT_FALSE(printtest::Exists(pdf));
}

TEST_F(PdfExportTest, FailuresAreSaidAndLeaveAnExistingFileAsItWas) {
  CReportModel model(CStr(u"Report"));
  printtest::AddTablePage(model, CStr(u"Isotherm"), 10);
  const std::string pdf = dir.File("kept.pdf");
  const std::string before = "%PDF-1.4 an older report\n";
  ASSERT_EQ(plat::WriteFileAtomic(pdf, before), 0);

  // The library renamed away: message 3005, PDF not offered, nothing written.
  SetPdfLibraryPathForTests(GetPdfLibraryPath() + ".renamed");
  EXPECT_FALSE(PdfLibraryFileExists());
  SPdfExportResult r = ExportReportPdf(model, pdf, frame);
  EXPECT_FALSE(r.written);
  EXPECT_TRUE(Said("libzadpdf.so could not be loaded"));
  EXPECT_EQ(printtest::ReadAll(pdf), before);
  SetPdfLibraryPathForTests(std::string());
  EXPECT_TRUE(PdfLibraryFileExists());
  EXPECT_TRUE(IsPdfLibraryPresent());  // the destination editors offer PDF

  // A document without pages is no silent success.
  CReportModel empty(CStr(u"Empty"));
  r = ExportReportPdf(empty, pdf, frame);
  EXPECT_FALSE(r.written);
  EXPECT_TRUE(Said("no page to write"));
  EXPECT_EQ(printtest::ReadAll(pdf), before);

  // A target that is a folder: the save goes to the temporary file, the
  // rename fails, the folder stays and no temporary is left behind.
  const std::string folder = dir.File("inplace.pdf");
  ASSERT_EQ(plat::MakeDir(folder), 0);
  r = ExportReportPdf(model, folder, frame);
  EXPECT_FALSE(r.written);
  EXPECT_TRUE(Said("inplace.pdf could not be written"));
  std::vector<std::string> names;
  plat::ListDir(dir.Path(), names);
  for (const std::string& n : names) EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
  EXPECT_EQ(printtest::ReadAll(pdf), before);
}

TEST_F(PdfExportTest, TheFileCarriesTheTitleSearchableWordsAndOnePageNumberLinePerPage) {
  // Enough rows for more than ten printed pages: "Page 10 of 13" is wider
  // than the page-number column.
  CReportModel model(CStr(u"Differential Pore Volume Report"));
  printtest::AddTablePage(model, CStr(u"Differential fit"), 700);
  const std::string pdf = dir.File("many.pdf");
  const SPdfExportResult r = ExportReportPdf(model, pdf, frame);
  ASSERT_TRUE(r.written) << r.message.ToUtf8();
  ASSERT_GT(r.pages, 10);

  const std::string info = RunTool("pdfinfo " + printtest::Quoted(pdf)).out;
  const size_t title = info.find("Title:");
  ASSERT_NE(title, std::string::npos) << info;
  const std::string titleLine = info.substr(title, info.find('\n', title) - title);
  EXPECT_NE(titleLine.find("Differential Pore Volume Report"), std::string::npos) << info;
  const std::string q = printtest::Quoted(pdf);
  for (int page = 1; page <= r.pages; ++page) {
    const std::string text =
        RunTool("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " " + q + " -").out;
    const std::string line = "Page " + std::to_string(page) + " of " + std::to_string(r.pages);
    EXPECT_NE(text.find(line), std::string::npos) << text.substr(0, 400);
    if (page == 1) {
      // Words as typed, not ligature characters.
      EXPECT_NE(text.find("Table of Differential fit"), std::string::npos) << text.substr(0, 400);
      EXPECT_EQ(text.find("\xEF\xAC"), std::string::npos) << text.substr(0, 400);
    }
  }
}

// A file-size limit that strikes while the PDF is written, at its start, in
// its middle or just before its trailer: the export fails with its message
// and the older PDF keeps every byte, with no temporary left beside it.
TEST_F(PdfExportTest, AWriteCutShortByAFileSizeLimitKeepsTheOldPdf) {
  CReportModel model(CStr(u"Report"));
  printtest::AddTablePage(model, CStr(u"Isotherm"), 40);
  const std::string pdf = dir.File("kept.pdf");
  ASSERT_TRUE(ExportReportPdf(model, pdf, frame).written);
  const std::string before = printtest::ReadAll(pdf);
  ASSERT_TRUE(plat::IsWholePdfFile(pdf));
  const size_t whole = before.size();
  ASSERT_GT(whole, 2000u);

  CReportModel other(CStr(u"Report"));
  printtest::AddTablePage(other, CStr(u"Isotherm"), 60);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, SIG_IGN);
  for (const size_t limit : {size_t{600}, whole / 2, whole - 8}) {
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(limit);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const SPdfExportResult r = ExportReportPdf(other, pdf, frame);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(r.written) << limit;
    EXPECT_TRUE(Said("kept.pdf could not be written")) << limit;
    EXPECT_TRUE(printtest::ReadAll(pdf) == before) << "limit " << limit;
    std::vector<std::string> names;
    plat::ListDir(dir.Path(), names);
    for (const std::string& n : names) EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
  }
  std::signal(SIGXFSZ, SIG_DFL);
  // Without the limit the same export replaces the file.
  EXPECT_TRUE(ExportReportPdf(other, pdf, frame).written);
  EXPECT_TRUE(plat::IsWholePdfFile(pdf));
  EXPECT_FALSE(printtest::ReadAll(pdf) == before);
}

// A graph page printed to PDF and read back: the tick labels carry the
// program locale's marks, as its tables do: "," between groups and "."
// before decimals on a decimal-point desktop, "." and "," on a decimal-comma
// one (a zero tick of the exponent form reads plainly 0 on both).
TEST_F(PdfExportTest, GraphTickLabelsPrintWithTheLocalesMarks) {
  const auto printed = [&](const std::string& name) {
    CReportModel model(CStr(u"Graph Report"));
    auto page = model.AddPage(CStr(u"Plot"));
    CReportGraphData* g = page->AddGraph(nullptr, 75, 775);
    g->AddAxis(0, 0, CStr(u"Pressure (mmHg)"))->SetScale(true, false, false, 1000, 1002);
    g->AddAxis(2, 2, CStr(u"Signal (A)"))->SetScale(true, false, false, 0, 4e-10);
    CReportGraphCurve* c = g->AddCurve(CStr(u"Signal"), 0, 2, 0);
    const double xs[] = {1000.25, 1001, 1001.75}, ys[] = {0.5e-10, 2e-10, 3.5e-10};
    c->SetXYValues(xs, ys, 3);
    const std::string pdf = dir.File(name);
    const SPdfExportResult r = ExportReportPdf(model, pdf, frame);
    EXPECT_TRUE(r.written) << r.message.ToUtf8();
    return RunTool("pdftotext -raw " + printtest::Quoted(pdf) + " -").out;
  };
  const std::string plain = printed("point.pdf");
  std::string comma;
  {
    CGermanDesktop german;
    if (!german.Ready()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    comma = printed("comma.pdf");
  }
  const struct {
    const std::string& text;
    std::vector<const char*> shown, notShown;
  } runs[] = {{plain, {"1,000.5", "1,001.0", "1,002.0", "2 x 10", "-10"}, {"1.000,5", "1.001,0"}},
              {comma, {"1.000,5", "1.001,0", "1.002,0", "2 x 10", "-10"}, {"1,000.5", "1,001.0"}}};
  for (const auto& run : runs) {
    for (const char* want : run.shown) EXPECT_NE(run.text.find(want), std::string::npos) << want << "\n" << run.text;
    EXPECT_EQ(run.text.find("0 x 10"), std::string::npos) << run.text;
    for (const char* other : run.notShown) EXPECT_EQ(run.text.find(other), std::string::npos) << other << "\n" << run.text;
  }
}
