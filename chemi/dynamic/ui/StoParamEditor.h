// StoParamEditor: the modal dialog (template 1378) in which the user sets,
// for the metals of a name-to-stoichiometry map, which analysis gases adsorb
// with which factor: twelve slots, each a gas list and a factor. The map is
// edited in place; Cancel restores it as it was handed in. With more than
// one metal a selector switches between them and offers to keep the changes
// of the metal it leaves.
#pragma once
#include <array>
#include <vector>

#include "adsorptive/GasDescription.h"
#include "adsorptive/MetalTable.h"
#include "forms/QdFormDialog.h"

class CQdEditorBase;
class CQdComboBoxField;
class CGasDescriptionComboBox;
template <class T>
class CQdNumericEditField;
struct zEvent;

class StoParamEditor : public CMessageFormDlg {
 public:
  enum : int {
    IDD_TEMPLATE = 1378,
    IDC_GAS_FIRST = 101,  // ... 112
    IDC_METAL = 113,
    IDC_METAL_LABEL = 114,
    IDC_FACTOR_FIRST = 201,  // ... 212
  };
  enum : unsigned { IDS_TITLE = 3159, IDS_KEEP_CHANGES = 3368 };
  static constexpr int kSlots = StoParameters::kCount;

  static bool LessNoCase(const CStr& a, const CStr& b) { return a.CollateNoCase(b) < 0; }

  // The map must hold at least one metal.
  StoParamEditor(CQdEditorBase* parent, MetalTable::StoMap& map, bool readOnly);
  ~StoParamEditor() override;

  // The same attribute filter on every gas list.
  void AddGasListFilter(uint16_t attribute, const CStr& value, bool mustEqual);

  bool InitFields() override;
  bool CanAccept() override;
  bool CanCancel() override;
  int OnMetalChanged(zEvent* event);
  int OnGasChanged(int slot);

  CStr GetSelectedMetal();
  const CStr& GetCurrentMetal() const { return current_; }
  GasDescription& WorkingGas(int slot) { return gases_[static_cast<size_t>(slot)]; }
  double& WorkingFactor(int slot) { return factors_[static_cast<size_t>(slot)]; }

 private:
  void UpdateTitle();
  void StoreFields();
  void LoadWorking(const StoParameters& p);
  bool DiffersFromWorking(const StoParameters& p) const;
  void ReloadSlot(int slot);

  CQdEditorBase* parentEditor_;
  MetalTable::StoMap& map_;
  MetalTable::StoMap saved_;
  std::vector<CStr> names_;
  CStr current_;
  std::array<GasDescription, kSlots> gases_;
  std::array<double, kSlots> factors_{};
  CQdComboBoxField* metal_ = nullptr;
  std::array<CGasDescriptionComboBox*, kSlots> gasFields_{};
  std::array<CQdNumericEditField<double>*, kSlots> factorFields_{};
  bool readOnly_;
};
