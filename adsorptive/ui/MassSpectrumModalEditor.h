// The mass spectrum of an adsorptive (mass-to-charge ratio and intensity of
// each peak) shown read-only in a grid dialog.
#pragma once
#include "forms/QdFormDialog.h"
#include "forms/QdGridField.h"

class CAdsorptiveDataSubset;

enum : int {
  IDD_MASS_SPECTRUM = 1392,
  IDC_MASS_SPECTRUM_GRID = 214,
};
enum : unsigned {
  IDS_MASS_SPECTRUM_TITLE = 3791,
  IDS_MASS_SPECTRUM_MZ = 3792,
  IDS_MASS_SPECTRUM_INTENSITY = 3793,
};

class CMassSpectrumTable : public CQdGridSubEditor {
 public:
  CMassSpectrumTable(CQdEditorBase* parent, const CAdsorptiveDataSubset& record);
  void DefineColumns() override;

 private:
  const CAdsorptiveDataSubset& record_;
};

class CMassSpectrumModalEditor : public CMessageFormDlg {
 public:
  CMassSpectrumModalEditor(plat::Window* parent, const CAdsorptiveDataSubset& record);
  bool InitFields() override;
  // Nothing is edited here: OK always closes.
  bool CanAccept() override { return true; }
  CMassSpectrumTable* GetTable() const { return table_; }

 private:
  const CAdsorptiveDataSubset& record_;
  CMassSpectrumTable* table_ = nullptr;
};

// Runs the dialog over the record; false when the form cannot be made.
bool ShowMassSpectrum(plat::Window* parent, const CAdsorptiveDataSubset& record);
