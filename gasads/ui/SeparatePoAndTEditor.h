// CSeparatePoAndTEditor: how the analysis conditions obtain Po and the bath
// temperature, as one radio group for the Po option and one for the
// temperature option; each value is enabled while the choice that uses it
// is selected. A restricted page (absolute pressures) offers only entered Po
// and Po from the bath temperature.
#pragma once
#include <cstdint>

#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdEditor.h"
#include "forms/QdNumericEditField.h"
#include "gasads/PoAndTDC.h"
#include "gasads/ui/CondSubPages.h"
#include "gasads/ui/PoSelRadios.h"

class CAdsorptiveFileCombo;
class CLocalAdsorptiveCombo;
class CQdRadioField;
struct zEvent;

class CSeparatePoAndTEditor : public CQdEditor, public CUnitSelectionChangeNotify {
 public:
  enum : int {
    IDD_SEPARATE = 5510,
    IDC_PO_FIRST = 12600,
    IDC_PO_LAST = 12606,
    IDC_PO_LAST_1048 = 12607,
    IDC_TEMP_ENTERED = 12610,
    IDC_TEMP_FROM_PO = 12611,
    IDC_SECOND_LABEL = 12612,
    IDC_SECOND_PO = 12613,
    IDC_SECOND_UNIT = 12614,
    IDC_PSAT_LABEL = 12616,
    IDC_THIRD_LABEL = 12617,
    IDC_THIRD_PO = 12618,
    IDC_THIRD_UNIT = 12619,
    IDC_ENTERED_PO = 11741,
    IDC_PO_UNIT = 11742,
    IDC_PO_LABEL = 11743,
    IDC_BATH = 11745,
    IDC_BATH_UNIT = 11746,
    IDC_BATH_LABEL = 11747,
    IDC_INTERVAL = 11748,
    IDC_INTERVAL_LABEL = 11749,
    IDC_INTERVAL_UNIT = 11750,
    IDC_PSAT_GAS = 11751,
    IDC_PSAT_MNEMONIC = 11752,
    IDC_PSAT_TABLE = 11754,
    IDC_PSAT_PRESSURES = 11755,
    IDC_PSAT_TEMPERATURES = 11756,
    IDC_EDIT_PSAT_GAS = 12615,
    IDC_AMBIENT_UNIT = 11776,
    IDC_AMBIENT = 11777,
    IDC_AMBIENT_LABEL = 11778,
  };

  CSeparatePoAndTEditor(int templateId, PoAndTDC* record, CContainer* frame, const CFileSpec& file, bool restricted);
  ~CSeparatePoAndTEditor() override;

  // Restricted: a Po option other than entered or from the temperature
  // becomes entered.
  void SetRestricted(bool restricted);
  uint16_t GetPoChoice() const { return choice_; }
  void RevertData() override;
  void OnUnitSelectionChange() override;

  // The Psat gas: with a table button on the page it is chosen among the
  // adsorptive files by name (the record takes the chosen gas's table),
  // otherwise the Psat adsorptive record itself is chosen and edited.
  CAdsorptiveFileCombo* GetPsatGasCombo() const { return psatCombo_; }
  CLocalAdsorptiveCombo* GetPsatAdsorptiveCombo() const { return localCombo_; }
  void OnPsatGasChanged();
  int OnPsatTable();
  // Opens the Psat adsorptive's editor (or shows the open one); the local
  // combo stays disabled while it is open. The index of its child window.
  int OnEditPsatGas();
  CQdEditor* GetPsatGasEditor() const { return psatEditor_; }

 private:
  int OnChoiceChanged(zEvent*);
  void ApplyChoice();
  bool Has(int id) const;

  PoAndTDC* record_;
  CFileSpec file_;
  int templateId_;
  bool restricted_;
  uint16_t choice_ = NPoSel::kOptEntered;
  CQdRadioField* po_ = nullptr;
  CQdRadioField* temp_ = nullptr;
  CQdNumericEditField<double>* bath_ = nullptr;
  CQdNumericEditField<double>* third_ = nullptr;
  CAdsorptiveFileCombo* psatCombo_ = nullptr;
  CLocalAdsorptiveCombo* localCombo_ = nullptr;
  CQdEditor* psatEditor_ = nullptr;
  CStr psatName_;
  NCondPages::SPsatGasBackup backup_;
};
