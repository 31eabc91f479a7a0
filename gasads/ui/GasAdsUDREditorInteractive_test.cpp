#include "gasads/ui/GasAdsUDREditorInteractive.h"

#include <gtest/gtest.h>

#include "documents/DocumentShell.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "gasads/reports/BETTestSupport.h"
#include "gasads/GAD.h"
#include "gasads/reports/GasAdsUDRType.h"
#include "gasads/reports/IsothermReport.h"
#include "gasads/ui/GasAdsUDREditor.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/python/PyManager.h"
#include "reports/python/ScriptApproval.h"
#include "reports/python/UDRScriptList.h"
#include "reports/python/UDRSubReport.h"

using NGasAds::CUDRInteractive;
using NGasAds::CUDRType;
using NGasAds::SUDRConfig;
using plat::testing::UiHarness;

namespace {

// A script that counts the points it was given: one graph of them and a
// summary with the count.
constexpr char kCountScript[] =
    "import vqx\n"
    "p, v = vqx._param['Isotherm'][0], vqx._param['Isotherm'][2]\n"
    "vqx.graph('Points', 'p/p0', 'V').add('sample', p, v)\n"
    "vqx.summary('Count').add('points', ['n'], [str(len(p))])\n";

struct SFixture {
  bettest::CTestSample sample;
  CUDRType type{static_cast<CCoordSubset*>(nullptr)};
  CIsothermReportType isotherm{static_cast<CCoordSubset*>(nullptr)};
  std::shared_ptr<GADList> data;
  std::vector<CStr> errors;
  plat::MainFrame frame;
  int modified = 0;
  SFixture() {
    plat::EnsureGuiApplication();
    CUserDefReportType::SetErrorDialogHook([this](const CStr& t) { errors.push_back(t); });
    // The scripts come with the data set's sample file: the user lets them run.
    NScriptApproval::SetHandler([](const std::vector<SScriptApprovalItem>&) { return EScriptApproval::kRunOnce; });
    auto gad = sample.MakeData({{0.05, 90}, {0.1, 100}, {0.15, 108}, {0.2, 115}, {0.25, 122}, {0.3, 130}, {0.5, 160}});
    gad->analysisTemperature = 77.35;
    gad->mnemonic = CStr(u"N2");
    data = std::make_shared<GADList>(GADList{gad});
    frame.Create(u"udr", {0, 0, 1000, 700});
  }
  ~SFixture() {
    CUserDefReportType::SetErrorDialogHook(nullptr);
    NScriptApproval::SetHandler(nullptr);
  }
  SUDRConfig& Slot(int n, const std::string& script) {
    auto state = type.GetGasState();
    SUDRConfig& c = *state->configs[static_cast<size_t>(n)];
    c.hasScript = 1;
    c.scriptId = state->scripts->Add(CStr::FromUtf8("script " + std::to_string(n)), CStr::FromUtf8(script));
    return c;
  }
  std::unique_ptr<CUDRInteractive> Open(int slot) {
    CInteractiveReport::SHooks hooks;
    hooks.markModified = [this] { ++modified; };
    auto e = std::make_unique<CUDRInteractive>(&frame, &type, &isotherm, data, slot, nullptr, hooks);
    e->Start();
    return e;
  }
  CStr Count(int slot) const {
    auto s = type.GetGasState()->subReports[static_cast<size_t>(slot)]->GetSummary(0);
    if (!s || s->sections.empty() || s->sections[0].pairs.empty()) return CStr(u"<none>");
    return s->sections[0].pairs[0].second;
  }
};

}  // namespace

// Opening copies the report's range over the slot's and runs that slot
// alone, once, without marking anything modified. A finished drag stores
// the range in the slot only and re-runs it; a drag in progress runs
// nothing; closing clears the slot's mark and the report's edit flag.
TEST(UDRInteractive, RangeDragRerunsOnlyTheEditedSlot) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  SFixture f;
  f.type.GetPressureRange().Set(0.0, 0.3, 1);
  SUDRConfig& edited = f.Slot(0, kCountScript);
  SUDRConfig& other = f.Slot(1, kCountScript);
  other.range.Set(0.0, 0.12, 1);
  {
    auto e = f.Open(0);
    ASSERT_TRUE(e->IsActive());
    EXPECT_EQ(e->GetRuns(), 1);
    EXPECT_EQ(f.modified, 0);
    EXPECT_TRUE(f.errors.empty()) << (f.errors.empty() ? CStr() : f.errors[0]);
    EXPECT_TRUE(edited.inInteractiveEdit);
    EXPECT_TRUE(f.type.IsBeingEdited());
    EXPECT_DOUBLE_EQ(edited.range.GetUpper(), 0.3);
    EXPECT_EQ(f.Count(0), CStr(u"6"));
    EXPECT_EQ(f.Count(1), CStr(u"<none>"));
    // One graph and a summary: graph 1 and the summary shown, the second
    // graph's pane holds its note.
    ASSERT_NE(e->GetGraphItem(0), nullptr);
    EXPECT_FALSE(e->IsTableShown(0));
    EXPECT_EQ(e->GetGraphItem(0)->GetCurves().size(), 1u);
    EXPECT_TRUE(e->IsTableShown(2));
    EXPECT_FALSE(e->IsTableShown(1));
    ASSERT_NE(e->GetMainTable(), nullptr);

    e->OnRangeAndPointsChanged(0, false, 0.05, 0.2, e->GetExclusions());
    EXPECT_EQ(e->GetRuns(), 1);
    e->OnRangeAndPointsChanged(0, true, 0.05, 0.2, e->GetExclusions());
    EXPECT_EQ(e->GetRuns(), 2);
    EXPECT_EQ(f.modified, 1);
    EXPECT_DOUBLE_EQ(edited.range.GetLower(), 0.05);
    EXPECT_DOUBLE_EQ(edited.range.GetUpper(), 0.2);
    EXPECT_EQ(f.Count(0), CStr(u"4"));
    EXPECT_EQ(f.Count(1), CStr(u"<none>"));
    // The report's own range and the other slot's keep theirs.
    EXPECT_DOUBLE_EQ(f.type.GetPressureRange().GetUpper(), 0.3);
    EXPECT_DOUBLE_EQ(other.range.GetUpper(), 0.12);

    // A Ctrl+click re-runs the slot in the range the isotherm window shows;
    // the report's own range still keeps its own. (This test sample's list
    // has no column for the report's exclusions, so the count stays.)
    e->GetIsothermWin()->SetRange(0.05, 0.2);
    CShortArray excluded = e->GetExclusions();
    excluded.resize(7, 0);
    excluded[1] = 1;
    e->OnPointsToggled(0, excluded);
    EXPECT_EQ(e->GetRuns(), 3);
    EXPECT_EQ(f.modified, 2);
    EXPECT_DOUBLE_EQ(edited.range.GetUpper(), 0.2);
    EXPECT_DOUBLE_EQ(f.type.GetPressureRange().GetUpper(), 0.3);
  }
  EXPECT_FALSE(edited.inInteractiveEdit);
  EXPECT_FALSE(f.type.IsBeingEdited());
  // Not being edited, the report runs every slot again.
  ASSERT_TRUE(f.type.DoPlotReport(*f.data, 1));
  EXPECT_EQ(f.Count(1), CStr(u"2"));
}

