// The creating operations of the field container: each makes one field or
// sub-editor, hands it to the container and returns it (null when the
// control id is taken).
#include "forms/FieldContainer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "forms/EditorBase.h"
#include "forms/QdComboField.h"
#include "forms/QdFormDialog.h"
#include "forms/QdGridField.h"
#include "forms/QdListField.h"
#include "forms/QdMinMaxSubEditor.h"
#include "forms/QdNumericEditField.h"
#include "forms/SubEditor.h"
#include "platform/FileSystem.h"
#include "platform/Resources.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

int Id(const char* name) { return static_cast<int>(plat::Resources().Define(name, -9999)); }

const CFmtNum& PressureFormat() {
  static const CFmtNum f(0, 1000, 10, SNumFormatSpec{10, 3, 0}, SNumFormatSpec{10, 3, 0}, UT_GasPressure());
  return f;
}

// Shows pressures in mmHg (the internal unit) for a test and puts the
// user's choice back.
class MmHg {
 public:
  MmHg() : saved_(UnitSelection_GasPressure()->GetCurrent()) { Select(34); }
  ~MmHg() { Select(saved_); }
  static void Select(int32_t id) {
    UnitSelection_GasPressure()->Select(id);
    NotifyUnitSelectionChange();
  }

 private:
  int32_t saved_;
};

// Ends a script's dialog even when a check above failed.
void CloseIfOpen(UiHarness& ui, plat::Dialog& d) {
  if (!d.IsEnded()) ui.Click(d, plat::IDCANCEL);
}

struct Range : CDataContainer {
  TFormattedNumeric<double> low{&PressureFormat(), 100.0};
  TFormattedNumeric<double> high{&PressureFormat(), 700.0};
  void Serialize(SStreamRef& ref, uint8_t) override {
    ::Serialize(ref, low);
    ::Serialize(ref, high);
  }
};

struct RangeIds {
  int dlg = Id("IDD_FORMS_RANGE_TEST");
  int min = Id("IDC_FT_RANGE_MIN"), minUnit = Id("IDC_FT_RANGE_MIN_UNIT");
  int max = Id("IDC_FT_RANGE_MAX"), maxUnit = Id("IDC_FT_RANGE_MAX_UNIT");
  int label = Id("IDC_FT_RANGE_LABEL");
};

}  // namespace

TEST(FieldContainerTest, NumericFieldsInTheEditorAndInASubEditor) {
  UiHarness ui;
  MmHg unit;
  Range r;
  RangeIds ids;
  CMessageFormDlg dlg(nullptr, ids.dlg);
  auto* low = dlg.AddNumericEditField(ids.min, r.low, ids.label, ids.minUnit);
  ASSERT_NE(low, nullptr);
  EXPECT_EQ(low->GetDataAddress(), &r.low);
  EXPECT_EQ(dlg.AddNumericEditField(ids.min, r.high, 0, 0), nullptr) << "the id is taken";
  auto* panel = new CSubEditor(&dlg);
  dlg.AddSubEditor(panel);
  auto* high = panel->AddNumericEditField(ids.max, r.high);
  ASSERT_NE(high, nullptr);
  EXPECT_EQ(dlg.FindField(ids.max), high) << "the editor owns the sub-editor's field";
  EXPECT_EQ(panel->FindField(ids.max), high);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Process();
    EXPECT_EQ(ui.Text(d, ids.min), u"100.000");
    EXPECT_EQ(ui.Text(d, ids.max), u"700.000");
    EXPECT_FALSE(ui.Text(d, ids.minUnit).empty()) << "the editor form shows the unit";
    EXPECT_TRUE(ui.Text(d, ids.maxUnit).empty()) << "the sub-editor form has no unit static";
    ui.ClearText(d, ids.max);
    ui.Type(d, ids.max, u"650");
    ui.Tab();
    ui.Click(d, plat::IDOK);
    CloseIfOpen(ui, d);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_DOUBLE_EQ(r.high.GetValue(), 650.0);
}

