#include "gasads/ui/PassFailEditor.h"

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "forms/CheckField.h"
#include "forms/EditField.h"
#include "forms/FieldData.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"

namespace {

// The relative pressure of a single-point pore volume as the dialog takes it.
const CFmtNum& TestPressureFmt() {
  static const CFmtNum fmt(CSummaryPassFailEditor::kMinPressure, CSummaryPassFailEditor::kMaxPressure, 0.3,
                           SNumFormatSpec{11, 9, 0}, SNumFormatSpec{0, 9, 0}, UT_RelativePressure());
  return fmt;
}

unsigned DimensionText() {
  auto sel = UnitSelection_BJHPoreDim();
  const int choice = sel ? sel->GetCurrent() : 0;
  if (choice == 30) return CSummaryPassFailEditor::IDS_DIAMETER;
  if (choice == 31) return CSummaryPassFailEditor::IDS_RADIUS;
  return CSummaryPassFailEditor::IDS_WIDTH;
}

}  // namespace

CSummaryPassFailEditor::CSummaryPassFailEditor(plat::Window* parent, CSummaryPassFail& test, int index)
    : CMessageFormDlg(parent, IDD_PASS_FAIL, false, true),
      test_(test),
      index_(index),
      p7_(&TestPressureFmt(), test.GetItem7Pressure()),
      p8_(&TestPressureFmt(), test.GetItem8Pressure()),
      upper_(test.UpperLimit()),
      lower_(test.LowerLimit()),
      upperMessage_(test.GetUpperMessage()),
      lowerMessage_(test.GetLowerMessage()) {
  // A stored item outside the list selects the first result.
  item_ = static_cast<short>(test.GetItem() < NResultItems::kCount ? test.GetItem() : 0);
  if (test.GetItem() >= NResultItems::kCount) {
    const CFmtNum& f = NResultItems::Format(0);
    upper_.Rebind(f, f.defaultValue);
    lower_.Rebind(f, f.defaultValue);
  }
  upperTest_ = test.TestsUpper() ? 1 : 0;
  lowerTest_ = test.TestsLower() ? 1 : 0;

  items_ = AddRadioField(item_, IDC_ITEM_FIRST, IDC_ITEM_LAST);
  auto* p7 = AddNumericEditField(IDC_ITEM7_PRESSURE, p7_, 0, IDC_ITEM7_PRESSURE_UNIT);
  auto* p8 = AddNumericEditField(IDC_ITEM8_PRESSURE, p8_, 0, IDC_ITEM8_PRESSURE_UNIT);
  if (items_) {
    if (p7) items_->EnableWhenSelected(p7, IDC_ITEM_FIRST + static_cast<int>(PF_SINGLE_POINT_VOLUME_AD), false);
    if (p8) items_->EnableWhenSelected(p8, IDC_ITEM_FIRST + static_cast<int>(PF_SINGLE_POINT_VOLUME_DES), false);
    items_->setNotifyClicked([this] { OnItemChanged(); });
  }
  auto* upperCheck = static_cast<CQdCheckField*>(AddField(new CQdCheckField(IDC_UPPER_TEST, MakeFieldData(&upperTest_))));
  auto* lowerCheck = static_cast<CQdCheckField*>(AddField(new CQdCheckField(IDC_LOWER_TEST, MakeFieldData(&lowerTest_))));
  upperField_ = AddNumericEditField(IDC_UPPER_LIMIT, upper_, 0, IDC_UPPER_UNIT);
  lowerField_ = AddNumericEditField(IDC_LOWER_LIMIT, lower_, 0, IDC_LOWER_UNIT);
  auto* upperText = AddTextEditField(upperMessage_, CSummaryPassFail::kMaxMessage, 0x10020, IDC_UPPER_MESSAGE);
  auto* lowerText = AddTextEditField(lowerMessage_, CSummaryPassFail::kMaxMessage, 0x10020, IDC_LOWER_MESSAGE);
  if (upperCheck) {
    if (upperField_) upperCheck->EnableWhenChecked(upperField_, false);
    if (upperText) upperCheck->EnableWhenChecked(upperText, false);
  }
  if (lowerCheck) {
    if (lowerField_) lowerCheck->EnableWhenChecked(lowerField_, false);
    if (lowerText) lowerCheck->EnableWhenChecked(lowerText, false);
  }
  const CStr dimension(DimensionText());
  for (int id : {int{IDC_DIMENSION_FIRST}, IDC_DIMENSION_FIRST + 1, 11550, 11551}) AddStaticField(id, dimension);
  SetAcceptCallback([this] { Apply(); });
}

CSummaryPassFailEditor::~CSummaryPassFailEditor() = default;

bool CSummaryPassFailEditor::InitFields() {
  const bool ok = CMessageFormDlg::InitFields();
  // The limits show in the chosen result's format, as stored.
  if (upperField_) upperField_->Load();
  if (lowerField_) lowerField_->Load();
  return ok;
}

void CSummaryPassFailEditor::OnItemChanged() {
  if (item_ < 0 || item_ >= static_cast<short>(NResultItems::kCount)) item_ = 0;
  const CFmtNum& f = NResultItems::Format(static_cast<uint16_t>(item_));
  upper_.Rebind(f, f.defaultValue);
  lower_.Rebind(f, f.defaultValue);
  if (upperField_) upperField_->Load();
  if (lowerField_) lowerField_->Load();
  SetModified(true);
}

void CSummaryPassFailEditor::Apply() {
  const uint16_t item = static_cast<uint16_t>(item_);
  // SetItem gives both limits the item's format; the values follow.
  if (item != test_.GetItem() || &test_.LowerLimit().GetFmt() != &lower_.GetFmt()) test_.SetItem(item);
  test_.LowerLimit().Rebind(lower_.GetFmt(), lower_.GetValue());
  test_.UpperLimit().Rebind(upper_.GetFmt(), upper_.GetValue());
  test_.SetTestUpper(upperTest_ != 0);
  test_.SetTestLower(lowerTest_ != 0);
  test_.SetItem7Pressure(p7_.GetValue());
  test_.SetItem8Pressure(p8_.GetValue());
  test_.SetUpperMessage(upperMessage_);
  test_.SetLowerMessage(lowerMessage_);
  test_.SetEnabled(true);
  applied_ = true;
}

bool EditPassFailTest(plat::Window* parent, CSummaryPassFail& test, int index) {
  CSummaryPassFailEditor dlg(parent, test, index);
  return dlg.RunModal();
}
