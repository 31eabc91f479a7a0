#include "chemi/dynamic/ui/ExperimentListField.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "forms/EventServer.h"

bool ExperimentTypeMatches(uint16_t type, uint16_t filter) {
  if (type == filter) return true;
  return filter == 13 && (type <= 2 || type == 5);
}

CExperimentListField::CExperimentListField(CChemLibCollectedData* data, CSelectedExperiments* selection,
                                           int controlId, const SExperimentListOptions& options)
    : CQdCheckListBoxField(controlId), selection_(selection), options_(options) {
  if (data && selection_) {
    std::shared_ptr<CExperimentList> groups = data->BuildExperimentGroups();
    if (groups) selection_->SyncExperimentSelection(*groups, data->GetFileSpec(), true, 0);
  }
  ApplySelectionRules();
  GetCheckedServer().AddHandler(SEventRegistration{0, 0, [this](zEvent* ev) { return OnChecked(ev); }, kEventChecked,
                                                   this});
}

CExperimentListField::~CExperimentListField() = default;

void CExperimentListField::ApplySelectionRules() {
  if (selection_) ApplySelectionRules(*selection_, options_);
}

void CExperimentListField::ApplySelectionRules(CSelectedExperiments& selection, const SExperimentListOptions& options) {
  if (options.typeFilter == SExperimentListOptions::kNoFilter) return;
  for (size_t i = 0; i < selection.GetCount(); ++i) {
    CSelectExperiment& e = selection.GetAt(i);
    if (ExperimentTypeMatches(e.experimentType, options.typeFilter)) continue;
    e.included = 0;
    e.absent = 1;
  }
  // Once the user has chosen, the choice stands.
  if (!selection.HasOnlyNewSelections()) return;
  if (options.selectMaximum) {
    const size_t n = std::min<size_t>(selection.GetExperimentCount(), selection.GetCount());
    double best = 0;
    size_t chosen = n;
    for (size_t i = 0; i < n; ++i) {
      CSelectExperiment& e = selection.GetAt(i);
      e.included = 0;
      if (e.absent) continue;
      const double c = e.concentration.GetValue();
      if (c > best && c > 0) {
        best = c;
        chosen = i;
      }
    }
    if (chosen < n) selection.GetAt(chosen).included = 1;
    return;
  }
  if (selection.GetCount() == 0 || options.threshold <= 0) return;
  for (size_t i = 0; i < selection.GetCount(); ++i)
    if (selection.GetAt(i).concentration.GetValue() > options.threshold) selection.GetAt(i).included = 0;
}

void CExperimentListField::Load() {
  CQdCheckListBoxField::Load();
  if (!Exists()) return;
  ApplySelectionRules();
  filling_ = true;
  ResetContent();
  int firstIncluded = -1;
  if (selection_) {
    for (size_t i = 0; i < selection_->GetCount(); ++i) {
      const CSelectExperiment& e = selection_->GetAt(i);
      if (e.absent) continue;
      // Ticked as it is added: the tick is the entry's, nobody is told.
      const int row = AddItem(e.GetLabel(), static_cast<int>(i), e.included != 0);
      if (row >= 0 && firstIncluded < 0 && e.included) firstIncluded = row;
    }
  }
  filling_ = false;
  SetCurSel(firstIncluded >= 0 ? firstIncluded : 0, true);
  FireSelChanged();
}

int CExperimentListField::AddItem(const CStr& text, int data, bool select) {
  const int row = CQdCheckListBoxField::AddItem(text, data, select);
  if (row >= 0) {
    if (rowMap_.size() <= static_cast<size_t>(row)) rowMap_.resize(static_cast<size_t>(row) + 1, UINT16_MAX);
    rowMap_[static_cast<size_t>(row)] = static_cast<uint16_t>(data);
  }
  return row;
}

void CExperimentListField::ResetContent() {
  rowMap_.clear();
  CQdCheckListBoxField::ResetContent();
}

int CExperimentListField::GetSelectedEntry() {
  const int row = GetCurSel();
  if (row < 0 || static_cast<size_t>(row) >= rowMap_.size() || rowMap_[static_cast<size_t>(row)] == UINT16_MAX)
    return -1;
  return rowMap_[static_cast<size_t>(row)];
}

int CExperimentListField::OnChecked(zEvent* event) {
  // The ticks set while the list is filled are the entries' own.
  if (filling_ || !selection_) return 0;
  // The line whose tick changed decides, not the line that happens to be
  // current, and the entry takes the tick as it now stands: a tick set from
  // the program on another line cannot turn over the wrong entry.
  int row = event ? event->parameter : -1;
  if (row < 0 || row >= GetCount()) row = GetCurSel();
  if (row < 0 || static_cast<size_t>(row) >= rowMap_.size()) return 0;
  const uint16_t entry = rowMap_[static_cast<size_t>(row)];
  if (entry >= selection_->GetCount()) return 0;
  CSelectExperiment& chosen = selection_->GetAt(entry);
  chosen.included = IsItemChecked(row) ? 1 : 0;
  // A tick the user set is his choice: while every entry was still new, the
  // next showing of the list would put its first-showing ticks back over it
  // (the pore-volume page its single maximum).
  chosen.isNew = 0;
  return 0;
}
