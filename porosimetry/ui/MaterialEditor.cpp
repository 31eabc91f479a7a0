#include "porosimetry/ui/MaterialEditor.h"

#include "documents/ui/FileSelectCombo.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/FieldContainer.h"
#include "forms/QdMinMaxSubEditor.h"
#include "forms/QdNumericEditField.h"
#include "porosimetry/JaxtilMaterialProp.h"
#include "porosimetry/ui/HgPoroEditors.h"

using namespace NHgPoroUi;

CMaterialEditor::CMaterialEditor(CContainer* parent, CJaxtilMaterialProp* record)
    : CQdEditor(IDD, parent, nullptr, record ? record->GetFileSpec() : CFileSpec()), record_(record) {
  if (!record_ || !Exists()) return;
  TrackData(*record_);
  if (CFileSelectComboField* combo =
          AddRecordFileCombo(*this, *this, IDC_NAME, kMaterialKind, *record_, record_->Description))
    AddStatusField(combo, kSettingsMask);
  AddNumericEditField(IDC_BET, record_->BetSurfaceArea, IDC_BET + 1, IDC_BET + 2);
  AddBoolCheckField(record_->HasDensities, IDC_HAS_DENSITIES);
  auto* trueDensity = AddNumericEditField(IDC_TRUE_DENSITY, record_->TrueDensity, IDC_TRUE_DENSITY + 1, IDC_TRUE_DENSITY + 2);
  auto* bulk = AddNumericEditField(IDC_BULK_DENSITY, record_->BulkDensity, IDC_BULK_DENSITY + 1, IDC_BULK_DENSITY + 2);
  AddNumericEditField(IDC_PARTICLE_DENSITY, record_->ParticleDensity, IDC_PARTICLE_DENSITY + 1, IDC_PARTICLE_DENSITY + 2);
  AddBoolCheckField(record_->HasConductivityFactor, IDC_HAS_FACTOR);
  AddNumericEditField(IDC_FACTOR, record_->ConductivityFactor, 0, 0);
  AddBoolCheckField(record_->HasThresholdPressure, IDC_HAS_THRESHOLD);
  AddNumericEditField(IDC_THRESHOLD, record_->ThresholdPressure, 0, IDC_THRESHOLD_UNIT);
  AddNumericEditField(IDC_LINEAR, record_->LinearCompressibility, IDC_LINEAR + 1, IDC_LINEAR + 2);
  AddNumericEditField(IDC_QUADRATIC, record_->QuadraticCompressibility, IDC_QUADRATIC + 1, IDC_QUADRATIC + 2);
  // The bulk density is never above the true density; they may be equal.
  CQdMinMaxSubEditor<double>* pair = bulk && trueDensity ? AddMinMaxSubEditor(this, bulk, trueDensity, 0) : nullptr;
  for (int id : {IDC_TRUE_DENSITY, IDC_BULK_DENSITY, IDC_PARTICLE_DENSITY})
    EnableWhenChecked(&record_->HasDensities, true, static_cast<uintptr_t>(id));
  EnableWhenChecked(&record_->HasConductivityFactor, true, static_cast<uintptr_t>(IDC_FACTOR));
  EnableWhenChecked(&record_->HasThresholdPressure, true, static_cast<uintptr_t>(IDC_THRESHOLD));
  InitFields();
  if (pair) pair->Refresh();
  SetTitle(CStr(static_cast<unsigned>(IDS_PAGE_TITLE)));
  RefreshSampleStatus(false);
  UpdateFields();
}

CSubEditor* CJaxtilMaterialProp::AddNoviceSubEditor(CQdEditor* parent, int comboId) {
  if (!parent) return nullptr;
  return parent->AddSubEditor(new CNoviceMaterialEditor(parent, this, comboId));
}

CNoviceMaterialEditor::CNoviceMaterialEditor(CQdEditor* parent, CJaxtilMaterialProp* record, int comboId)
    : CSubEditor(parent), page_(parent), record_(record) {
  if (!page_ || !record_) return;
  combo_ = AddRecordFileCombo(*this, *page_, comboId, kMaterialKind, *record_, record_->Description);
  if (PageHas(*page_, IDC_EDIT)) AddField(new CQdButtonField(IDC_EDIT, [this] { OnEdit(); }));
}

void CNoviceMaterialEditor::OnEdit() {
  if (!page_ || !record_) return;
  OpenChildPage(*page_, CMaterialEditor::IDD, [this](CContainer* child) -> CQdEditor* {
    auto* full = new CMaterialEditor(child, record_);
    if (!full->Exists()) return nullptr;
    full_ = full;
    // While the full page is open the material is edited there.
    if (combo_) combo_->Enable(false);
    full->SetClosingCallback([this] {
      full_ = nullptr;
      if (combo_) {
        combo_->Enable(true);
        combo_->Load();
      }
    });
    return full;
  });
}
