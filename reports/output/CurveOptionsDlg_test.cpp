#include "reports/output/CurveOptionsDlg.h"

#include <gtest/gtest.h>

#include "platform/ui/ColorDialog.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportStyles.h"

using plat::testing::UiHarness;

namespace {

struct CStyleWidth {
  explicit CStyleWidth(uint16_t w) : saved_(GetReportStyleData().curveLineWidth) {
    GetReportStyleData().curveLineWidth = w;
  }
  ~CStyleWidth() { GetReportStyleData().curveLineWidth = saved_; }
  uint16_t saved_;
};

}  // namespace

TEST(CurveOptionsDlg, ListsFollowTheDrawModeAndOkStoresTheChoice) {
  UiHarness ui;
  CStyleWidth width(1);
  CReportGraphCurve curve(CFormattedText(u"Adsorption"), 1, 2, 0);
  curve.SetDrawMode(2);
  curve.SetSymbol(4, true);
  curve.SetPenStyle(9);  // unknown: shows and stores as solid
  CReportGraphCurve* twin = curve.AddTwin(CFormattedText(u"Twin"));
  plat::SetColorDialogScript([](plat::Color& c) {
    c = plat::Rgb(10, 20, 30);
    return true;
  });
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_EQ(u"Symbols", ui.Text(d, IDC_CURVE_DRAW_MODE));
    EXPECT_EQ(u"Solid", ui.Text(d, IDC_CURVE_PEN_STYLE));
    EXPECT_TRUE(ui.IsEnabled(d, IDC_CURVE_SYMBOL));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_CURVE_SMOOTH));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_CURVE_PEN_STYLE));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_CURVE_FILL_COLOUR));
    EXPECT_TRUE(ui.IsEnabled(d, IDC_CURVE_LINE_COLOUR));
    ui.SelectListItem(d, IDC_CURVE_DRAW_MODE, 3);  // line and symbols
    EXPECT_TRUE(ui.IsEnabled(d, IDC_CURVE_SMOOTH));
    EXPECT_TRUE(ui.IsEnabled(d, IDC_CURVE_SMOOTH_LABEL));
    EXPECT_TRUE(ui.IsEnabled(d, IDC_CURVE_PEN_STYLE));
    ui.SelectListItem(d, IDC_CURVE_PEN_STYLE, 2);
    ui.Click(d, IDC_CURVE_LINE_COLOUR);
    ui.SelectListItem(d, IDC_CURVE_DRAW_MODE, 0);  // bars
    EXPECT_TRUE(ui.IsEnabled(d, IDC_CURVE_FILL_COLOUR));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_CURVE_SYMBOL));
    ui.SelectListItem(d, IDC_CURVE_DRAW_MODE, 3);
    ui.Click(d, plat::IDOK);
  });
  EXPECT_EQ(plat::IDOK, EditCurveStyle(curve, nullptr));
  plat::SetColorDialogScript(nullptr);
  EXPECT_EQ(3, curve.GetDrawMode());
  EXPECT_EQ(2, curve.GetPenStyle());
  EXPECT_EQ(4, curve.GetSymbol());
  EXPECT_FALSE(curve.IsHollow());  // no hollow choice: filled after OK
  EXPECT_EQ(plat::Rgb(10, 20, 30), curve.GetLineColor());
  EXPECT_EQ(3, twin->GetDrawMode());  // the twin styled alike follows
}

TEST(CurveOptionsDlg, WideStyleLinesLockThePenStyleAndCancelChangesNothing) {
  UiHarness ui;
  CStyleWidth width(2);
  CReportGraphCurve curve(CFormattedText(u"c"), 1, 2, 0);
  curve.SetDrawMode(1);
  curve.SetPenStyle(1);
  curve.SetLineColor(plat::Rgb(1, 1, 1));
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_FALSE(ui.IsEnabled(d, IDC_CURVE_PEN_STYLE));
    EXPECT_FALSE(ui.IsEnabled(d, IDC_CURVE_PEN_LABEL));
    EXPECT_TRUE(ui.IsEnabled(d, IDC_CURVE_SMOOTH));
    ui.SelectListItem(d, IDC_CURVE_DRAW_MODE, 0);
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_EQ(plat::IDCANCEL, EditCurveStyle(curve, nullptr));
  EXPECT_EQ(1, curve.GetDrawMode());
  EXPECT_EQ(1, curve.GetPenStyle());
}
