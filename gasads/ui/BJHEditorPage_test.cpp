// The BJH interactive editor as a user reaches it: the sample's window lists
// it in its view chooser and shows it as a page on template 5451.
#include <gtest/gtest.h>

#include "gasads/ui/testing/SampleWindowTest.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "adsorptive/AdsorptiveDataSubset.h"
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
#include "gasads/reports/BJHReportType.h"
#include "gasads/ImportedPoreData.h"
#include "gasads/ReportOptionsSubset.h"
#include "gasads/ui/GasAdsSimpleEditor.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "gasads/ui/AdsParamEditor.h"
#include "gasads/ui/BJHEditor.h"
#include "gasads/ui/ThicknessEqEditor.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportListBase.h"
#include "reports/output/GraphRangeWin.h"

using plat::testing::UiHarness;
using TF = CThicknessFunction;

namespace {

constexpr uint16_t kBJHAdsorption = 106;

class BJHEditorPageTest : public gasadsuitest::CSampleWindowTest {
 protected:
  void InstallEditors() override { InstallBJHEditors(); }
  std::vector<uint16_t> EditorListIds() const override { return {106, 107, 120, 121}; }
  // The MCM-41 sample reports the BJH adsorption distribution.
  std::vector<uint16_t> SelectedReports() const override { return {kBJHAdsorption}; }
  void PrepareSample(CGasAdsSample& s) override {
    auto* options = dynamic_cast<CGasAdsReportOpt*>(s.GetReportOptions());
    auto* bjh = dynamic_cast<CBJHBaseReportType*>(options->GetReportList()->FindById(kBJHAdsorption));
    ASSERT_NE(bjh, nullptr);
    bjh->Reset();  // the defaults, with the adsorbate parameters of N2 and Ar
    ASSERT_NE(s.GetAdsorptive(), nullptr);
    // Nitrogen as the sample's adsorptive, with its entered density factor.
    CAdsorptiveDataSubset& gas = *s.GetAdsorptive();
    gas.SetMnemonic(CStr(u"N2"));
    gas.Data().compressibilityCorrection = kCorrectionFromFactors;
    gas.Data().densityConversionFactor.SetValue(0.0015468);
  }
  CBJHBaseReportType& BJH() const { return Report<CBJHBaseReportType>(kBJHAdsorption); }
};

}  // namespace

