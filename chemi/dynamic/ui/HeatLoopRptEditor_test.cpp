// The heat of adsorption and loop calibration pages: the heat report's
// boxes are its switches, and over a sample the program wrote each page
// lists only the experiments its report uses.
#include "chemi/dynamic/ui/HeatLoopRptEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/reports/HeatRpt.h"
#include "chemi/dynamic/reports/LoopCalRpt.h"
#include "chemi/dynamic/ui/BETRptEditor.h"
#include "chemi/dynamic/ui/ExperimentListInterrupt.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "forms/QdListField.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportOptionsBase.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "tests/FlowChemReportSample.h"
#include "chemi/dynamic/ui/testing/PageDesktop.h"

using plat::testing::UiHarness;

namespace {

using HeatLoopDesktop = zadtest::PageDesktop;

TEST(HeatRptEditor, BoxesAreTheReportsSwitches) {
  using Ed = CHeatRptEditor;
  UiHarness ui;
  HeatLoopDesktop d;
  CHeatRpt report(static_cast<CCoordSubset*>(nullptr));
  report.showGraph = false;
  auto* page = d.Open(new Ed(&report, &d.frame), ui);
  EXPECT_EQ(ui.Check(*page, Ed::IDC_TABLE), 1);
  EXPECT_EQ(ui.Check(*page, Ed::IDC_GRAPH), 0);
  EXPECT_EQ(ui.Check(*page, Ed::IDC_OVERLAYS), 0);
  ui.Click(*page, Ed::IDC_GRAPH);
  ui.Click(*page, Ed::IDC_OVERLAYS);
  ui.Click(*page, Ed::IDC_TABLE);
  ui.Process();
  page->SaveFields();
  EXPECT_FALSE(report.showTable);
  EXPECT_TRUE(report.showGraph);
  EXPECT_TRUE(report.includeOverlays);
  // Without a sample the note shows in the list's place.
  EXPECT_TRUE(ui.IsVisible(*page, CNexilExperimentRows::IDC_NONE));
}

class HeatLoopRowsTest : public zadtest::flowchem::ReportSampleTest {};

TEST_F(HeatLoopRowsTest, EachPageListsTheExperimentsOfItsReport) {
  zadtest::flowchem::SSampleContent c;
  c.experiments = 4;
  c.linkedToFirst = 0;
  static constexpr uint16_t types[] = {2, 8, 3, 8};
  c.adjust = [](zadtest::flowchem::SExperiment& e, size_t i) { e.type = types[i]; };
  ASSERT_TRUE(Write("rows.SMP", c));
  sample = Open("rows.SMP");
  ASSERT_TRUE(sample && sample->GetChemCollectedData());
  UiHarness ui;
  InstallHeatLoopReportEditors();
  struct Case {
    ReportID listId;
    std::vector<size_t> listed;
  } cases[] = {{CHeatRpt::kListId, {0}}, {CLoopCalRpt::kListId, {1, 3}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.listId);
    auto* options = dynamic_cast<CReportOptionsBase*>(sample->GetReportOptions());
    ASSERT_TRUE(options);
    auto* report = dynamic_cast<CNexilReport*>(options->GetReportList()->FindById(k.listId));
    ASSERT_TRUE(report);
    HeatLoopDesktop d;
    ASSERT_EQ(report->EditWithDialogs(&d.frame), 1);
    d.Open(d.frame.GetPages()[0], ui);
    auto* list = dynamic_cast<CQdCheckListBoxField*>(d.frame.GetPages()[0]->FindField(CNexilExperimentRows::IDC_LIST));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetCount(), static_cast<int>(k.listed.size()));
    for (int line = 0; line < list->GetCount(); ++line)
      EXPECT_EQ(static_cast<size_t>(list->GetItemData(line)), k.listed[line]);
  }
}

}  // namespace

namespace {

// The idle queue of these tests: the steps pushed, run one pass at a time.
struct TestIdleQueue {
  std::vector<std::function<bool()>> steps;
  TestIdleQueue() {
    CExperimentListInterrupt::SetQueue({[this](std::function<bool()> step) -> void* {
                                          steps.push_back(std::move(step));
                                          return reinterpret_cast<void*>(steps.size());
                                        },
                                        [this](void* handle) {
                                          const size_t at = reinterpret_cast<size_t>(handle);
                                          if (at > 0 && at <= steps.size()) steps[at - 1] = nullptr;
                                        }});
  }
  ~TestIdleQueue() { CExperimentListInterrupt::SetQueue({}); }
  // One idle pass; false when nothing was waiting.
  bool Pass() {
    bool work = false;
    for (auto& step : steps)
      if (step) {
        work = true;
        if (!step()) step = nullptr;
      }
    return work;
  }
};

std::vector<std::string> ListedRows(CQdCheckListBoxField& list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list.GetCount(); ++i) rows.push_back(list.GetText(i).ToUtf8());
  return rows;
}

}  // namespace

