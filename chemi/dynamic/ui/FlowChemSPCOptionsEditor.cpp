#include "chemi/dynamic/ui/FlowChemSPCOptionsEditor.h"

#include "forms/CheckField.h"
#include "forms/QdNumericEditField.h"

CFlowChemSPCOptionsEditor::CFlowChemSPCOptionsEditor(plat::Window* parent, CFlowChemSPCVarList& list)
    : CMessageFormDlg(parent, IDD_VARIABLES, false, true), list_(list) {
  const CFlowChemSPCVarList::SChoice choice = list_.GetChoice();
  for (size_t i = 0; i < ticks_.size(); ++i) ticks_[i] = choice.ticked[i] ? 1 : 0;
  // A stored count outside 1 to 99 is not offered back: the default stands.
  const uint16_t n = choice.peaks;
  peaks_.SetValue(n >= FirstNPeaksFmt().minimum && n <= FirstNPeaksFmt().maximum ? n : FirstNPeaksFmt().defaultValue);
}

CFlowChemSPCOptionsEditor::~CFlowChemSPCOptionsEditor() = default;

bool CFlowChemSPCOptionsEditor::InitFields() {
  constexpr size_t kPeaksEntry = CFlowChemSPCVariable::kFirstPeaksId - CFlowChemSPCVariable::kFirstId;
  for (size_t i = 0; i < ticks_.size(); ++i) {
    const int id = IDC_FIRST_VARIABLE + static_cast<int>(i);
    if (!GetDlgItem(id)) continue;
    CQdCheckField* box = AddShortCheckField(ticks_[i], id);
    if (i != kPeaksEntry || !box) continue;
    auto* count = static_cast<CQdNumericEditField<unsigned short>*>(
        AddField(new CQdNumericEditField<unsigned short>(IDC_PEAKS, peaks_, IDC_PEAKS_LABEL)));
    if (count) box->EnableWhenChecked(count, false);
  }
  const bool ok = CMessageFormDlg::InitFields();
  SetWindowText((list_.GetTitle() + CStr(u" ") + CStr(GetWindowText().c_str())).Std());
  return ok;
}

bool CFlowChemSPCOptionsEditor::CanAccept() {
  // A count the field refused (outside 1 to 99) keeps the dialog open on
  // its error rather than storing a number the variable cannot use.
  if (!CMessageFormDlg::CanAccept()) return false;
  CFlowChemSPCVarList::SChoice choice;
  for (size_t i = 0; i < ticks_.size(); ++i) choice.ticked[i] = ticks_[i] != 0;
  choice.peaks = peaks_.GetValue();
  list_.ApplyChoice(choice);
  return true;
}

void InstallFlowChemSPCVariableEditor() {
  SetFlowChemSPCVariableEditor([](CFlowChemSPCVarList& list, plat::Window* parent) {
    CFlowChemSPCOptionsEditor dlg(parent, list);
    return dlg.RunModal();
  });
}