// A script with no graph and a summary without rows: every pane shows its
// note.
TEST(UDRInteractive, NoGraphAndAnEmptySummaryShowTheNotes) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  SFixture f;
  f.Slot(2, "import vqx\nvqx.summary('Nothing')\n");
  auto e = f.Open(2);
  ASSERT_TRUE(e->IsActive());
  EXPECT_TRUE(f.errors.empty()) << (f.errors.empty() ? CStr() : f.errors[0]);
  for (int pane : {0, 1, 2}) EXPECT_TRUE(e->IsTableShown(pane)) << pane;
}

// A slot above 4 gets no editor; an editor without data runs nothing.
TEST(UDRInteractive, BadSlotOrNoDataMakesNoRun) {
  SFixture f;
  SReportEditors editors;
  NGasAds::InstallUDRInteractiveEditors(editors);
  EXPECT_FALSE(editors.interactive(f.type, &f.frame, &f.isotherm, nullptr, 5));
  f.Slot(0, kCountScript);
  auto e = std::make_unique<CUDRInteractive>(&f.frame, &f.type, &f.isotherm, std::make_shared<GADList>(), 0, nullptr);
  e->Start();
  EXPECT_FALSE(e->IsActive());
  EXPECT_EQ(e->GetRuns(), 0);
  EXPECT_FALSE(f.type.GetGasState()->configs[0]->inInteractiveEdit);
}

// The options page's pressure button edits that slot's range only and
// marks the page modified; a cancelled dialog changes nothing.
TEST(UDREditPressures, TheButtonEditsItsSlotsRange) {
  InstallDocumentShell(std::make_shared<CDocumentShell>());
  InstallGasAdsUDREditors();
  const SReportEditors* e = CReportType::FindEditors(CUDRType::kListId);
  ASSERT_NE(e, nullptr);
  plat::EnsureGuiApplication();
  UiHarness ui;
  CHrxHub hub;
  plat::MainFrame main;
  main.Create(u"zadoravo", {0, 0, 900, 640});
  CContainer frame;
  frame.CreateFrame({0, 0, 820, 560}, &main);
  CUDRType report(static_cast<CCoordSubset*>(nullptr));
  auto state = report.GetGasState();
  for (int n = 0; n < 2; ++n) {
    state->configs[static_cast<size_t>(n)]->hasScript = 1;
    state->configs[static_cast<size_t>(n)]->scriptId = state->scripts->Add(CStr(u"s"), CStr(u"x = 1"));
  }
  ASSERT_TRUE(e->options(report, &frame));
  auto* page = dynamic_cast<CQdEditor*>(frame.GetPages().at(0));
  ASSERT_NE(page, nullptr);
  ui.Show(main);
  frame.ShowWindow(true);
  ui.Process();
  int asked = 0;
  bool accept = false;
  NGasAds::CUDREditPressures::DialogRunner() = [&](CPressureRange& range, CPressureTableBase*) {
    ++asked;
    range.Set(0.05, 0.25, 1);
    return accept;
  };
  ASSERT_TRUE(ui.IsVisible(*page, IDC_UDR_PRESSURES + 1));
  ui.Click(*page, IDC_UDR_PRESSURES + 1);
  EXPECT_EQ(asked, 1);
  EXPECT_DOUBLE_EQ(state->configs[1]->range.GetUpper(), 1.0);
  EXPECT_FALSE(page->IsModified());
  accept = true;
  ui.Click(*page, IDC_UDR_PRESSURES + 1);
  EXPECT_EQ(asked, 2);
  EXPECT_DOUBLE_EQ(state->configs[1]->range.GetLower(), 0.05);
  EXPECT_DOUBLE_EQ(state->configs[1]->range.GetUpper(), 0.25);
  EXPECT_DOUBLE_EQ(state->configs[0]->range.GetUpper(), 1.0);
  EXPECT_TRUE(page->IsModified());
  NGasAds::CUDREditPressures::DialogRunner() = nullptr;
  for (CQdEditor* p : std::vector<CQdEditor*>(frame.GetPages())) delete p;
  CReportType::SetEditors(CUDRType::kListId, {});
  InstallDocumentShell(nullptr);
}
