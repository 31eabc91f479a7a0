#include "chemi/static/reports/ui/ChemiIsothermInteractive.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <string>

#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemStatReportTypes.h"
#include "chemi/static/reports/ChemiIsothermReport.h"
#include "chemi/static/reports/testing/ChemStatReportSample.h"
#include "chemi/static/reports/ui/ChemStatInteractivePage.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/ControlAutomation.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportListBase.h"
#include "services/IniSettings.h"

using statchemreporttest::CReportSample;

namespace {

// The editors of the fixture's window go before the sample of the test does,
// as a document window's pages go before its record.
struct SPagesGoFirst {
  CContainer& frame;
  ~SPagesGoFirst() {
    if (frame.Exists()) frame.DestroyWindow();
  }
};

struct ChemiIsothermInteractive : ::testing::Test {
  CHrxHub hub;
  plat::testing::UiHarness ui;
  plat::MainFrame main;
  CContainer frame;
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;

  void SetUp() override {
    ResetLogFrontEndForTests();
    plat::EnsureGuiApplication();
    ASSERT_TRUE(main.Create(u"zadoravo", {0, 0, 1400, 1000}));
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 1200, 800}, &main);
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(CReportSample::kTypeId, CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterChemStatReportTypes(*fs, CFileSpec::FromNative(dir.File("default.SMP"))));
    GetDocumentShell().SetAppFlag(CReportTypeBase::kChemStatFlag);
    InstallChemiIsothermInteractiveEditor();
  }
  void TearDown() override {
    plat::SetMainWindow(nullptr);
    GetDocumentShell().ClearAppFlag(CReportTypeBase::kChemStatFlag);
    CChemiIsothermInteractive::SetFreeSpaceFileChooser({});
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }

  static CChemiIsothermReport* Isotherm(CReportSample& s) {
    return dynamic_cast<CChemiIsothermReport*>(s.options->GetReportList()->FindById(CChemiIsothermReport::kListId));
  }
  // Opens the editor as the sample's window opens it.
  CChemStatInteractivePage* Open(CReportSample& s) {
    CChemiIsothermReport* iso = Isotherm(s);
    if (!iso) return nullptr;
    auto gen = std::make_shared<CChemStatReportGen>(s, nullptr);
    if (iso->OpenInteractiveEditor(&frame, iso, gen, 0) != 1) return nullptr;
    ui.Show(main);
    frame.ShowWindow(true);
    for (int i = 0; i < 3; ++i) ui.Process();
    for (CQdEditor* p : frame.GetPages())
      if (auto* page = dynamic_cast<CChemStatInteractivePage*>(p)) return page;
    return nullptr;
  }
  static CChemiIsothermInteractive* Editor(CChemStatInteractivePage* page) {
    return page ? dynamic_cast<CChemiIsothermInteractive*>(page->GetInteractive()) : nullptr;
  }
  bool Type(CChemStatInteractivePage& page, int id, const char16_t* text) {
    plat::Window* w = ui.Control(page, id);
    const bool ok = w && plat::TypeAsUser(*w, text);
    ui.Process();
    return ok;
  }
  static std::vector<double> Ys(CReportGraphData* g, size_t curve) {
    if (!g || g->GetCurves().size() <= curve) return {};
    return g->GetCurve(curve)->GetYData()->GetNumbers();
  }
  // What a report run of the sample as it stands now computes.
  static std::vector<double> FreshUptakes(CReportSample& s) {
    CChemStatReportGen gen(s, nullptr);
    std::vector<double> out;
    if (const CChemStatDataSet* set = gen.GetAt(0))
      for (uint16_t r = 0; r < set->GetTable(CAD::kFirst).GetCount(); ++r)
        out.push_back(set->GetTable(CAD::kFirst).GetRow(r).Value(4));
    return out;
  }
};

void ExpectNear(const std::vector<double>& a, const std::vector<double>& b, const char* what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-9 * (1 + std::abs(b[i]))) << what << " " << i;
}

}  // namespace

