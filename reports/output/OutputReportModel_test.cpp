#include "reports/output/OutputReportModel.h"

#include <gtest/gtest.h>

#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/output/ReportFrameRegistry.h"
#include "reports/output/ReportModelFrame.h"
#include "reports/output/ReportModelView.h"
#include "reports/output/ReportPrintTestSupport.h"

TEST(OutputFileSpec, StemRuleOnPosixPaths) {
  plat::testing::TempDir dir;
  const CFileSpec source = CFileSpec::FromNative(dir.File("Sample 7.SMP"));
  struct Case {
    const char* destination;
    uint16_t type;
    const char* source;
    const char* want;
  };
  for (Case c : {
           // "*" stands for the source's stem; the type sets the extension.
           Case{"*.PDF", 3, "Sample 7.SMP", "Sample 7.PDF"},
           Case{"Run*", 4, "S1.SMP", "RunS1.TXT"},
           // What follows the "*" is dropped.
           Case{"Run*old.XLS", 1, "S1.SMP", "RunS1.XLS"},
           // A stem without "*" stands as it is, whatever the source.
           Case{"Fixed.PDF", 3, "S1.SMP", "Fixed.PDF"},
           // Type 6 is the page stream; 5 and 0 keep the destination's extension.
           Case{"*.PDF", 6, "S1.SMP", "S1.ECD"},
           Case{"Rep.ECD", 5, "S1.SMP", "Rep.ECD"},
           Case{"Rep.DOC", 0, "S1.SMP", "Rep.DOC"},
       }) {
    CReportDest dest;
    dest.kind = CReportDest::kFile;
    dest.exportType = c.type;
    dest.SetFileSpec(CFileSpec::FromNative(dir.File(c.destination)));
    const CFileSpec out = MakeExportFileSpec(dest, CFileSpec::FromNative(dir.File(c.source)));
    EXPECT_EQ(dir.File(c.want), out.NativePath()) << c.destination << " " << c.type;
  }
  (void)source;
}

TEST(OutputFileSpec, DestinationWithoutFolderWritesBesideTheSource) {
  plat::testing::TempDir dir;
  CReportDest dest;
  dest.kind = CReportDest::kFile;
  dest.exportType = CReportDest::kXml;
  dest.SetFileSpec(CFileSpec(u"*.XML"));
  EXPECT_EQ(dir.File("S1.XML"), MakeExportFileSpec(dest, CFileSpec::FromNative(dir.File("S1.SMP"))).NativePath());
}

TEST(OutputFileSpec, Patterns) {
  const char16_t* want[] = {u"", u"*.XLS", u"*.XML", u"*.PDF", u"*.TXT", u"", u"*.ECD", u""};
  for (uint16_t t = 0; t < 8; ++t) EXPECT_EQ(CStr(want[t]), GetOutputFilePattern(t)) << t;
}

TEST(ReportViewArithmetic, SplitterLayoutAndDrag) {
  // The fraction of the usable height, integer part.
  SSplitLayout l = LayoutSplitter(300, 505, 0.2, true);
  EXPECT_EQ(100, l.split);
  EXPECT_EQ((plat::Rect{0, 0, 300, 100}), l.upper);
  EXPECT_EQ((plat::Rect{0, 104, 300, 505}), l.lower);
  EXPECT_EQ((plat::Rect{0, 100, 300, 105}), l.band);
  // Without a header pane the lower one fills the splitter.
  l = LayoutSplitter(300, 505, 0.2, false);
  EXPECT_EQ((plat::Rect{0, 0, 300, 505}), l.lower);
  // Five pixels or less: split 0, the lower pane from 4.
  l = LayoutSplitter(300, 5, 0.7, true);
  EXPECT_EQ(0, l.split);
  EXPECT_EQ(4, l.lower.top);

  struct Drag {
    double from;
    int dy, height;
    double want;
  };
  for (Drag d : {Drag{0.2, 50, 505, 0.3}, Drag{0.2, -50, 505, 0.1}, Drag{0.5, 900, 505, 1.0},
                 Drag{0.5, -900, 505, 0.0}, Drag{0.4, 50, 5, 0.4}, Drag{0.4, 1, 6, 1.0}})
    EXPECT_DOUBLE_EQ(d.want, DraggedSplitFraction(d.from, d.dy, d.height)) << d.dy << " in " << d.height;
  // The band is 6 pixels with both ends.
  EXPECT_FALSE(IsOnDivider(99, 100));
  EXPECT_TRUE(IsOnDivider(100, 100));
  EXPECT_TRUE(IsOnDivider(105, 100));
  EXPECT_FALSE(IsOnDivider(106, 100));
}

