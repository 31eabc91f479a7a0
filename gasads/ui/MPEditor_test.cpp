#include "gasads/ui/MPEditor.h"

#include <gtest/gtest.h>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/HrxHub.h"
#include "documents/testing/TestRecords.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/Container.h"
#include "forms/QdListField.h"
#include "gasads/reports/MPMethodReportType.h"
#include "gasads/ui/HKPlotEditor.h"
#include "gasads/ui/ThicknessEqEditor.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

struct SampleWindow {
  CHrxHub hub;
  plat::testing::TempDir dir;
  plat::MainFrame main;
  std::unique_ptr<CDocumentContainer> container;
  CMPMethodReportType mp{static_cast<CCoordSubset*>(nullptr)};
  CMPEditor* page = nullptr;
  explicit SampleWindow(UiHarness& ui) {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1000, 760});
    plat::SetMainWindow(&main);
    InstallMPEditors();
    CDocumentContainer::SetPageProvider([this](CDocumentContainer& c, CCoordSubset&, int, int) {
      if (mp.EditWithDialogs(&c) != 1 || c.GetPages().empty()) return false;
      page = dynamic_cast<CMPEditor*>(c.GetPages().back());
      return page != nullptr;
    });
    auto* record = new doctest::CTestRecord(CFileSpec::FromNative(dir.File("mp.smp")), HRX_EDIT);
    container = std::make_unique<CDocumentContainer>(record, true);
    EXPECT_TRUE(container->Create({0, 0, 900, 700}, &main));
    ui.Show(main);
    container->ShowWindow(true);
    ui.Process();
  }
  ~SampleWindow() {
    container.reset();
    CReportType::SetEditors(CMPMethodReportType::kListId, {});
    CDocumentContainer::SetPageProvider(nullptr);
    plat::SetMainWindow(nullptr);
  }
};

}  // namespace

TEST(MPPlotKinds, ImportedDataOnlyBesideVolumePlots) {
  const SMicroPlotKinds& k = MPPlotKinds();
  EXPECT_EQ(k.OverlayKinds(2), (std::vector<int>{0, 1, 6, 3, 4, 5}));
  EXPECT_EQ(k.OverlayKinds(3), (std::vector<int>{0, 1, 6, 2, 4, 5}));
  EXPECT_EQ(k.OverlayKinds(4), (std::vector<int>{0, 1, 2, 3, 5}));
  EXPECT_EQ(k.OverlayKinds(5), (std::vector<int>{0, 1, 2, 3, 4}));
}

// The equation choice opens its own page (the other one stays open); the
// plots' pages open once each; derivative rows carry the pore-dimension
// unit and follow its selection.
TEST(MPEditor, EquationAndPlotPagesAndUnitTexts) {
  UiHarness ui;
  SampleWindow w(ui);
  ASSERT_NE(w.page, nullptr);
  CMPEditor& page = *w.page;
  EXPECT_TRUE(ui.Grab(*w.container, UiHarness::OutputPath("mp-options.png")));

  ui.Click(page, IDC_MP_HALSEY);
  ui.Click(page, IDC_MP_EDIT_EQUATION);
  ui.Process();
  ASSERT_EQ(w.container->GetChildCount(), 1);
  EXPECT_GE(w.container->FindChildWithPage(NThicknessEq::TemplateId(CThicknessFunction::Halsey)), 0);
  ui.Click(page, IDC_MP_HARKINS);
  EXPECT_EQ(w.mp.thicknessEquation, 1);
  ui.Click(page, IDC_MP_EDIT_EQUATION);
  ui.Process();
  EXPECT_EQ(w.container->GetChildCount(), 2) << "the Harkins and Jura page beside the Halsey one";
  EXPECT_GE(w.container->FindChildWithPage(NThicknessEq::TemplateId(CThicknessFunction::Harkins)), 0);
  ui.Click(page, IDC_MP_EDIT_EQUATION);
  ui.Process();
  EXPECT_EQ(w.container->GetChildCount(), 2);

  CQdCheckListBoxField* list = page.GetOutputList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 5);
  for (int row : {1, 2, 1}) {
    ui.SelectListItem(page, IDC_MP_OUTPUTS, row);
    ui.Click(page, IDC_MP_EDIT_OUTPUT);
    ui.Process();
  }
  EXPECT_EQ(w.container->GetChildCount(), 4) << "one page per plot";

  // Row 2 is the dV/dr plot: its text names the pore-dimension unit.
  const int32_t saved = UnitSelection_BJHPoreDim()->GetCurrent();
  const CStr before = list->GetText(2);
  EXPECT_NE(before.Find(UT_BJHPoreDim().GetLabel()), -1);
  const CStr area = list->GetText(3);
  for (int32_t choice : {28, 29, 30}) {
    UnitSelection_BJHPoreDim()->Select(choice);
    NotifyUnitSelectionChange();
    if (list->GetText(2) != before) break;
  }
  EXPECT_NE(list->GetText(2), before) << "the row follows the unit";
  EXPECT_EQ(list->GetText(3), area) << "a plot without a derivative keeps its text";
  UnitSelection_BJHPoreDim()->Select(saved);
  NotifyUnitSelectionChange();

  // Checking an output stores its flag.
  ui.SelectListItem(page, IDC_MP_OUTPUTS, 4);
  list->SetCheckNotify(4, true);
  EXPECT_EQ(w.mp.outputs[4], 1);
  EXPECT_TRUE(page.IsModified());
}

// The column dialog over the MP columns: the first two positions keep the
// radius interval and the mean radius whatever the dialog answers; the
// others keep the user's kinds.
TEST(MPEditor, ColumnDialogKeepsTheFirstTwoColumns) {
  UiHarness ui;
  SampleWindow w(ui);
  ASSERT_NE(w.page, nullptr);
  w.mp.columns.kinds = {8, 9, 1, 2, 3, 4};
  int shown = 0;
  ui.OnNextModal([&](plat::Dialog& d) {
    ++shown;
    ui.Click(d, plat::IDOK);
  });
  ui.SelectListItem(*w.page, IDC_MP_OUTPUTS, 0);
  ui.Click(*w.page, IDC_MP_EDIT_OUTPUT);
  ui.Process();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(w.mp.columns.kinds, (std::array<uint16_t, 6>{8, 9, 1, 2, 3, 4}));
  EXPECT_TRUE(w.page->IsModified());
}
