// The experiment groups of the collected data and the linked
// mass-spectrometer experiments: each parent's block of linked experiments
// sits in the linked list where the link counts of the parents before it
// end, so inserting or removing one renumbers the records after it.
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/MSExperiment.h"
#include "core/Log.h"

namespace {

bool IsGroupedType(uint16_t type) { return type != 10 && type != 14 && type != 15; }

}  // namespace

std::shared_ptr<CExperimentList> CChemLibCollectedData::GetLinkedExperiments(const CExperiment* parent) const {
  auto list = std::make_shared<CExperimentList>(false);
  if (!parent || !parent->IsTcdData()) return list;
  auto it = links_.find(parent->GetGuid());
  if (it == links_.end()) return list;
  bool present = false;
  for (CExperiment* e : experiments_->Items())
    if (e && e->GetGuid() == parent->GetGuid()) present = true;
  if (!present) return list;
  const size_t start = GetLinkedInsertIndex(parent->GetGuid(), 0);
  for (size_t k = start; k < start + it->second && k < massSpec_->GetCount(); ++k) list->Append(massSpec_->GetAt(k));
  return list;
}

CMSExperiment* CChemLibCollectedData::AddLinkedMassSpecExperiment(const std::vector<double>& seconds,
                                                                  const std::vector<double>& temperatures,
                                                                  const std::vector<double>& signal,
                                                                  CExperiment* parent) {
  if (!parent || !MassSpecTimesFit(seconds)) return nullptr;
  // Only the first hundred have a record of their own; a further one would
  // be lost on the next save.
  if (massSpec_->GetCount() >= kMaxMassSpecRecords) {
    LogMessageBoxId(IDS_TOO_MANY_MS_EXPERIMENTS, nullptr, 2);
    return nullptr;
  }
  auto it = links_.emplace(parent->GetGuid(), 0).first;
  const uint16_t n = it->second;
  const uint16_t pos = GetLinkedInsertIndex(parent->GetGuid(), n);
  if (pos > massSpec_->GetCount()) return nullptr;
  const size_t size = massSpec_->GetCount();
  auto* ms = new CMSExperiment(this, n, static_cast<uint16_t>(kFirstMassSpecId + size), seconds, temperatures,
                               signal, parent);
  massSpec_->InsertAt(pos, ms);
  RenumberMassSpecRecords();
  it->second = static_cast<uint16_t>(n + 1);
  return ms;
}

void CChemLibCollectedData::RemoveLinkedMassSpecExperiment(const CExperiment& parent, uint16_t n) {
  auto it = links_.find(parent.GetGuid());
  if (it == links_.end() || n >= it->second) return;
  const uint16_t pos = GetLinkedInsertIndex(parent.GetGuid(), n);
  if (pos >= massSpec_->GetCount()) return;
  massSpec_->RemoveAt(pos);
  RenumberMassSpecRecords();
  --it->second;
}

void CChemLibCollectedData::RemoveExperiment(size_t index) {
  CExperiment* e = experiments_->GetAt(index);
  if (!e) return;
  const Guid g = e->GetGuid();
  auto it = links_.find(g);
  if (it != links_.end()) {
    while (it->second > 0) RemoveLinkedMassSpecExperiment(*e, static_cast<uint16_t>(it->second - 1));
    links_.erase(it);
  }
  experiments_->RemoveAt(index);
  // The experiments after it move up one place and take its numbers; their
  // linked experiments follow them.
  for (size_t i = index; i < experiments_->GetCount(); ++i)
    if (CExperiment* f = experiments_->GetAt(i)) f->SetNumber(static_cast<uint16_t>(i));
  for (CExperiment* m : massSpec_->Items()) {
    auto* ms = static_cast<CMSExperiment*>(m);
    if (ms->GetSourceNumber() > index) ms->SetSourceNumber(ms->GetSourceNumber() - 1);
  }
  experiments_->SetStoredCount(static_cast<uint16_t>(experiments_->GetCount()));
  groups_.reset();
}

void CChemLibCollectedData::SetLinkedExperimentType(uint16_t type) {
  for (CExperiment* e : massSpec_->Items())
    if (e) e->SetExperimentType(type);
}

std::shared_ptr<CExperimentList> CChemLibCollectedData::BuildExperimentGroups() {
  auto groups = std::make_shared<CExperimentList>(false);
  for (CExperiment* e : experiments_->Items()) {
    if (!e) continue;
    AddToExperimentGroup(*groups, e, IsGroupedType(e->GetExperimentType()));
  }
  groups_ = groups;
  return groups;
}

uint16_t CChemLibCollectedData::CountGroupedExperiments(const CExperiment& e) const {
  if (!e.IsDetectorData()) return 0;
  return static_cast<uint16_t>(GetLinkedExperiments(&e)->GetCount());
}

void CChemLibCollectedData::AddToExperimentGroup(CExperimentList& group, CExperiment* e, bool includeSelf) const {
  if (includeSelf) group.Append(e);
  const std::shared_ptr<CExperimentList> linked = GetLinkedExperiments(e);
  for (CExperiment* m : linked->Items()) group.Append(m);
}
