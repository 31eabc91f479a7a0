#include "chemi/dynamic/program/ChemLibTaskBase.h"

#include "adsorptive/AdsorptiveDataSubset.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "adsorptive/MetalTable.h"
#include "chemi/dynamic/program/FlowChemSampleGases.h"
#include "core/FormatText.h"
#include "documents/CoordSubset.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

namespace {

enum : unsigned {
  IDS_UNKNOWN_STEP_CODE = 21139,  // %1% code, %2% position
  IDS_STO_TABLE_TITLE = 22756,
  IDS_STO_METAL = 3189,
  IDS_STO_GAS = 3200,
  IDS_STO_FACTOR = 3201,
};

std::map<uint16_t, CChemLibTaskBase::DialogRunner>& TaskDialogRunners() {
  static std::map<uint16_t, CChemLibTaskBase::DialogRunner> runners;
  return runners;
}

const CStr& TaskStaticText(unsigned id) {
  static std::map<unsigned, CStr> texts;
  auto it = texts.find(id);
  if (it == texts.end()) it = texts.emplace(id, CStr(id)).first;
  return it->second;
}

}  // namespace

// ---------------------------------------------------------------- step

bool CChemLibTaskBase::Read(std::istream& is) { return is.good(); }
bool CChemLibTaskBase::Write(std::ostream& os) { return os.good(); }

bool CChemLibTaskBase::IsOptionOn(int option) const { return owner_ && owner_->GetSubsetOptions().IsOn(option); }

CChemLibTaskBase& CChemLibTaskBase::AssignFrom(const CChemLibTaskBase& o) {
  if (&o == this) return *this;
  SetStoredVersion(o.GetStoredVersion());
  model_ = o.model_;
  return *this;
}

CStr CChemLibTaskBase::BuildDescription() const {
  CStr s = GetNameId();
  s += u"\n";
  s += GetParameterText();
  return s;
}

void CChemLibTaskBase::SetDialogRunner(uint16_t code, DialogRunner runner) {
  TaskDialogRunners()[code] = std::move(runner);
}

const CChemLibTaskBase::DialogRunner* CChemLibTaskBase::FindDialogRunner(uint16_t code) {
  auto it = TaskDialogRunners().find(code);
  return it == TaskDialogRunners().end() || !it->second ? nullptr : &it->second;
}

const CStr& CChemLibTaskBase::GetStateTextOn() { return TaskStaticText(IDS_STATE_ON); }
const CStr& CChemLibTaskBase::GetStateTextOff() { return TaskStaticText(IDS_STATE_OFF); }
const CStr& CChemLibTaskBase::GetStateTextOn2() { return TaskStaticText(IDS_STATE_ON2); }
const CStr& CChemLibTaskBase::GetStateTextOff2() { return TaskStaticText(IDS_STATE_OFF2); }

bool CChemLibTaskBase::EditWithDialog(const SStepEditRequest& request) {
  const DialogRunner* run = FindDialogRunner(GetTypeCode());
  if (!run) return false;
  CDataContainerSnapshot snapshot(*this);
  if (!(*run)(*this, request)) {
    snapshot.Restore();
    return false;
  }
  return request.justInserted || snapshot.IsChanged();
}

// ---------------------------------------------------------------- gas set

void CGasDescriptionSet::Add(const GasDescription& gas) {
  if (gas.IsDefault() || IsNoneGasName(gas.GetMnemonic())) return;
  for (const GasDescription& g : gases_)
    if (g.GetMnemonic().CollateNoCase(gas.GetMnemonic()) == 0) return;
  gases_.push_back(gas);
}

CReportDataItemBase* CGasDescriptionSet::AddReportItems(CReportPageData* page, CReportDataItemBase* last,
                                                        const CSubsetOptions& options) const {
  CReportItem* item = last;
  for (const GasDescription& g : gases_) {
    if (g.GetMnemonic().IsEmpty() || IsNoneGasName(g.GetMnemonic())) continue;
    item = g.AddReportTable(item, page, options);
  }
  auto* data = dynamic_cast<CReportDataItemBase*>(item);
  return data ? data : last;
}

void CGasDescriptionSet::GetAdsorptiveJson(std::vector<std::string>& texts) const {
  for (const GasDescription& g : gases_) {
    const CFileSpec file = FindAdsorptiveFile(g.GetMnemonic());
    if (file.IsEmpty()) continue;
    CFlowChemAdsorptiveData record(file, HRX_READER);
    if (!record.IsValid()) continue;
    std::string json;
    record.WriteJson(json);
    texts.push_back(std::move(json));
  }
}

// ---------------------------------------------------------------- list

CChemLibTaskList::CChemLibTaskList(CCoordSubset* owner, Prototypes prototypes)
    : owner_(owner), prototypes_(std::move(prototypes)) {}

