#include "gasads/ui/DoseOptionsEditor.h"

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
using Ed = CGasAdsDoseOptEditor;
using Dlg = CGasAdsDoseOptEntryDlg;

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
  template <class P>
  P* Shown(UiHarness& ui, P* page) {
    ui.Show(main);
    frame.ShowWindow(true);
    page->ShowWindow(true);
    ui.Process();
    return page;
  }
};

void Fill(CGasAdsDoseOpt& d, const std::vector<double>& p) {
  d.ClearEntries();
  for (double v : p) {
    auto e = std::make_unique<CGasAdsDoseOptEntry>();
    e->EntryPressure = DPressureRel(v);
    d.InsertEntry(std::move(e), d.GetCount());
  }
}

std::vector<double> Pressures(const CGasAdsDoseOpt& d) {
  std::vector<double> p;
  for (uint16_t i = 0; i < d.GetCount(); ++i) p.push_back(d.GetEntry(i)->EntryPressure.GetValue());
  return p;
}

TEST(DoseOrder, InsertPositionsFollowTheSelectedBranch) {
  struct {
    std::vector<double> table;
    uint16_t sel;
    double p;
    bool placed;
    uint16_t pos;
  } cases[] = {
      {{0.1, 0.3, 0.5}, 3, 0.2, true, 3},             // blank row: start of the falling branch
      {{0.1, 0.3, 0.5}, 1, 0.2, true, 1},             // inside the rising run
      {{0.1, 0.3, 0.5, 0.4, 0.2}, 5, 0.35, true, 4},  // between 0.4 and 0.2
      {{0.1, 0.3, 0.5, 0.4, 0.2}, 5, 0.6, true, 3},   // above the turning point: after 0.5
      {{0.1, 0.3, 0.5}, 0, 0.3, false, 1},            // shown already
      {{}, 0, 0.4, true, 0},
  };
  for (const auto& c : cases) {
    CGasAdsDoseOpt d;
    Fill(d, c.table);
    uint16_t pos = 99;
    EXPECT_EQ(c.placed, NDoseOrder::FindInsertPosition(d, c.sel, c.p, pos)) << c.p;
    EXPECT_EQ(c.pos, pos) << c.p;
  }
}

TEST(DoseOrder, EditedPressuresMustRiseThenFall) {
  struct {
    std::vector<double> table;
    uint16_t sel;
    double p;
    bool ok;
  } cases[] = {
      {{0.1, 0.3, 0.5}, 1, 0.5, false},  // equal to its neighbour
      {{0.1, 0.3, 0.5}, 1, 0.6, true},   // rises, then falls
      {{0.1, 0.3, 0.5, 0.2}, 1, 0.05, false},
      {{0.4}, 0, 0.9, true},
  };
  for (const auto& c : cases) {
    CGasAdsDoseOpt d;
    Fill(d, c.table);
    EXPECT_EQ(c.ok, NDoseOrder::IsValidOrder(d, c.sel, c.p)) << c.p;
  }
}

class DoseOptionsEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = UnitSelection_GasPressure()->GetCurrent();
    UnitSelection_GasPressure()->Select(34);  // mmHg
  }
  void TearDown() override { UnitSelection_GasPressure()->Select(saved_); }
  UiHarness ui;
  Desktop d;
  int32_t saved_ = 0;
};

