#include "gasads/ui/BJHPlotEditor.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "forms/EditorBase.h"
#include "forms/QdComboField.h"
#include "forms/QdGridField.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/ui/BJHPoreTableEditor.h"
#include "gasads/ui/BJHTabularEditor.h"
#include "gasads/ui/ColumnDialog.h"
#include "gasads/ui/FPTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/Types.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

// Stands for the editor that opened the options dialog.
class OwnerEditor : public CQdEditorBase {
 public:
  OwnerEditor() : CQdEditorBase(0) {}
  plat::Window* GetWnd() override { return nullptr; }
};

void Retype(UiHarness& ui, plat::Window& w, int id, std::u16string_view text) {
  ui.ClearText(w, id);
  ui.Type(w, id, text);
  ui.Tab();
  ui.Process();
}

std::vector<int> ComboData(CQdComboBoxField& combo) {
  std::vector<int> out;
  for (int i = 0; i < combo.GetCount(); ++i) out.push_back(combo.GetItemData(i));
  return out;
}

// Angstroms and the pore width shown while it lives.
class StoredUnits {
 public:
  StoredUnits() : length_(UnitSelection_Length()->GetCurrent()), dim_(UnitSelection_BJHPoreDim()->GetCurrent()) {
    UnitSelection_Length()->Select(1);
    UnitSelection_BJHPoreDim()->Select(29);
    NotifyUnitSelectionChange();
  }
  ~StoredUnits() {
    UnitSelection_Length()->Select(length_);
    UnitSelection_BJHPoreDim()->Select(dim_);
    NotifyUnitSelectionChange();
  }

 private:
  int32_t length_, dim_;
};

}  // namespace

TEST(BJHPlotNames, KindsOverlaysAndUnits) {
  using NBJHPlot::OverlayKinds;
  EXPECT_EQ(OverlayKinds(5), (std::vector<int>{0, 1, 2, 3, 4, 6, 7})) << "no imported data beside an area plot";
  EXPECT_EQ(OverlayKinds(4), (std::vector<int>{0, 1, 8, 2, 3, 5, 6, 7}));
  EXPECT_EQ(OverlayKinds(2), (std::vector<int>{0, 1, 8, 3, 4, 5, 6, 7}));
  EXPECT_EQ(NBJHPlot::PlotKinds(), (std::vector<int>{2, 3, 4, 5, 6, 7}));

  const struct {
    int kind;
    CUnits units;
  } units[] = {{2, UT_Volume()},      {3, UT_DifferentialVolume()}, {4, UT_Volume()},
               {5, UT_SurfaceArea()}, {6, UT_DifferentialArea()},   {7, UT_SurfaceArea()}};
  for (const auto& u : units) EXPECT_EQ(NBJHPlot::GetPlotUnits(u.kind).GetLabel(), u.units.GetLabel()) << u.kind;

  // The derivative kinds carry the pore-dimension label, the others not.
  const CStr dim = UT_BJHPoreDim().GetLabel();
  for (int k : {3, 4, 6, 7}) EXPECT_NE(NBJHPlot::GetOverlayName(k).Find(dim), -1) << k;
  EXPECT_EQ(NBJHPlot::GetOverlayName(2), CStr(5322u));
  for (int bad : {-1, 9}) EXPECT_EQ(NBJHPlot::GetOverlayName(bad), CStr(u"INTERNAL: Error in GetOverlayName()"));
}

