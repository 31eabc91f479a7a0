#include "gasads/ui/IsothermPlotEditor.h"

#include <gtest/gtest.h>

#include "core/AdsorptionQuantities.h"
#include "core/PressureQuantities.h"
#include "forms/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/PlotData.h"

using plat::testing::UiHarness;

namespace {

int ErrorOf(CIsothermPlotOptionsDlg& dlg, int id) {
  CQdField* f = dlg.FindField(id);
  return f ? f->GetErrorCode() : -1;
}

void Retype(UiHarness& ui, plat::Dialog& d, int id, const std::u16string& text) {
  ui.ClearText(d, id);
  ui.Type(d, id, text);
}

}  // namespace

// The automatic-scale boxes disable their axis's limits; clearing one
// enables them again.
TEST(IsothermPlotOptionsDlg, AutomaticScaleDisablesTheLimits) {
  plat::EnsureGuiApplication();
  CPlotData plot;
  plot.SetFlag(kPlotAutoX, 1);
  plot.SetFlag(kPlotAutoY, 0);
  UiHarness ui;
  CLinearPlotOptionsDlg dlg(nullptr, nullptr, plot);
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_FALSE(ui.IsEnabled(d, IDC_ISOPLOT_X_MIN));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_ISOPLOT_X_MAX));
    EXPECT_TRUE(ui.IsEnabled(d, IDC_ISOPLOT_Y_MIN));
    EXPECT_TRUE(ui.IsEnabled(d, IDC_ISOPLOT_Y_MAX));
    ui.Click(d, IDC_ISOPLOT_AUTO_X);
    ui.Click(d, IDC_ISOPLOT_AUTO_Y);
    EXPECT_TRUE(ui.IsEnabled(d, IDC_ISOPLOT_X_MIN));
    EXPECT_TRUE(ui.IsEnabled(d, IDC_ISOPLOT_X_MAX));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_ISOPLOT_Y_MIN));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_ISOPLOT_Y_MAX));
    EXPECT_EQ(std::u16string(d.GetWindowText()), CStr(5080u).Std());
    ui.Click(d, 1);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_EQ(plot.GetFlag(kPlotAutoX), 0);
  EXPECT_EQ(plot.GetFlag(kPlotAutoY), 1);
}

// Each kind's accepted x (and, for the composition plot, y) limits and the
// units its fields show.
TEST(IsothermPlotOptionsDlg, LimitsAndUnitsByKind) {
  plat::EnsureGuiApplication();
  struct SCase {
    int kind;
    int id;
    const char16_t* text;
    bool accepted;
  } cases[] = {
      {kIsoPlotLinear, IDC_ISOPLOT_X_MIN, u"0", true},
      {kIsoPlotLinear, IDC_ISOPLOT_X_MIN, u"-0.1", false},
      {kIsoPlotLinear, IDC_ISOPLOT_X_MAX, u"1.1", false},
      {kIsoPlotLog, IDC_ISOPLOT_X_MIN, u"0", false},
      {kIsoPlotLog, IDC_ISOPLOT_X_MIN, u"0.000000001", true},
      {kIsoPlotComposition, IDC_ISOPLOT_X_MIN, u"1.5", false},
      {kIsoPlotComposition, IDC_ISOPLOT_X_MIN, u"2", true},
      {kIsoPlotComposition, IDC_ISOPLOT_X_MAX, u"121", false},
      {kIsoPlotComposition, IDC_ISOPLOT_Y_MIN, u"0", false},
      {kIsoPlotComposition, IDC_ISOPLOT_Y_MIN, u"0.00001", true},
      {kIsoPlotLinear, IDC_ISOPLOT_Y_MIN, u"-10001", false},
      {kIsoPlotLinear, IDC_ISOPLOT_Y_MIN, u"-100", true},
  };
  UiHarness ui;
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.id << " " << CStr(c.text).ToUtf8());
    CPlotData plot;
    plot.SetFlag(kPlotAutoX, 0);
    plot.SetFlag(kPlotAutoY, 0);
    plot.Corner(kPlotMinCorner) = CQdPoint(5, 10);
    plot.Corner(kPlotMaxCorner) = CQdPoint(100, 500);
    CIsothermPlotOptionsDlg dlg(nullptr, nullptr, c.kind, plot);
    ui.OnNextModal([&](plat::Dialog& d) {
      Retype(ui, d, c.id, c.text);
      const int code = ErrorOf(dlg, c.id);
      if (c.accepted)
        EXPECT_TRUE(code == 0 || code == 5) << code;  // 5: the pair's order warning only
      else
        EXPECT_TRUE(code != 0 && code != 5) << code;
      ui.Click(d, 2);
    });
    dlg.RunModal();
  }
  // The composition plot's x limits are weight percents without a unit;
  // its y limits are gas pressures.
  CPlotData plot;
  CPressCompPlotOptionsDlg dlg(nullptr, nullptr, plot);
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_EQ(ui.Text(d, IDC_ISOPLOT_X_UNIT), u"");
    EXPECT_EQ(CStr(ui.Text(d, IDC_ISOPLOT_Y_UNIT)), PressureAbsFmt().units.GetLabel());
    ui.Click(d, 2);
  });
  dlg.RunModal();
  CPlotData linear;
  CLinearPlotOptionsDlg lin(nullptr, nullptr, linear);
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_EQ(CStr(ui.Text(d, IDC_ISOPLOT_Y_UNIT)), VolumeAdsFmt().units.GetLabel());
    ui.Click(d, 2);
  });
  lin.RunModal();
}

// A minimum typed above its maximum is marked (the maximum must follow);
// equal ends are a valid range; Cancel leaves the plot data as it was.
TEST(IsothermPlotOptionsDlg, MinimumAboveMaximumAndCancel) {
  plat::EnsureGuiApplication();
  CPlotData plot;
  plot.SetFlag(kPlotAutoX, 0);
  plot.SetFlag(kPlotFirstBranch, 0);
  plot.Corner(kPlotMinCorner) = CQdPoint(0.1, 0);
  plot.Corner(kPlotMaxCorner) = CQdPoint(0.5, 100);
  const uint16_t lines = plot.GetFlag(kPlotFirstBranch);
  UiHarness ui;
  CLinearPlotOptionsDlg dlg(nullptr, nullptr, plot);
  ui.OnNextModal([&](plat::Dialog& d) {
    Retype(ui, d, IDC_ISOPLOT_X_MIN, u"0.8");
    EXPECT_NE(ErrorOf(dlg, IDC_ISOPLOT_X_MIN), 0);
    Retype(ui, d, IDC_ISOPLOT_X_MIN, u"0.5");
    EXPECT_EQ(ErrorOf(dlg, IDC_ISOPLOT_X_MIN), 0);
    ui.Click(d, IDC_ISOPLOT_LINES);
    ui.Click(d, 2);
  });
  EXPECT_FALSE(dlg.RunModal());
  EXPECT_EQ(plot.GetFlag(kPlotFirstBranch), lines);
  EXPECT_DOUBLE_EQ(plot.GetCorner(kPlotMinCorner).x, 0.1);
}
