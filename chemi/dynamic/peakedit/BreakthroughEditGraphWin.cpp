#include "chemi/dynamic/peakedit/BreakthroughEditGraphWin.h"

#include <algorithm>
#include <utility>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/PeakRecords.h"
#include "chemi/dynamic/PeakEditorData.h"
#include "chemi/dynamic/peakedit/BreakthroughEditor.h"
#include "chemi/dynamic/peakedit/IntervalTable.h"
#include "chemi/dynamic/peakedit/PeakEditor.h"

namespace NBreakthrough {

namespace {

void SortByCentre(std::vector<SPeakRecord>& records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const SPeakRecord& a, const SPeakRecord& b) { return a.maxTime < b.maxTime; });
}

NFlowChem::CPeak IntervalToPeak(const SPeakRecord& r) {
  NFlowChem::CPeak p = RecordToPeak(r, true);
  p.flag1 = p.flag2 = p.flag3 = 0;
  return p;
}

void RefillTable(CExperiment& x, const std::vector<SPeakRecord>& records) {
  x.GetPeakTable().Clear();
  for (const SPeakRecord& r : records) x.GetPeakTable().AppendPeak(IntervalToPeak(r));
}

}  // namespace

CEditGraphWin::CEditGraphWin(CPeakEditor& editor) : CPeaksGraph(editor) { RebuildMarks(); }

void CEditGraphWin::RebuildMarks() {
  Marks().Clear();
  for (const SPeakRecord& r : GetOwner().GetCurrentPeakRecords())
    Marks().AddMark(SPeakPoint{r.startTime, r.baselineStart}, SPeakPoint{r.endTime, r.baselineEnd},
                    {SPeakPoint{r.maxTime, r.signalAtMax}});
}

SCurveSeries CEditGraphWin::CurveOf(size_t i) const {
  SCurveSeries out;
  auto data = GetOwner().GetEditorData();
  CExperiment* x = data ? data->GetExperiment(i) : nullptr;
  if (!x) return out;
  const auto& entry = data->GetPreparedDataList()->GetAt(i);
  const auto s = entry.GetChannelSeries(1);
  if (s.signal.size() != s.times.size() || s.temperatures.size() != s.times.size()) return out;
  out.times = s.times;
  out.signal = s.signal;
  out.temperatures = s.temperatures;
  // The gas this curve follows is fed at its own molar flow: each flow
  // controller's flow times this component's share of that controller's
  // gas, not the carrier's whole flow.
  x->GetActiveGasFlowSeries(out.flows, out.times, false);
  if (out.flows.size() != out.times.size()) out.flows.assign(out.times.size(), 0.0);
  return out;
}

void CEditGraphWin::IntervalsChanged(int select) {
  if (auto* panel = dynamic_cast<CBreakthroughSubEditor*>(GetOwner().GetSubEditor())) panel->OnIntervalsChanged(select);
}

void CEditGraphWin::ApplyInterval(SPeakRecord record, int k) {
  CPeakEditor& e = GetOwner();
  auto data = e.GetEditorData();
  Marks().AddApex(record.maxTime, record.signalAtMax, k);
  Marks().SortMarks(true);
  for (size_t i = 0; i < data->GetExperimentCount(); ++i) {
    CExperiment* x = data->GetExperiment(i);
    if (!x) continue;
    std::vector<SPeakRecord>& records = data->GetPeakRecords(i);
    const auto same = std::find_if(records.begin(), records.end(), [&](const SPeakRecord& r) {
      return r.startTime == record.startTime || r.endTime == record.endTime;
    });
    if (same != records.end()) records.erase(same);
    SPeakRecord own = record;
    const SCurveSeries curve = CurveOf(i);
    if (!ComputeInterval(curve, own)) {
      // An experiment without samples in the window keeps the window, not
      // another curve's numbers.
      own = SPeakRecord{};
      own.startTime = record.startTime;
      own.endTime = own.maxTime = record.endTime;
    }
    records.push_back(own);
    SortByCentre(records);
    RefillTable(*x, records);
  }
  IntervalsChanged(-1);
  e.SetModified(true);
}

bool CEditGraphWin::CommitEditedMark() {
  CPeakEditor& e = GetOwner();
  auto data = e.GetEditorData();
  const int k = Marks().ActiveMarkIndex();
  if (!data || !data->HasCurrentLists() || k < 0 || k >= static_cast<int>(e.GetCurrentPeakRecords().size()))
    return false;
  const SCurveSeries curve = CurveOf(e.GetCurrentExperimentIndex());
  if (!curve.IsComplete()) return false;
  SPeakRecord r = Marks().MarkToPeak(k, 1, 0);
  if (!ComputeInterval(curve, r)) return false;
  if (!e.DeleteRecordInAllExperiments(k)) return false;
  Marks().ClearApexes(k);
  ApplyInterval(r, k);
  return true;
}

bool CEditGraphWin::CommitNewMark() {
  CPeakEditor& e = GetOwner();
  auto data = e.GetEditorData();
  const int k = Marks().ActiveMarkIndex();
  if (!data || k < 0) return false;
  const SCurveSeries curve = CurveOf(e.GetCurrentExperimentIndex());
  if (!curve.IsComplete()) return false;
  SPeakRecord r = Marks().MarkToPeak(k, 1, 0);
  r.startTime = std::max(r.startTime, curve.times.front());
  r.endTime = std::min(r.endTime, curve.times.back());
  if (r.startTime >= r.endTime) return false;
  if (!ComputeInterval(curve, r)) return false;
  ApplyInterval(r, k);
  return true;
}