// The dialog's rules by control id: one display flag stays set, the
// automatic scales disable their ranges, the x limits, the y pair order.
TEST(BJHPlotDlg, FlagsScalesAndLimits) {
  plat::EnsureGuiApplication();
  StoredUnits units;
  CBJHAdReportType report(static_cast<CCoordSubset*>(nullptr));
  CBJHPlotData& plot = report.GetPlotData(1);
  plot.SetFlag(kPlotFirstBranch, 1);
  plot.SetFlag(kPlotSecondBranch, 0);
  plot.SetFlag(kPlotAutoX, 1);
  plot.SetFlag(kPlotAutoY, 0);
  UiHarness ui;
  OwnerEditor owner;
  int refills = 0;
  CBJHPlotDlg dlg(nullptr, &owner, report, plot, [&] { ++refills; });
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, IDC_BJH_PLOT_FIRST_FLAG);
    EXPECT_EQ(ui.Check(d, IDC_BJH_PLOT_FIRST_FLAG), plat::BST_CHECKED) << "the only flag set stays set";
    EXPECT_EQ(plot.GetFlag(kPlotFirstBranch), 1);
    ui.Click(d, IDC_BJH_PLOT_SECOND_FLAG);
    ui.Click(d, IDC_BJH_PLOT_FIRST_FLAG);
    EXPECT_EQ(plot.GetFlag(kPlotFirstBranch), 0) << "with the other set it clears";
    ui.Click(d, IDC_BJH_PLOT_SECOND_FLAG);
    EXPECT_EQ(ui.Check(d, IDC_BJH_PLOT_SECOND_FLAG), plat::BST_CHECKED);

    EXPECT_FALSE(ui.IsEnabled(d, IDC_BJH_PLOT_X_MIN));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_BJH_PLOT_X_MAX));
    EXPECT_TRUE(ui.IsEnabled(d, IDC_BJH_PLOT_Y_MIN));
    ui.Click(d, IDC_BJH_PLOT_AUTO_X);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_BJH_PLOT_X_MIN));
    EXPECT_TRUE(ui.IsEnabled(d, IDC_BJH_PLOT_X_MAX));

    // Each x end takes 10 to 10000 on its own (no order is kept).
    const struct {
      int id;
      const char16_t* typed;
      double stored;
    } xs[] = {{IDC_BJH_PLOT_X_MIN, u"9", 10}, {IDC_BJH_PLOT_X_MIN, u"5000", 5000}, {IDC_BJH_PLOT_X_MAX, u"10", 10},
              {IDC_BJH_PLOT_X_MAX, u"10001", 10}, {IDC_BJH_PLOT_X_MIN, u"10000", 10000}};
    for (const auto& x : xs) {
      Retype(ui, d, x.id, x.typed);
      const int corner = x.id == IDC_BJH_PLOT_X_MIN ? kPlotMinCorner : kPlotMaxCorner;
      EXPECT_DOUBLE_EQ(plot.GetCorner(corner).x, x.stored) << CStr(x.typed).ToUtf8();
    }
    EXPECT_FALSE(dlg.CanAccept()) << "a refused x value keeps OK from accepting";
    Retype(ui, d, IDC_BJH_PLOT_X_MAX, u"20");

    // A y minimum above the maximum moves the maximum up.
    Retype(ui, d, IDC_BJH_PLOT_Y_MAX, u"5");
    Retype(ui, d, IDC_BJH_PLOT_Y_MIN, u"8");
    EXPECT_DOUBLE_EQ(plot.GetCorner(kPlotMinCorner).y, 8);
    EXPECT_DOUBLE_EQ(plot.GetCorner(kPlotMaxCorner).y, 8);
    EXPECT_EQ(ui.Text(d, IDC_BJH_PLOT_Y_MAX).find(u"8"), ui.Text(d, IDC_BJH_PLOT_Y_MAX).find_first_not_of(u' '));
    Retype(ui, d, IDC_BJH_PLOT_Y_MAX, u"3");
    EXPECT_DOUBLE_EQ(plot.GetCorner(kPlotMinCorner).y, 3) << "a maximum below the minimum moves it down";
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_EQ(plot.GetFlag(kPlotAutoX), 0);
  EXPECT_TRUE(owner.IsModified());
}

