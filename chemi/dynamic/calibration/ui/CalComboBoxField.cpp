#include "chemi/dynamic/calibration/ui/CalComboBoxField.h"

#include "chemi/dynamic/calibration/CalibrationDirectory.h"
#include "forms/EditorBase.h"

CCalComboBoxField::CCalComboBoxField(CNexilCalibrationDirectory* directory, CQdEditorBase* container, int controlId,
                                     CNexilCalibrationData* record, bool includeDefault, int filter)
    : CQdComboBoxField(controlId), directory_(directory), record_(record), includeDefault_(includeDefault),
      filter_(filter) {
  if (container) container->AddField(this);
}

bool CCalComboBoxField::Passes(const CNexilCalibrationData& r) const {
  if (filter_ == kMassSpecOnly) return r.GetMassSpecFlag();
  if (filter_ == kWithoutMassSpec) return !r.GetMassSpecFlag();
  return true;
}

const CNexilCalibrationData* CCalComboBoxField::FindListed(const CStr& text) const {
  if (!directory_) return nullptr;
  for (const CNexilCalibrationData& r : directory_->GetRecords())
    if (Passes(r) && r.GetDisplayName().Collate(text) == 0) return &r;
  return nullptr;
}

void CCalComboBoxField::Fill() {
  ResetContent();
  if (!directory_) return;
  directory_->Refresh();
  const auto& records = directory_->GetRecords();
  for (size_t i = 0; i < records.size(); ++i)
    if (Passes(records[i])) AddItem(records[i].GetDisplayName(), static_cast<int>(i), false);
  if (includeDefault_) AddItem(directory_->GetDefaultRecord().GetDisplayName(), -1, false);
  if (!record_) return;
  const CStr bound = record_->GetDisplayName();
  int found = FindStringExact(bound);
  if (found < 0) found = AddItem(bound, -2, false);
  SetCurSel(found, true);
}

bool CCalComboBoxField::SetContainer(CQdEditorBase* container) {
  if (!CQdComboBoxField::SetContainer(container)) return false;
  const int sel = Exists() ? GetCurSel() : -1;
  if (sel >= 0 && record_)
    if (const CNexilCalibrationData* r = FindListed(GetText(sel))) *record_ = *r;
  return true;
}

bool CCalComboBoxField::Save() {
  const int sel = GetCurSel();
  if (sel < 0 || !record_) return false;
  const CStr text = GetText(sel);
  if (const CNexilCalibrationData* r = FindListed(text)) {
    *record_ = *r;
    return CQdComboBoxField::Save();
  }
  if (directory_ && text.Collate(directory_->GetDefaultRecord().GetDisplayName()) == 0) {
    *record_ = directory_->GetDefaultRecord();
    return CQdComboBoxField::Save();
  }
  return false;
}

void CCalComboBoxField::Load() {
  if (Exists()) Fill();
}