void CEditGraphWin::DeleteSelectedPeak() {
  CPeakEditor& e = GetOwner();
  auto data = e.GetEditorData();
  if (!data || !data->HasCurrentLists()) return;
  const int k = GetSelectedRow();
  auto* panel = dynamic_cast<CBreakthroughSubEditor*>(e.GetSubEditor());
  // The curves are normalised to the first interval: they are built again.
  if (k == 0 && panel) panel->OnIntervalsChanged(-1);
  if (k >= 0 && k < static_cast<int>(e.GetCurrentPeakRecords().size())) {
    Marks().RemoveMark(k);
    const bool removed = e.DeleteRecordInAllExperiments(k);
    Autoscale();
    if (removed)
      for (size_t i = 0; i < data->GetExperimentCount(); ++i)
        if (CExperiment* x = data->GetExperiment(i); x && i != data->GetCurrentIndex())
          RefillTable(*x, data->GetPeakRecords(i));
    InvalidateGraph();
  }
  if (GetSelectedRow() < 0 && panel) panel->EnableDeleteButtons(false);
}

void CEditGraphWin::RecomputeAll() {
  CPeakEditor& e = GetOwner();
  auto data = e.GetEditorData();
  if (!data || !data->HasCurrentLists() || !e.GetCurrentExperiment()) return;
  const SCurveSeries curve = CurveOf(e.GetCurrentExperimentIndex());
  if (!curve.IsComplete()) return;
  for (int k = 0; k < static_cast<int>(e.GetCurrentPeakRecords().size()) && k < Marks().Count(); ++k) {
    SPeakRecord r = Marks().MarkToPeak(k, 1, 0);
    if (!ComputeInterval(curve, r)) continue;
    if (!e.DeleteRecordInAllExperiments(k)) continue;
    Marks().ClearApexes(k);
    ApplyInterval(r, k);
  }
}

void CEditGraphWin::FindAllPeaks() {
  CPeakEditor& e = GetOwner();
  auto data = e.GetEditorData();
  if (!data) return;
  // Everything is read before anything is cleared: an experiment slot
  // without a curve is left out instead of ending the search half-way with
  // every experiment's intervals gone.
  std::vector<SAutomaticInput> inputs(data->GetExperimentCount());
  std::vector<const SAutomaticInput*> slots(data->GetExperimentCount(), nullptr);
  for (size_t i = 0; i < data->GetExperimentCount(); ++i) {
    CExperiment* x = data->GetExperiment(i);
    if (!x) continue;
    SAutomaticInput& in = inputs[i];
    in.curve = CurveOf(i);
    if (!in.curve.IsComplete()) continue;
    // The status-event windows, found on a copy of the experiment's table.
    const CPeakTable kept = x->GetPeakTable();
    x->GetPeakTable().Clear();
    x->GetPeakTable().FindPeaksByEvents(*x);
    for (const NFlowChem::CPeak& p : x->GetPeakTable().Rows())
      in.windows.emplace_back(p.GetStartTime().GetValue(), p.GetStopTime().GetValue());
    x->GetPeakTable() = kept;
    in.valueAt = [x](double t) { return x->GetCalibratedValueAtTime(t, false); };
    in.temperatureAt = [x](double t) { return x->GetSampleTemperatureAt(t); };
    slots[i] = &in;
  }
  if (std::none_of(slots.begin(), slots.end(), [](const SAutomaticInput* s) { return s != nullptr; })) return;
  const std::vector<std::vector<SPeakRecord>> found = AutomaticIntervals(slots);
  e.ClearAllExperiments();
  Marks().Clear();
  for (size_t i = 0; i < found.size(); ++i) {
    CExperiment* x = data->GetExperiment(i);
    if (!x || !slots[i]) continue;
    std::vector<SPeakRecord> records = found[i];
    SortByCentre(records);
    RefillTable(*x, records);
    data->GetPeakRecords(i) = records;
  }
  RebuildMarks();
  Marks().SortMarks(true);
  InvalidateGraph();
  IntervalsChanged(0);
  e.SetModified(true);
}

int CEditGraphWin::GetRowCount() const { return 1 + static_cast<int>(GetOwner().GetCurrentPeakRecords().size()); }

int CEditGraphWin::GetSelectedRow() const {
  auto* list = dynamic_cast<CIntervalTable*>(GetOwner().GetActiveList());
  return list ? list->GetSelectedRow() : -1;
}

void CEditGraphWin::SelectRow(int row) {
  if (CPeakTableListCtrl* list = GetOwner().GetActiveList()) list->Select(row < 0 ? -1 : row + 1);
}

int CEditGraphWin::GetListRow() const {
  auto* list = dynamic_cast<CIntervalTable*>(GetOwner().GetActiveList());
  return list ? list->GetListRow() : -1;
}

void CEditGraphWin::SelectListRow(int row) {
  if (CPeakTableListCtrl* list = GetOwner().GetActiveList()) list->Select(row);
}

}  // namespace NBreakthrough
