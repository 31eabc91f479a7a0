#include "gasads/ui/InteractiveReport.h"

#include <gtest/gtest.h>

#include <string>

#include "core/AdsorptionQuantities.h"
#include "gasads/reports/BETTestSupport.h"
#include "gasads/reports/IsothermReport.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "services/IniSettings.h"

namespace {

using bettest::CTestSample;

// An isotherm report type of the test's own: the interactive report only
// asks it to plot and to carry the being-edited flag.
struct SIsotherm {
  CIsothermReportType type{static_cast<CCoordSubset*>(nullptr)};
};

struct InteractiveReportFixture : ::testing::Test {
  plat::testing::UiHarness ui;
  plat::MainFrame frame;
  plat::testing::TempDir dir;
  std::unique_ptr<CIniSettings> ini;
  CTestSample sample{"MCM41"};
  SIsotherm isotherm;
  std::shared_ptr<GADList> data;
  int modified = 0, saves = 0;

  void SetUp() override {
    ASSERT_TRUE(frame.Create(u"editor"));
    ini = std::make_unique<CIniSettings>(CFileSpec(CStr::FromUtf8(dir.File("zad.ini"))));
    data = std::make_shared<GADList>(GADList{sample.MakeData(bettest::ReferenceIsotherm("MCM-41_N2_77.355.csv"))});
  }
  void TearDown() override { frame.DestroyWindow(); }

  CInteractiveReport::SHooks Hooks() {
    CInteractiveReport::SHooks h;
    h.markModified = [this] { ++modified; };
    h.save = [this] { ++saves; return true; };
    return h;
  }
  std::unique_ptr<CInteractiveReport> Open(CReportType* report, CInteractiveReport::SHooks hooks) {
    auto r = std::make_unique<CInteractiveReport>(&frame, plat::Size{300, 200}, report, &isotherm.type, data,
                                                  ini.get(), std::move(hooks));
    r->StartEditing(true);
    return r;
  }
  GAD& First() { return *dynamic_cast<GAD*>(data->front().get()); }
};

std::vector<int> Ids(const std::vector<plat::MenuItemInfo>& menu) {
  std::vector<int> ids;
  for (const auto& m : menu) ids.push_back(m.isSeparator ? 0 : m.id);
  return ids;
}

}  // namespace

// The BET range dragged on the isotherm graph lands in the report's options
// and recalculates; a Ctrl+click exclusion goes into the data set under the
// BET list id, recalculates again and marks the editor modified.
TEST_F(InteractiveReportFixture, RangeDragAndExclusionRecalculateTheBETReport) {
  CBETReportType& bet = sample.Bet();
  bet.GetPressureRange().Set(0.01, 0.9, 1);
  auto editor = Open(&bet, Hooks());
  EXPECT_TRUE(bet.IsBeingEdited());
  EXPECT_TRUE(isotherm.type.IsBeingEdited());
  EXPECT_FALSE(bet.GetAllDataSets()) << "a sample without overlays plots alone";

  const size_t points = editor->GetIsothermGraph()->GetCurve(0)->GetXData()->GetNumbers().size();
  ASSERT_EQ(points, First().adsorptionCount);
  const int before = modified;
  editor->OnRangeAndPointsChanged(0, true, 0.05, 0.30, editor->GetExclusions());
  EXPECT_DOUBLE_EQ(bet.GetPressureRange().GetLower(), 0.05);
  EXPECT_DOUBLE_EQ(bet.GetPressureRange().GetUpper(), 0.30);
  EXPECT_EQ(bet.GetPressureRange().IsRelative(), 1);
  EXPECT_NEAR(bet.GetSurfaceArea(), 359, 1);
  EXPECT_NEAR(bet.GetCalculation(0).GetC(), 127, 1);
  const unsigned fitted = bet.GetCalculation(0).GetFitPressures().GetCount();
  EXPECT_GT(modified, before);

  // Exclude the first point inside the range.
  const std::vector<double>& xs = editor->GetIsothermGraph()->GetCurve(0)->GetXData()->GetNumbers();
  size_t inside = 0;
  while (inside < xs.size() && xs[inside] < 0.05) ++inside;
  ASSERT_LT(inside, xs.size());
  CShortArray excluded(points, 0);
  excluded[inside] = 1;
  const int beforeToggle = modified;
  editor->OnRangeAndPointsChanged(0, true, 0.05, 0.30, excluded);
  EXPECT_EQ(bet.GetCalculation(0).GetFitPressures().GetCount(), fitted - 1);
  EXPECT_GT(modified, beforeToggle);
  std::vector<short> stored;
  First().GetPointExclusions(true, CBETReportType::kListId, stored);
  ASSERT_EQ(stored.size(), points);
  EXPECT_EQ(stored[inside], 1);
  EXPECT_EQ(std::count(stored.begin(), stored.end(), 1), 1);
  // Another report's exclusions stay as they were.
  First().GetPointExclusions(true, 105, stored);
  EXPECT_EQ(std::count(stored.begin(), stored.end(), 1), 0);

  // A non-final drag of a non-live editor changes nothing; the released one does.
  editor->StartEditing(false);
  editor->OnRangeAndPointsChanged(0, false, 0.10, 0.20, excluded);
  EXPECT_DOUBLE_EQ(bet.GetPressureRange().GetLower(), 0.05);
  editor->OnRangeAndPointsChanged(0, true, 0.10, 0.20, excluded);
  EXPECT_DOUBLE_EQ(bet.GetPressureRange().GetLower(), 0.10);

  editor.reset();
  EXPECT_FALSE(bet.IsBeingEdited());
  EXPECT_FALSE(isotherm.type.IsBeingEdited());
}

