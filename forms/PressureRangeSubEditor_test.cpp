#include "forms/PressureRangeSubEditor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/PressureRange.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "forms/QdFormDialog.h"
#include "forms/QdMinMaxSubEditor.h"
#include "forms/QdNumericEditField.h"
#include "platform/Resources.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

int Id(const char* name) { return static_cast<int>(plat::Resources().Define(name, -9999)); }

// Selects a choice of the gas-pressure family for a test and puts it back.
class PressureUnit {
 public:
  explicit PressureUnit(int32_t id) : saved_(UnitSelection_GasPressure()->GetCurrent()) { Select(id); }
  ~PressureUnit() { Select(saved_); }
  static void Select(int32_t id) {
    UnitSelection_GasPressure()->Select(id);
    NotifyUnitSelectionChange();
  }

 private:
  int32_t saved_;
};

constexpr int32_t kKPa = 32, kMmHg = 34;
constexpr double kMmHgPerKPa = 1 / 0.1333224;

// The report-pressure dialog of a report type, editing a working copy.
struct RangeForm {
  int dlgId = Id("IDD_FORMS_RANGE_TEST");
  int minId = Id("IDC_FT_RANGE_MIN"), minUnitId = Id("IDC_FT_RANGE_MIN_UNIT");
  int maxId = Id("IDC_FT_RANGE_MAX"), maxUnitId = Id("IDC_FT_RANGE_MAX_UNIT");
  CMessageFormDlg dlg{nullptr, dlgId};
  CPressureRangeSubEditor* sub;
  explicit RangeForm(CPressureRange& range) {
    sub = dlg.AddPressureRangeSubEditor(range, minId, minUnitId, maxId, maxUnitId);
    dlg.TrackData(range);
  }
};

}  // namespace

TEST(PressureRangeSubEditor, MadeByTheContainerAndOwnedByTheDialog) {
  CPressureRange range(0.05, 0.3, 1);
  RangeForm f(range);
  ASSERT_NE(f.sub, nullptr);
  EXPECT_EQ(f.minId, 12921);
  EXPECT_EQ(f.maxUnitId, 12924);
  ASSERT_NE(f.sub->GetLowerField(), nullptr);
  ASSERT_NE(f.sub->GetUpperField(), nullptr);
  EXPECT_EQ(f.dlg.FindField(f.minId), f.sub->GetLowerField());
  EXPECT_EQ(f.dlg.FindField(f.maxId), f.sub->GetUpperField());
  EXPECT_EQ(f.sub->GetLowerField()->GetDataAddress(), &range.LowerRef());
  EXPECT_EQ(f.sub->GetUpperField()->GetDataAddress(), &range.UpperRef());
  const auto& owned = f.dlg.GetSubEditors();
  EXPECT_NE(std::find(owned.begin(), owned.end(), f.sub), owned.end());
  EXPECT_NE(std::find(owned.begin(), owned.end(), f.sub->GetMinMaxSubEditor()), owned.end());

  // A second range on taken ids gets no fields and no min/max pair.
  CPressureRange other;
  CPressureRangeSubEditor* again = f.dlg.AddPressureRangeSubEditor(other, f.minId, f.minUnitId, f.maxId, f.maxUnitId);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetLowerField(), nullptr);
  EXPECT_EQ(again->GetMinMaxSubEditor(), nullptr);
  EXPECT_EQ(f.dlg.FindField(f.minId), f.sub->GetLowerField());
}