// Chosen in the view chooser, the BJH page shows the options beside the two
// distribution graphs and the isotherm; a range dragged on graph 0 moves
// graph 2's range, is stored, marks the sample modified and recalculates
// once; a clicked option recalculates; the adsorbate button opens its page.
TEST_F(BJHEditorPageTest, ViewChooserOpensTheInteractivePage) {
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
  EXPECT_EQ(page->GetTemplateId(), IDD_BJH_INTERACTIVE);
  auto* bjh = dynamic_cast<CBJHInteractiveEditor*>(page->GetInteractive());
  ASSERT_NE(bjh, nullptr);
  ASSERT_NE(bjh->GetGraphWin(0), nullptr);
  ASSERT_NE(bjh->GetGraphWin(2), nullptr);
  EXPECT_FALSE(container->IsModified()) << "opening changes nothing";
  EXPECT_EQ(BJH().GetResult(0).GetStatus(), CBJHCalc::kDone) << BJH().GetErrorText(0).ToUtf8();
  EXPECT_TRUE(ui.IsVisible(*page, IDC_BJH_KELVIN)) << "the adsorption branch offers the Kelvin fraction";

  const int before = bjh->GetRecalculations();
  bjh->SetGraphRange(0, 25.0, 1000.0);  // where a drag leaves the window
  bjh->OnRangeChanged(0, true, 25.0, 1000.0);
  EXPECT_EQ(bjh->GetRecalculations(), before + 1);
  EXPECT_DOUBLE_EQ(BJH().GetMinPoreWidth(), 25.0);
  EXPECT_DOUBLE_EQ(BJH().GetMaxPoreWidth(), 1000.0);
  auto* other = dynamic_cast<CReportGraphRangeWin*>(bjh->GetGraphWin(2));
  ASSERT_NE(other, nullptr);
  EXPECT_DOUBLE_EQ(other->GetLow(), 25.0);
  EXPECT_DOUBLE_EQ(other->GetHigh(), 1000.0);
  EXPECT_TRUE(container->IsModified());
  EXPECT_EQ(BJH().GetResult(0).GetStatus(), CBJHCalc::kDone);

  const int clicked = bjh->GetRecalculations();
  ui.Click(*page, IDC_BJH_CURVE_FIRST + static_cast<int>(TF::BroekhoffDeBoer));
  EXPECT_EQ(BJH().ThicknessType, TF::BroekhoffDeBoer);
  EXPECT_EQ(bjh->GetRecalculations(), clicked + 1);
  EXPECT_DOUBLE_EQ(BJH().GetMinPoreWidth(), 25.0) << "the dragged range stays";
  ui.Process();
  page->LayoutPanes();
  ui.Process();
  EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("bjh-interactive-page.png")));

  // The graphs' "Report Options..." command: the options dialog over the
  // page; on OK the page's fields show what was chosen.
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_EQ(d.GetTemplateId(), IDD_BJH_OPTIONS);
    ui.Click(d, IDC_BJH_CORRECTION_FIRST);
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(bjh->OnContextCommand(CInteractiveReport::ID_EDIT_OPTIONS, 0));
  ui.Process();
  EXPECT_EQ(BJH().correction, 0);
  EXPECT_EQ(ui.Check(*page, IDC_BJH_CORRECTION_FIRST), plat::BST_CHECKED);

  ui.Click(*page, IDC_BJH_ADSORBATE);
  ui.Process();
  ASSERT_EQ(container->GetChildCount(), 1);
  CContainer* child = container->GetChild(0);
  ASSERT_NE(child, nullptr);
  ASSERT_NE(child->GetActivePage(), nullptr);
  EXPECT_EQ(child->GetActivePage()->GetTemplateId(), IDD_BJH_ADS_PARAMS);

  // A coefficient typed on the curve's page reaches the report's own curve
  // and the distribution is recalculated.
  ui.Click(*page, IDC_BJH_EDIT_CURVE);
  ui.Process();
  ASSERT_EQ(container->GetChildCount(), 2);
  CQdEditor* curvePage = container->GetChild(1)->GetActivePage();
  ASSERT_NE(curvePage, nullptr);
  EXPECT_EQ(curvePage->GetTemplateId(), IDD_THICKNESS_BROEKHOFF);
  const NThicknessEq::SCoefficient c = NThicknessEq::Coefficients(TF::BroekhoffDeBoer)[1];
  const int typed = bjh->GetRecalculations();
  ui.ClearText(*curvePage, c.controlId);
  ui.Type(*curvePage, c.controlId, u"0.2");
  ui.Tab();
  ui.Process();
  EXPECT_DOUBLE_EQ(BJH().curves[TF::BroekhoffDeBoer]->GetCoefficient(c.field), 0.2);
  EXPECT_GT(bjh->GetRecalculations(), typed);
}