// Reopening reads the stored exclusions back onto the isotherm graph.
TEST_F(InteractiveReportFixture, StoredExclusionsAreShownOnOpening) {
  std::vector<short> flags(First().adsorptionCount, 0);
  flags[3] = 1;
  First().SetPointExclusions(true, CBETReportType::kListId, flags);
  auto editor = Open(&sample.Bet(), Hooks());
  ASSERT_EQ(editor->GetExclusions().size(), flags.size());
  EXPECT_EQ(editor->GetExclusions()[3], 1);
  EXPECT_EQ(editor->GetIsothermWin()->GetExcluded()[3], 1);
}

// The flags that follow from the report-list id.
TEST(InteractiveReport, ListIdFlags) {
  EXPECT_TRUE(CInteractiveReport::IsPoreSizeId(106));
  EXPECT_TRUE(CInteractiveReport::IsPoreSizeId(125));
  EXPECT_FALSE(CInteractiveReport::IsPoreSizeId(103));
  EXPECT_FALSE(CInteractiveReport::IsPoreSizeId(105));
  EXPECT_TRUE(CInteractiveReport::IsLogPressureId(108));
  EXPECT_FALSE(CInteractiveReport::IsLogPressureId(107));
}

// The context menu of a BET report has no imported-data commands; 34026
// selects and deselects the report and its check mark follows; 34025 saves
// nothing while no overlay file is named.
TEST_F(InteractiveReportFixture, ContextMenuAndCommands) {
  CBETReportType& bet = sample.Bet();
  auto editor = Open(&bet, Hooks());
  std::vector<plat::MenuItemInfo> menu(2);
  menu[0].id = 1, menu[1].id = 2;
  const int next = editor->AddContextItems(menu, 1);
  EXPECT_EQ(Ids(menu), (std::vector<int>{1, 34026, 34025, 0, 34031, 34027, 0, 2}));
  EXPECT_EQ(next, 7);

  CReportOptionsBase& options = *sample.GetReportOptions();
  options.DeselectReport(103);
  EXPECT_TRUE(editor->OnContextCommand(34026, 0));
  EXPECT_TRUE(options.IsReportSelected(103));
  menu.clear();
  editor->AddContextItems(menu, 0);
  EXPECT_TRUE(menu[0].checked);
  EXPECT_TRUE(editor->OnContextCommand(34026, 0));
  EXPECT_FALSE(options.IsReportSelected(103));

  const int savesBefore = saves;
  EXPECT_TRUE(editor->OnContextCommand(34025, 0));
  EXPECT_TRUE(bet.GetAllDataSets());
  EXPECT_EQ(saves, savesBefore);

  // Imported-data commands are claimed but do nothing outside the pore-size group.
  EXPECT_TRUE(editor->OnContextCommand(34029, 0));
  EXPECT_FALSE(bet.GetShowImportedData());
  // A cancelled options dialog changes and saves nothing.
  EXPECT_TRUE(editor->OnContextCommand(34031, 0));
  EXPECT_EQ(saves, savesBefore);
  EXPECT_TRUE(editor->OnContextCommand(0x10000, 0));
  EXPECT_FALSE(editor->OnContextCommand(34032, 0));
  EXPECT_FALSE(editor->OnContextCommand(34024, 0));
}

TEST_F(InteractiveReportFixture, OptionsDialogAcceptedRecalculatesAndSaves) {
  CBETReportType& bet = sample.Bet();
  CInteractiveReport::SHooks hooks = Hooks();
  hooks.editOptions = [&] {
    bet.SetBETRange(0.05, 0.30);
    bet.GetPressureRange().Set(0.05, 0.30, 1);
    return true;
  };
  auto editor = Open(&bet, hooks);
  bet.GetPressureRange().Set(0.01, 0.9, 1);
  editor->OnRangeAndPointsChanged(0, true, 0.01, 0.9, editor->GetExclusions());
  const int savesBefore = saves;
  EXPECT_TRUE(editor->OnContextCommand(34031, 0));
  EXPECT_EQ(saves, savesBefore + 1);
  EXPECT_NEAR(bet.GetSurfaceArea(), 359, 1);
}

