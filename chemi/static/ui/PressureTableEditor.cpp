#include "chemi/static/ui/PressureTableEditor.h"

#include "chemi/static/ChemStatPressureTable.h"
#include "documents/HrxHub.h"
#include "documents/SubsetOptions.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "gasads/PressureData.h"
#include "gasads/ui/PTable.h"

namespace {

// The family's rows keep each target as it was entered, an absolute
// pressure in column 0; the grid edits, like every absolute target grid,
// its thousandth in column 1. Whatever the grid changes in column 1 is
// carried back to column 0, a typed target exactly as typed, so that what
// the analysis and the reports read is what the user sees.
class CChemStatTargetGrid : public NGasAds::CPTable {
 public:
  using NGasAds::CPTable::CPTable;

  void StoreCellValue(int row, int col, const CStr& text) override {
    const bool accepted = col == kTargetColumn && ValidateText(row, col, text);
    NGasAds::CPTable::StoreCellValue(row, col, text);
    CPressureTableBase* t = GetTable();
    if (accepted && t && row >= 0 && row < t->GetCount()) {
      CPressureData& d = t->GetRow(static_cast<uint16_t>(row));
      const double typed = NPTable::ParseClamped(PressureAbsHighFmt(), text);
      if (d.Value(1) == typed / 1000) d.ValueRef(0) = typed;
    }
    KeepEntered();
  }
  bool InsertDataRow(int row) override { return KeepEntered(NGasAds::CPTable::InsertDataRow(row)); }
  bool DeleteDataRow(int row) override { return KeepEntered(NGasAds::CPTable::DeleteDataRow(row)); }
  bool AppendDataRow() override { return KeepEntered(NGasAds::CPTable::AppendDataRow()); }

 private:
  static constexpr int kTargetColumn = 4;
  bool KeepEntered(bool result = true) {
    if (CPressureTableBase* t = GetTable())
      for (uint16_t i = 0; i < t->GetCount(); ++i) {
        CPressureData& d = t->GetRow(i);
        if (d.Value(0) / 1000 != d.Value(1)) d.ValueRef(0) = d.Value(1) * 1000;
      }
    return result;
  }
};

}  // namespace

CPressureTableEditor::CPressureTableEditor(int templateId, CChemStatPressureTable& table, CContainer* frame,
                                           const CFileSpec& file, bool descending, bool rowDosing,
                                           const CSubsetOptions& options)
    : CQdEditor(templateId, frame, &table, file), table_(table), options_(options), descending_(descending) {
  // The grid edits the thousandth of each entered target.
  table_.ScaleEnteredPressures();
  // The target pressures: start, limit, dose increment, interval and target
  // of each row, absolute.
  targets_ = new CChemStatTargetGrid(this, IDC_TARGETS, NGasAds::CPTable::kTargets, &table_, false, false);
  targets_->SetDoseColumnsShown(rowDosing);
  targets_->SetOrderRules(descending_);
  // Conditions without targets are kept and saved so.
  targets_->SetKeepsEmpty(true);
  targets_->RebuildColumns(true);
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
  if (targets_) targets_->RebuildColumns(true);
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