// Pore distributions imported into the sample's options: the editor's
// "show imported data" command lays them over the pore volume graph
// (cumulative and per decade) and takes them off again.
TEST_F(BJHEditorPageTest, GraphsAndShowImportedData) {
  Open();
  auto* options = dynamic_cast<CReportOptionsSubset*>(sample->GetReportOptions());
  ASSERT_NE(options, nullptr);
  std::istringstream text("Lab A (nm, cm3/g, Cumulative)\n2 0.5\n4 0.3\n6 0.2\n8 0.1\n\n"
                          "Lab B (A, cm3/g, Incremental)\n100 0.01\n50 0.02\n20 0.03\n");
  CImportedPoreDataSetList list;
  CStr message;
  ASSERT_EQ(CImportedPoreDataSetList::ImportFromStream(text, list, message, CStr(u"lab")), 2u);
  ASSERT_TRUE(WriteImportedPoreData(*options, list));
  BJH().SetShowImportedData(false);
  const auto entries = container->GetViewEntries();
  int index = -1;
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].first == sample->GetInteractiveEditorName(0)) index = static_cast<int>(i);
  ASSERT_GE(index, 0);
  ui.SelectListItem(*container, IDC_CONTAINER_VIEW, index);
  ui.Process();
  ASSERT_NE(Page(), nullptr);
  auto* bjh = dynamic_cast<CBJHInteractiveEditor*>(Page()->GetInteractive());
  ASSERT_NE(bjh, nullptr);
  auto titles = [&](int pane) {
    std::vector<std::string> out;
    for (const auto& c : bjh->GetGraphItem(pane)->GetCurves()) out.push_back(c->GetTitle().ToUtf8());
    return out;
  };
  const std::vector<std::string> own0 = titles(0), own2 = titles(2);
  // Each graph: the sample's cumulative curve on the left axis and its log
  // derivative on the right one; pane 0 the pore volume, pane 2 the area.
  ASSERT_EQ(own0.size(), 2u);
  ASSERT_EQ(own2.size(), 2u);
  EXPECT_NE(own0[0].find(" : " + CStr(5271u).ToUtf8()), std::string::npos) << own0[0];
  EXPECT_NE(own0[1].find(" : dV/dlog("), std::string::npos) << own0[1];
  EXPECT_NE(own2[0].find(" : " + CStr(5274u).ToUtf8()), std::string::npos) << own2[0];
  EXPECT_NE(own2[1].find(" : dA/dlog("), std::string::npos) << own2[1];
  EXPECT_EQ(own0[1].find("%1%"), std::string::npos) << own0[1];
  for (int pane : {0, 2}) {
    const CReportGraphData* graph = bjh->GetGraphItem(pane);
    EXPECT_EQ(graph->GetTitleItem()->GetText(), CStr(pane == 0 ? 3101u : 3139u));
    ASSERT_NE(graph->GetAxis(3), nullptr);
    EXPECT_EQ(graph->GetCurve(0)->GetYAxis(), 2);
    EXPECT_EQ(graph->GetCurve(1)->GetYAxis(), 3);
    EXPECT_GT(graph->GetCurve(0)->GetXData()->GetCount(), 0u) << pane;
    EXPECT_GT(graph->GetCurve(1)->GetXData()->GetCount(), 0u) << pane;
  }

  for (bool shown : {true, false}) {
    EXPECT_TRUE(bjh->OnContextCommand(CInteractiveReport::ID_SHOW_IMPORTED, 0));
    ui.Process();
    EXPECT_EQ(BJH().GetShowImportedData(), shown);
    // The imported sets go on the volume graph only: cumulative on the left
    // axis, per decade of width on the right one.
    std::vector<std::string> want0 = own0;
    if (shown) want0.insert(want0.end(), {"Lab A", "Lab B", "Lab A", "Lab B"});
    EXPECT_EQ(titles(0), want0) << shown;
    EXPECT_EQ(titles(2), own2) << shown;
    if (!shown) continue;
    // Each set drawn, in the stored widths the sample's curve uses: Lab A's
    // boundaries 80 .. 20 Å cumulative, one value per bin per decade.
    const CReportGraphData* volume = bjh->GetGraphItem(0);
    const auto& cumulative = volume->GetCurve(2)->GetXData()->GetNumbers();
    ASSERT_EQ(cumulative.size(), 4u);
    EXPECT_NEAR(cumulative.front(), 80.0, 1e-9);
    EXPECT_EQ(volume->GetCurve(2)->GetYAxis(), 2);
    EXPECT_EQ(volume->GetCurve(4)->GetXData()->GetCount(), 3u);
    EXPECT_EQ(volume->GetCurve(4)->GetYAxis(), 3);
    ui.Process();
    Page()->LayoutPanes();
    ui.Process();
    EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("bjh-interactive-imported.png")));
  }
}
