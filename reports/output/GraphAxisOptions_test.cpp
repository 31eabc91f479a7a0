#include "reports/output/GraphAxisOptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "core/FmtNum.h"
#include "core/GenericQuantities.h"
#include "core/Meta.h"
#include "forms/CheckField.h"
#include "forms/QdFormDialog.h"
#include "forms/QdMinMaxSubEditor.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

constexpr int kDialog = 30262;
constexpr int kBase = 1600;

std::string Record(uint8_t version, uint16_t automatic, double mn, double mx, const uint16_t* scale) {
  std::string s(1, static_cast<char>(version));
  s.append(reinterpret_cast<const char*>(&automatic), 2);
  s.append(reinterpret_cast<const char*>(&mn), 8);
  s.append(reinterpret_cast<const char*>(&mx), 8);
  if (scale) s.append(reinterpret_cast<const char*>(scale), 2);
  return s;
}

// A format written in scientific notation.
const CFmtNum& ScientificFmt() {
  static const CFmtNum fmt(-1e30, 1e30, 0.0, SNumFormatSpec{12, 3, 1}, SNumFormatSpec{0, 3, 1}, NoUnits());
  return fmt;
}

}  // namespace

TEST(GraphAxisOptions, VersionTwoRoundTrip) {
  CGraphAxisOptions a;
  a.SetAutomatic(false);
  a.SetRange(0.5, 250);
  a.SetScale(kAxisLogarithmic);
  std::stringstream ss;
  ASSERT_TRUE(a.Save(ss));
  const std::string bytes = ss.str();
  ASSERT_EQ(1u + 2 + 8 + 8 + 2, bytes.size());
  EXPECT_EQ(2, bytes[0]);
  CGraphAxisOptions b;
  std::stringstream in(bytes);
  ASSERT_TRUE(b.Load(in));
  EXPECT_FALSE(b.IsAutomatic());
  EXPECT_DOUBLE_EQ(0.5, b.GetMinimum());
  EXPECT_DOUBLE_EQ(250, b.GetMaximum());
  EXPECT_EQ(kAxisLogarithmic, b.GetScale());
}

TEST(GraphAxisOptions, OlderAndDamagedRecords) {
  // Version 1 has no scale: linear, whatever the object held.
  CGraphAxisOptions a;
  a.SetScale(kAxisLogarithmic);
  std::stringstream v1(Record(1, 0, 1, 9, nullptr));
  ASSERT_TRUE(a.Load(v1));
  EXPECT_EQ(kAxisLinear, a.GetScale());
  EXPECT_FALSE(a.IsAutomatic());
  EXPECT_DOUBLE_EQ(9, a.GetMaximum());

  // A pair stored the wrong way round reads in order.
  const uint16_t lin = 0;
  std::stringstream inverted(Record(2, 0, 50, 5, &lin));
  ASSERT_TRUE(a.Load(inverted));
  EXPECT_DOUBLE_EQ(5, a.GetMinimum());
  EXPECT_DOUBLE_EQ(50, a.GetMaximum());

  // A short record fails and leaves the reset record, not half of one; an
  // unknown version fails before anything is read.
  {
    CGraphAxisOptions c;
    c.SetAutomatic(false);
    std::stringstream in(Record(2, 0, 1, 2, nullptr));
    EXPECT_FALSE(c.Load(in));
    EXPECT_TRUE(c.IsAutomatic());
    EXPECT_DOUBLE_EQ(-10000, c.GetMinimum());
    EXPECT_DOUBLE_EQ(10000, c.GetMaximum());
  }
  {
    CGraphAxisOptions c;
    c.SetAutomatic(false);
    c.SetRange(3, 4);
    std::stringstream in(Record(3, 1, 1, 2, &lin));
    EXPECT_FALSE(c.Load(in));
    EXPECT_FALSE(c.IsAutomatic());
    EXPECT_DOUBLE_EQ(3, c.GetMinimum());
  }
}

// Without a quantity of its own an axis takes the reports' generic number:
// the one format the report values without a quantity use, edit width 11.
TEST(GraphAxisOptions, DefaultLimitsUseTheGenericNumber) {
  CGraphAxisOptions a;
  EXPECT_EQ(&a.MinimumRef().GetFmt(), &DGeneric().GetFmt());
  EXPECT_EQ(&a.MaximumRef().GetFmt(), &GenericFmt());
  EXPECT_EQ(a.MinimumRef().GetFmt().editSpec.width, 11);
  EXPECT_EQ(a.MinimumRef().GetFmt().editSpec.decimals, 4);
  EXPECT_EQ(a.MinimumRef().GetFmt().displaySpec.width, 0);
  EXPECT_DOUBLE_EQ(a.MinimumRef().GetFmt().minimum, -10000);
  EXPECT_DOUBLE_EQ(a.MaximumRef().GetFmt().maximum, 10000);
}

