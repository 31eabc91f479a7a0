#include "gasads/ui/PressTableEditor.h"

#include <gtest/gtest.h>

#include <sstream>
#include <tuple>
#include <vector>

#include "core/AdsorptionQuantities.h"
#include "documents/HrxHub.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/Container.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsAnalysisCondTestSupport.h"
#include "gasads/PressureTable.h"
#include "gasads/ui/GasAdsAnalysisCondEditor.h"
#include "gasads/ui/PTableColumnEditor.h"
#include "core/PressureQuantities.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using Ed = CGasAdsPressTableEditor;

namespace {

CPressureTable Relative(const std::vector<double>& p) {
  CPressureTable t(nullptr);
  t.SetPressureMode(0);
  for (double v : p) t.Add(CPressureData(0, v));
  return t;
}


class PressTableEditorTest : public anlcondtest::CRecordTest {
 protected:
  void SetUp() override {
    anlcondtest::CRecordTest::SetUp();
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 700, 500}, &main);
  }
  void TearDown() override {
    cond.reset();
    owner.reset();
    plat::SetMainWindow(nullptr);
    anlcondtest::CRecordTest::TearDown();
  }
  Ed* Open(const anlcondtest::Options& options, bool absolute, const std::vector<double>& targets) {
    owner = Owner(options);
    cond = std::make_unique<CGasAdsAnalysisCond>(owner.get());
    cond->OptionSwitch1 = absolute ? 1 : 0;
    CPressureTable& t = cond->PressureTable;
    t.RemoveAll();
    // Targets are kept as relative pressures, absolute ones as thousandths.
    for (double v : targets) t.Add(CPressureData(0, v));
    auto* page = new Ed(Ed::IDD_PRESSURE_TABLE, &frame, &t, cond->GetFileSpec(), cond.get());
    ui.Process();
    return page;
  }

  UiHarness ui;
  CHrxHub hub;
  plat::MainFrame main;
  CContainer frame;
  std::unique_ptr<doctest::CTestRecord> owner;
  std::unique_ptr<CGasAdsAnalysisCond> cond;
};

using NGasAds::CPTable;

// The conditions' table is the pressure table of kind 6: start, limit,
// dose, interval and target; a target is kept relative, an absolute one
// typed in the user's unit as a thousandth of it, as the report shows it.
TEST_F(PressTableEditorTest, TargetsTypedInEitherModeAreStoredAsTheReportReadsThem) {
  struct {
    bool absolute;
    const char16_t* typed;
    double stored;  // value 1 of row 1
  } cases[] = {{false, u"0.45", 0.45}, {true, u"500", 0.5}};
  for (const auto& c : cases) {
    Ed* page = Open({{1046, true}}, c.absolute, {0.2, 0.6});
    CPTable* grid = page->GetGridEditor();
    ASSERT_NE(nullptr, grid);
    EXPECT_EQ(CPTable::kTargets, grid->GetKind());
    ASSERT_EQ(5, grid->GetDataColumnCount()) << "start, limit, dose, interval, target";
    EXPECT_EQ(c.absolute, grid->IsAbsolute());
    const double typed = c.absolute ? PressureAbsFmt().units.FromDisplay(500) / 1000 : c.stored;
    grid->SetCellText(1, 4, CStr(c.typed));
    ASSERT_TRUE(grid->ValidateCell(1, 4));
    grid->StoreCellValue(1, 4, CStr(c.typed));
    EXPECT_NEAR(typed, cond->PressureTable.GetRow(1).Value(1), 1e-12);
    EXPECT_EQ(c.absolute ? 1 : 0, cond->PressureTable.GetPressureMode());
    std::stringstream bytes;
    ASSERT_TRUE(cond->PressureTable.Save(bytes));
    CPressureTable back(nullptr);
    ASSERT_TRUE(back.Load(bytes));
    EXPECT_NEAR(typed, back.GetRow(1).Value(1), 1e-12);
    page->DestroyWindow();
    ui.Process();
  }
}

