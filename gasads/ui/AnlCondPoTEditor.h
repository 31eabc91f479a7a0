// CCombinedPoAndTEditor: how the analysis conditions obtain Po and the bath
// temperature, as one radio group whose choices stand for a pair of options;
// each choice shows only the values it needs. A restricted page (absolute
// pressures) keeps the entered Po and temperature and cannot change them.
#pragma once
#include <cstdint>

#include "adsorptive/PsatVsTDC.h"
#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdEditor.h"
#include "gasads/PoAndTDC.h"
#include "gasads/ui/CondSubPages.h"

class CAdsorptiveFileCombo;
class CQdRadioField;
struct zEvent;

class CCombinedPoAndTEditor : public CQdEditor, public CUnitSelectionChangeNotify {
 public:
  enum : int {
    IDC_CHOICE_FIRST = 11710,
    IDC_CHOICE_LAST = 11719,
    IDC_CHOICE_LAST_1048 = 11715,
    IDC_1032_FIRST = 11762,
    IDC_1032_LAST = 11770,
    IDC_CAPTION_FIRST = 11720,
    IDC_ENTERED_PO = 11741,
    IDC_PO_UNIT = 11742,
    IDC_PO_LABEL = 11743,
    IDC_PO_STATIC = 11744,
    IDC_BATH = 11745,
    IDC_BATH_UNIT = 11746,
    IDC_BATH_LABEL = 11747,
    IDC_INTERVAL = 11748,
    IDC_INTERVAL_LABEL = 11749,
    IDC_INTERVAL_UNIT = 11750,
    IDC_AMBIENT_UNIT = 11776,
    IDC_AMBIENT = 11777,
    IDC_AMBIENT_LABEL = 11778,
    IDC_THIRD_LABEL = 12617,
    IDC_THIRD_PO = 12618,
    IDC_THIRD_UNIT = 12619,
    IDC_PSAT_GAS = 11751,
    IDC_PSAT_MNEMONIC = 11752,
    IDC_PSAT_PRESSURES = 11755,
    IDC_PSAT_TEMPERATURES = 11756,
    IDC_PSAT_TABLE = 11754,
    IDC_1032_ENTERED = 11767,
  };
  enum : unsigned { IDS_ENTERED_ONLY = 6270, IDS_PSAT_PRESSURES = 6250, IDS_PSAT_TEMPERATURES = 6251 };

  CCombinedPoAndTEditor(int templateId, PoAndTDC* record, CContainer* frame, const CFileSpec& file, bool restricted);
  ~CCombinedPoAndTEditor() override;

  void SetRestricted(bool restricted);
  EPoSel GetChoice() const { return choice_; }
  bool HasFields() const override { return hasFields_; }
  CAdsorptiveFileCombo* GetPsatGasCombo() const { return psatCombo_; }

  // The record takes the Psat gas of the selected file (mnemonic, name,
  // table, maximum pressure), or back the gas it had when the page opened
  // when the entry without a file is chosen. A file that cannot be read is
  // reported and the record stays as it was.
  void OnPsatGasChanged();
  // Opens the Psat gas's saturation table in a page of its own (or shows
  // the open one); the index of its child window, -1 when none opened.
  int OnPsatTable();
  // The title and the choices name the Po symbol the user chose.
  // The Psat spans are shown in the new units too.
  void OnUnitSelectionChange() override {
    UpdateTexts();
    if (record_) ShowPsatRanges();
  }

 private:
  int OnChoiceChanged(zEvent*);
  void ApplyChoice();
  void UpdateTexts();
  void ShowPsatRanges();
  bool Has(int id) const;

  PoAndTDC* record_;
  CFileSpec file_;
  int templateId_;
  bool restricted_;
  bool hasFields_ = false;
  uint16_t choice_ = 5;
  uint16_t status_ = 8;
  CQdRadioField* group_ = nullptr;
  CAdsorptiveFileCombo* psatCombo_ = nullptr;
  // The combo's bound text: the Psat gas name the record had on opening.
  CStr psatName_;
  NCondPages::SPsatGasBackup backup_;
};
