// The heat of adsorption and loop calibration pages: the heat report's
// boxes are its switches, and over a sample the program wrote each page
// lists only the experiments its report uses.
#include "chemi/dynamic/ui/HeatLoopRptEditor.h"

#include <gtest/gtest.h>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/HeatRpt.h"
#include "chemi/dynamic/LoopCalRpt.h"
#include "chemi/dynamic/ui/BETRptEditor.h"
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