TEST_F(DoseOptionsEditorTest, TableModeListsEntriesAndRefusesWhatBreaksThem) {
  CRecord rec({{1040, true}});
  CGasAdsDoseOpt dose(&rec);
  auto* page = d.Shown(ui, new Ed(Ed::IDD_DOSE, &dose, nullptr, &d.frame, CFileSpec(), false));
  ASSERT_TRUE(page->IsTableMode());
  // An empty table gets one default entry; the blank row is selected.
  ASSERT_EQ(1, dose.GetCount());
  EXPECT_DOUBLE_EQ(0.1, dose.GetEntry(0)->EntryPressure.GetValue());
  EXPECT_EQ(1, page->GetSelection());
  EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_EDIT));
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_INSERT));

  // The only entry cannot go.
  page->Select(0);
  ui.AnswerNextMessageBox(plat::IDOK);
  ui.Click(*page, Ed::IDC_DELETE);
  EXPECT_EQ(1, dose.GetCount());

  // Insert through the dialog: the blank row adds to the falling branch.
  Fill(dose, {0.1, 0.3, 0.5});
  page->OnUnitsChanged();
  ui.OnNextModal([&](plat::Dialog& dlg) {
    EXPECT_TRUE(ui.IsEnabled(dlg, Dlg::IDC_TYPE_SECOND)) << "an inserted entry may use the second parameter";
    ui.ClearText(dlg, Dlg::IDC_PRESSURE);
    ui.Type(dlg, Dlg::IDC_PRESSURE, u"0.2");
    ui.Tab();
    ui.Click(dlg, plat::IDOK);
  });
  ui.Click(*page, Ed::IDC_INSERT);
  EXPECT_EQ((std::vector<double>{0.1, 0.3, 0.5, 0.2}), Pressures(dose));

  // An edit to a neighbour's pressure is refused and undone.
  page->Select(1);
  ui.OnNextModal([&](plat::Dialog& dlg) {
    EXPECT_TRUE(ui.IsEnabled(dlg, Dlg::IDC_TYPE_SECOND));
    ui.ClearText(dlg, Dlg::IDC_PRESSURE);
    ui.Type(dlg, Dlg::IDC_PRESSURE, u"0.5");
    ui.Tab();
    ui.Click(dlg, plat::IDOK);
  });
  ui.AnswerNextMessageBox(plat::IDOK);
  ui.Click(*page, Ed::IDC_EDIT);
  EXPECT_EQ((std::vector<double>{0.1, 0.3, 0.5, 0.2}), Pressures(dose));
  // The first entry keeps the dose increment.
  page->Select(0);
  ui.OnNextModal([&](plat::Dialog& dlg) {
    EXPECT_FALSE(ui.IsEnabled(dlg, Dlg::IDC_TYPE_SECOND));
    ui.Click(dlg, plat::IDCANCEL);
  });
  ui.Click(*page, Ed::IDC_EDIT);

  // Deleting a peak between two equal pressures takes the second with it.
  Fill(dose, {0.2, 0.3, 0.2});
  page->OnUnitsChanged();
  page->Select(1);
  ui.Click(*page, Ed::IDC_DELETE);
  EXPECT_EQ((std::vector<double>{0.2}), Pressures(dose));
}

TEST_F(DoseOptionsEditorTest, AbsoluteEntriesAreTypedInThePressureUnit) {
  CRecord rec({{1040, true}});
  CGasAdsDoseOpt dose(&rec);
  Fill(dose, {0.1});
  auto* page = d.Shown(ui, new Ed(Ed::IDD_DOSE, &dose, nullptr, &d.frame, CFileSpec(), true));
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.ClearText(dlg, Dlg::IDC_PRESSURE);
    ui.Type(dlg, Dlg::IDC_PRESSURE, u"760");
    ui.Tab();
    ui.Click(dlg, plat::IDOK);
  });
  ui.Click(*page, Ed::IDC_INSERT);
  ASSERT_EQ(2, dose.GetCount());
  EXPECT_NEAR(0.76, dose.GetEntry(1)->EntryPressure.GetValue(), 1e-12);
  EXPECT_NE(std::string::npos, dose.GetEntry(1)->GetListText(true).ToUtf8().find("760"));
}

// The block's settings live in the pressure options: typed values land
// there and Cancel takes them back.
TEST_F(DoseOptionsEditorTest, BlockModeEditsThePressureOptions) {
  CRecord rec;
  CGasAdsDoseOpt dose(&rec);
  CGasAdsPressureOpt pressure(&rec);
  auto* page = d.Shown(ui, new Ed(Ed::IDD_DOSE, &dose, &pressure, &d.frame, CFileSpec(), false));
  ASSERT_FALSE(page->IsTableMode());
  EXPECT_FALSE(ui.IsEnabled(*page, Ed::IDC_LOW_DOSE)) << "switch off";
  ui.Click(*page, Ed::IDC_LOW_DOSE_ON);
  EXPECT_EQ(1, pressure.LowPressureDoseOn);
  EXPECT_TRUE(ui.IsEnabled(*page, Ed::IDC_LOW_DOSE));
  ui.ClearText(*page, Ed::IDC_REL_TOL);
  ui.Type(*page, Ed::IDC_REL_TOL, u"7.5");
  ui.Tab();
  EXPECT_DOUBLE_EQ(7.5, pressure.RelativeTolerance);
  // Out of range: the field is in error and the value stays.
  ui.ClearText(*page, Ed::IDC_REL_TOL);
  ui.Type(*page, Ed::IDC_REL_TOL, u"250");
  ui.Tab();
  EXPECT_DOUBLE_EQ(7.5, pressure.RelativeTolerance);
  page->RevertData();
  EXPECT_EQ(0, pressure.LowPressureDoseOn);
  EXPECT_DOUBLE_EQ(5.0, pressure.RelativeTolerance);

  // Without the pressure options the block is shown only.
  CGasAdsDoseOpt other(&rec);
  auto* shown = d.Shown(ui, new Ed(Ed::IDD_DOSE, &other, nullptr, &d.frame, CFileSpec(), false));
  EXPECT_FALSE(ui.IsEnabled(*shown, Ed::IDC_LOW_DOSE_ON));
  EXPECT_FALSE(ui.IsEnabled(*shown, Ed::IDC_REL_TOL));
}

}  // namespace