TEST(ReportViewArithmetic, WheelTurns) {
  struct Case {
    int delta, lines;
    int code, count;
  };
  for (Case c : {Case{-120, 3, plat::SB_LINEDOWN, 3}, Case{120, 3, plat::SB_LINEUP, 3}, Case{0, 5, plat::SB_LINEDOWN, 5},
                 Case{60, 0, plat::SB_LINEUP, 3}, Case{240, 3, plat::SB_PAGEUP, 2}, Case{-360, 3, plat::SB_PAGEDOWN, 3},
                 Case{-239, 3, plat::SB_LINEDOWN, 3}}) {
    const SWheelScroll s = WheelScrollFor(c.delta, c.lines);
    EXPECT_EQ(c.code, s.code) << c.delta;
    EXPECT_EQ(c.count, s.count) << c.delta;
  }
}

namespace {

// The pages of a report as the report types make them: a headed table page
// over several printed pages, a page without a header whose text sits over
// a table, and a page of a lone graph under a header.
std::shared_ptr<CReportModel> MixedReport() {
  auto model = std::make_shared<CReportModel>(CStr(u"Report of S1"));
  printtest::AddTablePage(*model, CStr(u"Isotherm"), 150);
  CReportPageData* plain = printtest::AddTablePage(*model, CStr(u"Summary"), 12, false);
  CReportTextData* text = plain->AddText();
  text->SetText(CFormattedText(CStr(u"Single point surface area: 482.7725 m\u00B2/g")));
  text->SetRect({kPageLeft, 120, kPageRight, 150}, false);
  auto graphs = model->AddPage(CStr(u"BET Surface Area Plot"));
  CReportHeaderData* h = graphs->AddHeader();
  h->SetProgramTitle(u"zadoravo");
  h->AddTextPair(u"Report", u"BET Surface Area Plot");
  graphs->AddGraph(h, 75, 775);
  return model;
}

// Every page of the PDF rendered (grey, 40 dots per inch), one after the other.
std::string Rendered(const std::string& pdf) {
  const printtest::SToolRun r = printtest::RunTool("pdftoppm -r 40 -gray " + printtest::Quoted(pdf));
  return r.status == 0 ? r.out : std::string();
}

class FileOutputTest : public printtest::OutputFixture {
 protected:
  void SetUp() override {
    OutputFixture::SetUp();
    plat::SetMainWindow(&frame);
    ui.Show(frame);
  }
  void TearDown() override {
    CloseAllReportFrames();
    ui.Process();
    ui.Process();
    plat::SetMainWindow(nullptr);
    OutputFixture::TearDown();
  }
};

}  // namespace

// A report to a file is written through a hidden report window, which
// closes itself once the message loop runs: the file is the one the report
// window's own save writes, page for page and pixel for pixel, and nothing
// is left in the main window afterwards.
TEST_F(FileOutputTest, AFileDestinationWritesWhatTheReportWindowWritesAndLeavesNoWindow) {
  const std::shared_ptr<CReportModel> model = MixedReport();
  CReportDest screen;
  screen.kind = CReportDest::kScreen;
  OutputReportModel(201, model, screen, CFileSpec::FromNative(dir.File("S1.SMP")));
  ui.Process();
  ASSERT_EQ(1u, GetReportFrames().size());
  ASSERT_TRUE(GetReportFrames()[0]->GetView()->ExportToFile(CFileSpec::FromNative(dir.File("window.PDF"))));
  CloseAllReportFrames();
  ui.Process();
  ui.Process();
  ASSERT_TRUE(GetReportFrames().empty());

  const size_t children = frame.GetChildren().size();
  CReportDest file;
  file.kind = CReportDest::kFile;
  file.exportType = CReportDest::kPdf;
  file.SetFileSpec(CFileSpec::FromNative(dir.File("*.PDF")));
  OutputReportModel(201, model, file, CFileSpec::FromNative(dir.File("S1.SMP")));
  EXPECT_TRUE(frame.IsWindowEnabled()) << "the main window takes input again once the file is written";
  ui.Process();
  ui.Process();
  EXPECT_TRUE(GetReportFrames().empty()) << "the hidden report window has closed itself";
  EXPECT_EQ(children, frame.GetChildren().size());

  const int pages = printtest::PdfPageCount(dir.File("S1.PDF"));
  EXPECT_EQ(5, pages);
  EXPECT_EQ(printtest::PdfPageCount(dir.File("window.PDF")), pages);
  const std::string want = Rendered(dir.File("window.PDF"));
  ASSERT_FALSE(want.empty());
  EXPECT_TRUE(want == Rendered(dir.File("S1.PDF"))) << "the pages differ in their pixels";
  EXPECT_EQ(printtest::RunTool("pdftotext " + printtest::Quoted(dir.File("window.PDF")) + " -").out,
            printtest::RunTool("pdftotext " + printtest::Quoted(dir.File("S1.PDF")) + " -").out);
}