TEST(FieldContainerTest, MinMaxSubEditorIsOwnedAndActsOnBothFields) {
  UiHarness ui;
  MmHg unit;
  Range r;
  RangeIds ids;
  CMessageFormDlg dlg(nullptr, ids.dlg);
  auto* low = dlg.AddNumericEditField(ids.min, r.low, 0, ids.minUnit);
  auto* high = dlg.AddNumericEditField(ids.max, r.high, 0, ids.maxUnit);
  EXPECT_EQ(dlg.AddMinMaxSubEditor(&dlg, low, nullptr), nullptr);
  CQdMinMaxSubEditor<double>* pair = dlg.AddMinMaxSubEditor(&dlg, low, high);
  ASSERT_NE(pair, nullptr);
  const auto& owned = dlg.GetSubEditors();
  EXPECT_NE(std::find(owned.begin(), owned.end(), pair), owned.end());
  EXPECT_EQ(pair->FindField(ids.min), low);
  EXPECT_EQ(pair->FindField(ids.max), high);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Process();
    pair->DisableAll();
    EXPECT_FALSE(ui.IsEnabled(d, ids.min));
    EXPECT_FALSE(ui.IsEnabled(d, ids.max));
    pair->EnableAll();
    EXPECT_TRUE(ui.IsEnabled(d, ids.max));
    ui.ClearText(d, ids.min);
    ui.Type(d, ids.min, u"800");
    ui.Process();
    EXPECT_EQ(low->GetErrorCode(), 5) << "a minimum above the maximum is marked";
    EXPECT_TRUE(pair->HasFieldErrors());
    ui.Click(d, plat::IDCANCEL);
  });
  dlg.RunModal();
}

TEST(FieldContainerTest, ListBoxFieldAndTheComboFactory) {
  UiHarness ui;
  CMessageFormDlg dlg(nullptr, Id("IDD_LISTS_TEST"));
  CQdListBoxField* gases = dlg.AddListBoxField(Id("IDC_LT_GASES"));
  ASSERT_NE(gases, nullptr);
  gases->AddString(u"N2");
  gases->AddString(u"Ar");
  EXPECT_EQ(dlg.AddListBoxField(Id("IDC_LT_GASES")), nullptr);

  // Without a registered factory the combo is missing and says so.
  SetFileSelectComboFactory(nullptr);
  CStr bound;
  EXPECT_EQ(dlg.AddFileSelectComboField(Id("IDC_LT_UNIT"), nullptr, bound, CStr(u"*.MTH"), false, CStr()), nullptr);
  struct Seen {
    int id = 0;
    CStr* bound = nullptr;
    CStr pattern, filter;
    bool keep = false;
  } seen;
  SetFileSelectComboFactory([&](int id, CFileSelectorInfo*, CStr* b, const CStr& pattern, bool keep, const CStr& filter) {
    seen = {id, b, pattern, filter, keep};
    return new CQdComboBoxField(id);
  });
  EXPECT_TRUE(HasFileSelectComboFactory());
  CQdComboBoxField* combo =
      dlg.AddFileSelectComboField(Id("IDC_LT_UNIT"), nullptr, bound, CStr(u"*.ANC"), true, CStr(u"Vertex"));
  SetFileSelectComboFactory(nullptr);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(dlg.FindField(Id("IDC_LT_UNIT")), combo);
  EXPECT_EQ(seen.id, Id("IDC_LT_UNIT"));
  EXPECT_EQ(seen.bound, &bound);
  EXPECT_EQ(seen.pattern, u"*.ANC");
  EXPECT_EQ(seen.filter, u"Vertex");
  EXPECT_TRUE(seen.keep);

  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Process();
    EXPECT_EQ(gases->GetCount(), 2);
    EXPECT_EQ(gases->GetText(1), u"Ar");
    ui.Click(d, plat::IDCANCEL);
  });
  dlg.RunModal();
}

TEST(FieldContainerTest, AGridNeedsEightPixelsBesideItsTextInTheSizeLog) {
  UiHarness ui;
  plat::testing::TempDir tmp;
  SetControlSizeLogSource([] { return 1; }, [&] { return CStr::FromUtf8(tmp.Path()); });
  const int gridId = Id("IDC_FG_GRID");
  {
    CMessageFormDlg dlg(nullptr, Id("IDD_FRAMES_GRID"));
    auto* grid = static_cast<CQdGridField*>(dlg.AddField(new CQdGridField(gridId, nullptr)));
    ASSERT_NE(grid, nullptr);
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.Process();
      grid->SetWindowText(u"Pressure table");
      const int text = grid->MeasureText(u"Pressure table");
      plat::Rect r = grid->GetWindowRect();
      const int frame = r.Width() - grid->GetClientRect().Width();
      // Client width text + 4: logged (needs text + 8); text + 12: not logged.
      grid->MoveWindow({r.left, r.top, r.left + text + 4 + frame, r.bottom});
      dlg.CheckControlSize(grid);
      grid->MoveWindow({r.left, r.top, r.left + text + 12 + frame, r.bottom});
      dlg.CheckControlSize(grid);
      ui.Click(d, plat::IDCANCEL);
    });
    dlg.RunModal();
  }
  ResetControlSizeLogForTests();
  SetControlSizeLogSource(nullptr, nullptr);
  std::string log;
  ASSERT_EQ(plat::ReadFile(tmp.File("FieldSizes.txt"), log), 0);
  const std::string tail = "Control " + std::to_string(gridId) + ": need ";
  size_t at = log.find(tail);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(log.find(tail, at + 1), std::string::npos) << "only the narrow grid";
}