void CChemLibTaskList::Reset() {
  steps_.clear();
  if (prototypes_ && !prototypes_->IsEmpty()) {
    if (std::unique_ptr<CChemLibTaskBase> first = prototypes_->GetItem(0)->CreateNew(owner_))
      steps_.push_back(std::move(first));
  }
}

bool CChemLibTaskList::Write(std::ostream& os) {
  uint16_t n = static_cast<uint16_t>(steps_.size());
  os.write(reinterpret_cast<const char*>(&n), 2);
  if (!os.good()) return false;
  for (const StepPtr& s : steps_) {
    uint16_t code = s->GetTypeCode();
    os.write(reinterpret_cast<const char*>(&code), 2);
    if (!os.good() || !s->Save(os)) return false;
  }
  return os.good();
}

bool CChemLibTaskList::Read(std::istream& is) {
  readError_ = CStr();
  if (!prototypes_) return false;
  steps_.clear();
  uint16_t n = 0;
  is.read(reinterpret_cast<char*>(&n), 2);
  if (!is.good()) return false;
  const bool code18As19 = owner_ && owner_->GetSubsetOptions().IsOn(kOptionCode18As19);
  for (uint16_t i = 0; i < n; ++i) {
    uint16_t code = 0;
    is.read(reinterpret_cast<char*>(&code), 2);
    if (!is.good()) return false;
    if (code18As19 && code == 18) code = 19;
    CChemLibTaskBase* proto = prototypes_->FindByTypeCode(code);
    if (!proto) {
      // An unknown code: the rest of the program cannot be found, so the
      // whole read fails and says why.
      readError_ = FormatTextWith(CStr(IDS_UNKNOWN_STEP_CODE), static_cast<int>(code), static_cast<int>(i) + 1);
      is.setstate(std::ios::failbit);
      return false;
    }
    std::unique_ptr<CChemLibTaskBase> step = proto->CreateNew(owner_);
    if (!step) return false;
    if (step->Load(is)) steps_.push_back(std::move(step));
  }
  return is.good();
}

CChemLibTaskBase* CChemLibTaskList::GetItem(int i) const {
  return i >= 0 && i < GetCount() ? steps_[static_cast<size_t>(i)].get() : nullptr;
}

CChemLibTaskList::StepPtr CChemLibTaskList::GetShared(int i) const {
  return i >= 0 && i < GetCount() ? steps_[static_cast<size_t>(i)] : nullptr;
}

void CChemLibTaskList::Append(StepPtr step) {
  if (step) steps_.push_back(std::move(step));
}

void CChemLibTaskList::InsertAt(StepPtr step, int index) {
  if (!step) return;
  const int at = std::clamp(index, 0, GetCount());
  steps_.insert(steps_.begin() + at, std::move(step));
}

void CChemLibTaskList::RemoveAt(int index) {
  if (index >= 0 && index < GetCount()) steps_.erase(steps_.begin() + index);
}

CChemLibTaskBase* CChemLibTaskList::FindByTypeCode(uint16_t code) const {
  for (const StepPtr& s : steps_)
    if (s->GetTypeCode() == code) return s.get();
  return nullptr;
}

bool CChemLibTaskList::StartsExperimentAt(int i) const {
  const CChemLibTaskBase* s = GetItem(i);
  return s && s->StartsExperiment();
}

int CChemLibTaskList::CountExperimentsUpTo(int i) const {
  if (i < 0 || i >= GetCount()) return 0;
  int n = 0;
  for (int k = 0; k <= i; ++k)
    if (steps_[static_cast<size_t>(k)]->StartsExperiment()) ++n;
  return n;
}

int CChemLibTaskList::StepsSinceExperimentStart(int i) const {
  const CChemLibTaskBase* s = GetItem(i);
  if (!s || s->StartsExperiment() || s->IsTermination()) return 0;
  for (int k = i - 1; k >= 0; --k)
    if (steps_[static_cast<size_t>(k)]->StartsExperiment()) return i - k;
  return i;
}

CStr CChemLibTaskList::GetStepTableLabel(int i) const {
  const CChemLibTaskBase* s = GetItem(i);
  if (!s || s->IsTermination()) return CStr();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%02d", CountExperimentsUpTo(i), StepsSinceExperimentStart(i) + 1);
  return CStr::FromUtf8(buf);
}

// ---------------------------------------------------------------- numbering

CStr CStepNumbering::NextNumber(const CChemLibTaskBase& step) {
  if (step.StartsExperiment() || step.IsTermination()) {
    ++experiment_;
    step_ = 0;
  }
  if (step.IsTermination()) return CStr();
  ++step_;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%02d", experiment_, step_);
  return CStr::FromUtf8(buf);
}

