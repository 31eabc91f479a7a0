#include "chemi/static/reports/ui/ChemStatAnalysisInteractive.h"

#include <gtest/gtest.h>

#include "chemi/static/reports/ChemStatAnalysisReportType.h"
#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemStatReportTypes.h"
#include "chemi/static/reports/ChemiIsothermReport.h"
#include "chemi/static/reports/testing/ChemStatReportSample.h"
#include "core/AdsorptionQuantities.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "models/ReportGraphLine.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"
#include "services/IniSettings.h"

using statchemreporttest::CReportSample;

namespace {

struct ChemiAnalysisInteractive : ::testing::Test {
  plat::testing::UiHarness ui;
  plat::MainFrame frame;
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
  std::unique_ptr<CIniSettings> ini;
  int modified = 0;

  void SetUp() override {
    ResetLogFrontEndForTests();
    ASSERT_TRUE(frame.Create(u"editor"));
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(CReportSample::kTypeId, CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterChemStatReportTypes(*fs, CFileSpec::FromNative(dir.File("default.SMP"))));
    GetDocumentShell().SetAppFlag(CReportTypeBase::kChemStatFlag);
    ini = std::make_unique<CIniSettings>(CFileSpec(CStr::FromUtf8(dir.File("zad.ini"))));
  }
  void TearDown() override {
    frame.DestroyWindow();
    GetDocumentShell().ClearAppFlag(CReportTypeBase::kChemStatFlag);
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  static size_t Rows(CReportOptionsTable* t) {
    CReportTableData* item = t ? t->GetItem() : nullptr;
    return item && item->GetColumnCount() > 0 ? item->GetColumn(0)->GetData()->GetCount() : 0;
  }
};

double LineSlope(const CReportGraphCurve& c) {
  const CNumFitState& f = c.GetFitLine()->GetPolynomial();
  return f.Evaluate(2) - f.Evaluate(1);
}

}  // namespace

// The analysis graph's dragged range is the fit range alone: the first
// range stays, the fit takes the points inside, a range past the pressure
// format's limits is held to them, and the results follow their boxes.
TEST_F(ChemiAnalysisInteractive, DraggedRangeIsTheFitRange) {
  CReportSample s(CFileSpec::FromNative(dir.File("a.SMP")), HRX_EDIT);
  s.SetPoints({{5, 0.70}, {10, 0.72}, {20, 0.74}, {40, 0.78}, {80, 0.86}},
              {{5, 0.10}, {10, 0.12}, {20, 0.14}, {40, 0.18}, {80, 0.26}});
  auto* sinfelt = dynamic_cast<CChemStatSinfeltReportType*>(s.options->GetReportList()->FindById(1007));
  auto* isotherm = dynamic_cast<CChemiIsothermReport*>(s.options->GetReportList()->FindById(1000));
  ASSERT_TRUE(sinfelt && isotherm);
  sinfelt->firstRange.Set(0, 1000, 0);
  sinfelt->secondRange.Set(0, 1000, 0);
  auto gen = std::make_shared<CChemStatReportGen>(s, nullptr);
  CChemStatInteractiveReport::SHooks hooks;
  hooks.markModified = [this] { ++modified; };
  CChemiAnalysisInteractive editor(&frame, *sinfelt, isotherm, gen, ini.get(), hooks);
  editor.Start();
  ASSERT_TRUE(editor.GetGraphItem(0));
  // One data set, the Sinfelt method: a first and a repeat curve, each with
  // its marked points and its fit line over the measured points.
  CReportGraphData* graph = editor.GetGraphItem(0);
  ASSERT_EQ(graph->GetCurves().size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    const CReportGraphCurve* c = graph->GetCurve(k);
    EXPECT_EQ(c->GetXData()->GetCount(), 5u) << k;
    ASSERT_TRUE(c->GetTwin()) << k;
    ASSERT_TRUE(c->GetFitLine()) << k;
    EXPECT_EQ(c->GetFitLine()->visible, 1) << k;
    EXPECT_NEAR(LineSlope(*c), sinfelt->GetCalc(0).GetRegression(int(k)).Slope(), 1e-9) << k;
  }
  EXPECT_EQ(sinfelt->GetCalc(0).GetPoints(1).size(), 5u);
  const size_t allRows = Rows(editor.GetMainTable());
  EXPECT_GT(allRows, 0u);

  const int before = modified;
  editor.OnRangeChanged(0, true, 50, 8);
  EXPECT_DOUBLE_EQ(sinfelt->secondRange.GetLower(), 8);
  EXPECT_DOUBLE_EQ(sinfelt->secondRange.GetUpper(), 50);
  EXPECT_DOUBLE_EQ(sinfelt->firstRange.GetUpper(), 1000) << "the first range is the isotherm window's";
  EXPECT_EQ(sinfelt->GetCalc(0).GetPoints(1).size(), 3u);
  EXPECT_EQ(modified, before + 1);
  editor.UpdateViews();
  EXPECT_EQ(graph->GetCurves().size(), 2u) << "a refresh fills the curves it has";
  EXPECT_NEAR(LineSlope(*graph->GetCurve(0)), sinfelt->GetCalc(0).GetRegression(0).Slope(), 1e-9)
      << "the line follows the fit range";

  editor.OnRangeChanged(0, true, -50, 1e12);
  EXPECT_DOUBLE_EQ(sinfelt->secondRange.GetLower(), PressureAbsFmt().minimum);
  EXPECT_DOUBLE_EQ(sinfelt->secondRange.GetUpper(), PressureAbsFmt().maximum);

  sinfelt->showFirstResults = 0;
  editor.UpdateViews();
  EXPECT_LT(Rows(editor.GetMainTable()), allRows);
}
