#include "chemi/dynamic/ui/PeakSelectionDlg.h"

#include "forms/EventServer.h"
#include "forms/RadioField.h"

namespace {

short& AsShort(uint16_t& v) { return reinterpret_cast<short&>(v); }

}  // namespace

CPeakListField::CPeakListField(int controlId, CSelectedPeaks& peaks) : CQdCheckListBoxField(controlId), peaks_(peaks) {
  GetCheckedServer().AddHandler(SEventRegistration{0, 0,
                                                   [this](zEvent* ev) {
                                                     // The row follows its mark, so a
                                                     // repeated notification changes nothing.
                                                     const int row = ev ? ev->parameter : -1;
                                                     if (row < 0 || static_cast<size_t>(row) >= peaks_.GetPeakCount())
                                                       return 1;
                                                     peaks_.SetPeakSelected(static_cast<size_t>(row), IsItemChecked(row));
                                                     return 1;
                                                   },
                                                   kEventChecked, nullptr});
}

void CPeakListField::Load() {
  if (!GetWnd()) return;
  ResetContent();
  int current = -1;
  for (size_t k = 0; k < peaks_.GetPeakCount(); ++k) {
    const bool on = peaks_.IsPeakSelected(k);
    const int row = AddItem(peaks_.GetPeakLabel(k), static_cast<int>(k), on);
    if (on && current < 0) current = row;
  }
  if (GetCount() > 0) SetCurSel(current < 0 ? 0 : current, true);
}

CPeakSelectionDlg::CPeakSelectionDlg(plat::Window* parent, CSelectExperiment& entry)
    : CQdFormDialog(parent, IDD_DIALOG), entry_(&entry), savedEntry_(entry) {
  peaks_ = new CPeakListField(IDC_PEAKS, entry.peaks);
  if (!AddField(peaks_)) peaks_ = nullptr;
  if (entry.annotationMode > IDC_LABEL_LAST - IDC_LABEL_FIRST) entry.annotationMode = 2;
  AddRadioField(AsShort(entry.annotationMode), IDC_LABEL_FIRST, IDC_LABEL_LAST);
}

CPeakSelectionDlg::CPeakSelectionDlg(plat::Window* parent, uint16_t& newEntryLabelKind)
    : CQdFormDialog(parent, IDD_DIALOG), savedKind_(newEntryLabelKind), restore_(&newEntryLabelKind) {
  if (CQdListBoxField* none = AddListBoxField(IDC_NONE)) none->AddString(CStr(IDS_NO_EXPERIMENT));
  if (newEntryLabelKind > IDC_LABEL_LAST - IDC_LABEL_FIRST) newEntryLabelKind = 2;
  AddRadioField(AsShort(newEntryLabelKind), IDC_LABEL_FIRST, IDC_LABEL_LAST);
}

bool CPeakSelectionDlg::InitFields() {
  const bool ok = CQdFormDialog::InitFields();
  // One of the two lists shows: the peaks, or the note that there are none.
  ShowField(peaks_ ? IDC_NONE : IDC_PEAKS, false);
  if (!peaks_)
    if (CQdField* none = FindField(IDC_NONE)) none->Enable(false);
  if (peaks_) peaks_->Load();
  return ok;
}

void CPeakSelectionDlg::OnCancel() {
  if (restore_) *restore_ = savedKind_;
  // The whole entry comes back: the peak marks and the label kind.
  if (entry_ && savedEntry_) *entry_ = *savedEntry_;
  CQdFormDialog::OnCancel();
}