// The sample mass and the entered free space typed into the editor go into
// the sample at once, and both graphs show the isotherm a report run of the
// sample as it now stands computes; choosing the analysis's own free space,
// which was never measured, marks the quantity axis as lacking it.
TEST_F(ChemiIsothermInteractive, MassAndFreeSpaceEditsRecomputeBothGraphs) {
  CReportSample s(CFileSpec::FromNative(dir.File("a.SMP")), HRX_EDIT);
  SPagesGoFirst pagesFirst{frame};
  s.SetPoints({{5, 0.70}, {10, 0.72}, {20, 0.74}, {40, 0.78}}, {{0, 0}, {10, 0.12}, {20, 0.14}, {40, 0.18}});
  CChemStatInteractivePage* page = Open(s);
  CChemiIsothermInteractive* editor = Editor(page);
  ASSERT_TRUE(editor);
  EXPECT_EQ(ui.Control(*page, CChemiIsothermInteractive::IDC_SECOND_ENTERED), nullptr) << "one entered value";
  CReportGraphData* lin = editor->GetLinearGraph();
  CReportGraphData* log = editor->GetLogGraph();
  ASSERT_TRUE(lin && log);
  ASSERT_EQ(lin->GetCurves().size(), 2u) << "first and repeat of the one data set";
  EXPECT_TRUE(lin->GetAxis(1)->IsLinear());
  EXPECT_FALSE(log->GetAxis(1)->IsLinear());
  ExpectNear(Ys(lin, 0), {0.70, 0.72, 0.74, 0.78}, "1 g, no free space");
  EXPECT_EQ(Ys(lin, 1).size(), 3u) << "the repeat point at zero pressure is not drawn";
  ExpectNear(Ys(log, 0), Ys(lin, 0), "log graph");

  ASSERT_TRUE(Type(*page, CChemiIsothermInteractive::IDC_MASS, u"2"));
  EXPECT_DOUBLE_EQ(s.info->GetSampleMass().GetValue(), 2.0);
  ExpectNear(Ys(lin, 0), {0.35, 0.36, 0.37, 0.39}, "per gram of the new mass");
  ExpectNear(Ys(log, 1), {0.06, 0.07, 0.09}, "the repeat isotherm too");
  EXPECT_TRUE(page->IsModified());

  const std::vector<double> before = Ys(lin, 0);
  ASSERT_TRUE(Type(*page, CChemiIsothermInteractive::IDC_FIRST_ENTERED, u"3"));
  EXPECT_GT(s.data->GetFreeSpace().GetColdFreeSpace().GetValue(), 0);
  EXPECT_NE(Ys(lin, 0), before);
  ExpectNear(Ys(lin, 0), FreshUptakes(s), "as a report run computes it");

  // The analysis's own value: none was measured.
  ASSERT_TRUE(ui.IsEnabled(*page, CChemiIsothermInteractive::IDC_CHOICE_OWN));
  EXPECT_EQ(CStr(ui.Text(*page, CChemiIsothermInteractive::IDC_CHOICE_OWN)), CStr(13184u));
  ui.Click(*page, CChemiIsothermInteractive::IDC_CHOICE_OWN);
  ui.Process();
  EXPECT_EQ(s.data->GetFreeSpace().GetMethod(), CChemStatCollFreespace::kMeasured);
  EXPECT_FALSE(ui.IsEnabled(*page, CChemiIsothermInteractive::IDC_FIRST_ENTERED));
  EXPECT_EQ(lin->GetAxis(2)->GetTitle().GetText(), CStr(13214u)) << "quantity without free space";
}

// An instrument that measures a warm free space too gets form 13078 with
// two values of each kind; a stored choice the form does not know becomes
// the analysis's own; measured data offer no import.
TEST_F(ChemiIsothermInteractive, TwoFreeSpacesOnTheirOwnForm) {
  CReportSample s(CFileSpec::FromNative(dir.File("b.SMP")), HRX_EDIT);
  SPagesGoFirst pagesFirst{frame};
  s.SetPoints({{5, 0.70}, {10, 0.72}}, {});
  s.SetSubsetOptions({{CollectedData::kOptWarmFreeSpace, true}});
  s.data->GetFreeSpace().SetMethod(7);
  s.data->GetFreeSpace().SetColdFreeSpace(1.25, 2);
  CChemStatInteractivePage* page = Open(s);
  ASSERT_TRUE(Editor(page));
  EXPECT_EQ(s.data->GetFreeSpace().GetMethod(), CChemStatCollFreespace::kMeasured);
  EXPECT_NE(ui.Control(*page, CChemiIsothermInteractive::IDC_SECOND_ENTERED), nullptr) << "form 13078";
  const CStr first(ui.Text(*page, CChemiIsothermInteractive::IDC_FIRST_OWN));
  EXPECT_EQ(first.Find(CStr(13448u) + CStr(u": ")), 0) << first;
  EXPECT_FALSE(ui.IsVisible(*page, CChemiIsothermInteractive::IDC_IMPORT_FIRST));
  EXPECT_TRUE(ui.IsVisible(*page, CChemiIsothermInteractive::IDC_TEMPERATURE_TEXT));
}

