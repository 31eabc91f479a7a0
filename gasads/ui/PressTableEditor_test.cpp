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

std::vector<double> Targets(const CPressureTable& t, uint16_t column = 1) {
  std::vector<double> p;
  for (uint16_t i = 0; i < t.GetCount(); ++i) p.push_back(t.GetRow(i).Value(column));
  return p;
}

TEST(PressTableRows, NewRowsTakeTargetsFromTheirNeighbours) {
  struct {
    std::vector<double> before;
    int at;  // count: append
    std::vector<double> after;
  } cases[] = {
      {{0.2, 0.6}, 0, {0.1, 0.2, 0.6}},
      {{0.2, 0.6}, 1, {0.2, 0.4, 0.6}},
      {{0.2, 0.5}, 2, {0.2, 0.5, 0.8}},
      {{0.2, 0.8}, 2, {0.2, 0.8, 1.0}},  // the step stops at 1
      {{0.9, 0.5}, 2, {0.9, 0.5, 0.5}},  // falling: a copy of the last
      {{0.3}, 1, {0.3, 0.3}},
  };
  for (const auto& c : cases) {
    CPressureTable t = Relative(c.before);
    ASSERT_TRUE(NPressTable::InsertBefore(t, c.at, false));
    const std::vector<double> got = Targets(t);
    ASSERT_EQ(c.after.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(c.after[i], got[i]) << "case at " << c.at << " row " << i;
  }
  // Absolute tables work on their absolute column.
  CPressureTable a(nullptr);
  a.Add(CPressureData(100, 0));
  a.Add(CPressureData(300, 0));
  ASSERT_TRUE(NPressTable::InsertBefore(a, 1, true));
  EXPECT_DOUBLE_EQ(200, a.GetRow(1).Value(0));
  // Out of place positions are refused.
  CPressureTable r = Relative({0.1});
  EXPECT_FALSE(NPressTable::InsertBefore(r, 2, false));
  EXPECT_FALSE(NPressTable::InsertBefore(r, -1, false));
}

TEST(PressTableRows, OneRowAlwaysStays) {
  CPressureTable t = Relative({0.1, 0.2});
  EXPECT_TRUE(NPressTable::Delete(t, 0, 1));
  EXPECT_EQ((std::vector<double>{0.2}), Targets(t));
  EXPECT_FALSE(NPressTable::Delete(t, 0, 1));
  EXPECT_FALSE(NPressTable::Delete(t, 5, 0));
  CPressureTable u = Relative({0.1, 0.2, 0.3});
  NPressTable::Clear(u);
  EXPECT_EQ((std::vector<double>{NPressTable::kFirstRelative}), Targets(u));
  EXPECT_DOUBLE_EQ(NPressTable::kFirstAbsolute, u.GetRow(0).Value(0));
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
    for (double v : targets) t.Add(absolute ? CPressureData(v, 0) : CPressureData(0, v));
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

// A typed target outside the mode's range is marked red and never reaches
// the table; a valid one is stored.
TEST_F(PressTableEditorTest, OutOfRangeCellsAreMarkedAndNotStored) {
  struct {
    bool absolute;
    const char16_t* typed;
    bool valid;
    double stored;
  } cases[] = {
      {false, u"0.35", true, 0.35}, {false, u"1.5", false, 0.2}, {false, u"-0.1", false, 0.2},
      {false, u"abc", false, 0.2},  {true, u"500", true, 500},   {true, u"x5", false, 200},
  };
  for (const auto& c : cases) {
    Ed* page = Open({}, c.absolute, {c.absolute ? 200.0 : 0.2, c.absolute ? 400.0 : 0.6});
    CPTable* grid = page->GetGridEditor();
    ASSERT_NE(nullptr, grid);
    EXPECT_EQ(6, grid->GetKind());
    grid->SetCellText(0, 0, CStr(c.typed));
    EXPECT_EQ(c.valid, grid->ValidateCell(0, 0)) << c.absolute << " " << CStr(c.typed).ToUtf8();
    EXPECT_EQ(!c.valid, grid->GetGrid()->IsCellInvalid(1, 1));
    grid->StoreCellValue(0, 0, CStr(c.typed));
    EXPECT_DOUBLE_EQ(c.stored, cond->PressureTable.GetRow(0).Value(c.absolute ? 0 : 1)) << CStr(c.typed).ToUtf8();
    page->DestroyWindow();
    ui.Process();
  }
}

// What the grid stores is what the record saves and reads back.
TEST_F(PressTableEditorTest, TypedTargetsAndDosesSurviveSaveAndRead) {
  Ed* page = Open({{1046, true}}, false, {0.2, 0.6});
  CPTable* grid = page->GetGridEditor();
  ASSERT_EQ(2, grid->GetDataColumnCount());
  for (auto [row, col, text] : {std::tuple{0, 0, u"0.05"}, {1, 0, u"0.45"}, {1, 1, u"2.5"}}) {
    grid->SetCellText(row, col, CStr(text));
    ASSERT_TRUE(grid->ValidateCell(row, col)) << row << col;
    grid->StoreCellValue(row, col, CStr(text));
  }
  std::stringstream bytes;
  ASSERT_TRUE(cond->PressureTable.Save(bytes));
  CPressureTable back(nullptr);
  ASSERT_TRUE(back.Load(bytes));
  ASSERT_EQ(2, back.GetCount());
  EXPECT_DOUBLE_EQ(0.05, back.GetRow(0).Value(1));
  EXPECT_DOUBLE_EQ(0.45, back.GetRow(1).Value(1));
  double dose = 0;  // typed in the user's unit, kept in the record's own
  ASSERT_TRUE(DoseIncrementFmt().ParseText(CStr(u"2.5"), nullptr, dose));
  EXPECT_DOUBLE_EQ(dose, back.GetRow(1).doseIncrement);
  EXPECT_TRUE(back.IsEntered());
}

TEST_F(PressTableEditorTest, ColumnsFollowThePressureModeAndTheDoseOption) {
  Ed* page = Open({{1046, true}}, true, {760.0});
  CPTable* grid = page->GetGridEditor();
  ASSERT_NE(nullptr, grid);
  EXPECT_EQ(2, grid->GetDataColumnCount()) << "target and dose increment";
  EXPECT_NE(std::u16string::npos, grid->GetCellText(0, 0).Std().find(u"760")) << grid->GetCellText(0, 0).ToUtf8();
  cond->PressureTable.GetRow(0).ValueRef(1) = 0.25;
  cond->OptionSwitch1 = 0;
  page->UpdateFields();
  EXPECT_FALSE(grid->IsAbsolute());
  EXPECT_EQ(u"0.25", grid->GetCellText(0, 0).Std().substr(0, 4)) << grid->GetCellText(0, 0).ToUtf8();
  EXPECT_EQ(0, cond->PressureTable.GetPressureMode());

  Ed* plain = Open({}, false, {0.1});
  EXPECT_EQ(1, plain->GetGridEditor()->GetDataColumnCount());
}

TEST_F(PressTableEditorTest, RowButtonsKeepOneRow) {
  Ed* page = Open({}, false, {0.1, 0.3});
  ui.Show(main);
  frame.ShowWindow(true);
  page->ShowWindow(true);
  ui.Process();
  CPTable* grid = page->GetGridEditor();
  grid->GetGrid()->TakeFocus();
  grid->GetGrid()->SetFocusCellTo(2, 1);
  ui.Process();
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_INSERT));
  EXPECT_EQ(1, grid->GetCurrentRow());
  ui.Click(*page, Ed::IDC_INSERT);  // before the current row 1
  ui.Click(*page, Ed::IDC_APPEND);
  ui.Process();
  const std::vector<double> want{0.1, 0.2, 0.3, 0.4}, got = Targets(cond->PressureTable);
  ASSERT_EQ(want.size(), got.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(want[i], got[i], 1e-12) << i;
  EXPECT_EQ(4, grid->GetDataRowCount());
  EXPECT_NE(std::u16string::npos, grid->GetCellText(1, 0).Std().find(u"0.2")) << grid->GetCellText(1, 0).ToUtf8();
  grid->ClearRows();
  EXPECT_EQ(1, cond->PressureTable.GetCount());
  EXPECT_EQ(1, grid->GetDataRowCount());
  EXPECT_FALSE(grid->DeleteDataRow(0)) << "the last row stays";
}

TEST_F(PressTableEditorTest, ATableOfItsOwnIsKindZeroAndModelsWithFixedTargetsAreReadOnly) {
  CPressureTable own = Relative({0.1});
  auto* page = new Ed(Ed::IDD_PRESSURE_TABLE, &frame, &own, CFileSpec(), nullptr);
  ui.Process();
  EXPECT_EQ(0, page->GetGridEditor()->GetKind());
  EXPECT_FALSE(page->GetGridEditor()->IsCellsReadOnly());
  page->ApplyPressureMode(true);  // no conditions: still shown as it is

  Ed* fixed = Open({{8208, true}}, false, {0.1});
  EXPECT_TRUE(fixed->GetGridEditor()->IsCellsReadOnly());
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
  container.reset();
  CDocumentContainer::SetPageProvider(nullptr);
}

}  // namespace
