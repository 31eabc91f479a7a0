#include "chemi/dynamic/ui/FlowChemExportOptionsEditor.h"

#include <string>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "chemi/dynamic/program/ChemLibTaskBase.h"
#include "chemi/dynamic/ui/ExperimentListField.h"
#include "chemi/dynamic/ui/FlowChemExportOptions.h"
#include "documents/SubsetOptions.h"
#include "forms/CheckField.h"
#include "forms/QdNumericEditField.h"
#include "forms/QdListField.h"
#include "platform/ui/Application.h"
#include "reports/framework/ui/ReportDestSubEditor.h"

namespace {

bool IsBreakthrough(const CFlowChemSample* sample) {
  return sample && sample->GetSubsetOptions().IsOn(CFlowChemSample::kOptionSelective);
}

}  // namespace

int CFlowChemExportOptionsEditor::TemplateFor(const CFlowChemSample* sample, const CReportDest* destination) {
  if (!destination) return IDD_WITHOUT_DESTINATION;
  return IsBreakthrough(sample) ? IDD_BREAKTHROUGH : IDD_WITH_DESTINATION;
}

CFlowChemExportOptionsEditor::CFlowChemExportOptionsEditor(CFlowChemSample* sample, CReportDest* destination,
                                                           CFlowChemExportOptions& options, bool showSteps)
    : CMessageFormDlg(plat::GetMainWindow(), TemplateFor(sample, destination)),
      options_(options),
      snapshot_(std::make_unique<CFlowChemExportOptions>()) {
  snapshot_->CopyWhole(options_);
  CSelectedExperiments& selection = *options_.GetSelection();
  // The experiments of the sample, in the order of the experiment groups
  // the export walks, every type; each line's check is the include flag of
  // its entry. A tick changes the selection at once, as the export will
  // read it; Cancel puts the selection back.
  CChemLibCollectedData* data = sample ? sample->GetChemCollectedData() : nullptr;
  if (data && data->GetExperimentCount() > 0) {
    auto* field = new CExperimentListField(data, &selection, IDC_LIST, SExperimentListOptions::AllTypes());
    list_ = AddField(field) ? field : nullptr;
    if (list_ && !showSteps)
      for (size_t i = 0; i < selection.GetCount(); ++i) selection.GetAt(i).included = 1;
    listed_ = selection.GetExperimentCount();
  } else if (showSteps && sample) {
    // Before the analysis: the steps that will make the experiments.
    auto* conditions = dynamic_cast<CChemLibAnalysisConditions*>(sample->GetAnalysisConditions());
    CChemLibTaskList* steps = conditions ? conditions->GetTaskList() : nullptr;
    if (steps) {
      list_ = new CQdCheckListBoxField(IDC_LIST);
      if (!AddField(list_)) list_ = nullptr;
    }
    unsigned number = 0;
    for (int i = 0; list_ && i < steps->GetCount(); ++i) {
      const CChemLibTaskBase* step = steps->GetItem(i);
      if (!step || !step->StartsExperiment()) continue;
      CStr text = step->BuildDescription();
      if (text.IsBlank()) text = step->GetNameId();
      ++number;
      list_->AddItem(CStr::FromUtf8(std::to_string(number)) + CStr(u": ") + text, static_cast<int>(number - 1), false);
    }
  }
  if (!list_) {
    if (CQdListBoxField* none = AddListBoxField(IDC_NO_LIST)) none->Disable();
    if (CQdField* label = AddStaticField(IDC_NO_LIST_LABEL, CStr())) label->Disable();
  }
  const bool listed = list_ != nullptr;
  if (!IsBreakthrough(sample)) {
    auto check = [&](bool& member, int id, bool enabled) {
      CQdCheckField* c = AddBoolCheckField(member, id);
      if (c && !enabled) c->Disable();
      return c;
    };
    CQdCheckField* peaks = check(options_.FlagMember(3), 122, listed);
    CQdCheckField* perMass = check(options_.ExtraFlag(1), 115, listed);
    CQdCheckField* points = check(options_.FlagMember(4), 123, listed);
    CQdCheckField* calibrated = check(options_.ExtraFlag(0), 114, listed);
    CQdCheckField* thin = check(options_.ExtraFlag(2), 103, listed);
    CQdField* interval = AddNumericEditField(104, options_.TimeInterval(), 0, 105);
    CQdCheckField* range = check(options_.ExtraFlag(3), 107, listed);
    CQdField* start = AddNumericEditField(108, options_.TimeStart(), 110, 109);
    CQdField* end = AddNumericEditField(111, options_.TimeEnd(), 112, 113);
    check(options_.FlagMember(2), 120, true);
    check(options_.FlagMember(5), 121, true);
    check(options_.FlagMember(1), 124, listed);
    rules_ = {peaks, points, thin, range};
    dependents_ = {{thin, interval}, {range, start}, {range, end}};
    if (peaks && perMass) peaks->EnableWhenChecked(perMass, false);
    for (CQdField* f : {static_cast<CQdField*>(calibrated), static_cast<CQdField*>(thin), static_cast<CQdField*>(range)})
      if (points && f) points->EnableWhenChecked(f, true);
    if (thin && interval) {
      if (!listed) interval->Disable();
      thin->EnableWhenChecked(interval, false);
    }
    for (CQdField* f : {start, end})
      if (range && f) {
        if (!listed) f->Disable();
        range->EnableWhenChecked(f, false);
      }
  }
  AddBoolCheckField(options_.FlagMember(0), 125);
  if (destination) destEditor_ = CReportDestSubEditor::Create(*destination, this);
}

CFlowChemExportOptionsEditor::~CFlowChemExportOptionsEditor() = default;

bool CFlowChemExportOptionsEditor::InitFields() {
  const bool ok = CMessageFormDlg::InitFields();
  // The dependent fields start as their boxes say, outer boxes first.
  if (list_)
    for (CQdCheckField* c : rules_)
      if (c) c->ApplyRules();
  for (const auto& [box, field] : dependents_)
    if (box && field && !(box->IsChecked() && box->IsEnabled())) field->Disable();
  return ok;
}

bool CFlowChemExportOptionsEditor::CanAccept() {
  if (list_) {
    CSelectedExperiments& selection = *options_.GetSelection();
    // Each line carries the table index of its entry.
    for (int row = 0; row < list_->GetCount(); ++row) {
      const int at = list_->GetItemData(row);
      if (at >= 0 && static_cast<size_t>(at) < listed_ && static_cast<size_t>(at) < selection.GetCount())
        selection.GetAt(static_cast<size_t>(at)).included = list_->IsItemChecked(row) ? 1 : 0;
    }
  }
  return CMessageFormDlg::CanAccept() && !(destEditor_ && destEditor_->HasFieldErrors());
}

bool CFlowChemExportOptionsEditor::CanCancel() {
  // The caller's selection table is the one the export reads: its entries
  // are put back, not replaced by another table.
  std::shared_ptr<CSelectedExperiments> own = options_.GetSelection();
  CSelectedExperiments& kept = *snapshot_->GetSelection();
  options_ = *snapshot_;
  if (own) {
    *own = kept;
    options_.ShareSelection(own);
  }
  return true;
}
