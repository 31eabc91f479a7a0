#include "gasads/ui/PressTableEditor.h"

#include "documents/HrxHub.h"
#include "documents/SubsetOptions.h"
#include "forms/Container.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/PressureTable.h"

// ---------------------------------------------------------------- editor

CGasAdsPressTableEditor::CGasAdsPressTableEditor(int templateId, CContainer* frame, CPressureTable* table,
                                                 const CFileSpec& file, CGasAdsAnalysisCond* conditions,
                                                 CDataContainer* snapshot)
    : CQdEditor(templateId, frame, snapshot ? snapshot : table, file), table_(table), conditions_(conditions) {
  if (!table_) return;
  const CSubsetOptions* o = conditions_ ? &conditions_->GetSubsetOptions() : nullptr;
  const auto kind = conditions_ ? NGasAds::CPTable::kTargets : NGasAds::CPTable::kTargetsShown;
  // Models of option 8208 dose up to the high-pressure range; their targets
  // are typed like any other model's.
  const bool highRange = o && o->IsOn(8208);
  grid_ = new NGasAds::CPTable(this, IDC_GRID, kind, table_, true, highRange);
  AddSubEditor(grid_);
  grid_->SetRowLimits(1, NPTable::kMaxRows);
  grid_->SetDoseColumnsShown(o && o->IsOn(1046));
  grid_->SetRowButtons(IDC_INSERT, IDC_DELETE, IDC_CLEAR, IDC_APPEND);
  InitFields();
  if (conditions_) ApplyPressureMode(conditions_->IsAbsoluteMode());
  const int status = AskStatus();
  if (status >= 0) {
    ApplySampleStatus(static_cast<SampleStatus>(status), false);
    if (status == 1 || status == 2 || status == 4) SetTableReadOnly(true);
  }
}

CGasAdsPressTableEditor::~CGasAdsPressTableEditor() = default;

int CGasAdsPressTableEditor::AskStatus() {
  CHrxHub* hub = CHrxHub::Get();
  if (!hub || GetKey().IsNull()) return -1;
  const auto answer = hub->GetStatusRequest(this, GetKey());
  if (answer.response == HRX_REFUSED) return -1;
  return answer.response == HRX_NO_OBJECTION ? 8 : static_cast<int>(answer.status);
}

void CGasAdsPressTableEditor::SetTableReadOnly(bool readOnly) {
  if (!grid_) return;
  // On these models the targets may still change while the analysis is
  // prepared (2) or waits (32).
  if (readOnly && conditions_ && conditions_->GetSubsetOptions().IsOn(8206)) {
    const int s = AskStatus();
    if (s == 2 || s == 32) readOnly = false;
  }
  grid_->SetReadOnly(readOnly);
}

void CGasAdsPressTableEditor::ApplyPressureMode(bool absolute) {
  if (!grid_) return;
  // The table's own mode says how its targets are meant.
  if (conditions_ && table_) table_->SetPressureMode(absolute ? 1 : 0);
  grid_->RebuildColumns(absolute);
  if (!HasFieldErrors())
    if (CContainer* frame = GetDocumentFrame()) frame->UpdateButtons(this);
  if (!grid_->IsCellsReadOnly()) {
    const int s = AskStatus();
    if (s != 4) grid_->UpdateRowButtons(true);
  }
}

void CGasAdsPressTableEditor::UpdateFields() {
  CQdEditor::UpdateFields();
  if (conditions_ && grid_) ApplyPressureMode(conditions_->IsAbsoluteMode());
}
