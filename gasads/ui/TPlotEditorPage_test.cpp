// The t-plot's interactive editor as a user reaches it: the sample's window
// lists it in its view chooser and shows it as a page on template 5450.
#include <gtest/gtest.h>

#include "gasads/ui/testing/SampleWindowTest.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "gasads/reports/TPlotReportType.h"
#include "gasads/ui/GasAdsSimpleEditor.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "gasads/ui/TPlotEditor.h"
#include "gasads/ui/ThicknessEqEditor.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportListBase.h"
#include "reports/output/GraphRangeWin.h"

using plat::testing::UiHarness;
using TF = CThicknessFunction;

namespace {

class TPlotEditorPageTest : public gasadsuitest::CSampleWindowTest {
 protected:
  void InstallEditors() override { InstallTPlotEditors(); }
  std::vector<uint16_t> EditorListIds() const override { return {CTPlotReportType::kListId}; }
  // The MCM-41 sample reports the t-plot.
  std::vector<uint16_t> SelectedReports() const override { return {CTPlotReportType::kListId}; }
  CTPlotReportType& TPlot() const { return Report<CTPlotReportType>(CTPlotReportType::kListId); }
};

}  // namespace

// Chosen in the view chooser, the t-plot page shows the options beside the
// t-plot and the isotherm; a dragged range and a changed equation
// recalculate, the equation button opens the equation's page.
TEST_F(TPlotEditorPageTest, ViewChooserOpensTheInteractivePage) {
  Open();
  const CStr name = sample->GetInteractiveEditorName(0);
  ASSERT_FALSE(name.IsEmpty());
  const auto entries = container->GetViewEntries();
  int index = -1;
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].first == name) index = static_cast<int>(i);
  ASSERT_GE(index, 0);
  ui.SelectListItem(*container, IDC_CONTAINER_VIEW, index);
  ui.Process();
  CInteractiveReportPage* page = Page();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetTemplateId(), TPlotEditor::IDD_INTERACTIVE);
  auto* tplot = dynamic_cast<CTPlotInteractiveEditor*>(page->GetInteractive());
  ASSERT_NE(tplot, nullptr);
  ASSERT_NE(tplot->GetGraphWin(0), nullptr);
  EXPECT_FALSE(container->IsModified()) << "opening changes nothing";

  tplot->SetGraphRange(0, 4.0, 7.0);  // where a drag leaves the window
  tplot->OnRangeChanged(0, true, 4.0, 7.0);
  EXPECT_DOUBLE_EQ(TPlot().lowerThickness, 4.0);
  EXPECT_DOUBLE_EQ(TPlot().upperThickness, 7.0);
  EXPECT_EQ(TPlot().GetCalc(0).GetStatus(), CTPlotCalc::kDone);
  EXPECT_TRUE(container->IsModified());
  EXPECT_EQ(ui.Text(*page, IDC_TPLOT_LOWER).find(u"4.0000"), ui.Text(*page, IDC_TPLOT_LOWER).find_first_not_of(u' '))
      << "the range fields show the dragged range";

  const int before = tplot->GetRecalculations();
  ui.Click(*page, IDC_TPLOT_EQ_FIRST + static_cast<int>(TF::Halsey));
  EXPECT_EQ(TPlot().equationType, TF::Halsey);
  EXPECT_GT(tplot->GetRecalculations(), before);
  EXPECT_DOUBLE_EQ(TPlot().lowerThickness, 4.0) << "the dragged range stays";
  EXPECT_DOUBLE_EQ(TPlot().upperThickness, 7.0);
  ui.Process();
  page->LayoutPanes();
  ui.Process();
  EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("tplot-interactive-page.png")));

  // The graphs' "Report Options..." command: the dialog over the page; on
  // OK the page's fields show what was chosen.
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, IDC_TPLOT_SOURCE_LANGMUIR);
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(tplot->OnContextCommand(CInteractiveReport::ID_EDIT_OPTIONS, 0));
  ui.Process();
  EXPECT_EQ(TPlot().totalAreaSource, CTPlotReportType::kTotalLangmuir);
  EXPECT_EQ(ui.Check(*page, IDC_TPLOT_SOURCE_LANGMUIR), plat::BST_CHECKED);

  ui.Click(*page, IDC_TPLOT_EDIT_EQ);
  ui.Process();
  ASSERT_EQ(container->GetChildCount(), 1);
  CContainer* child = container->GetChild(0);
  ASSERT_NE(child, nullptr);
  ASSERT_NE(child->GetActivePage(), nullptr);
  EXPECT_EQ(child->GetActivePage()->GetTemplateId(), IDD_THICKNESS_HALSEY);
}

// A restricted user gets the options form with every field disabled; the
// dialog is not affected.
TEST_F(TPlotEditorPageTest, RestrictedUserSeesTheOptionsFormDisabled) {
  shell->WriteProfileString(CStr(u"private"), CStr(u"RestrictUser"), CStr(u"1"));
  files->LoadOptions();
  ASSERT_TRUE(g_pFileSubsystem->IsRestrictUser());
  Open();
  const int index = container->AddChild(nullptr, nullptr);
  ASSERT_GE(index, 0);
  CContainer* child = container->GetChild(index);
  ASSERT_EQ(TPlot().EditWithDialogs(child), 1);
  auto* form = dynamic_cast<TPlotEditor*>(child->GetActivePage());
  ASSERT_NE(form, nullptr);
  ui.Process();
  for (int id : {IDC_TPLOT_EQ_FIRST, IDC_TPLOT_EDIT_EQ, IDC_TPLOT_FACTOR, IDC_TPLOT_LOWER, IDC_TPLOT_TABULAR,
                 IDC_TPLOT_PLOT})
    EXPECT_FALSE(ui.IsEnabled(*form, id)) << id;

  CTPlotDlg dlg(nullptr, TPlot());
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_TRUE(ui.IsEnabled(d, IDC_TPLOT_FACTOR));
    EXPECT_TRUE(ui.IsEnabled(d, IDC_TPLOT_EDIT_EQ));
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(dlg.RunModal());
}
