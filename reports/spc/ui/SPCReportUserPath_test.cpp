// The user's path through an SPC document, offscreen: five sample files and
// two variables chosen in the editor, a control chart with its centre line
// and 3-sigma limits, a regression page and the tabular report, shown on the
// screen and written as PDF (read back with pdftotext) and as a spreadsheet
// (read back with python3-xlrd).
#include <gtest/gtest.h>

#include <cmath>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSelectorInfo.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/testing/TestRecords.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/QdFormDialog.h"
#include "forms/QdListField.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/output/ReportModelView.h"
#include "reports/output/ReportFrameRegistry.h"
#include "reports/output/ReportModelFrame.h"
#include "reports/output/ReportPrintTestSupport.h"
#include "reports/spc/testing/SPCReportFixture.h"
#include "reports/spc/ui/SPCGraphSetEditor.h"
#include "reports/spc/ui/SPCReportOptEditor.h"
#include "reports/spc/ui/SPCTabularEditor.h"
#include "services/ui/FileListSelector.h"

using plat::testing::UiHarness;
using spcreporttest::CTestSPCOpt;

namespace {

class CUserPathEditor : public CSPCReportOptEditor {
 public:
  using CSPCReportOptEditor::CSPCReportOptEditor;
  // The family's variables dialog, answered: area (100) and volume (101).
  int OnEditVariables(zEvent*) override {
    auto* o = static_cast<CTestSPCOpt*>(GetSPCOptions());
    o->AddVariable(100);
    o->AddVariable(101);
    AfterVariablesEdited();
    return 0;
  }
};

class SPCUserPath : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    plat::EnsureGuiApplication();
    GetDocumentShell().SetAppFlag(CReportTypeBase::kSpcFlag);
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    fs->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo"), 2));
    CFileManager::Get()->SetAttributeDescs({CFAttrDesc(0, CStr(u"Zadoravo"))});
    plat::MakeDir(dir.File("samples"));
    plat::MakeDir(dir.File("out"));
    CFileSpec folder;
    folder.SetFolder(CFileSpec::FromNative(dir.File("samples")).GetFullPath());
    fs->GetDirectoryInfo(DIRKIND_SAMPLE).SetDirectory(folder.GetFolder());
    main.Create(u"zadoravo", {0, 0, 1000, 760});
    plat::SetMainWindow(&main);
    CDocumentContainer::SetPageProvider([this](CDocumentContainer& c, CCoordSubset&, int, int) {
      page = new CUserPathEditor(CSPCReportOptEditor::IDD_SPC_OPTIONS, opt, &c);
      return page->Exists();
    });
    opt = new CTestSPCOpt(CFileSpec::FromNative(dir.File("Quality.SPC")));
    // Areas 10 to 14 m2/g and volumes 2 x area + 1, one day apart.
    const double areas[] = {10, 12, 14, 11, 13};
    for (int i = 0; i < 5; ++i) {
      const std::string stem = std::string("lot") + char('1' + i);
      Sample(stem);
      opt->samples[stem] = {CStr::FromUtf8("Batch " + stem), 1700000000 + i * 86400,
                            {{100, areas[i]}, {101, 2 * areas[i] + 1}}};
    }
    container = std::make_unique<CDocumentContainer>(opt, true);
    ASSERT_TRUE(container->Create({0, 0, 760, 640}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
    ASSERT_NE(nullptr, page);
  }
  void TearDown() override {
    CloseAllReportFrames();
    ui.Process();
    container.reset();
    CSPCGraphSetEditor::SetControlDataRunner(nullptr);
    CDocumentContainer::SetPageProvider(nullptr);
    plat::SetMainWindow(nullptr);
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  void Sample(const std::string& stem) {
    CFileSpec p = CFileSpec::FromNative(dir.File("samples/" + stem + ".SMP"));
    CSubsetFile f(p, CHrxKey(0, p), CSubsetFile::kCreate);
    f.SetAttribute(FATTR_APP_NAME, CStr(u"Zadoravo"));
    f.SetAttribute(FATTR_SAMPLE_ID, CStr::FromUtf8(stem));
    f.SetAttribute(FATTR_STATUS, CStr(u"2"));
    doctest::CBlobRecord r(300, "x");
    f.WriteSubset(r);
    f.Flush();
  }
  int LineOf(uint16_t listIndex) {
    auto* list = page->GetReportListField();
    for (int i = 0; i < list->GetCount(); ++i)
      if (list->GetItemData(i) == listIndex) return i;
    return -1;
  }
  void Tick(uint16_t listIndex) {
    plat::SimulateListClick(*page->GetReportListField(), LineOf(listIndex));
    plat::SimulateListCheckToggle(*page->GetReportListField(), LineOf(listIndex));
  }
  template <class T>
  T* OpenReportOptions(uint16_t listIndex) {
    plat::SimulateListClick(*page->GetReportListField(), LineOf(listIndex));
    ui.Click(*page, CROBaseEditor::IDC_EDIT_REPORT);
    ui.Process();
    // The page that edits this report type.
    CDataContainer* report = opt->GetReports().GetAt(listIndex);
    for (int i = 0; i < container->GetChildCount(); ++i) {
      CContainer* c = container->GetChild(i);
      for (CQdEditor* p : c ? c->GetPages() : std::vector<CQdEditor*>())
        if (p->GetEditedObject() == report) return dynamic_cast<T*>(p);
    }
    return nullptr;
  }
  void Generate(uint16_t kind, uint16_t type) {
    CReportDest& dest = opt->GetDefaultDestination();
    dest.kind = kind;
    dest.exportType = type;
    dest.SetFileSpec(CFileSpec::FromNative(dir.File("out/*.PDF")));
    ui.Click(*page, CSPCReportOptEditor::IDC_GENERATE);
    ui.Process();
  }

  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
  plat::MainFrame main;
  UiHarness ui;
  CTestSPCOpt* opt = nullptr;  // the container's
  std::unique_ptr<CDocumentContainer> container;
  CUserPathEditor* page = nullptr;
};

}  // namespace

TEST_F(SPCUserPath, FiveSamplesTwoVariablesOnScreenPdfAndSpreadsheet) {
  ui.Click(*page, CSPCReportOptEditor::IDC_EDIT_VARIABLES);
  // The sample files: the whole folder of five.
  ui.OnNextModal([this](plat::Dialog& d) {
    ui.Show(d);
    if (ui.Check(d, IDC_FLIST_SEVERAL) != 1) ui.Click(d, IDC_FLIST_SEVERAL);
    auto* sel = dynamic_cast<CFileListSelector*>(&d);
    ASSERT_TRUE(sel);
    for (int i = 0; i < sel->GetList().GetItemCount(); ++i) sel->GetList().SetItemSelected(i, true);
    ui.Click(d, IDC_FLIST_ADD);
    ui.Click(d, kAcceptButtonId);
  });
  ui.Click(*page, CSPCReportOptEditor::IDC_SAMPLE_FILES);
  ui.Process();
  ASSERT_EQ(opt->GetSampleList().GetFiles().size(), 5u);
  ASSERT_TRUE(ui.IsEnabled(*page, CSPCReportOptEditor::IDC_GENERATE));

  // Graph set 1: a control chart of the area, centre at the mean, 3 sigma.
  auto* chart = OpenReportOptions<CSPCGraphSetEditor>(1);
  ASSERT_TRUE(chart);
  ui.Click(*chart, CSPCGraphSetEditor::IDC_CONTROL_CHART);
  ui.SelectListItem(*chart, CSPCGraphSetEditor::kYVariable[0], 1);
  ui.Click(*chart, CSPCGraphSetEditor::IDC_SORT_FIRST + 1);  // file order
  CSPCGraphSetEditor::SetControlDataRunner([](CSPCControlDataEdit& dlg) {
    dlg.GetData().SetCenterKind(CSPCControlData::kCenterMean);
    dlg.GetData().SetLimitKind(CSPCControlData::kLimitSigma);
    dlg.GetData().SetSigmaMultiple(3);
    return true;
  });
  ui.Click(*chart, CSPCGraphSetEditor::kControlButton[0]);
  chart->SaveFields();
  // Graph set 2: the volume against the area.
  auto* regression = OpenReportOptions<CSPCGraphSetEditor>(2);
  ASSERT_TRUE(regression);
  ui.SelectListItem(*regression, CSPCGraphSetEditor::IDC_X_VARIABLE, 1);
  ui.SelectListItem(*regression, CSPCGraphSetEditor::kYVariable[0], 2);
  regression->SaveFields();
  // The table of both.
  auto* table = OpenReportOptions<CSPCTabularEditor>(0);
  ASSERT_TRUE(table);
  for (int i = 0; i < 2; ++i) {
    plat::SimulateListClick(*table->GetVariableList(), i);
    plat::SimulateListCheckToggle(*table->GetVariableList(), i);
  }
  container->ShowPage(0);
  for (uint16_t i : {0, 1, 2}) Tick(i);
  ASSERT_EQ(opt->CountSelectedReports(), 3);
  EXPECT_EQ(opt->GraphSet(1)->GetDisplayName().ToUtf8(), "Var 100");
  EXPECT_EQ(opt->GraphSet(2)->GetDisplayName().ToUtf8(), "Var 101 vs. Var 100");
  ui.Process();
  EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("spc-editor.png")));

  // On the screen: one report frame of three pages. The records it computes
  // are kept by a document that does not recalculate, so it is modified.
  opt->SetRecalculateAlways(false);
  page->SetModified(false);
  ASSERT_EQ(opt->GetData().GetCount(), 0u);
  Generate(CReportDest::kScreen, CReportDest::kPdf);
  EXPECT_EQ(opt->GetData().GetCount(), 5u);
  EXPECT_TRUE(page->IsModified());
  ASSERT_EQ(GetReportFrames().size(), 1u);
  CReportModelFrame& frame = *GetReportFrames().back();
  CReportModelView* view = frame.GetView();
  ASSERT_TRUE(view);
  ASSERT_EQ(view->GetModel()->GetPageCount(), 3u);
  EXPECT_TRUE(ui.Grab(frame, UiHarness::OutputPath("spc-report-table.png")));
  // The control chart page: one curve, its centre line and two limits.
  CReportPageData* chartPage = (view->GetModel()->GetPagesBegin() + 1)->get();
  view->ShowPage(chartPage);
  frame.MoveWindow({0, 0, 900, 900});
  ui.Process();
  EXPECT_TRUE(ui.Grab(frame, UiHarness::OutputPath("spc-report-chart.png")));
  const CReportGraphData* g = nullptr;
  for (size_t i = 0; i < chartPage->GetItemCount() && !g; ++i) g = dynamic_cast<CReportGraphData*>(chartPage->GetItem(i));
  ASSERT_TRUE(g);
  ASSERT_EQ(g->GetLines().size(), 3u);
  EXPECT_DOUBLE_EQ(g->GetLines()[0]->GetPolynomial().Evaluate(0), 12);
  EXPECT_NEAR(g->GetLines()[1]->GetPolynomial().Evaluate(0), 12 + 3 * std::sqrt(2.5), 1e-9);
  EXPECT_NEAR(g->GetLines()[2]->GetPolynomial().Evaluate(0), 12 - 3 * std::sqrt(2.5), 1e-9);
  EXPECT_TRUE(ui.Unscripted().empty());

  // As PDF: the statistics of both graphs and the table's rows.
  Generate(CReportDest::kFile, CReportDest::kPdf);
  const std::string pdf = dir.File("out/SPC.PDF");
  ASSERT_TRUE(printtest::Exists(pdf));
  const std::string text = printtest::RunTool("pdftotext -layout " + printtest::Quoted(pdf) + " -").out;
  // Mean 12, sigma sqrt(2.5) = 1.58114, cv 0.131762; slope 2, intercept 1, r 1.
  for (const char* s : {"Mean: 12", "Standard deviation: 1.58114", "CV: 0.131762", "N: 5",
                        "Slope: 2", "Intercept: 1", "Correlation", "Batch lot1", "Batch lot5",
                        "lot3.SMP"})
    EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;

  // As a spreadsheet: the table's values.
  Generate(CReportDest::kFile, CReportDest::kSpreadsheet);
  const std::string xls = dir.File("out/SPC.XLS");
  ASSERT_TRUE(printtest::Exists(xls));
  const std::string cells =
      printtest::RunTool("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                         "for s in b.sheets():\n  for r in range(s.nrows):\n    print('|'.join(str(c.value) for c in "
                         "s.row(r)))\" " +
                         printtest::Quoted(xls))
          .out;
  EXPECT_NE(cells.find("Batch lot2"), std::string::npos) << cells;
  EXPECT_NE(cells.find("25"), std::string::npos) << cells;  // the volume of lot 2
}
