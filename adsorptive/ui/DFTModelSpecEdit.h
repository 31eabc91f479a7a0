// The DFT model choice on a form: an optional type combo, the geometry combo
// (with a companion control shown and hidden with it) and the model combo,
// which lists the installed models of the spec's kind under the sample's
// temperature and adsorptive. A choice is copied into the edited spec and
// told to the notification target. The combos are not bound: the editor
// moves the values itself.
#pragma once
#include <array>
#include <cstdint>

#include "adsorptive/DFTModelChoice.h"
#include "forms/SubEditor.h"

class CModelSpecChangeNotify;
class CQdComboBoxField;

enum : unsigned { IDS_DFT_TYPE_CLASSICAL = 3343, IDS_DFT_TYPE_NONLOCAL = 3342, IDS_DFT_SLIT = 3344, IDS_DFT_CYLINDER = 3345 };

class CDFTModelSpecEdit : public CSubEditor {
 public:
  // ids: type combo, geometry combo, the geometry's companion control, model combo.
  CDFTModelSpecEdit(const CDFTModelList& list, CDFTModelSpec& spec, CQdEditorBase* parent, const std::array<int, 4>& ids,
                    CModelSpecChangeNotify* notify, bool typeCombo, uint8_t flag);

  // The sample's family, analysis temperature (K) and adsorptive mnemonic
  // narrow the list; family 8 keeps the temperature filter as it was.
  void SetModelSpec(uint16_t familyCode, double temperature, const CStr& adsorptive);
  void RefreshModelList();
  void EnableModelChoice(bool enable);
  void ShowGeometryChoice(bool show);
  int OnModelSelected();
  int OnKindSelected();

  uint8_t GetFlag() const { return flag_; }
  const SDFTModelFilter& GetFilter() const { return filter_; }
  CQdComboBoxField* GetModelCombo() const { return model_; }

 private:
  const CDFTModelList& list_;
  CDFTModelSpec& spec_;
  std::array<int, 4> ids_;
  uint8_t flag_;
  CModelSpecChangeNotify* notify_;
  SDFTModelFilter filter_;
  CQdComboBoxField* type_ = nullptr;
  CQdComboBoxField* geometry_ = nullptr;
  CQdComboBoxField* model_ = nullptr;
};

// Made on the program's model list and handed to the parent, which owns it.
CDFTModelSpecEdit* CreateDFTModelSpecEdit(CDFTModelSpec& spec, CQdEditorBase& parent, const std::array<int, 4>& ids,
                                          CModelSpecChangeNotify* notify, bool typeCombo, uint8_t flag);
