#include "forms/QdNumericEditField.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

#include "core/ProgramLocale.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "forms/QdFormDialog.h"
#include "forms/QdMinMaxSubEditor.h"
#include "forms/QdSpinButtonField.h"
#include "platform/Resources.h"
#include "platform/ui/Spin.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

int Id(const char* name) { return static_cast<int>(plat::Resources().Define(name, -9999)); }

// The user's locale writes a decimal comma.
class GermanLocale {
 public:
  GermanLocale() {
    ok_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    if (ok_) {
      saved_ = ProgramLocale();
      SetProgramLocale(std::locale("de_DE.UTF-8"));
    }
  }
  ~GermanLocale() {
    if (ok_) SetProgramLocale(saved_);
    std::setlocale(LC_ALL, "C");
  }
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
  std::locale saved_;
};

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

// Evacuation pressure in mmHg (the internal unit), 0 to 1000 mmHg.
const CFmtNum& PressureFormat() {
  static const CFmtNum f(0, 1000, 10, SNumFormatSpec{10, 3, 0}, SNumFormatSpec{10, 3, 0}, UT_GasPressure());
  return f;
}

struct Conditions : CDataContainer {
  TFormattedNumeric<double> pressure{&PressureFormat(), 760.0};
  double minimum = 1.0, maximum = 5.0;
  unsigned short repeats = 0;
  short offset = 0;
  void Serialize(SStreamRef& ref, uint8_t) override {
    ::Serialize(ref, pressure);
    ref.Value(minimum);
    ref.Value(maximum);
    ref.Value(repeats);
    ref.Value(offset);
  }
};

struct Form {
  int dlgId = Id("IDD_FRAMES_DIALOG");
  int pressureId = Id("IDC_FCD_PRESSURE"), unitId = Id("IDC_FCD_PRESSURE_UNIT");
  int minId = Id("IDC_FCD_MIN"), maxId = Id("IDC_FCD_MAX");
  int repeatsId = Id("IDC_FCD_REPEATS"), spinId = Id("IDC_FCD_REPEATS_SPIN"), shortId = Id("IDC_FCD_SHORT");
  int labelId = Id("IDC_FCD_PRESSURE_LABEL");
  Conditions rec;
  CMessageFormDlg dlg{nullptr, dlgId};
  CQdNumericEditField<double>* pressure;
  Form() {
    pressure = static_cast<CQdNumericEditField<double>*>(
        dlg.AddField(new CQdNumericEditField<double>(pressureId, rec.pressure, 0, unitId)));
    dlg.TrackData(rec);
  }
};

}  // namespace

TEST(NumericEditFieldTest, ShowsParsesAndChecksInTheDisplayUnitWithADecimalComma) {
  GermanLocale de;
  if (!de.ok()) GTEST_SKIP() << "no German locale";
  PressureUnit kpa(kKPa);
  UiHarness ui;
  Form f;
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  // 760 mmHg shown in kPa with the editing format.
  EXPECT_EQ(ui.Text(f.dlg, f.pressureId), u"101,3250");
  EXPECT_EQ(ui.Text(f.dlg, f.unitId), CStr(10075).Std()) << "unit static follows the unit";
  EXPECT_EQ(f.pressure->GetErrorCode(), 0);

  // Typed in kPa with a comma, stored in mmHg when the field is left.
  ui.ClearText(f.dlg, f.pressureId);
  ui.Type(f.dlg, f.pressureId, u"50,5");
  EXPECT_EQ(f.pressure->Validate(), 0);
  ui.Focus(f.dlg, f.minId);
  EXPECT_NEAR(f.rec.pressure.GetValue(), 50.5 / 0.1333224, 1e-6);
  EXPECT_TRUE(f.dlg.IsModified());

  // Outside 0..1000 mmHg (0..133,322 kPa): code 2 with both limits in kPa.
  ui.ClearText(f.dlg, f.pressureId);
  ui.Type(f.dlg, f.pressureId, u"200");
  EXPECT_EQ(f.pressure->GetErrorCode(), 2);
  EXPECT_EQ(f.pressure->GetErrorText(), CStr(u"Enter a value from 0,0000 to 133,3224."));
  EXPECT_EQ(ui.Background(f.dlg, f.pressureId), plat::Rgb(255, 0, 0));
  EXPECT_EQ(f.dlg.GetStatusBar().GetSimpleText(), u"Enter a value from 0,0000 to 133,3224.");
  EXPECT_FALSE(ui.IsEnabled(f.dlg, plat::IDOK)) << "OK refused while a field is in error";
  double before = f.rec.pressure.GetValue();
  f.dlg.OnAccept();
  EXPECT_TRUE(f.dlg.Exists()) << "the dialog stays open";
  EXPECT_EQ(f.rec.pressure.GetValue(), before);

  // A point is not a number here; an empty text is always an error.
  ui.ClearText(f.dlg, f.pressureId);
  EXPECT_EQ(f.pressure->Validate(), 1);
  ui.Type(f.dlg, f.pressureId, u"12x");
  EXPECT_EQ(ui.Text(f.dlg, f.pressureId), u"12") << "the filter drops letters";
  ui.Type(f.dlg, f.pressureId, u",5");
  EXPECT_EQ(f.pressure->GetErrorCode(), 0);
  EXPECT_TRUE(ui.IsEnabled(f.dlg, plat::IDOK));
  f.dlg.OnAccept();  // stores the focused field although it never lost the focus
  ui.Process();
  EXPECT_NEAR(f.rec.pressure.GetValue(), 12.5 / 0.1333224, 1e-6);
}