// Targets rise and may fall once (adsorption, then desorption): a target
// below both neighbours is refused and never reaches the table.
TEST_F(PressTableEditorTest, OrderingRulesOfTheTargets) {
  Ed* page = Open({}, false, {0.1, 0.2, 0.3});
  CPTable* grid = page->GetGridEditor();
  grid->SetCellText(1, 4, CStr(u"0.05"));
  EXPECT_FALSE(grid->ValidateCell(1, 4));
  grid->StoreCellValue(1, 4, CStr(u"0.05"));
  EXPECT_DOUBLE_EQ(0.2, cond->PressureTable.GetRow(1).Value(1));
  grid->StoreCellValue(1, 4, CStr(u"0.25"));
  EXPECT_DOUBLE_EQ(0.25, cond->PressureTable.GetRow(1).Value(1));
  // A row's start is the target before it.
  EXPECT_DOUBLE_EQ(0.25, cond->PressureTable.GetRow(2).startPressure);
}

// "Set value of selected rows" fills every row the user selected in the
// column, and only those.
TEST_F(PressTableEditorTest, ColumnCommandFillsTheSelectedRows) {
  Ed* page = Open({{1046, true}}, false, {0.1, 0.2, 0.3, 0.4});
  ui.Show(main);
  frame.ShowWindow(true);
  page->ShowWindow(true);
  ui.Process();
  CPTable* grid = page->GetGridEditor();
  for (uint16_t i = 0; i < cond->PressureTable.GetCount(); ++i) cond->PressureTable.GetRow(i).equilibrationInterval.SetValue(10);
  grid->SetupColumns();
  CQdGridField& g = *grid->GetGrid();
  ASSERT_TRUE(g.IsMultiSelect());
  // Rows 0, 2 and 3 of the interval column (grid rows and columns count
  // the headers).
  ASSERT_TRUE(g.SelectCell(1, 4, false));
  ASSERT_TRUE(g.SelectCell(3, 4, true));
  ASSERT_TRUE(g.SelectCell(4, 4, true));
  EXPECT_TRUE(g.GetItemState(3, 4) & plat::GVIS_SELECTED);
  EXPECT_FALSE(g.GetItemState(2, 4) & plat::GVIS_SELECTED);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.ClearText(d, CPTableColumnEditor::IDC_VALUE);
    ui.Type(d, CPTableColumnEditor::IDC_VALUE, u"45");
    ui.Click(d, 1);
  });
  ASSERT_TRUE(grid->RunColumnCommand(CPTable::ID_SET_SELECTED, 2, 3));
  std::vector<unsigned> got;
  for (uint16_t i = 0; i < cond->PressureTable.GetCount(); ++i)
    got.push_back(cond->PressureTable.GetRow(i).equilibrationInterval.GetValue());
  EXPECT_EQ((std::vector<unsigned>{45, 10, 45, 45}), got);
  EXPECT_TRUE(page->IsModified());
}

TEST_F(PressTableEditorTest, DoseColumnsFollowTheOptionAndTheModeRebuildsTheColumns) {
  Ed* page = Open({}, true, {0.76});
  CPTable* grid = page->GetGridEditor();
  EXPECT_EQ(0, grid->GetGrid()->GetColumnWidth(3)) << "no dose column without option 1046";
  EXPECT_TRUE(grid->IsAbsolute());
  cond->OptionSwitch1 = 0;
  page->UpdateFields();
  EXPECT_FALSE(grid->IsAbsolute());
  EXPECT_EQ(0, cond->PressureTable.GetPressureMode());
  EXPECT_EQ(u"0.76", grid->GetCellText(0, 4).Std().substr(0, 4)) << grid->GetCellText(0, 4).ToUtf8();
  Ed* dosed = Open({{1046, true}}, false, {0.1});
  EXPECT_LT(0, dosed->GetGridEditor()->GetGrid()->GetColumnWidth(3));
}

