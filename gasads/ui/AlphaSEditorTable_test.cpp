#include "gasads/ui/AlphaSEditorTable.h"

#include <gtest/gtest.h>

#include <vector>

#include "gasads/reports/AlphaSReportType.h"
#include "gasads/ui/AlphaSEditor.h"
#include "core/Log.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using Points = std::vector<CQdPoint>;

namespace {

bool Same(const Points& a, const Points& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::abs(a[i].x - b[i].x) > 1e-12 || std::abs(a[i].y - b[i].y) > 1e-12) return false;
  return true;
}

struct Form {
  CAlphaSReportType report{static_cast<CCoordSubset*>(nullptr)};
  std::unique_ptr<CAlphaSDlg> dlg;
  explicit Form(Points p) {
    report.Reset();
    report.reference = std::move(p);
    dlg = std::make_unique<CAlphaSDlg>(nullptr, report);
  }
  CQdGridField& g() { return *dlg->GetTable()->GetGrid(); }
  void Type(UiHarness& ui, int row, int col, std::u16string_view text) {
    ASSERT_TRUE(g().EditCell(row + 1, col + 1));
    ui.TypeKeys(u"\b\b\b\b\b\b\b\b\b\b\b\b\b\b");
    ui.TypeKeys(text);
    g().EndEditing(true);
    ui.Process();
  }
  void Focus(int row) {
    g().TakeFocus();
    g().SetFocusCellTo(row + 1, 1);
  }
};

}  // namespace

// The row rules over the points, one case a line.
TEST(AlphaSTable, RowRules) {
  using namespace NAlphaSTable;
  const Points two{{0.1, 0.5}, {0.3, 0.9}};
  struct SInsert {
    Points before;
    int row;
    bool ok;
    Points after;
  } inserts[] = {
      {{{0.1, 0.5}}, 0, true, {{0.05, 0.25}, {0.1, 0.5}}},
      {two, 1, true, {{0.1, 0.5}, {0.2, 0.7}, {0.3, 0.9}}},
      {{{kMinPressure, 0.5}}, 0, false, {{kMinPressure, 0.5}}},
      {{{0.1, kMinAlphaS}}, 0, false, {{0.1, kMinAlphaS}}},
      {two, 2, false, two},
  };
  for (const auto& c : inserts) {
    Points p = c.before;
    EXPECT_EQ(InsertPoint(p, c.row), c.ok) << c.row;
    EXPECT_TRUE(Same(p, c.after)) << c.row;
  }
  struct SAppend {
    Points before;
    Points after;
  } appends[] = {
      {{{0.2, 0.6}}, {{0.2, 0.6}, {0.4, 1.2}}},
      {two, {{0.1, 0.5}, {0.3, 0.9}, {0.5, 1.3}}},
      {{{0.3, 600}, {0.7, 900}}, {{0.3, 600}, {0.7, 900}, {1.0, 1000}}},  // kept in range
  };
  for (const auto& c : appends) {
    Points p = c.before;
    EXPECT_TRUE(AppendPoint(p));
    EXPECT_TRUE(Same(p, c.after));
  }
  Points none;
  EXPECT_FALSE(AppendPoint(none));
  Points one{{0.2, 0.6}};
  EXPECT_FALSE(DeletePoint(one, 0)) << "one row always stays";
  Points empty;
  FillUp(empty);
  EXPECT_TRUE(Same(empty, {{kMinPressure, kMinAlphaS}}));

  struct SValue {
    int row, col;
    double v;
    bool ok;
  } values[] = {
      {0, 0, 0.05, true},  {0, 0, 0.3, false}, {0, 0, kMinPressure, true}, {0, 0, 0, false},
      {1, 0, 0.2, true},   {1, 0, 0.1, false}, {1, 0, 0.99, true},         {1, 0, 1.0, false},
      {0, 1, 0.1, true},   {0, 1, 0.9, false}, {1, 1, 999, true},          {1, 1, 1000, false},
  };
  for (const auto& c : values) EXPECT_EQ(AcceptsValue(two, c.row, c.col, c.v), c.ok) << c.row << "," << c.col << " " << c.v;
}

// In the grid: insert before the first row halves it; a typed value out of
// order is marked and never reaches the reference; an accepted one does.
TEST(AlphaSTable, GridStoresOnlyAcceptedValues) {
  plat::EnsureGuiApplication();
  ResetLogFrontEndForTests();
  seltest::SLogHandles log = seltest::InstallRecordingLog();
  UiHarness ui;
  Form f({{0.1, 0.5}, {0.3, 0.9}});
  ASSERT_TRUE(f.dlg->Create());
  ui.Show(*f.dlg);
  ASSERT_EQ(f.dlg->GetTable()->GetDataRowCount(), 2);
  f.Focus(0);
  ui.Click(*f.dlg, IDC_ALS_INSERT);
  EXPECT_TRUE(Same(f.report.reference, {{0.05, 0.25}, {0.1, 0.5}, {0.3, 0.9}}));
  EXPECT_EQ(f.dlg->GetTable()->GetDataRowCount(), 3);
  EXPECT_TRUE(f.dlg->IsModified());

  f.Type(ui, 1, 0, u"0.4");  // above the next row's 0.3
  EXPECT_DOUBLE_EQ(f.report.reference[1].x, 0.1);
  EXPECT_TRUE(f.g().IsCellInvalid(2, 1));
  f.Type(ui, 1, 0, u"0.2");
  EXPECT_DOUBLE_EQ(f.report.reference[1].x, 0.2);
  EXPECT_FALSE(f.g().IsCellInvalid(2, 1));
  f.Type(ui, 2, 1, u"0.8");
  EXPECT_DOUBLE_EQ(f.report.reference[2].y, 0.8);

  ui.Click(*f.dlg, IDC_ALS_APPEND);
  ASSERT_EQ(f.report.reference.size(), 4u);
  EXPECT_NEAR(f.report.reference[3].x, 0.4, 1e-12);

  // At the minimum point nothing more goes before row 0.
  f.report.reference = {{NAlphaSTable::kMinPressure, NAlphaSTable::kMinAlphaS}};
  f.dlg->GetTable()->Reload();
  f.Focus(0);
  ui.Click(*f.dlg, IDC_ALS_INSERT);
  EXPECT_EQ(f.report.reference.size(), 1u);
  ASSERT_EQ(log.shown->size(), 1u);
  EXPECT_NE(log.shown->front().text.find("minimum"), std::string::npos);
  f.dlg->DestroyWindow();
  ResetLogFrontEndForTests();
}