// An absolute-pressure report (list id 104) shows absolute pressures in the
// display unit and stores the dragged range in mmHg with the relative flag
// cleared.
TEST_F(InteractiveReportFixture, AbsolutePressureReportStoresMmHg) {
  struct CAbsoluteReport : CBETReportType {
    using CBETReportType::CBETReportType;
    uint16_t GetReportListId() const override { return 104; }
  } report(static_cast<CCoordSubset*>(nullptr));
  report.GetPressureRange().Set(38, 228, 0);
  auto editor = Open(&report, Hooks());
  EXPECT_TRUE(editor->IsAbsolute());
  double low, high;
  editor->GetDisplayedRange(low, high);
  EXPECT_NEAR(low, PressureAbsFmt().units.ToDisplay(38), 1e-9);
  const double shownLow = PressureAbsFmt().units.ToDisplay(76), shownHigh = PressureAbsFmt().units.ToDisplay(152);
  editor->OnRangeAndPointsChanged(0, true, shownLow, shownHigh, editor->GetExclusions());
  EXPECT_NEAR(report.GetPressureRange().GetLower(), 76, 1e-9);
  EXPECT_NEAR(report.GetPressureRange().GetUpper(), 152, 1e-9);
  EXPECT_TRUE(report.GetPressureRange().IsAbsolute());
}

// "PhysiReportSize" is written on closing only when the size changed.
TEST_F(InteractiveReportFixture, WindowSizeWrittenOnlyWhenChanged) {
  {
    auto editor = Open(&sample.Bet(), Hooks());
    EXPECT_EQ(editor->GetInitialSize(), (plat::Size{950, 700}));
  }
  EXPECT_TRUE(ini->ReadSectionString(1, u"PhysiReportSize", 64, CStr()).IsEmpty());
  {
    auto editor = Open(&sample.Bet(), Hooks());
    editor->RecordSize(1000, 720);
  }
  EXPECT_EQ(ini->ReadSectionString(1, u"PhysiReportSize", 64, CStr()), CStr(u"1000 720"));
  ini->WriteSectionString(1, u"PhysiReportSize", u"keep");
  {
    auto editor = Open(&sample.Bet(), Hooks());
    EXPECT_EQ(editor->GetInitialSize(), (plat::Size{950, 700}));
  }
  EXPECT_EQ(ini->ReadSectionString(1, u"PhysiReportSize", 64, CStr()), CStr(u"keep"));
}

// With show-overlays on, the isotherm pane draws every overlay's branch after
// the edited sample's, also after a redraw; with it off only the sample's.
TEST_F(InteractiveReportFixture, OverlayIsothermsFollowTheShowOverlaysFlag) {
  CTestSample overlay{"OVERLAY"};
  std::vector<bettest::SPoint> half = bettest::ReferenceIsotherm("MCM-41_N2_77.355.csv");
  for (auto& p : half) p.quantity /= 2;
  data->push_back(overlay.MakeData(half));
  CBETReportType& bet = sample.Bet();
  bet.SetAllDataSets(false);
  auto editor = Open(&bet, Hooks());
  CReportGraphData& graph = *editor->GetIsothermGraph();
  ASSERT_EQ(graph.GetCurves().size(), 1u);

  EXPECT_TRUE(editor->OnContextCommand(34025, 0));
  ASSERT_TRUE(bet.GetAllDataSets());
  editor->Redraw();
  ASSERT_EQ(graph.GetCurves().size(), 2u);
  const CReportGraphCurve& own = *graph.GetCurve(0);
  const CReportGraphCurve& other = *graph.GetCurve(1);
  const std::vector<double>& ownY = own.GetYData()->GetNumbers();
  const std::vector<double>& otherY = other.GetYData()->GetNumbers();
  ASSERT_EQ(ownY.size(), otherY.size());
  ASSERT_GT(ownY.size(), 0u);
  for (size_t i = 0; i < ownY.size(); ++i) EXPECT_DOUBLE_EQ(otherY[i], ownY[i] / 2) << i;
  EXPECT_NE(other.GetTitle().ToUtf8().find("OVERLAY"), std::string::npos) << other.GetTitle().ToUtf8();

  bet.SetAllDataSets(false);
  editor->Redraw();
  EXPECT_EQ(graph.GetCurves().size(), 1u);
}
