// The material of a porosimetry sample: its full page (name from the
// material files, BET surface area, the densities, conductivity formation
// factor and threshold pressure each with whether it is known, the
// compressibility coefficients) and the compact chooser of the one-page
// editors that loads a material file and opens the full page.
#pragma once
#include "forms/QdEditor.h"
#include "forms/SubEditor.h"

class CJaxtilMaterialProp;
class CFileSelectComboField;

class CMaterialEditor : public CQdEditor {
 public:
  enum : int {
    IDD = 19079, IDC_NAME = 133, IDC_BET = 146, IDC_HAS_DENSITIES = 139, IDC_TRUE_DENSITY = 143,
    IDC_BULK_DENSITY = 140, IDC_PARTICLE_DENSITY = 160, IDC_HAS_FACTOR = 149, IDC_FACTOR = 150,
    IDC_HAS_THRESHOLD = 155, IDC_THRESHOLD = 156, IDC_THRESHOLD_UNIT = 158, IDC_LINEAR = 113, IDC_QUADRATIC = 116,
  };
  enum : unsigned { IDS_PAGE_TITLE = 19148 };
  CMaterialEditor(CContainer* parent, CJaxtilMaterialProp* record);

 private:
  CJaxtilMaterialProp* record_;
};

class CNoviceMaterialEditor : public CSubEditor {
 public:
  enum : int { IDC_EDIT = 1106 };
  CNoviceMaterialEditor(CQdEditor* parent, CJaxtilMaterialProp* record, int comboId);
  // The full page beside the form (shown again when it is open).
  void OnEdit();
  CFileSelectComboField* GetCombo() const { return combo_; }

 private:
  CQdEditor* page_;
  CJaxtilMaterialProp* record_;
  CFileSelectComboField* combo_ = nullptr;
  CMaterialEditor* full_ = nullptr;
};