TEST_F(PressTableEditorTest, RowButtonsKeepOneRow) {
  Ed* page = Open({}, false, {0.1, 0.3});
  ui.Show(main);
  frame.ShowWindow(true);
  page->ShowWindow(true);
  ui.Process();
  CPTable* grid = page->GetGridEditor();
  grid->GetGrid()->TakeFocus();
  grid->GetGrid()->SetFocusCellTo(2, 5);
  ui.Process();
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_INSERT));
  ui.Click(*page, Ed::IDC_INSERT);  // before the current row 1
  ui.Process();
  ASSERT_EQ(3, cond->PressureTable.GetCount());
  EXPECT_NEAR(0.2, cond->PressureTable.GetRow(1).Value(1), 1e-12);
  grid->ClearRows();
  EXPECT_EQ(1, grid->GetDataRowCount());
  EXPECT_FALSE(grid->DeleteDataRow(0)) << "the last row stays";
}

TEST_F(PressTableEditorTest, ATableOfItsOwnIsKindZeroAndHighRangeModelsTypeHighTargets) {
  CPressureTable own = Relative({0.1});
  auto* page = new Ed(Ed::IDD_PRESSURE_TABLE, &frame, &own, CFileSpec(), nullptr);
  ui.Process();
  EXPECT_EQ(CPTable::kTargetsShown, page->GetGridEditor()->GetKind());
  EXPECT_FALSE(page->GetGridEditor()->IsCellsReadOnly());
  EXPECT_FALSE(page->GetGridEditor()->GetGrid()->IsMultiSelect());
  page->ApplyPressureMode(true);  // no conditions: the table keeps its mode
  EXPECT_EQ(0, own.GetPressureMode());

  // Option 8208 gives the high absolute range; the targets stay the
  // user's to type.
  Ed* high = Open({{8208, true}}, true, {100});
  EXPECT_FALSE(high->GetGridEditor()->IsCellsReadOnly());
}

// The conditions page of option-1028 models opens the table in a window of
// its own; a second click shows the same window.
TEST_F(PressTableEditorTest, TheConditionsPageOpensTheTableOnce) {
  owner = Owner({{1028, true}});
  cond = std::make_unique<CGasAdsAnalysisCond>(owner.get());
  cond->IsoCollectType = CGasAdsAnalysisCond::AtTargetPressures;
  CGasAdsAnalysisCondEditor* conditions = nullptr;
  CDocumentContainer::SetPageProvider([&](CDocumentContainer& c, CCoordSubset&, int, int) {
    conditions = new CGasAdsAnalysisCondEditor(CGasAdsAnalysisCondEditor::IDD_CONDITIONS, cond.get(), &c);
    return true;
  });
  auto container = std::make_unique<CDocumentContainer>(owner.get(), false);
  ASSERT_TRUE(container->Create({0, 0, 760, 640}, &main));
  ui.Show(main);
  container->ShowWindow(true);
  ui.Process();
  ASSERT_NE(nullptr, conditions);
  ASSERT_TRUE(ui.IsEnabled(*conditions, CGasAdsAnalysisCondEditor::IDC_PRESSURE_TABLE));
  ui.Click(*conditions, CGasAdsAnalysisCondEditor::IDC_PRESSURE_TABLE);
  ui.Process();
  ASSERT_EQ(1, container->GetChildCount());
  auto* table = dynamic_cast<Ed*>(container->GetChild(0)->GetActivePage());
  ASSERT_NE(nullptr, table);
  EXPECT_EQ(6, table->GetGridEditor()->GetKind());
  ui.Click(*conditions, CGasAdsAnalysisCondEditor::IDC_PRESSURE_TABLE);
  ui.Process();
  EXPECT_EQ(1, container->GetChildCount());
  // An analysis starting now takes the targets as they are: the table's
  // grid is locked at once and its window closed.
  bool lockedWhenClosed = false;
  NGasAds::CPTable* grid = table->GetGridEditor();
  table->SetClosingCallback([&, grid] { lockedWhenClosed = grid->IsCellsReadOnly(); });
  conditions->OnEditDisableNotify(conditions->GetKey(), 4);
  ui.Process();
  EXPECT_EQ(0, container->GetChildCount());
  EXPECT_TRUE(lockedWhenClosed);
  container.reset();
  CDocumentContainer::SetPageProvider(nullptr);
}

}  // namespace