TEST(GraphAxisOptions, ResetClampCopyAndAssign) {
  CGraphAxisOptions a;
  a.SetAutomatic(false);
  a.Reset();
  EXPECT_TRUE(a.IsAutomatic());
  EXPECT_DOUBLE_EQ(-10000, a.GetMinimum());
  EXPECT_DOUBLE_EQ(10000, a.GetMaximum());
  // In range at display precision (4 decimals) but a hair below: the
  // format's minimum exactly. Far outside: stored as given.
  a.SetMinimum(-10000.00001);
  EXPECT_DOUBLE_EQ(-10000, a.GetMinimum());
  a.SetMinimum(-20000);
  EXPECT_DOUBLE_EQ(-20000, a.GetMinimum());

  EXPECT_TRUE(a.GetFlag());
  CGraphAxisOptions fromQuantity(TFormattedNumeric<double>(&ScientificFmt(), 3));
  EXPECT_FALSE(fromQuantity.GetFlag());
  EXPECT_DOUBLE_EQ(3, fromQuantity.GetMinimum());
  EXPECT_EQ(&ScientificFmt(), &fromQuantity.MinimumRef().GetFmt());

  a.SetEditor(reinterpret_cast<CGraphAxisSubEditor*>(&a));  // any non-null marker
  CGraphAxisOptions copy(a);
  EXPECT_EQ(nullptr, copy.GetEditor());
  EXPECT_TRUE(copy.GetFlag());
  a.SetEditor(nullptr);
  fromQuantity.Assign(a);
  EXPECT_FALSE(fromQuantity.GetFlag());  // the target's flag stays
  EXPECT_DOUBLE_EQ(-20000, fromQuantity.GetMinimum());
  EXPECT_EQ(&GenericFmt(), &fromQuantity.MinimumRef().GetFmt());
}

TEST(GraphAxisOptions, Reflection) {
  CGraphAxisOptions a;
  a.SetScale(kAxisLogarithmic);
  const NMeta::SMeta meta = NMeta::Walk(a);
  ASSERT_EQ(4u, meta.members.size());
  EXPECT_EQ(CStr(3573u), meta.members[0].label);
  EXPECT_EQ(CStr(u"1"), meta.members[3].value);
  EXPECT_EQ(CStr(3593u), meta.members[3].text);
  EXPECT_EQ(CStr(3571u), meta.members[3].label);
}

TEST(GraphAxisSubEditor, FieldsFollowTheAutomaticCheckAndAStoredScaleOf2ShowsLinear) {
  UiHarness ui;
  CGraphAxisOptions options;
  options.SetAutomatic(true);
  options.SetRange(1, 5);
  options.ScaleRef() = static_cast<ELogLinearAxis>(2);
  CMessageFormDlg dlg(nullptr, kDialog);
  CGraphAxisSubEditor* sub = CGraphAxisSubEditor::Create(&dlg, options, kBase, true);
  ASSERT_NE(nullptr, sub);
  EXPECT_EQ(sub, options.GetEditor());
  EXPECT_EQ(kAxisLinear, options.GetScale());
  ASSERT_NE(nullptr, sub->GetMinMaxSubEditor());
  dlg.TrackData(options);
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_FALSE(ui.IsEnabled(d, kBase + 2));
    EXPECT_FALSE(ui.IsEnabled(d, kBase + 3));
    EXPECT_EQ(plat::BST_CHECKED, ui.Check(d, kBase + 5));
    ui.Click(d, kBase);  // automatic off
    EXPECT_TRUE(ui.IsEnabled(d, kBase + 2));
    EXPECT_TRUE(ui.IsEnabled(d, kBase + 3));
    ui.Click(d, kBase + 6);
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_FALSE(options.IsAutomatic());
  EXPECT_EQ(kAxisLogarithmic, options.GetScale());
}

TEST(GraphAxisSubEditor, ScientificLimitsStillRefuseAnInvertedRange) {
  UiHarness ui;
  CGraphAxisOptions options(TFormattedNumeric<double>(&ScientificFmt(), 0));
  options.SetAutomatic(false);
  options.SetRange(1e-3, 1e3);
  CMessageFormDlg dlg(nullptr, kDialog);
  CGraphAxisSubEditor* sub = CGraphAxisSubEditor::Create(&dlg, options, kBase, false);
  ASSERT_NE(nullptr, sub->GetMinMaxSubEditor());
  EXPECT_EQ(nullptr, sub->GetScaleField());
  dlg.TrackData(options);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.ClearText(d, kBase + 3);
    ui.Type(d, kBase + 3, u"1e-5");
    EXPECT_EQ(5, sub->GetMaximumField()->GetErrorCode());
    EXPECT_FALSE(ui.IsEnabled(d, plat::IDOK));
    ui.ClearText(d, kBase + 3);
    ui.Type(d, kBase + 3, u"2e4");
    EXPECT_EQ(0, sub->GetMaximumField()->GetErrorCode());
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_DOUBLE_EQ(1e-3, options.GetMinimum());
  EXPECT_DOUBLE_EQ(2e4, options.GetMaximum());
}
