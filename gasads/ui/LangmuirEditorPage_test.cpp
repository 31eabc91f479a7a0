// The Langmuir interactive editor in the sample's window: chosen in the
// window's view chooser like any other view of the sample.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/AdsorptionQuantities.h"
#include "documents/ui/DocumentContainer.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsSPCTestSupport.h"
#include "gasads/reports/LangmuirReportType.h"
#include "gasads/ui/GasAdsSimpleEditor.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "gasads/ui/LangmuirEditor.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportListBase.h"
#include "reports/output/GraphRangeWin.h"

using plat::testing::UiHarness;

namespace {

// A Langmuir isotherm (monolayer 100 cm3/g STP, b = 10 per unit p/p0).
std::string LangmuirText() {
  std::string text = "Relative pressure, Quantity adsorbed (cm3/g)\n";
  for (int i = 1; i <= 12; ++i) {
    const double x = 0.02 * i;
    char line[64];
    std::snprintf(line, sizeof line, "%.4f, %.6f\n", x, 100 * 10 * x / (1 + 10 * x));
    text += line;
  }
  return text;
}

// Every sample status counts as analysed, so the sample's window offers
// its reports' views.
class CAnalysedShell : public samptest::CTestShell {
 public:
  uint16_t GetFileTypeFlags() override { return 0xFFFF; }
};

class LangmuirEditorPageTest : public gasspctest::CSampleFolder {
 protected:
  void SetUp() override {
    gasspctest::CSampleFolder::SetUp();
    auto analysed = std::make_shared<CAnalysedShell>();
    analysed->dataDir = shell->dataDir;
    analysed->SetAppFlag(CReportTypeBase::kGasAdsFlag);
    shell = analysed;
    InstallDocumentShell(shell);
    plat::EnsureGuiApplication();
    ASSERT_TRUE(main.Create(u"zadoravo", {0, 0, 1400, 1000}));
    plat::SetMainWindow(&main);
    CDocumentContainer::SetPageProvider(nullptr);
    InstallGasAdsEditorPages();
    InstallLangmuirEditors();
  }
  void TearDown() override {
    if (container) {
      container->SetModified(false);
      container->Close(true);
      delete container;
      ui.Process();
    }
    CReportType::SetEditors(CLangmuirReportType::kListId, {});
    CDocumentContainer::SetPageProvider(nullptr);
    CGasAdsSample::SetEditorPageFactories(nullptr, nullptr);
    main.DestroyWindow();
    plat::SetMainWindow(nullptr);
    gasspctest::CSampleFolder::TearDown();
  }

  plat::MainFrame main;
  UiHarness ui;
  CDocumentContainer* container = nullptr;
};

}  // namespace

// The sample lists the Langmuir view; chosen, it opens the editor on its
// interactive template with the fit range on the transform plot, and a
// dragged range is the report's fit range and marks the window modified.
TEST_F(LangmuirEditorPageTest, ChosenInTheViewChooserAndDragged) {
  const std::string text = LangmuirText();
  {
    auto s = Make("LANG.SMP", text.c_str());
    ASSERT_TRUE(s);
    auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
    ASSERT_NE(options, nullptr);
    options->SelectReport(CLangmuirReportType::kListId);
    auto* l = dynamic_cast<CLangmuirReportType*>(options->GetReportList()->FindById(CLangmuirReportType::kListId));
    ASSERT_NE(l, nullptr);
    l->SetFitRange(0, 760);
    Write(*s);
  }
  auto* sample = static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec("LANG.SMP"), HRX_EDIT));
  container = new CDocumentContainer(sample, true);
  ASSERT_TRUE(container->Create({0, 0, 700, 600}, &main));
  ui.Show(main);
  container->ShowWindow(true);
  ui.Process();

  const CStr name = sample->GetInteractiveEditorName(0);
  ASSERT_FALSE(name.IsEmpty());
  const auto entries = container->GetViewEntries();
  int index = -1;
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].first == name) index = static_cast<int>(i);
  ASSERT_GE(index, 0) << name.ToUtf8() << " among " << entries.size() << ": "
                      << (entries.empty() ? std::string() : entries.back().first.ToUtf8());
  ui.SelectListItem(*container, IDC_CONTAINER_VIEW, index);
  ui.Process();

  CInteractiveReportPage* page = nullptr;
  for (CQdEditor* p : container->GetPages())
    if (auto* e = dynamic_cast<CInteractiveReportPage*>(p)) page = e;
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetTemplateId(), CLangmuirEditor::IDD_INTERACTIVE);
  auto* editor = dynamic_cast<CLangmuirInteractive*>(page->GetInteractive());
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(dynamic_cast<CReportGraphRangeWin*>(editor->GetGraphWin(0)), nullptr);
  EXPECT_FALSE(container->IsModified());

  auto& report = dynamic_cast<CLangmuirReportType&>(page->GetReportType());
  // The range window reports its ends in the stored unit (mmHg).
  editor->OnRangeChanged(0, true, 15, 150);
  EXPECT_NEAR(report.fitMin, 15, 1e-6);
  EXPECT_NEAR(report.fitMax, 150, 1e-6);
  EXPECT_TRUE(container->IsModified());
  ui.Process();
  EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("langmuir-page.png")));
}
