#include "gasads/ui/EquilOptionsEditor.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using Ed = CGasAdsAnalysisEquilEditor;

namespace {

struct CRecord : CCoordSubset {
  explicit CRecord(std::vector<std::pair<int, bool>> flags = {}) { SetSubsetOptions(flags); }
  EFMDataID GetTypeId() const override { return 302; }
  void Reset() override {}
};

struct Desktop {
  CHrxHub hub;
  plat::MainFrame main;
  CContainer frame;
  Desktop() {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 700, 500}, &main);
  }
  ~Desktop() { plat::SetMainWindow(nullptr); }
};

CGasAdsAnalysisEquil Table(const std::vector<double>& pressures) {
  CGasAdsAnalysisEquil e;
  e.RowCount = static_cast<uint16_t>(pressures.size());
  for (size_t i = 0; i < pressures.size(); ++i) e.Rows[i] = {5, pressures[i]};
  return e;
}

std::vector<double> Pressures(const CGasAdsAnalysisEquil& e) {
  std::vector<double> p;
  for (int i = 0; i < e.RowCount; ++i) p.push_back(e.Rows[i].endPressure);
  return p;
}

TEST(EquilTable, EndPressuresRiseThenFallWithoutEqualNeighbours) {
  struct {
    std::vector<double> p;
    bool ok;
  } cases[] = {
      {{0.1, 0.5, 1.0, 0.5}, true}, {{0.1, 0.5, 0.5}, false}, {{0.5, 0.1, 0.3}, false},
      {{1.0}, true},                {{0.9, 0.4, 0.1}, true},  {{0.1, 0.2, 0.3}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.ok, NEquilTable::IsOrdered(Table(c.p))) << c.p.size() << " " << c.p[1 % c.p.size()];
  // A candidate is checked in the place of its row.
  EXPECT_FALSE(NEquilTable::IsOrdered(Table({0.1, 0.5, 1.0}), 1, 0.1));
  EXPECT_TRUE(NEquilTable::IsOrdered(Table({0.1, 0.5, 1.0}), 2, 0.3));
}

TEST(EquilTable, NewRowsTakePressuresBetweenTheirNeighbours) {
  struct {
    std::vector<double> before;
    int insertAt;  // -1: append
    std::vector<double> after;
  } cases[] = {
      {{1.0}, -1, {1.0, 0.5}},
      {{0.2}, -1, {0.2, 0.6}},
      {{0.6, 0.3}, -1, {0.6, 0.3, 0.15}},
      {{0.4, 1.0}, 0, {0.2, 0.4, 1.0}},
      {{0.4, 1.0}, 1, {0.4, 0.7, 1.0}},
  };
  for (const auto& c : cases) {
    CGasAdsAnalysisEquil e = Table(c.before);
    ASSERT_TRUE(c.insertAt < 0 ? NEquilTable::Append(e) : NEquilTable::InsertBefore(e, c.insertAt));
    const std::vector<double> got = Pressures(e);
    ASSERT_EQ(c.after.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(c.after[i], got[i]) << i;
    EXPECT_EQ(5, e.Rows[c.insertAt < 0 ? e.RowCount - 1 : c.insertAt].interval);
  }
  // Ten rows are the most; one row the least; clearing leaves (5, 1.0).
  CGasAdsAnalysisEquil full = Table({0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0});
  EXPECT_FALSE(NEquilTable::Append(full));
  EXPECT_FALSE(NEquilTable::InsertBefore(full, 0));
  EXPECT_EQ(10, full.RowCount);
  CGasAdsAnalysisEquil one = Table({0.3});
  EXPECT_FALSE(NEquilTable::Delete(one, 0));
  NEquilTable::Clear(full);
  ASSERT_EQ(1, full.RowCount);
  EXPECT_EQ(5, full.Rows[0].interval);
  EXPECT_DOUBLE_EQ(1.0, full.Rows[0].endPressure);
}

TEST(EquilOptionsEditor, AbsoluteEndPressuresAreShownAndStoredInMmHg) {
  UiHarness ui;
  const int32_t saved = UnitSelection_GasPressure()->GetCurrent();
  UnitSelection_GasPressure()->Select(34);  // mmHg
  Desktop d;
  CRecord rec;
  CGasAdsAnalysisEquil e = Table({0.76});
  e.SetLink(&rec);
  auto* page = new Ed(Ed::IDD_EQUIL_TABLE, &e, &d.frame, CFileSpec(), true);
  ui.Process();
  CEquilIntTableEditor* grid = page->GetGridEditor();
  ASSERT_NE(nullptr, grid);
  EXPECT_NE(std::u16string::npos, grid->GetCellText(0, 0).Std().find(u"760")) << grid->GetCellText(0, 0).ToUtf8();
  grid->SetCellText(0, 0, CStr(u"500"));
  EXPECT_TRUE(grid->ValidateCell(0, 0));
  grid->StoreCellValue(0, 0, CStr(u"500"));
  EXPECT_DOUBLE_EQ(0.5, e.Rows[0].endPressure);
  // A value equal to its neighbour is refused, marked and not stored.
  NEquilTable::Append(e);  // 0.5, 0.75
  grid->FillGrid();
  grid->SetCellText(1, 0, CStr(u"500"));
  EXPECT_FALSE(grid->ValidateCell(1, 0));
  EXPECT_TRUE(grid->GetGrid()->IsCellInvalid(2, 1));
  grid->StoreCellValue(1, 0, CStr(u"500"));
  EXPECT_DOUBLE_EQ(0.75, e.Rows[1].endPressure);
  // Relative mode: the same row shows its relative pressure.
  page->SetAbsoluteMode(false);
  EXPECT_EQ(u"0.5", grid->GetCellText(0, 0).Std().substr(0, 3));
  UnitSelection_GasPressure()->Select(saved);
}

TEST(EquilOptionsEditor, SingleIntervalFormFollowsTheMethod) {
  UiHarness ui;
  Desktop d;
  CRecord rec;
  CGasAdsAnalysisEquil e;
  e.SetLink(&rec);
  e.Rows[0].interval = 45;
  auto* page = new Ed(Ed::IDD_EQUIL_SINGLE, &e, &d.frame, CFileSpec(), false);
  ui.Process();
  EXPECT_TRUE(page->HasFields());
  EXPECT_EQ(nullptr, page->GetGridEditor());
  EXPECT_EQ(u"45", ui.Text(*page, Ed::IDC_INTERVAL));
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_INTERVAL));
  EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_VALUE)) << "method value only with the last method";
}

}  // namespace