TEST(PressureRangeSubEditor, MaximumBelowMinimumIsMarkedAndRefusesOk) {
  PressureUnit kpa(kKPa);  // relative pressures do not follow the pressure unit
  UiHarness ui;
  CPressureRange range(0.05, 0.3, 1);
  RangeForm f(range);
  auto* lower = f.sub->GetLowerField();
  auto* upper = f.sub->GetUpperField();
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_EQ(ui.Text(d, f.minId), u"0.050000000");
    EXPECT_EQ(ui.Text(d, f.maxId), u"0.300000000");
    EXPECT_EQ(ui.Text(d, f.maxUnitId), CStr(10138u).Std());
    EXPECT_TRUE(ui.IsEnabled(d, plat::IDOK));

    ui.ClearText(d, f.maxId);
    ui.Type(d, f.maxId, u"0.01");
    EXPECT_EQ(upper->GetErrorCode(), 5) << "the maximum is marked";
    EXPECT_EQ(lower->GetErrorCode(), 0);
    EXPECT_EQ(ui.Background(d, f.maxId), plat::Rgb(255, 255, 0));
    EXPECT_FALSE(ui.IsEnabled(d, plat::IDOK));
    ui.Click(d, plat::IDOK);
    EXPECT_TRUE(d.Exists()) << "OK refused while the pair is reversed";
    f.dlg.OnAccept();
    EXPECT_TRUE(d.Exists());

    ui.ClearText(d, f.maxId);
    ui.Type(d, f.maxId, u"0.5");
    EXPECT_EQ(upper->GetErrorCode(), 0) << "raising it clears the mark";
    EXPECT_EQ(ui.Background(d, f.maxId), plat::Rgb(255, 255, 255));
    EXPECT_TRUE(ui.IsEnabled(d, plat::IDOK));
    // The fields are bare numbers: a relative bound above 1 is taken.
    ui.ClearText(d, f.maxId);
    ui.Type(d, f.maxId, u"1.5");
    EXPECT_EQ(upper->GetErrorCode(), 0) << "no range of its own";
    EXPECT_TRUE(ui.IsEnabled(d, plat::IDOK));
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(f.dlg.RunModal());
  EXPECT_EQ(range.GetLower(), 0.05);
  EXPECT_EQ(range.GetUpper(), 1.5);
  EXPECT_EQ(range.IsRelative(), 1);
}

TEST(PressureRangeSubEditor, AbsoluteRangeInTheUsersUnitStoredInMmHg) {
  PressureUnit kpa(kKPa);
  UiHarness ui;
  CChemStatPressureRange range;  // 0 to 1000 mmHg
  RangeForm f(range);
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_EQ(ui.Text(d, f.maxId), u"133.3") << "1000 mmHg in kPa";
    EXPECT_EQ(ui.Text(d, f.minId), u"0.0");
    EXPECT_EQ(ui.Text(d, f.maxUnitId), CStr(10075u).Std());
    EXPECT_EQ(ui.Text(d, f.minUnitId), CStr(10075u).Std());

    // The user's unit changes while the dialog is open.
    PressureUnit::Select(kMmHg);
    EXPECT_EQ(ui.Text(d, f.maxId), u"1000");
    EXPECT_EQ(ui.Text(d, f.maxUnitId), CStr(10077u).Std());
    PressureUnit::Select(kKPa);
    EXPECT_EQ(ui.Text(d, f.maxId), u"133.3");

    // 140 kPa lies above 133.3 kPa: the order is compared in one unit.
    ui.ClearText(d, f.minId);
    ui.Type(d, f.minId, u"10");
    ui.ClearText(d, f.maxId);
    ui.Type(d, f.maxId, u"9.5");
    EXPECT_EQ(f.sub->GetUpperField()->GetErrorCode(), 5);
    ui.ClearText(d, f.maxId);
    ui.Type(d, f.maxId, u"140");
    EXPECT_EQ(f.sub->GetUpperField()->GetErrorCode(), 0);
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(f.dlg.RunModal());
  EXPECT_NEAR(range.GetLower(), 10 * kMmHgPerKPa, 1e-9) << "stored in mmHg";
  EXPECT_NEAR(range.GetUpper(), 140 * kMmHgPerKPa, 1e-9);
  EXPECT_TRUE(range.IsAbsolute());
}

TEST(PressureRangeSubEditor, CancelLeavesTheRangeAsItWas) {
  UiHarness ui;
  CPressureRange range(0.05, 0.3, 1);
  RangeForm f(range);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.ClearText(d, f.minId);
    ui.Type(d, f.minId, u"0.1");
    ui.Focus(d, f.maxId);  // stored into the range
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(f.dlg.RunModal());
  EXPECT_EQ(range.GetLower(), 0.05);
  EXPECT_EQ(range.GetUpper(), 0.3);
}
