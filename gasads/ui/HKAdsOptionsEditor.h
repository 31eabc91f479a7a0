// HKAdsOptionsEditor: the Horvath-Kawazoe report's physical parameter
// sets. The user picks the adsorbent set (and edits its values) and names
// the adsorbate (a known set, or a new name that OK stores in the first
// free adsorbate row); both are edited in copies that reach the table only
// on OK. While the interaction parameter is entered rather than calculated,
// polarizability, susceptibility and density are not edited.
#pragma once
#include "adsorptive/AdsorptiveFileCatalog.h"
#include "core/Str.h"
#include "forms/QdFormDialog.h"
#include "gasads/reports/HKPhysicalParams.h"

class CGasMnemonicComboBox;
template <class T>
class CQdComboBoxTypedField;
class CQdComboBoxField;

enum : int {
  IDD_HK_ADS_OPTIONS = 5141,
  IDC_HKADS_ADSORBENT = 11231, IDC_HKADS_ADSORBENT_DIAMETER = 11233, IDC_HKADS_ADSORBENT_ZERO = 11236,
  IDC_HKADS_ADSORBENT_POLAR = 11254, IDC_HKADS_ADSORBENT_SUSCEPT = 11240, IDC_HKADS_ADSORBENT_DENSITY = 11251,
  IDC_HKADS_ADSORBATE = 11260, IDC_HKADS_ADSORBATE_DIAMETER = 11262, IDC_HKADS_ADSORBATE_ZERO = 11265,
  IDC_HKADS_ADSORBATE_POLAR = 11267, IDC_HKADS_ADSORBATE_SUSCEPT = 11330, IDC_HKADS_ADSORBATE_DENSITY = 11333,
};

class HKAdsOptionsEditor : public CMessageFormDlg {
 public:
  // adsorbates: the filter of the catalogue's adsorptives offered as
  // adsorbates (the opening form's blend filter, AdsorbateBlendFilter).
  HKAdsOptionsEditor(plat::Window* parent, CHKPhysicalParams& table, bool editable,
                     const SAdsAttributeFilter& adsorbates);
  bool InitFields() override;
  bool CanAccept() override;
  bool CanCancel() override;
  void OnAdsorbentSelected();
  void OnAdsorbateSelected();
  const CPhysParameter& GetAdsorbentBuffer() const { return adsorbent_; }
  const CPhysParameter& GetAdsorbateBuffer() const { return adsorbate_; }

 private:
  void BuildFields();
  // The adsorbate buffer into its row (by name, else the first free row);
  // false when the table is full.
  bool StoreAdsorbate();
  void ReloadAll();
  CHKPhysicalParams& table_;
  CHKPhysicalParams saved_;
  bool editable_;
  SAdsAttributeFilter adsorbateFilter_;
  CPhysParameter adsorbent_;
  CPhysParameter adsorbate_;
  int shown_ = 0;
  int scratch_ = 0;
  CQdComboBoxTypedField<int>* adsorbents_ = nullptr;
  CGasMnemonicComboBox* adsorbates_ = nullptr;
};
