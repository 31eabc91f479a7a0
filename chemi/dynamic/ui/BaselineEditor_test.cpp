// The baseline-limits form through CBaselineOptions::Edit, driven as a user
// would: the six fields show the values in stored order's places, Edit
// answers true only for a confirmed change, and read-only allows none.
#include "chemi/dynamic/ui/BaselineEditor.h"

#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

class BaselineEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 800, 600});
    plat::SetMainWindow(&main);
    InstallBaselineEditor();
    ui.Show(main);
  }
  void TearDown() override {
    CBaselineOptions::SetEditor(nullptr);
    plat::SetMainWindow(nullptr);
  }
  static CBaselineOptions Distinct() {
    CBaselineOptions o = MakePlainBaselineOptions();
    // Six different values inside every limit, one per place.
    for (int i = 0; i < CBaselineOptions::kCount; ++i) {
      const CFmtNum& f = o.Value(i).GetFmt();
      o.Value(i).SetValue(f.minimum + (f.maximum - f.minimum) * (i + 1) / 10.0);
    }
    return o;
  }
  plat::MainFrame main;
  UiHarness ui;
};

TEST_F(BaselineEditorTest, EachFieldShowsItsValue) {
  CBaselineOptions o = Distinct();
  const struct {
    int id, value;
  } places[] = {{CBaselineEditor::IDC_ACCEL_CHANGE, 0},    {CBaselineEditor::IDC_DURATION_CHANGE, 1},
                {CBaselineEditor::IDC_ACCEL_RETURN, 2},    {CBaselineEditor::IDC_DURATION_RETURN, 3},
                {CBaselineEditor::IDC_SLOPE, 4},           {CBaselineEditor::IDC_DURATION_STABLE, 5}};
  bool shown = false;
  ui.OnNextModal([&](plat::Dialog& d) {
    shown = true;
    for (const auto& p : places) {
      CStr shown(ui.Text(d, p.id)), want = o.Value(p.value).FormatField();
      EXPECT_EQ(shown.Trim(), want.Trim()) << p.value;
      EXPECT_TRUE(ui.IsEnabled(d, p.id)) << p.value;
    }
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(o.Edit(nullptr, false));
  EXPECT_TRUE(shown);
}

TEST_F(BaselineEditorTest, EditIsTrueOnlyForAConfirmedChange) {
  const CBaselineOptions before = Distinct();
  struct Case {
    const char* what;
    const char16_t* typed;  // into the slope field; null: left as shown
    int button;
    bool readOnly, answer, changed;
  } cases[] = {
      {"cancelled after typing", u"0.5", plat::IDCANCEL, false, false, false},
      {"confirmed unchanged", nullptr, plat::IDOK, false, false, false},
      {"confirmed with a new slope", u"0.5", plat::IDOK, false, true, true},
      {"read-only (no OK) closed", nullptr, plat::IDCANCEL, true, false, false},
  };
  for (const Case& c : cases) {
    CBaselineOptions o = before;
    ui.OnNextModal([&](plat::Dialog& d) {
      EXPECT_EQ(ui.IsEnabled(d, CBaselineEditor::IDC_SLOPE), !c.readOnly) << c.what;
      EXPECT_EQ(ui.IsEnabled(d, plat::IDOK), !c.readOnly) << c.what;
      if (c.typed) {
        ui.ClearText(d, CBaselineEditor::IDC_SLOPE);
        ui.Type(d, CBaselineEditor::IDC_SLOPE, c.typed);
        ui.Tab();
      }
      ui.Click(d, c.button);
    });
    EXPECT_EQ(o.Edit(nullptr, c.readOnly), c.answer) << c.what;
    EXPECT_EQ(BaselineOptionsDiffer(o, before), c.changed) << c.what;
    if (c.changed) {
      EXPECT_DOUBLE_EQ(o.GetSlope().GetValue(), 0.5);
    }
    // A value not typed keeps the digits its field does not show (1.0009
    // shown as 1.001).
    EXPECT_DOUBLE_EQ(o.GetAccelChange().GetValue(), before.GetAccelChange().GetValue()) << c.what;
  }
}

}  // namespace