TEST(NumericEditFieldTest, UnitChangeRedisplaysWithoutMarkingModified) {
  GermanLocale de;
  if (!de.ok()) GTEST_SKIP() << "no German locale";
  PressureUnit kpa(kKPa);
  UiHarness ui;
  Form f;
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  EXPECT_EQ(ui.Text(f.dlg, f.pressureId), u"101,3250");
  PressureUnit::Select(kMmHg);
  EXPECT_EQ(ui.Text(f.dlg, f.pressureId), u"760,000");
  EXPECT_EQ(ui.Text(f.dlg, f.unitId), CStr(10077).Std());
  EXPECT_FALSE(f.dlg.IsModified());
  EXPECT_EQ(f.rec.pressure.GetValue(), 760.0);
}

TEST(NumericEditFieldTest, RoundingAtDisplayPrecisionAndUnchangedText) {
  UiHarness ui;
  Form f;
  double member = 1.23456;
  auto* fld = static_cast<CQdNumericEditField<double>*>(
      f.dlg.AddField(new CQdNumericEditField<double>(f.minId, member, 8, 2, 0, 0, NoUnits())));
  fld->SetRange(1.0, 100.0);
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  EXPECT_EQ(ui.Text(f.dlg, f.minId), u"1.23");
  // Leaving the field with its text unchanged keeps every digit.
  ui.Focus(f.dlg, f.minId);
  fld->SetDirty(true);
  f.pressure->SetFocus();
  ui.Process();
  EXPECT_EQ(member, 1.23456);
  // 0.999 rounds to 1.00 and is stored exactly as the minimum; 0.994 does not.
  ui.ClearText(f.dlg, f.minId);
  ui.Type(f.dlg, f.minId, u"0.994");
  EXPECT_EQ(fld->Validate(), 2);
  ui.ClearText(f.dlg, f.minId);
  ui.Type(f.dlg, f.minId, u"0.999");
  EXPECT_EQ(fld->GetErrorCode(), 0);
  f.pressure->SetFocus();
  ui.Process();
  EXPECT_EQ(member, 1.0);
  // A value set by the program outside the range is kept, shown red, fires nothing.
  int fired = 0;
  fld->GetChangedServer().AddHandler(SEventRegistration{0, 0, [&](zEvent*) { return ++fired, 0; }, kEventChanged, nullptr});
  fld->SetValue(150.0);
  EXPECT_EQ(member, 150.0);
  EXPECT_EQ(fld->GetErrorCode(), 2);
  EXPECT_EQ(fired, 0);
  fld->SetValue(50.0);
  EXPECT_EQ(fld->GetErrorCode(), 0);
  EXPECT_EQ(fired, 1);
}

TEST(NumericEditFieldTest, IntegerFieldsAndOutOfRangeAtAttach) {
  UiHarness ui;
  Form f;
  short offset = 0;
  unsigned short count = 700;
  auto* s = static_cast<CQdNumericEditField<short>*>(
      f.dlg.AddField(new CQdNumericEditField<short>(f.shortId, offset, 6, 0, 0, 0, NoUnits())));
  auto* u = static_cast<CQdNumericEditField<unsigned short>*>(
      f.dlg.AddField(new CQdNumericEditField<unsigned short>(f.maxId, count, 6, 0, 0, 0, NoUnits())));
  u->SetRange(1, 500);
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  EXPECT_EQ(count, 500) << "a stored value out of range is clamped when the field attaches";
  EXPECT_EQ(ui.Text(f.dlg, f.maxId), u"500");
  ui.ClearText(f.dlg, f.shortId);
  ui.Type(f.dlg, f.shortId, u"-40000");
  EXPECT_EQ(s->GetErrorCode(), 4) << "does not fit a short";
  EXPECT_EQ(ui.Text(f.dlg, f.shortId), u"-40000") << "a short field takes a minus sign";
  ui.ClearText(f.dlg, f.maxId);
  ui.Type(f.dlg, f.maxId, u"-3");
  EXPECT_EQ(ui.Text(f.dlg, f.maxId), u"3") << "an unsigned field drops the minus sign";
}

