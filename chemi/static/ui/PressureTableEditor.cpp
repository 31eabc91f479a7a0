#include "chemi/static/ui/PressureTableEditor.h"

#include "chemi/static/ChemStatPressureTable.h"
#include "documents/HrxHub.h"
#include "documents/SubsetOptions.h"
#include "gasads/ui/PTable.h"

CPressureTableEditor::CPressureTableEditor(int templateId, CChemStatPressureTable& table, CContainer* frame,
                                           const CFileSpec& file, bool descending, bool rowDosing,
                                           const CSubsetOptions& options)
    : CQdEditor(templateId, frame, &table, file), table_(table), options_(options), descending_(descending) {
  // The target pressures: absolute, edited row by row.
  targets_ = new NGasAds::CPTable(this, IDC_TARGETS, NGasAds::CPTable::kAbsoluteInterp, &table_, false, true);
  targets_->SetDoseColumnsShown(rowDosing);
  targets_->SetOrderRules(descending_);
  // Conditions without targets are kept and saved so.
  targets_->SetKeepsEmpty(true);
  targets_->SetRowButtons(IDC_TARGET_INSERT, IDC_TARGET_DELETE, IDC_TARGET_CLEAR, IDC_TARGET_APPEND);
  AddSubEditor(targets_);
}

CPressureTableEditor::~CPressureTableEditor() = default;

SampleStatus ChemStatPageStatus(const CQdEditor& page) {
  CHrxHub* hub = CHrxHub::Get();
  if (!hub || page.GetKey().IsNull()) return SAMPLE_STATUS_NEW;
  const CHrxHub::SGetStatusRequest r = hub->GetStatusRequest(const_cast<CQdEditor*>(&page), page.GetKey());
  return r.response == HRX_ACCEPTED ? r.status : static_cast<SampleStatus>(SAMPLE_STATUS_NEW);
}

bool CPressureTableEditor::GridReadOnly(SampleStatus status, const CSubsetOptions& options) {
  return status == 1 || status == SAMPLE_STATUS_ENTERED ||
         (status == SAMPLE_STATUS_UNFINISHED && !options.IsOn(kOptStatusMask5));
}

bool CPressureTableEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  // The grid's one column holds absolute pressures as typed; it is never
  // switched to the scaled absolute mode of the relative grids.
  RefreshSampleStatus(false);
  return ok;
}

void CPressureTableEditor::RefreshSampleStatus(bool keepOthers) {
  CQdEditor::RefreshSampleStatus(keepOthers);
  ApplyTargetsStatus(ChemStatPageStatus(*this));
}

void CPressureTableEditor::OnEditDisableNotify(const CHrxKey& key, SampleStatus status) {
  CQdEditor::OnEditDisableNotify(key, status);
  if (!GetKey().IsNull() && key == GetKey()) ApplyTargetsStatus(status);
}

void CPressureTableEditor::ApplyTargetsStatus(SampleStatus status) {
  appliedStatus_ = status;
  if (!targets_) return;
  const bool locked = GridReadOnly(status, options_);
  targets_->SetReadOnly(locked);
  targets_->EnableRowCommands(!locked);
}
