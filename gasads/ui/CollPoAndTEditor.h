// Editors of the collected saturation pressure and temperature: the
// combined one offers each pair of Po and temperature option as one radio
// group; the separate one a Po group and a temperature group, with a check
// that the chosen measured source gives a usable Po and temperature. Every
// change goes straight into the record and is announced to the collected
// data so open reports recompute; Cancel restores the record.
#pragma once
#include <cstdint>
#include <memory>

#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdEditor.h"
#include "gasads/GasCollPoAndT.h"
#include "gasads/ui/PoSelRadios.h"

class CGasAdsCollectedData;
class CLocalAdsorptiveCombo;
struct zEvent;
class CQdRadioField;
template <class T>
class CQdNumericEditField;

class CGasCollPoAndTEditor : public CQdEditor, public CUnitSelectionChangeNotify {
 public:
  enum : int {
    IDD_COMBINED = 5216,
    IDD_COMBINED_1032 = 5030,
    IDC_CHOICE_FIRST = 11710,  // choice n is 11710 + n, caption 11720 + n
    IDC_CHOICE_LAST = 11719,
    IDC_CHOICE_LAST_1048 = 11715,
    IDC_CAPTION_FIRST = 11720,
    IDC_ENTERED_PO = 11741,
    IDC_PO_UNIT = 11742,
    IDC_PO_LABEL = 11743,
    IDC_PO_STATIC = 11744,
    IDC_BATH = 11745,
    IDC_BATH_UNIT = 11746,
    IDC_BATH_LABEL = 11747,
    IDC_PSAT_GAS = 11751,
    IDC_PSAT_STATIC = 11752,
    IDC_PSAT_TABLE = 11754,
    IDC_1032_FIRST = 11762,
    IDC_1032_LAST = 11770,
    IDC_AMBIENT_UNIT = 11776,
    IDC_AMBIENT = 11777,
    IDC_AMBIENT_LABEL = 11778,
  };
  enum : unsigned { IDS_TITLE = 6247, IDS_ENTERED_ONLY_CAPTION = 6270, IDS_PO_UPPER = 10114, IDS_PO_LOWER = 10118 };

  // data: the collected data told of every change (may be null).
  CGasCollPoAndTEditor(int templateId, CGasCollPoAndT* record, CContainer* frame, const CFileSpec& file,
                       bool enteredOnly, CGasAdsCollectedData* data = nullptr);
  ~CGasCollPoAndTEditor() override;

  void RevertData() override;
  void OnUnitSelectionChange() override { UpdateCaptions(); }
  EPoSel GetPoSel() const { return sel_; }
  CQdRadioField* GetChoiceField() const { return choice_; }
  // Opens the Psat table of the record in a child window (or shows the
  // open one): its index, -1 when nothing opened.
  int OnPsatTable();

 private:
  int OnPoSel(zEvent*);
  int OnValue(zEvent*);
  void ApplyPoSel();
  void UpdateCaptions();
  void Notify();
  bool Has(int id) const;

  CGasCollPoAndT* record_;
  CGasAdsCollectedData* data_;
  // The Po and temperatures the doses of per-gram rows stand for.
  std::unique_ptr<CGasCollPoAndT> applied_;
  CFileSpec file_;
  int templateId_;
  bool enteredOnly_;
  uint16_t sel_ = 0;
  CQdRadioField* choice_ = nullptr;
  CLocalAdsorptiveCombo* psatCombo_ = nullptr;
};

class CSeparateCollPoAndTEditor : public CQdEditor, public CUnitSelectionChangeNotify {
 public:
  enum : int {
    IDD_SEPARATE = 5510,
    IDC_PO_FIRST = 12600,
    IDC_PO_LAST = 12606,
    IDC_PO_LAST_1048 = 12607,
    IDC_TEMP_ENTERED = 12610,
    IDC_TEMP_FROM_PO = 12611,
    IDC_ADJUST_UNIT = 12612,
    IDC_ADJUST_PO = 12613,
    IDC_ADJUST_LABEL = 12614,
    IDC_PSAT_STATIC_LABEL = 12616,
    IDC_ENTERED_PO = 11741,
    IDC_PO_UNIT = 11742,
    IDC_PO_LABEL = 11743,
    IDC_BATH = 11745,
    IDC_BATH_UNIT = 11746,
    IDC_BATH_LABEL = 11747,
    IDC_PSAT_GAS = 11751,
    IDC_PSAT_STATIC = 11752,
    IDC_PSAT_TABLE = 11754,
    IDC_EDIT_PSAT_GAS = 12615,
    IDC_AMBIENT_UNIT = 11776,
    IDC_AMBIENT = 11777,
    IDC_AMBIENT_LABEL = 11778,
  };
  enum : unsigned {
    IDS_TITLE = 6247,
    IDS_PO_NOT_FOUND = 6254,
    IDS_TEMP_NOT_FOUND = 6255,
    IDS_SINGLE_VALUE = 8268,
    IDS_PO_UPPER = 10114,
    IDS_PO_LOWER = 10118,
  };

  CSeparateCollPoAndTEditor(int templateId, CGasCollPoAndT* record, PoAndTDC* conditions, CContainer* frame,
                            const CFileSpec& file, bool enteredOnly, CGasAdsCollectedData* data = nullptr);
  ~CSeparateCollPoAndTEditor() override;

  void RevertData() override;
  void OnUnitSelectionChange() override;
  // With the flag set a Po option that needs a measured series becomes 0.
  void SetEnteredOnly(bool enteredOnly);
  // The Psat table page and the Psat gas's own editor, each in a child
  // window of the document (a second request shows the open one): the
  // child's index, -1 when nothing opened.
  int OnPsatTable();
  int OnEditPsatGas();
  CQdEditor* GetPsatGasEditor() const { return psatEditor_; }
  uint16_t GetPoOptionIndex() const { return option_; }
  // The messages the consistency check showed, for the log and tests.
  unsigned GetLastMessageId() const { return lastMessage_; }

 private:
  int OnPo(zEvent*);
  int OnValue(zEvent*);
  void ApplyPo();
  void CheckConsistency();
  void EnableChoices();
  void Notify();
  bool Has(int id) const;

  CGasCollPoAndT* record_;
  PoAndTDC* conditions_;
  CGasAdsCollectedData* data_;
  std::unique_ptr<CGasCollPoAndT> applied_;
  CFileSpec file_;
  int templateId_;
  bool enteredOnly_;
  uint16_t option_ = NPoSel::kOptEntered;
  CQdRadioField* po_ = nullptr;
  CQdRadioField* temp_ = nullptr;
  CQdNumericEditField<double>* bath_ = nullptr;
  CLocalAdsorptiveCombo* psatCombo_ = nullptr;
  CQdEditor* psatEditor_ = nullptr;
  CStr lastPressureLabel_;
  unsigned lastMessage_ = 0;
};

class CDocumentContainer;
class CGasAdsSample;
// The page of the Po and temperature the sample's points are reduced with
// (the collected data's), as a child of the sample's window owned by owner;
// a page already open is shown instead. False when none could be opened.
bool OpenCollectedPoAndTPage(CDocumentContainer& window, CQdEditor* owner, CGasAdsSample& sample,
                             CGasAdsCollectedData& collected);
