#include "chemi/static/reports/ui/ChemStatInteractiveReport.h"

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
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportListBase.h"
#include "services/IniSettings.h"

using statchemreporttest::CReportSample;

namespace {

struct ChemStatInteractive : ::testing::Test {
  plat::testing::UiHarness ui;
  plat::MainFrame frame;
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
  std::unique_ptr<CIniSettings> ini;
  int modified = 0, saves = 0;

  void SetUp() override {
    ResetLogFrontEndForTests();
    ASSERT_TRUE(frame.Create(u"editor"));
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(CReportSample::kTypeId, CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterChemStatReportTypes(*fs, Spec("default.SMP")));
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
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  CChemStatInteractiveReport::SHooks Hooks() {
    CChemStatInteractiveReport::SHooks h;
    h.markModified = [this] { ++modified; };
    h.save = [this] { ++saves; return true; };
    return h;
  }
};

double Kpa(double mmHg) { return PressureAbsFmt().units.ToDisplay(mmHg); }

}  // namespace

// The range dragged on the isotherm and a point excluded recompute the
// Sinfelt report; saved and opened again, the range and the exclusion are
// there, on the collected row the point came from although a duplicate row
// before it was dropped from the reduced table.
TEST_F(ChemStatInteractive, DragExcludeSaveAndReopen) {
  {
    CReportSample s(Spec("x.SMP"), HRX_EDIT);
    s.SetPoints({{5, 0.70}, {10, 0.72}, {10, 0.72}, {20, 0.74}, {40, 0.78}, {80, 0.86}}, {});
    ASSERT_TRUE(s.SaveAs(CFileSpec()));
  }
  auto held = std::make_unique<CReportSample>(Spec("x.SMP"), HRX_EDIT);
  CReportSample& s = *held;
  auto* sinfelt = dynamic_cast<CChemStatSinfeltReportType*>(s.options->GetReportList()->FindById(1007));
  auto* isotherm = dynamic_cast<CChemiIsothermReport*>(s.options->GetReportList()->FindById(1000));
  ASSERT_TRUE(sinfelt && isotherm);
  sinfelt->secondRange.Set(0, 1000, 0);
  auto gen = std::make_shared<CChemStatReportGen>(s, nullptr);
  {
    CChemStatInteractiveReport editor(&frame, plat::Size{300, 200}, sinfelt, isotherm, gen, ini.get(), Hooks());
    EXPECT_TRUE(sinfelt->IsBeingEdited());
    EXPECT_FALSE(sinfelt->useAllDataSets) << "a sample without overlays is drawn alone";
    editor.SetupRangeGraph(true);
    const size_t points = editor.GetIsothermGraph()->GetCurve(0)->GetXData()->GetNumbers().size();
    ASSERT_EQ(points, 5u) << "the duplicate row is drawn once";
    // The first and the repeat isotherm, each under its own name, in a graph
    // titled for the user.
    ASSERT_EQ(editor.GetIsothermGraph()->GetCurves().size(), 2u);
    const char* names[] = {" : First analysis", " : Repeat analysis"};
    for (size_t c = 0; c < 2; ++c)
      EXPECT_EQ(editor.GetIsothermGraph()->GetCurve(c)->GetTitle().ToUtf8(), gen->GetAt(0)->GetTitle().ToUtf8() + names[c])
          << c;
    EXPECT_EQ(editor.GetIsothermGraph()->GetTitleItem()->GetText().ToUtf8(), "Isotherm");
    EXPECT_EQ(sinfelt->GetCalc(0).GetPoints(0).size(), 5u);

    // Drag to 8 .. 50 mmHg (shown in the user's unit): 10, 20, 40 remain.
    editor.OnRangeAndPointsChanged(0, true, Kpa(8), Kpa(50), editor.GetExclusions());
    EXPECT_NEAR(sinfelt->firstRange.GetLower(), 8, 1e-6);
    EXPECT_NEAR(sinfelt->firstRange.GetUpper(), 50, 1e-6);
    EXPECT_EQ(sinfelt->GetCalc(0).GetPoints(0).size(), 3u);
    const int before = modified;
    // Exclude the point at 20 mmHg (graph point 2): two remain.
    CShortArray excluded(points, 0);
    excluded[2] = 1;
    editor.OnPointsToggled(0, excluded);
    EXPECT_EQ(sinfelt->GetCalc(0).GetPoints(0).size(), 2u);
    EXPECT_GT(modified, before);
    // Collected row 3 (20 mmHg), not the reduced table's row 3 (40 mmHg).
    const auto bit = static_cast<uint32_t>(sinfelt->GetReportBit());
    for (uint16_t r = 0; r < 6; ++r) EXPECT_EQ(s.data->GetFirstTable().GetRow(r).TestFlag(bit), r == 3) << r;

    // Without tracking only a forced range is applied.
    editor.SetupRangeGraph(false);
    editor.OnRangeAndPointsChanged(0, false, Kpa(1), Kpa(100), editor.GetExclusions());
    EXPECT_NEAR(sinfelt->firstRange.GetLower(), 8, 1e-6);
  }
  EXPECT_FALSE(sinfelt->IsBeingEdited());
  ASSERT_TRUE(s.SaveAs(CFileSpec()));
  gen.reset();
  held.reset();

  CReportSample again(Spec("x.SMP"), HRX_EDIT);
  auto* reread = dynamic_cast<CChemStatSinfeltReportType*>(again.options->GetReportList()->FindById(1007));
  ASSERT_TRUE(reread);
  EXPECT_NEAR(reread->firstRange.GetLower(), 8, 1e-6);
  const auto bit = static_cast<uint32_t>(reread->GetReportBit());
  for (uint16_t r = 0; r < 6; ++r) EXPECT_EQ(again.data->GetFirstTable().GetRow(r).TestFlag(bit), r == 3) << r;
}

// The context menu's entries and the overlay toggle of a sample without
// overlays (changes the member, saves nothing); the window size is kept
// under "ChemiReportSize", a text that is no size giving 950 x 700.
TEST_F(ChemStatInteractive, MenuAndWindowSize) {
  CReportSample s(Spec("m.SMP"), HRX_EDIT);
  s.SetPoints({{5, 0.7}, {10, 0.72}}, {});
  auto* diff = dynamic_cast<CChemStatDifferenceReportType*>(s.options->GetReportList()->FindById(1001));
  auto* isotherm = dynamic_cast<CChemiIsothermReport*>(s.options->GetReportList()->FindById(1000));
  auto gen = std::make_shared<CChemStatReportGen>(s, nullptr);
  {
    CChemStatInteractiveReport editor(&frame, plat::Size{300, 200}, diff, isotherm, gen, ini.get(), Hooks());
    editor.SetupRangeGraph(true);
    std::vector<plat::MenuItemInfo> menu;
    EXPECT_EQ(editor.AddContextItems(menu, 0), 6);
    std::vector<int> ids;
    for (const auto& m : menu) ids.push_back(m.isSeparator ? 0 : m.id);
    EXPECT_EQ(ids, (std::vector<int>{34026, 34025, 0, 34031, 34027, 0}));
    EXPECT_FALSE(menu[1].checked);
    EXPECT_TRUE(editor.OnContextCommand(34025, 0));
    EXPECT_TRUE(diff->useAllDataSets);
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(editor.OnContextCommand(34028, 0));
    EXPECT_TRUE(editor.OnContextCommand(70000, 0));
    // Without a host's dialog 34031 opens the report's own options; accepted, the sample is saved.
    ui.OnNextModal([&](plat::Dialog& d) {
      EXPECT_TRUE(ui.Has(d, 105)) << "the difference method's options";
      ui.Click(d, 1);
    });
    EXPECT_TRUE(editor.OnContextCommand(34031, 0));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(editor.GetInitialSize(), (plat::Size{950, 700}));
    editor.RecordSize(1000, 720);
  }
  EXPECT_EQ(ini->ReadSectionString(1, u"ChemiReportSize", 64, CStr()), CStr(u"1000 720"));
  ini->WriteSectionString(1, u"ChemiReportSize", u"abc");
  CChemStatInteractiveReport editor(&frame, plat::Size{300, 200}, diff, isotherm, gen, ini.get(), Hooks());
  EXPECT_EQ(editor.GetInitialSize(), (plat::Size{950, 700}));
}
