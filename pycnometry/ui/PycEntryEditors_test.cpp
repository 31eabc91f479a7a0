#include "pycnometry/ui/PycEntryEditors.h"

#include <gtest/gtest.h>

#include "forms/QdFormDialog.h"
#include "platform/ui/testing/UiHarness.h"
#include "pycnometry/PycQuantities.h"
#include "reports/output/GraphAxisOptions.h"

namespace {

struct SClampCase {
  const char* what;
  double min, max;              // stored before, in the generic axis format
  double wantMin, wantMax;
};

// The axis range of a trend plot or equilibration report drawn into the
// quantity chosen; a value the old format already refuses is left for the
// field to mark.
TEST(PycAxisClamp, RangeDrawnIntoTheQuantityAndShownInItsFormat) {
  const CFmtNum& sg = NPyc::SpecificGravityFmt();
  const SClampCase cases[] = {
      {"wider than the quantity", -50, 500, sg.minimum, sg.maximum},
      {"inside the quantity", 1, 5, 1, 5},
      {"maximum below the quantity's minimum", -5, -1, sg.minimum, -1},
      {"outside its own format", 20000, 30000, 20000, sg.maximum},
  };
  for (const SClampCase& c : cases) {
    CGraphAxisOptions options;
    options.SetMinimumWithFormat(&GraphAxisGenericFmt(), c.min);
    options.SetMaximumWithFormat(&GraphAxisGenericFmt(), c.max);
    NPyc::ClampAxisOptionsToFormat(sg, options);
    EXPECT_DOUBLE_EQ(options.GetMinimum(), c.wantMin) << c.what;
    EXPECT_DOUBLE_EQ(options.GetMaximum(), c.wantMax) << c.what;
    EXPECT_EQ(&options.MinimumRef().GetFmt(), &sg) << c.what;
    EXPECT_EQ(&options.MaximumRef().GetFmt(), &sg) << c.what;
  }
}

// A trend value counts only while its line is shown: an empty field is no
// error then, and becomes one once the line is switched on.
TEST(PycTrendValueField, EmptyTextIsAnErrorOnlyWhileTheLineIsShown) {
  plat::testing::UiHarness ui;
  uint16_t shown = 0;
  TFormattedNumeric<double> target(&NPyc::DensityFmt(), 1.0);
  CMessageFormDlg dlg(nullptr, NPyc::CTrendPlotEditor::IDD);
  auto* field = static_cast<NPyc::CTrendNumericEditField*>(dlg.AddField(new NPyc::CTrendNumericEditField(
      NPyc::CTrendPlotEditor::IDC_TARGET, target, 0, NPyc::CTrendPlotEditor::IDC_TARGET_UNIT, &shown)));
  ASSERT_TRUE(field);
  bool ran = false;
  ui.OnNextModal([&](plat::Dialog& d) {
    ran = true;
    ui.ClearText(d, NPyc::CTrendPlotEditor::IDC_TARGET);
    EXPECT_EQ(0, field->Validate());
    ui.Type(d, NPyc::CTrendPlotEditor::IDC_TARGET, u"abc");
    EXPECT_EQ(0, field->Validate());
    shown = 1;
    EXPECT_NE(0, field->Validate());
    ui.ClearText(d, NPyc::CTrendPlotEditor::IDC_TARGET);
    EXPECT_NE(0, field->Validate());
    ui.Type(d, NPyc::CTrendPlotEditor::IDC_TARGET, u"2.5");
    EXPECT_EQ(0, field->Validate());
    d.EndDialog(plat::IDCANCEL);
  });
  dlg.RunModal();
  EXPECT_TRUE(ran);
}

}  // namespace
