#include "gasads/ui/PTableColumnEditor.h"

#include <cmath>

#include "forms/FieldContainer.h"
#include "forms/QdNumericEditField.h"
#include "gasads/ui/PTable.h"

CPTableColumnEditor::CPTableColumnEditor(plat::Window* parent, CStr* text, int column, bool absolute)
    : CMessageFormDlg(parent, IDD), text_(text) {
  const CStr start = text_ ? *text_ : CStr();
  switch (column) {
    case 1:
      label_ = CStr(IDS_LIMIT);
      if (absolute) {
        abs_.SetValue(NPTable::ParseClamped(PressureAbsFmt(), start));
        hasField_ = AddNumericEditField(IDC_VALUE, abs_, 0, IDC_UNIT) != nullptr;
      } else {
        rel_.SetValue(NPTable::ParseClamped(PressureRelFmt(), start));
        hasField_ = AddNumericEditField(IDC_VALUE, rel_, 0, IDC_UNIT) != nullptr;
      }
      break;
    case 2:
      label_ = CStr(IDS_DOSE);
      dose_.SetValue(NPTable::ParseClamped(DoseIncrementFmt(), start));
      hasField_ = AddNumericEditField(IDC_VALUE, dose_, 0, IDC_UNIT) != nullptr;
      break;
    case 3:
      label_ = CStr(IDS_INTERVAL);
      interval_.SetValue(static_cast<unsigned short>(
          std::lround(NPTable::ParseClamped(EquilibrationIntervalFmt(), start))));
      hasField_ = AddField(new CQdNumericEditField<unsigned short>(IDC_VALUE, interval_, 0, IDC_UNIT)) != nullptr;
      break;
    default:
      break;
  }
  if (hasField_) AddStaticField(IDC_LABEL, label_);
  SetOpenCallback([this] {
    if (!title_.IsEmpty()) SetWindowText(title_.View());
  });
  // What the grid stores is the text the field shows, in its own format.
  SetAcceptCallback([this] {
    plat::Window* field = GetDlgItem(IDC_VALUE);
    if (text_ && field && hasField_) *text_ = CStr(field->GetWindowText());
  });
}

bool EditPTableColumnValue(plat::Window* parent, int column, bool absolute, bool allRows, CStr& text) {
  CStr edited = text;
  CPTableColumnEditor dlg(parent, &edited, column, absolute);
  dlg.SetTitleText(CStr(allRows ? CPTableColumnEditor::IDS_TITLE_ALL : CPTableColumnEditor::IDS_TITLE_SELECTED));
  if (!dlg.RunModal()) return false;
  text = edited;
  return true;
}