CStr CStepNumbering::Next(const CChemLibTaskBase& step) {
  NextNumber(step);
  if (step.IsTermination()) return step.GetNameId();
  return FormatTextWith(CStr(u"%d.%02d  %s"), experiment_, step_, step.GetNameId().ToWide());
}

// ---------------------------------------------------------------- helpers

int FindStepAfter(const CChemLibTaskList& list, int index, uint16_t code) {
  if (index < 0) return -1;
  for (int k = index + 1; k < list.GetCount(); ++k)
    if (list.GetItem(k)->GetTypeCode() == code) return k;
  return -1;
}

int FindStepBefore(const CChemLibTaskList& list, int index, uint16_t code) {
  for (int k = std::min(index, list.GetCount()) - 1; k >= 0; --k)
    if (list.GetItem(k)->GetTypeCode() == code) return k;
  return -1;
}

void InsertStopMarker(CChemLibTaskList& list, int index, std::shared_ptr<CChemLibTaskBase> stop, uint16_t model) {
  stop->SetModel(model);
  list.InsertAt(std::move(stop), index + 1);
}

bool IsValidRecordStart(const CChemLibTaskList& list, int index, uint16_t start, uint16_t stop,
                        const SMarkerPlacement& family) {
  if (list.GetCount() == 1 || index == 0) return false;
  // Recording brackets never nest and never span a calibration.
  for (int k = std::min(index, list.GetCount()) - 1; k >= 0; --k) {
    const uint16_t code = list.GetItem(k)->GetTypeCode();
    if (code == family.experiment) break;
    if (family.isCalibration(code) || code == start || code == stop) return false;
  }
  for (int k = std::max(index, 0); k < list.GetCount(); ++k) {
    const uint16_t code = list.GetItem(k)->GetTypeCode();
    if (code == start || code == stop) return false;
    if (family.closesRecord(code)) return true;
  }
  return false;
}

bool IsValidRepeatStart(const CChemLibTaskList& list, int index, uint16_t start, uint16_t stop,
                        const SMarkerPlacement& family) {
  if (list.GetCount() == 1) return false;
  for (int k = std::min(index, list.GetCount()) - 1; k >= 0; --k) {
    const uint16_t code = list.GetItem(k)->GetTypeCode();
    if (code == start) return false;
    if (code == family.experiment || code == stop) return true;
    if (family.isCalibration(code)) return false;
  }
  return false;
}

void ApplyPrecedingSettings(const CChemLibTaskList& list, CChemLibTaskBase& step, int index) {
  if (index < 1 || index > list.GetCount()) return;
  int from = 0;
  for (int k = index - 1; k >= 0; --k) {
    if (list.GetItem(k)->CopyParametersTo(step, true)) {
      from = k + 1;
      break;
    }
  }
  for (int k = from; k < index; ++k) list.GetItem(k)->CopyParametersTo(step, false);
}

CReportDataItemBase* AddStoichiometryTable(const MetalTable& metals, int number, CReportPageData* page,
                                           CReportDataItemBase* last, bool titles) {
  if (!page || !metals.HasMetalLoading()) return last;
  bool anyGas = false;
  for (uint16_t m = 0; m < metals.GetCount() && !anyGas; ++m)
    for (uint16_t k = 0; k < metals.GetAt(m).sto.GetCount() && !anyGas; ++k)
      anyGas = metals.GetAt(m).sto.GetItem(k).IsSet();
  if (!anyGas) return last;
  auto table = CReportStdTable::CreateTitled(titles, page, FormatTextWith(CStr(IDS_STO_TABLE_TITLE), number), 3, 75,
                                             775);
  table->SetColumnTitle(0, CStr(IDS_STO_METAL));
  table->SetColumnTitle(1, CStr(IDS_STO_GAS));
  table->SetColumnTitle(2, CStr(IDS_STO_FACTOR));
  table->SetColumnWidth(0, 100);
  table->SetColumnWidth(1, 200);
  table->SetColumnWidth(2, 100);
  for (uint16_t m = 0; m < metals.GetCount(); ++m) {
    const Metal& metal = metals.GetAt(m);
    bool first = true;
    for (uint16_t k = 0; k < metal.sto.GetCount(); ++k) {
      const StoichiometryItem& item = metal.sto.GetItem(k);
      if (!item.IsSet()) continue;
      table->AddColumnText(0, first ? metal.name : CStr(u" "));
      table->AddColumnText(1, item.gas.GetName());
      table->AddColumnText(2, DStoichiometryFactor(item.factor).Format());
      first = false;
    }
  }
  return table->GetItem(last);
}

int FindExperimentStep(int experimentNumber, const CChemLibTaskList& list) {
  int seen = 0;
  for (int i = 0; i < list.GetCount(); ++i) {
    if (!list.GetItem(i)->StartsExperiment()) continue;
    if (seen == experimentNumber) return i;
    ++seen;
  }
  return list.GetCount();
}