// Entered data (status 4) cannot use the analysis's own free space and
// offer the imports, which take the first number of a text file; a file
// without one changes nothing.
TEST_F(ChemiIsothermInteractive, EnteredDataImportTheirFreeSpace) {
  CReportSample s(CFileSpec::FromNative(dir.File("c.SMP")), HRX_EDIT);
  SPagesGoFirst pagesFirst{frame};
  s.SetPoints({{5, 0.70}, {10, 0.72}}, {});
  s.SetStatus(CChemiIsothermInteractive::kEnteredStatus);
  CChemStatInteractivePage* page = Open(s);
  CChemiIsothermInteractive* editor = Editor(page);
  ASSERT_TRUE(editor);
  EXPECT_FALSE(ui.IsEnabled(*page, CChemiIsothermInteractive::IDC_CHOICE_OWN));
  EXPECT_TRUE(ui.IsVisible(*page, CChemiIsothermInteractive::IDC_IMPORT_FIRST));
  EXPECT_TRUE(ui.IsVisible(*page, CChemiIsothermInteractive::IDC_TEMPERATURE));

  const std::string good = dir.File("fs.TXT"), bad = dir.File("none.TXT");
  std::ofstream(good) << "Free space: 2,5 cm3\n";
  std::ofstream(bad) << "no value here\n";
  const std::vector<double> before = Ys(editor->GetLinearGraph(), 0);
  std::string answer = bad;
  CChemiIsothermInteractive::SetFreeSpaceFileChooser([&answer](CFileSpec& f) {
    f = CFileSpec::FromNative(answer);
    return true;
  });
  {
    CLogQuietScope quiet;
    EXPECT_FALSE(editor->ImportFreeSpace(0));
  }
  EXPECT_DOUBLE_EQ(s.data->GetFreeSpace().ColdEnteredMember().GetValue(), 0) << "a failed import changes nothing";
  answer = good;
  ui.Click(*page, CChemiIsothermInteractive::IDC_IMPORT_FIRST);
  ui.Process();
  EXPECT_DOUBLE_EQ(s.data->GetFreeSpace().ColdEnteredMember().GetValue(), 2.5);
  EXPECT_NE(Ys(editor->GetLinearGraph(), 0), before) << "the imported value is used at once";
  ExpectNear(Ys(editor->GetLinearGraph(), 0), FreshUptakes(s), "as a report run computes it");
}

namespace {

std::vector<std::string> ColumnTexts(CReportStdTable* table, uint16_t column) {
  std::vector<std::string> out;
  if (!table || column >= table->GetColumnCount()) return out;
  for (const CFormattedText& t : table->GetColumn(column)->GetData()->GetTexts()) out.push_back(t.GetText().ToUtf8());
  return out;
}

}  // namespace

// The free space's source file shows beside the values; the conditions
// page follows every edit of an analysed sample, and for entered data keeps
// what it showed when the editor opened.
void CheckSourceAndConditionsPage(ChemiIsothermInteractive& t, bool entered) {
  CReportSample s(CFileSpec::FromNative(t.dir.File("s.SMP")), HRX_EDIT);
  SPagesGoFirst pagesFirst{t.frame};
  s.conditions->analysisAdsorptive->Data().referenceFluid = CStr(u"/data/H2.ADP");
  s.data->InitFromAnalysisConditions(0, 0, 0, CCompressibilityDataContainer());
  s.SetPoints({{5, 0.70}, {10, 0.72}}, {});
  if (entered) s.SetStatus(CChemiIsothermInteractive::kEnteredStatus);
  CChemStatInteractivePage* page = t.Open(s);
  CChemiIsothermInteractive* editor = ChemiIsothermInteractive::Editor(page);
  ASSERT_TRUE(editor);
  EXPECT_EQ(CStr(t.ui.Text(*page, CChemiIsothermInteractive::IDC_SOURCE_FILE)), CStr(u"/data/H2.ADP"));
  const std::vector<std::string> before = ColumnTexts(editor->GetSecondTable(), 2);
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(t.Type(*page, CChemiIsothermInteractive::IDC_MASS, u"0.5"));
  const std::vector<std::string> after = ColumnTexts(editor->GetSecondTable(), 2);
  if (entered) EXPECT_EQ(after, before);
  else EXPECT_NE(after, before);
}

TEST_F(ChemiIsothermInteractive, AnalysedSampleSourceFileAndConditionsPage) { CheckSourceAndConditionsPage(*this, false); }

TEST_F(ChemiIsothermInteractive, EnteredDataSourceFileAndConditionsPage) { CheckSourceAndConditionsPage(*this, true); }

// A free-space file is read the same under the user's decimal comma as in
// the C locale: a point or a comma as its mark, the first whole number.
TEST(ChemiIsothermFreeSpaceFile, ReadsAlikeUnderADecimalCommaLocale) {
  plat::testing::TempDir dir;
  const struct {
    const char* text;
    bool reads;
    double value;
  } cases[] = {{"Free space: 12.75 cm3\n", true, 12.75}, {"Free space: 12,75 cm3\n", true, 12.75},
               {"12.5e-1\n", true, 1.25},                {"value: none\n", false, 0}};
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    if (!std::setlocale(LC_ALL, locale)) continue;
    SCOPED_TRACE(locale);
    for (const auto& c : cases) {
      const std::string path = dir.File("fs.TXT");
      std::ofstream(path) << c.text;
      double v = -1;
      EXPECT_EQ(CChemiIsothermInteractive::ReadFreeSpaceFile(CFileSpec::FromNative(path), v), c.reads) << c.text;
      EXPECT_EQ(v, c.reads ? c.value : -1) << c.text;
    }
  }
  std::setlocale(LC_ALL, saved.c_str());
}
