// The blend editor: the further components (up to four) of a blend
// adsorptive, each with its gas and concentration, and the share of the
// balance gas that remains. A share below 0, or a component in use without a
// gas, keeps OK disabled. Cancel restores the record.
#pragma once
#include <array>

#include "adsorptive/AdsorptiveQuantities.h"
#include "forms/QdFormDialog.h"

class CAdsorptiveDataSubset;
class CQdComboBoxField;
template <class T>
class CQdNumericEditField;

enum : int {
  IDD_BLEND_EDITOR = 1391,
  IDC_BLEND_BALANCE = 201,
  IDC_BLEND_ACTIVE = 202,
  IDC_BLEND_BALANCE_NAME = 215,
  IDC_BLEND_ACTIVE_NAME = 216,
  IDC_BLEND_USED0 = 191,
  IDC_BLEND_COMBO0 = 197,
  IDC_BLEND_CONC0 = 203,
};

class CBlendEditor : public CMessageFormDlg {
 public:
  CBlendEditor(plat::Window* parent, CAdsorptiveDataSubset& record);
  bool InitFields() override;
  bool CanAccept() override;
  void ShowStatusText(const CStr& text) override;

  // Recomputes the balance share and the dialog's state from the components.
  void OnComponentChanged();
  double GetBalance() const { return balance_.GetValue(); }
  const CStr& GetStatus() const { return status_; }
  CQdComboBoxField* GetCombo(int i) const { return combos_[static_cast<size_t>(i)]; }

 private:
  void FillCombo(int i);

  CAdsorptiveDataSubset& record_;
  DActiveGasPctConc balance_;
  DActiveGasPctConc active_;
  CQdNumericEditField<double>* balanceField_ = nullptr;
  std::array<CQdComboBoxField*, 4> combos_{};
  // The fields edit these copies, which are written into the record on every
  // change: a cancel that restores the record must not leave fields bound to
  // storage the restore replaced.
  std::array<uint16_t, 4> used_{};
  std::array<DActiveGasPctConc, 4> concentrations_;
  std::array<CStr, 4> names_;
  CStr status_;
  bool blocked_ = false;
};

// Runs the blend editor; true when it was closed with OK.
bool RunBlendEditor(plat::Window* parent, CAdsorptiveDataSubset& record);
