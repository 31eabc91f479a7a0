#include "adsorptive/ui/MassSpectrumModalEditor.h"

#include "adsorptive/AdsorptiveDataSubset.h"
#include "core/FormatText.h"
#include "forms/ShortGrid.h"

CMassSpectrumTable::CMassSpectrumTable(CQdEditorBase* parent, const CAdsorptiveDataSubset& record)
    : CQdGridSubEditor(parent, IDC_MASS_SPECTRUM_GRID), record_(record) {}

void CMassSpectrumTable::DefineColumns() {
  AddShortColumn(0, CStr(IDS_MASS_SPECTRUM_MZ), CStr(), MSMZRatioFmt(), *this);
  AddShortColumn(1, CStr(IDS_MASS_SPECTRUM_INTENSITY), CStr(), MSIntensityFmt(), *this);
  SetColumnWidth(1, 8);
  SetColumnWidth(2, 10);
  const SAdsorptiveData& d = record_.Data();
  AddRows(static_cast<int>(d.massSpectrumMZ.size()));
  // Rows beyond the shorter of the two lists stay empty.
  for (size_t i = 0; i < d.massSpectrumMZ.size() && i < d.massSpectrumIntensity.size(); ++i) {
    SetShortCell(static_cast<int>(i), 0, *this, d.massSpectrumMZ[i].GetValue(), false);
    SetShortCell(static_cast<int>(i), 1, *this, d.massSpectrumIntensity[i].GetValue(), false);
  }
  SetColumnReadOnly(0, true);
  SetColumnReadOnly(1, true);
  // Shown, never edited: an empty cell of a short list is no error.
  SetReadOnly(true);
}

CMassSpectrumModalEditor::CMassSpectrumModalEditor(plat::Window* parent, const CAdsorptiveDataSubset& record)
    : CMessageFormDlg(parent, IDD_MASS_SPECTRUM, false, true), record_(record) {
  table_ = new CMassSpectrumTable(this, record);
}

bool CMassSpectrumModalEditor::InitFields() {
  const CStr title(FormatFromStringId(IDS_MASS_SPECTRUM_TITLE) % record_.GetMnemonic());
  SetWindowText(title.GetString());
  return CMessageFormDlg::InitFields();
}

// True when the dialog was closed with OK (the caller's editor then counts as
// modified, as with every form dialog of the record).
bool ShowMassSpectrum(plat::Window* parent, const CAdsorptiveDataSubset& record) {
  CMassSpectrumModalEditor dlg(parent, record);
  return dlg.RunModal();
}
