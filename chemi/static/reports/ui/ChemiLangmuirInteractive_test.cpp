#include "chemi/static/reports/ui/ChemiLangmuirInteractive.h"

#include <gtest/gtest.h>

#include "chemi/static/reports/ChemiLangmuirCalc.h"
#include "chemi/static/reports/ChemiLangmuirReport.h"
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

struct ChemiLangmuirInteractive : ::testing::Test {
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

}  // namespace

// The Langmuir plot's dragged range is the fit range: on the square-root
// axis of the dissociative form 2 to 3 is 4 to 9 in pressure; the fit takes
// the points inside, the first range stays, the editor is marked modified.
TEST_F(ChemiLangmuirInteractive, DraggedRangeMapsBackToPressures) {
  CReportSample s(CFileSpec::FromNative(dir.File("l.SMP")), HRX_EDIT);
  s.SetPoints({{1, 0.30}, {5, 0.45}, {8, 0.52}, {20, 0.62}, {40, 0.70}}, {});
  auto* langmuir = dynamic_cast<CChemiLangmuirReportType*>(s.options->GetReportList()->FindById(1004));
  auto* isotherm = dynamic_cast<CChemiIsothermReport*>(s.options->GetReportList()->FindById(1000));
  ASSERT_TRUE(langmuir && isotherm);
  langmuir->firstRange.Set(0, 1000, 0);
  langmuir->secondRange.Set(0, 1000, 0);
  auto gen = std::make_shared<CChemStatReportGen>(s, nullptr);
  CChemStatInteractiveReport::SHooks hooks;
  hooks.markModified = [this] { ++modified; };
  for (uint16_t dissociative : {1, 0}) {
    langmuir->dissociative = dissociative;
    CChemiLangmuirInteractive editor(&frame, *langmuir, isotherm, gen, ini.get(), hooks);
    editor.Start();
    ASSERT_TRUE(editor.GetGraphItem(0));
    // A curve group for each analysis, selected or not.
    EXPECT_EQ(editor.GetGraphItem(0)->GetCurves().size(), 3u);
    EXPECT_GT(Rows(editor.GetMainTable()), 0u);
    const int before = modified;
    if (dissociative) {
      editor.OnRangeChanged(0, true, 3, 2);
      EXPECT_DOUBLE_EQ(langmuir->secondRange.GetLower(), 4);
      EXPECT_DOUBLE_EQ(langmuir->secondRange.GetUpper(), 9);
      EXPECT_EQ(langmuir->GetCalc(CAD::kFirst, 0)->GetFitPoints().size(), 2u) << "5 and 8";
    } else {
      editor.OnRangeChanged(0, true, 4, 30);
      EXPECT_DOUBLE_EQ(langmuir->secondRange.GetUpper(), 30);
      EXPECT_EQ(langmuir->GetCalc(CAD::kFirst, 0)->GetFitPoints().size(), 3u) << "5, 8 and 20";
    }
    EXPECT_DOUBLE_EQ(langmuir->firstRange.GetUpper(), 1000);
    EXPECT_EQ(modified, before + 1);
    // The plot shows the fit points with the fit line, and beside them the
    // points the fit range leaves out.
    const CChemiLangmuirCalc* calc = langmuir->GetCalc(CAD::kFirst, 0);
    const CReportGraphCurve* fit = editor.GetGraphItem(0)->GetCurve(0);
    ASSERT_TRUE(fit->GetTwin() && fit->GetFitLine());
    EXPECT_EQ(fit->GetXData()->GetCount(), calc->GetFitPoints().size());
    EXPECT_EQ(fit->GetTwin()->GetXData()->GetCount(), 5u - calc->GetFitPoints().size());
    EXPECT_EQ(fit->GetFitLine()->visible, 1);
    // No repeat analysis: its group is empty and draws no line.
    EXPECT_EQ(editor.GetGraphItem(0)->GetCurve(1)->GetXData()->GetCount(), 0u);
  }
}