// With overlays included the heat page lists the sample's experiments at
// once and each overlay sample's over one idle pass after the other (a file
// that does not open adds nothing), the list disabled until the last pass;
// overlays switched off give the sample's own again and cut the selection
// back. A page closed while its overlays are still being read leaves
// nothing behind that a later pass could touch.
TEST_F(HeatLoopRowsTest, OverlaySamplesJoinTheListOverIdlePasses) {
  auto write = [this](const std::string& file, size_t n, const std::u16string& prefix) {
    zadtest::flowchem::SSampleContent c;
    c.experiments = n;
    c.linkedToFirst = 0;
    c.adjust = [prefix](zadtest::flowchem::SExperiment& e, size_t i) {
      e.type = 2;
      e.name = prefix + std::u16string(1, static_cast<char16_t>(u'1' + i));
    };
    return Write(file, c);
  };
  ASSERT_TRUE(write("main.SMP", 2, u"TPD "));
  ASSERT_TRUE(write("over.SMP", 3, u"TPR "));
  ASSERT_TRUE(OpenWithReport("main.SMP", CHeatRpt::kListId));
  auto* report = Find<CHeatRpt>(CHeatRpt::kListId);
  ASSERT_TRUE(report);
  report->includeOverlays = true;
  OverlayList& overlays = *options->GetOverlayList();
  overlays.SetFile(0, CStr::FromUtf8(dir.File("gone.SMP")));
  overlays.SetFile(1, CStr::FromUtf8(dir.File("over.SMP")));
  UiHarness ui;
  InstallHeatLoopReportEditors();
  TestIdleQueue idle;
  const std::vector<std::string> own = {"main : 1: TPD 1", "main : 2: TPD 2"};
  const std::vector<std::string> all = {"main : 1: TPD 1", "main : 2: TPD 2", "over : 1: TPR 1", "over : 2: TPR 2",
                                        "over : 3: TPR 3"};
  {
    HeatLoopDesktop d;
    ASSERT_EQ(report->EditWithDialogs(&d.frame), 1);
    auto* page = dynamic_cast<CHeatRptEditor*>(d.Open(d.frame.GetPages()[0], ui));
    ASSERT_TRUE(page);
    auto* list = dynamic_cast<CQdCheckListBoxField*>(page->FindField(CNexilExperimentRows::IDC_LIST));
    ASSERT_TRUE(list);
    ASSERT_TRUE(page->GetOverlayFiller());
    EXPECT_EQ(ListedRows(*list), own);
    EXPECT_FALSE(list->IsEnabled());
    ASSERT_TRUE(idle.Pass());  // the file that does not open
    EXPECT_EQ(ListedRows(*list), own);
    ASSERT_TRUE(idle.Pass());
    EXPECT_EQ(ListedRows(*list), all);
    EXPECT_FALSE(list->IsEnabled());
    ASSERT_TRUE(idle.Pass());  // the last pass: the page hears the list is complete
    EXPECT_FALSE(page->GetOverlayFiller());
    EXPECT_TRUE(list->IsEnabled());
    EXPECT_FALSE(idle.Pass());
    EXPECT_EQ(report->GetSelectedExperiments()->GetCount(), 5u);
    // A tick taken off an overlay's experiment is that entry's.
    list->SetCheckNotify(3, false);
    EXPECT_FALSE(report->GetSelectedExperiments()->IsExperimentIncluded(3));

    ui.Click(*page, CHeatRptEditor::IDC_OVERLAYS);
    ui.Process();
    EXPECT_FALSE(report->includeOverlays);
    EXPECT_FALSE(page->GetOverlayFiller());
    EXPECT_EQ(ListedRows(*list), (std::vector<std::string>{"1: TPD 1", "2: TPD 2"}));
    EXPECT_EQ(report->GetSelectedExperiments()->GetCount(), 2u);
    EXPECT_TRUE(list->IsEnabled());
  }
  // Closed after one pass: the step still queued ends without the page.
  report->includeOverlays = true;
  {
    HeatLoopDesktop d;
    ASSERT_EQ(report->EditWithDialogs(&d.frame), 1);
    auto* page = dynamic_cast<CHeatRptEditor*>(d.Open(d.frame.GetPages()[0], ui));
    ASSERT_TRUE(page && page->GetOverlayFiller());
    ASSERT_TRUE(idle.Pass());
  }
  EXPECT_FALSE(idle.Pass()) << "the closed page's filler left the queue";
}