// Changing a plot from kind 3 to 6 while it overlays kind 6: the overlay
// becomes none, the y unit and the title follow, the opener's list is
// refilled; Cancel puts the plot back and refills it again.
TEST(BJHPlotDlg, KindChangeAndCancel) {
  plat::EnsureGuiApplication();
  CBJHAdReportType report(static_cast<CCoordSubset*>(nullptr));
  CBJHPlotData& plot = report.GetPlotData(1);
  ASSERT_EQ(plot.yData, CBJHPlotData::VolumeDerivative) << "a reset gives plot i the kind i + 2";
  plot.OverlayData = CBJHPlotData::AreaDerivative;
  UiHarness ui;
  OwnerEditor owner;
  int refills = 0;
  CBJHPlotDlg dlg(nullptr, &owner, report, plot, [&] { ++refills; });
  ui.OnNextModal([&](plat::Dialog& d) {
    auto* kinds = static_cast<CQdComboBoxField*>(ui.Control(d, IDC_BJH_PLOT_KIND));
    auto* overlays = static_cast<CQdComboBoxField*>(ui.Control(d, IDC_BJH_PLOT_OVERLAY));
    ASSERT_NE(kinds, nullptr);
    ASSERT_NE(overlays, nullptr);
    EXPECT_EQ(ComboData(*kinds), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(ComboData(*overlays), NBJHPlot::OverlayKinds(3));
    ui.SelectListItem(d, IDC_BJH_PLOT_KIND, 4);  // kind 6
    EXPECT_EQ(plot.yData, CBJHPlotData::AreaDerivative);
    EXPECT_EQ(plot.OverlayData, CBJHPlotData::None) << "an overlay equal to the plot's kind is reset";
    EXPECT_EQ(ComboData(*overlays), NBJHPlot::OverlayKinds(6));
    EXPECT_EQ(CStr(ui.Text(d, IDC_BJH_PLOT_Y_UNIT)), UT_DifferentialArea().GetLabel());
    EXPECT_EQ(CStr(d.GetWindowText()), NBJHPlot::PlotTitle(report, 6));
    EXPECT_NE(NBJHPlot::PlotTitle(report, 6).Find(CStr(5240u)), -1) << "the title names the method";
    EXPECT_EQ(refills, 1);
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(dlg.RunModal());
  EXPECT_EQ(plot.yData, CBJHPlotData::VolumeDerivative);
  EXPECT_EQ(plot.OverlayData, CBJHPlotData::AreaDerivative);
  EXPECT_EQ(refills, 2) << "the opener names the plot by its restored kind";
  EXPECT_FALSE(owner.IsModified());
}

// The tabular dialog: the pore-table button follows the row choice; the
// column dialog shows the reset columns and its OK marks the editor that
// opened the options, not the tabular dialog.
TEST(BJHTabularDlg, PoreTableButtonAndColumns) {
  plat::EnsureGuiApplication();
  CBJHAdReportType report(static_cast<CCoordSubset*>(nullptr));
  ASSERT_EQ(report.TabularMode, CBJHBaseReportType::DataIntervals);
  UiHarness ui;
  OwnerEditor owner;
  CBJHTabularDlg dlg(nullptr, &owner, report);
  bool tabularModified = true;
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_EQ(CStr(d.GetWindowText()), BJHTabularTitle(report));
    ui.OnNextModal([&](plat::Dialog& columns) {
      auto& c = static_cast<CColumnArrayDialog&>(columns);
      const int reset[] = {11, 1, 2, 3, 6, 7};
      for (int i = 0; i < 6; ++i) EXPECT_EQ(c.GetCombo(i)->GetCurSel(), reset[i]) << i;
      ui.SelectListItem(columns, CColumnArrayDialog::kFirstCombo + 5, 10);
      ui.Click(columns, plat::IDOK);
    });
    ui.Click(d, IDC_BJH_TAB_COLUMNS);
    EXPECT_EQ(report.columns.GetColumn(5), 10);
    EXPECT_TRUE(owner.IsModified());
    tabularModified = dlg.IsModified();

    EXPECT_FALSE(ui.IsEnabled(d, IDC_BJH_TAB_PORE_TABLE));
    ui.Click(d, IDC_BJH_TAB_FIXED);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_BJH_TAB_PORE_TABLE)) << "choosing the fixed table enables it at once";
    EXPECT_EQ(report.TabularMode, CBJHBaseReportType::FixedPoreWidths);
    ui.Click(d, IDC_BJH_TAB_INTERVALS);
    EXPECT_FALSE(ui.IsEnabled(d, IDC_BJH_TAB_PORE_TABLE));
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_FALSE(tabularModified) << "the columns belong to the owner's options";
}

// A column dialog whose template is missing shows nothing, answers false,
// logs 1771 and leaves the owner unmodified.
TEST(BJHTabularDlg, MissingColumnTemplateChangesNothing) {
  plat::EnsureGuiApplication();
  ResetLogFrontEndForTests();
  CBJHDesReportType report(static_cast<CCoordSubset*>(nullptr));
  const int saved = BJHColumnTemplateId();
  BJHColumnTemplateId() = 59999;
  UiHarness ui;
  OwnerEditor owner;
  CBJHTabularDlg dlg(nullptr, &owner, report);
  bool answer = true, ownerModified = true, modified = true;
  ui.OnNextModal([&](plat::Dialog& d) {
    answer = dlg.EditColumns();
    ownerModified = owner.IsModified();
    modified = dlg.IsModified();
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(dlg.RunModal());
  BJHColumnTemplateId() = saved;
  EXPECT_FALSE(answer);
  EXPECT_FALSE(ownerModified);
  EXPECT_FALSE(modified);
  ASSERT_FALSE(LogStartupQueue().empty());
  EXPECT_EQ(LogStartupQueue().back().text, CStr(1771u));
  EXPECT_TRUE(ui.Unscripted().empty());
  ResetLogFrontEndForTests();
}

// The pore table from the tabular dialog: entries stay largest first, a
// size that is not positive is refused, Cancel restores the whole table.
TEST(BJHPoreTableDlg, OrderKeptNothingNotPositiveAndCancel) {
  plat::EnsureGuiApplication();
  StoredUnits units;
  CBJHAdReportType report(static_cast<CCoordSubset*>(nullptr));
  report.FixedPores.widths = {300, 100, 40};
  report.TabularMode = CBJHBaseReportType::FixedPoreWidths;
  UiHarness ui;
  OwnerEditor owner;
  ui.OnNextModal([&](plat::Dialog& tab) {
    ui.OnNextModal([&](plat::Dialog& d) {
      auto& dlg = static_cast<CBJHPoreTableDlg&>(d);
      EXPECT_NE(CStr(d.GetWindowText()).Find(CStr(report.GetLongNameId())), -1) << "the title names the report";
      CQdGridField& g = *dlg.GetGrid()->GetGrid();
      const struct {
        int row;
        const char16_t* typed;
        std::vector<double> after;
      } cases[] = {
          {1, u"200", {300, 200, 40}},  // between its neighbours
          {1, u"500", {300, 200, 40}},  // above the row before it
          {2, u"0", {300, 200, 40}},
          {2, u"-5", {300, 200, 40}},
          {2, u"20", {300, 200, 20}},
      };
      for (const auto& c : cases) {
        ASSERT_TRUE(g.EditCell(c.row + 1, 1));
        ui.TypeKeys(u"\b\b\b\b\b\b\b\b\b\b");
        ui.TypeKeys(c.typed);
        g.EndEditing(true);
        ui.Process();
        EXPECT_EQ(report.FixedPores.widths, c.after) << CStr(c.typed).ToUtf8();
      }
      ui.Click(d, plat::IDCANCEL);
    });
    ui.Click(tab, IDC_BJH_TAB_PORE_TABLE);
    EXPECT_EQ(report.FixedPores.widths, (std::vector<double>{300, 100, 40})) << "Cancel restores the table";
    ui.Click(tab, plat::IDCANCEL);
  });
  CBJHTabularDlg dlg(nullptr, &owner, report);
  EXPECT_FALSE(dlg.RunModal());
}
