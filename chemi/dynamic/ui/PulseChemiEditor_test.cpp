// The pulse chemisorption and active surface options pages: the saturated
// peak count is editable only while the saturated peaks are the reference;
// the choice and the count go into the report; both pages are what the
// report types open from the report options.
#include "chemi/dynamic/ui/PulseChemiEditor.h"

#include <gtest/gtest.h>

#include "chemi/dynamic/reports/ActiveSurfaceReport.h"
#include "chemi/dynamic/reports/PulseChemi.h"
#include "chemi/dynamic/ui/BETRptEditor.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "chemi/dynamic/ui/testing/PageDesktop.h"

using plat::testing::UiHarness;

namespace {

using Desktop = zadtest::PageDesktop;

TEST(PulseChemiEditor, PeakCountIsEditableOnlyForTheSaturatedPeaksReference) {
  using Ed = CPulseChemiEditor;
  UiHarness ui;
  {
    // A stored choice of the calculated volume: the count starts disabled.
    Desktop d;
    CPulseChemi report(static_cast<CCoordSubset*>(nullptr));
    report.referenceChoice = 1;
    auto* page = new Ed(&report, &d.frame);
    d.Show(ui);
    EXPECT_EQ(ui.Check(*page, Ed::IDC_REFERENCE_FIRST + 1), 1);
    EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_PEAKS));
    EXPECT_TRUE(ui.IsVisible(*page, CNexilExperimentRows::IDC_NONE));
    // Choosing the saturated peaks opens the count; the new count is the report's.
    ui.Click(*page, Ed::IDC_REFERENCE_FIRST);
    ui.Process();
    ASSERT_TRUE(ui.IsEnabled(*page, Ed::IDC_PEAKS));
    ui.ClearText(*page, Ed::IDC_PEAKS);
    ui.Type(*page, Ed::IDC_PEAKS, u"4");
    ui.Process();
    page->SaveFields();
    EXPECT_EQ(report.referenceChoice, 0);
    EXPECT_EQ(report.saturationPeaks.GetValue(), 4);
    ui.Click(*page, Ed::IDC_REFERENCE_FIRST + 1);
    ui.Process();
    EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_PEAKS));
  }
  {
    // A choice outside the two starts at the saturated peaks.
    Desktop d;
    CPulseChemi report(static_cast<CCoordSubset*>(nullptr));
    report.referenceChoice = 9;
    auto* page = new Ed(&report, &d.frame);
    d.Show(ui);
    EXPECT_EQ(ui.Check(*page, Ed::IDC_REFERENCE_FIRST), 1);
    EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_PEAKS));
  }
}

TEST(PulseChemiEditor, ReportTypesOpenTheirPages) {
  InstallPulseReportEditors();
  UiHarness ui;
  Desktop d;
  CPulseChemi pulse(static_cast<CCoordSubset*>(nullptr));
  CActiveSurfaceReport active(static_cast<CCoordSubset*>(nullptr));
  EXPECT_EQ(pulse.EditWithDialogs(&d.frame), 1);
  EXPECT_EQ(active.EditWithDialogs(&d.frame), 1);
  EXPECT_EQ(pulse.EditWithDialogs(nullptr), 0);
  ASSERT_EQ(d.frame.GetPages().size(), 2u);
  EXPECT_NE(dynamic_cast<CPulseChemiEditor*>(d.frame.GetPages()[0]), nullptr);
  EXPECT_NE(dynamic_cast<CActiveSurfaceReportEditor*>(d.frame.GetPages()[1]), nullptr);
}

}  // namespace