// A side the field does not limit is not written as the largest double:
// the range text names the bound there is, or says there is none; a value
// past the one bound names that bound alone.
TEST(NumericEditFieldTest, RangeTextsOfFieldsWithAnUnboundedSide) {
  constexpr double kMax = std::numeric_limits<double>::max();
  const struct {
    double lo, hi, value;
    const char16_t* text;
  } cases[] = {
      {-kMax, kMax, 5, u"Allowed range: any value."},
      {0, kMax, 5, u"Allowed range: 0.00 or more."},
      {-kMax, 10, 5, u"Allowed range: 10.00 or less."},
      {1, 10, 5, u"Allowed range: 1.00 to 10.00."},
      {0, kMax, -1, u"Enter a value of 0.00 or more."},
      {-kMax, 10, 12, u"Enter a value of 10.00 or less."},
  };
  for (const auto& c : cases) {
    double member = c.value;
    CQdNumericEditField<double> field(1, member, 8, 2, 0, 0, NoUnits());
    field.SetRange(c.lo, c.hi);
    EXPECT_EQ(field.GetErrorText(), CStr(c.text)) << c.lo << " " << c.hi << " " << c.value;
  }
}

TEST(NumericEditFieldTest, MinMaxPairWarnsWhileTooClose) {
  UiHarness ui;
  Form f;
  auto* lo = static_cast<CQdNumericEditField<double>*>(
      f.dlg.AddField(new CQdNumericEditField<double>(f.minId, f.rec.minimum, 8, 2, 0, 0, NoUnits())));
  auto* hi = static_cast<CQdNumericEditField<double>*>(
      f.dlg.AddField(new CQdNumericEditField<double>(f.maxId, f.rec.maximum, 8, 2, 0, 0, NoUnits())));
  new CQdMinMaxSubEditor<double>(&f.dlg, lo, hi, 0.0);
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  ui.ClearText(f.dlg, f.minId);
  ui.Type(f.dlg, f.minId, u"7");
  EXPECT_EQ(lo->GetErrorCode(), 5);
  EXPECT_EQ(ui.Background(f.dlg, f.minId), plat::Rgb(255, 255, 0));
  ui.ClearText(f.dlg, f.maxId);
  ui.Type(f.dlg, f.maxId, u"9");
  EXPECT_EQ(lo->GetErrorCode(), 0) << "raising the maximum clears both";
  EXPECT_EQ(hi->GetErrorCode(), 0);
}

TEST(NumericEditFieldTest, SpinFieldClampsTheDelayedStore) {
  UiHarness ui;
  Form f;
  auto* spin = static_cast<CQdSpinButtonField<unsigned short>*>(f.dlg.AddField(new CQdSpinButtonField<unsigned short>(f.spinId, f.repeatsId, f.rec.repeats)));
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  EXPECT_EQ(spin->GetPos(), 1) << "0 lies below the limits 1 to 10";
  EXPECT_EQ(ui.Text(f.dlg, f.repeatsId), u"1");
  spin->StepUp();
  spin->StoreNow();
  EXPECT_EQ(f.rec.repeats, 2);
  ui.ClearText(f.dlg, f.repeatsId);
  ui.Type(f.dlg, f.repeatsId, u"25");
  EXPECT_TRUE(spin->IsStorePending());
  spin->StoreNow();
  EXPECT_EQ(f.rec.repeats, 10);
  EXPECT_EQ(ui.Text(f.dlg, f.repeatsId), u"10");
}

TEST(NumericEditFieldTest, NoFieldSavesWhileItsDialogIsDestroyed) {
  // The focus leaves the field because the dialog goes: the typed text is no
  // edit to keep, and the bound data may already be gone (a stack object
  // declared after the dialog).
  UiHarness ui;
  Form f;
  f.dlg.AddField(new CQdNumericEditField<double>(f.maxId, f.rec.maximum, 8, 2, 0, 0, NoUnits()));
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  ui.ClearText(f.dlg, f.maxId);
  ui.Type(f.dlg, f.maxId, u"9");
  ASSERT_EQ(f.rec.maximum, 5.0) << "typing alone does not save";
  f.dlg.DestroyWindow();
  EXPECT_EQ(f.rec.maximum, 5.0);
}
