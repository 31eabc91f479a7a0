// The alpha-s interactive editor in the sample's window: chosen in the
// window's view chooser, with its option fields and reference grid on the
// editor page.
#include <gtest/gtest.h>

#include <string>

#include "documents/ui/DocumentContainer.h"
#include "forms/TabPanel.h"
#include "gasads/reports/AlphaSReportType.h"
#include "gasads/reports/AlphaSTestSupport.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsSPCTestSupport.h"
#include "gasads/ui/AlphaSEditor.h"
#include "gasads/ui/AlphaSEditorInteractive.h"
#include "gasads/ui/GasAdsSimpleEditor.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "platform/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportListBase.h"
#include "reports/output/GraphRangeWin.h"

using plat::testing::UiHarness;

namespace {

class CAnalysedShell : public samptest::CTestShell {
 public:
  uint16_t GetFileTypeFlags() override { return 0xFFFF; }
};

// The BP280 standard at twice its amounts (cm3 STP/g).
std::string TwiceBp280() {
  std::string text = "Relative pressure, Quantity adsorbed (cm3/g)\n";
  for (const alphastest::SPoint& p : alphastest::StandardIsotherm("Cabot BP280 carbon black.csv"))
    text += std::to_string(p.relative) + ", " + std::to_string(2 * p.quantity) + "\n";
  return text;
}

class AlphaSEditorPageTest : public gasspctest::CSampleFolder {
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
    InstallAlphaSEditors();
  }
  void TearDown() override {
    if (container) {
      container->SetModified(false);
      container->Close(true);
      delete container;
      ui.Process();
    }
    CReportType::SetEditors(CAlphaSReportType::kListId, {});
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

// Chosen in the view chooser, the editor opens on its interactive template
// without the range fields; the reference grid and area field on the page
// edit the report, and a changed area recalculates at once.
TEST_F(AlphaSEditorPageTest, ChosenInTheViewChooserWithItsFields) {
  double area = 0;
  const std::vector<alphastest::SPoint> iso = alphastest::StandardIsotherm("Cabot BP280 carbon black.csv", &area);
  const std::string text = TwiceBp280();
  {
    auto s = Make("BP2X.SMP", text.c_str());
    ASSERT_TRUE(s);
    auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
    ASSERT_NE(options, nullptr);
    options->SelectReport(CAlphaSReportType::kListId);
    auto* a = dynamic_cast<CAlphaSReportType*>(options->GetReportList()->FindById(CAlphaSReportType::kListId));
    ASSERT_NE(a, nullptr);
    a->reference = alphastest::AlphaSReference(iso);
    a->SetAlphaSRange(0.5, 1.5);
    Write(*s);
  }
  auto* sample = static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec("BP2X.SMP"), HRX_EDIT));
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
  ASSERT_GE(index, 0);
  ui.SelectListItem(*container, IDC_CONTAINER_VIEW, index);
  ui.Process();

  CInteractiveReportPage* page = nullptr;
  for (CQdEditor* p : container->GetPages())
    if (auto* e = dynamic_cast<CInteractiveReportPage*>(p)) page = e;
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetTemplateId(), CAlphaSEditor::IDD_INTERACTIVE);
  auto* editor = dynamic_cast<CAlphaSInteractiveEditor*>(page->GetInteractive());
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor->GetFields(), nullptr);
  EXPECT_FALSE(ui.Has(*page, IDC_ALS_RANGE_LOW)) << "the range is dragged, not typed";
  EXPECT_TRUE(ui.Has(*page, IDC_ALS_TABLE));
  auto& report = dynamic_cast<CAlphaSReportType&>(page->GetReportType());
  EXPECT_NE(editor->GetFields()->GetTable(), nullptr);

  // The reference's area typed in: stored at once and recalculated; with
  // the reference's n(0.4) the area is twice the reference's.
  const int before = editor->GetRecalculations();
  ui.ClearText(*page, IDC_ALS_AREA);
  ui.Type(*page, IDC_ALS_AREA, u"40.0835");
  EXPECT_DOUBLE_EQ(report.referenceArea, 40.0835);
  EXPECT_GT(editor->GetRecalculations(), before);
  DSurfaceArea0 result;
  ASSERT_TRUE(report.ComputeSurfaceArea(result));
  EXPECT_NEAR(result.GetValue(), 80.17, 80.17 * 0.01);
  EXPECT_TRUE(container->IsModified());
  ui.Process();
  EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("alphas-page.png")));

  // A reference file opened on the page: its tab is labelled with the
  // file's name, not with the folders it lies in.
  const std::string file = dir.File("REFERENCE.ALS");
  ASSERT_EQ(plat::WriteFileAtomic(file, "Area=12.5\t3.25\r\n0.1\t0.5\r\n0.2\t0.75\r\n0.4\t1\r\n"), 0);
  CAlphaSBaseEditor::SetFileChooserForTests([&](bool, CFileSpec& out) {
    out = CFileSpec::FromNative(file);
    return true;
  });
  ui.Click(*page, IDC_ALS_OPEN);
  CAlphaSBaseEditor::SetFileChooserForTests({});
  ui.Process();
  ASSERT_EQ(report.reference.size(), 3u);
  CTabPanel* tabs = container->GetTabPanel();
  ASSERT_NE(tabs, nullptr);
  int tab = -1;
  const std::vector<CQdEditor*>& pages = container->GetPages();
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i] == page) tab = static_cast<int>(i);
  ASSERT_GE(tab, 0);
  const std::string label = CStr(tabs->GetItemText(tab)).ToUtf8();
  EXPECT_EQ(label.find(dir.Path()), std::string::npos) << label;
  EXPECT_NE(label.find("REFERENCE.ALS"), std::string::npos) << label;
  EXPECT_EQ(CStr(page->GetTitle()).ToUtf8().find('/'), std::string::npos) << page->GetTitle().ToUtf8();
}
