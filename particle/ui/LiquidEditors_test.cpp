#include "particle/ui/LiquidEditors.h"

#include <gtest/gtest.h>

#include "forms/QdNumericEditField.h"
#include "particle/LiquidProperties.h"
#include "platform/ui/testing/UiHarness.h"

using NPartlib::CDataFieldsSubEditor;
using NPartlib::CLiquidProperties;
using NPartlib::CLiquidPropDialog;
using plat::testing::UiHarness;

namespace {

struct LiquidDialogTest : ::testing::Test {
  void Open(bool readOnly = false) {
    liquid.PropertyType = CLiquidProperties::kTable;
    dialog = std::make_unique<CLiquidPropDialog>(nullptr, liquid, readOnly, nullptr, &temperature);
    ASSERT_TRUE(dialog->Create());
    ui.Show(*dialog);
  }
  void Rows(std::array<double, 3> t, std::array<double, 3> d, std::array<double, 3> v) {
    for (unsigned r = 0; r < 3; ++r) {
      liquid.Table[r].Temperature.SetValue(t[r]);
      liquid.Table[r].Density.SetValue(d[r]);
      liquid.Table[r].Viscosity.SetValue(v[r]);
    }
  }
  CDataFieldsSubEditor& Fields() { return *dialog->GetFields(); }

  UiHarness ui;
  CLiquidProperties liquid;
  DVedezeCellTemperature temperature;
  std::unique_ptr<CLiquidPropDialog> dialog;
};

}  // namespace

// The rows stay in order as the user types: a temperature typed at or above
// the next row's raises it (and so on down the table), a density or a
// viscosity typed below the next row's lowers it.
TEST_F(LiquidDialogTest, RowRulesKeepTheTableInOrder) {
  Open();
  struct SCase {
    const char* what;
    std::array<double, 3> t, d, v;
    void (CDataFieldsSubEditor::*handler)(unsigned);
    std::array<double, 3> wantT, wantD, wantV;
  };
  const SCase cases[] = {
      {"temperature at row 1 raises rows 1 and 2", {40, 30, 35}, {1, 0.9, 0.8}, {1, 0.8, 0.6},
       &CDataFieldsSubEditor::OnTemperatureChanged, {40, 40, 40}, {1, 0.9, 0.8}, {1, 0.8, 0.6}},
      {"temperature below row 1 changes nothing", {20, 30, 35}, {1, 0.9, 0.8}, {1, 0.8, 0.6},
       &CDataFieldsSubEditor::OnTemperatureChanged, {20, 30, 35}, {1, 0.9, 0.8}, {1, 0.8, 0.6}},
      {"temperature at the maximum leaves row 1", {100, 30, 35}, {1, 0.9, 0.8}, {1, 0.8, 0.6},
       &CDataFieldsSubEditor::OnTemperatureChanged, {100, 30, 35}, {1, 0.9, 0.8}, {1, 0.8, 0.6}},
      {"density below row 1 lowers rows 1 and 2", {20, 30, 40}, {0.7, 0.9, 0.8}, {1, 0.8, 0.6},
       &CDataFieldsSubEditor::OnDensityChanged, {20, 30, 40}, {0.7, 0.7, 0.7}, {1, 0.8, 0.6}},
      {"viscosity below row 1 sets both later rows, even a lower row 2", {20, 30, 40}, {1, 0.9, 0.8},
       {0.7, 0.8, 0.5}, &CDataFieldsSubEditor::OnViscosityChanged, {20, 30, 40}, {1, 0.9, 0.8}, {0.7, 0.7, 0.7}},
  };
  for (const SCase& c : cases) {
    Rows(c.t, c.d, c.v);
    (Fields().*c.handler)(0);
    for (unsigned r = 0; r < 3; ++r) {
      EXPECT_DOUBLE_EQ(liquid.Table[r].Temperature.GetValue(), c.wantT[r]) << c.what << " row " << r;
      EXPECT_DOUBLE_EQ(liquid.Table[r].Density.GetValue(), c.wantD[r]) << c.what << " row " << r;
      EXPECT_DOUBLE_EQ(liquid.Table[r].Viscosity.GetValue(), c.wantV[r]) << c.what << " row " << r;
    }
  }
  // The next row's bound follows: row 1 now takes no temperature below row 0.
  Rows({60, 70, 80}, {1, 0.9, 0.8}, {1, 0.8, 0.6});
  Fields().OnTemperatureChanged(0);
  EXPECT_FALSE(Fields().TemperatureField(1)->RangeCheck(59.0));
  EXPECT_TRUE(Fields().TemperatureField(1)->RangeCheck(61.0));
  // And the row-1 density takes none above row 0's.
  Rows({20, 30, 40}, {0.95, 0.9, 0.8}, {1, 0.8, 0.6});
  Fields().OnDensityChanged(0);
  EXPECT_FALSE(Fields().DensityField(1)->RangeCheck(0.96));
  EXPECT_TRUE(Fields().DensityField(1)->RangeCheck(0.94));
}

TEST_F(LiquidDialogTest, ReadOnlyDialogShowsTheComputedValuesWithEveryFieldDisabled) {
  Open(true);
  for (unsigned r = 0; r < 3; ++r) EXPECT_FALSE(Fields().TemperatureField(r)->IsEnabled()) << r;
  ASSERT_TRUE(dialog->GetAcceptField());
  EXPECT_FALSE(dialog->GetAcceptField()->IsEnabled());
  // The default table at 35 °C.
  const plat::Window* density = dialog->GetDlgItem(NPartlib::IDC_LIQUID_DENSITY_AT);
  ASSERT_TRUE(density);
  // The value with its unit: the label beside it names none.
  const auto at = liquid.GetDensityAt(35.0);
  EXPECT_EQ(CStr(density->GetWindowText()), at.GetFmt().Format(at.GetValue()) + CStr(u" ") + at.GetFmt().units.GetLabel());
  EXPECT_FALSE(at.GetFmt().units.GetLabel().IsEmpty());
  liquid.XRayIntensity = 1;
  EXPECT_EQ(NPartlib::XRayIntensityText(liquid), CStr(18346u));
}
