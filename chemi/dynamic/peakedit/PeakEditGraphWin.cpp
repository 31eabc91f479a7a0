#include "chemi/dynamic/peakedit/PeakEditGraphWin.h"

#include <algorithm>
#include <string>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/PeakFinding.h"
#include "chemi/dynamic/PeakSignalSource.h"
#include "chemi/dynamic/peakedit/PeakEditor.h"
#include "chemi/dynamic/peakedit/PeakEditorSubEditor.h"
#include "chemi/dynamic/peakedit/PeakLimits.h"
#include "chemi/dynamic/peakedit/PeakTableListCtrl.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "core/UserNumber.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/output/AxisGraphView.h"

namespace {

bool IsPlateauType(int t) { return t == 6 || t == 11; }

void SortByCentre(std::vector<SPeakRecord>& records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const SPeakRecord& a, const SPeakRecord& b) { return a.maxTime < b.maxTime; });
}

}  // namespace

CPeakEditGraphWin::CPeakEditGraphWin(CPeakEditor& editor) : CPeaksGraph(editor) { RebuildMarks(false); }

bool CPeakEditGraphWin::GetAxisRange(CAxisGraphView* axis, double& low, double& high) {
  CPeakEditor& e = GetOwner();
  const CReportGraphAxis* a = axis ? axis->GetAxis() : nullptr;
  if (e.IsTimeAxis() || !a || a->GetId() != 1) return false;
  low = high = 0;
  const std::shared_ptr<CPrepPeakData> prep = e.GetPreparedData();
  const CDataSetColumn::Ptr temps = prep ? prep->GetTemperatureColumn(e.GetCurrentExperimentIndex()) : nullptr;
  if (temps && temps->GetCount() > 0) {
    low = temps->GetMin();
    high = temps->GetMax();
  }
  return true;
}

void CPeakEditGraphWin::RebuildMarks(bool identity) {
  Marks().Clear();
  CPeakEditor& e = GetOwner();
  const bool time = e.IsTimeAxis();
  const double sign = identity ? 1.0 : e.GetSignalSign(), offset = identity ? 0.0 : e.GetSignalOffset();
  auto shown = [&](double v) { return sign * v - offset; };
  for (const SPeakRecord& r : e.GetCurrentPeakRecords()) {
    Marks().AddMark(SPeakPoint{CPrepPeakData::GetRecordX(r, 0, time), shown(r.baselineStart)},
                    SPeakPoint{CPrepPeakData::GetRecordX(r, 1, time), shown(r.baselineEnd)},
                    {SPeakPoint{CPrepPeakData::GetRecordX(r, 2, time), shown(r.signalAtMax)}});
    if (!time) Marks().SetTimeLimits(r.startTime, r.endTime);
  }
}

bool CPeakEditGraphWin::IntegrateMark(int mark, SPeakRecord& out) const {
  CPeakEditor& e = GetOwner();
  CExperiment* x = e.GetCurrentExperiment();
  auto data = e.GetEditorData();
  if (!x || !data) return false;
  // Back from the shown levels to the stored ones.
  const double sign = e.GetSignalSign();
  SPeakRecord r = Marks().MarkToPeak(mark, sign, e.GetSignalOffset());
  const bool plateau = IsPlateauType(GetPreparedType());
  std::vector<double> ownSignal, ownTimes, ownTemperatures;
  const std::vector<double>*signal = nullptr, *times = nullptr, *temperatures = nullptr;
  if (plateau) {
    SPeakSeries s = NPeakSource::RawSeries(*x);
    ownSignal = std::move(s.signal);
    ownTimes = std::move(s.times);
    ownTemperatures = NPeakSource::TemperaturesAt(*x, ownTimes);
    signal = &ownSignal, times = &ownTimes, temperatures = &ownTemperatures;
  } else {
    const auto& entry = data->GetPreparedDataList()->GetAt(e.GetCurrentExperimentIndex());
    const auto s = entry.GetChannelSeries(entry.UsesInvalidCalibration() ? 6 : 1);
    signal = &s.signal, times = &s.times, temperatures = &s.temperatures;
  }
  if (signal->empty() || times->empty() || temperatures->empty()) return false;
  if (times->size() != signal->size() || temperatures->size() != times->size()) return false;
  out = r;
  return true;
}

bool CPeakEditGraphWin::CommitEditedMark() {
  CPeakEditor& e = GetOwner();
  auto data = e.GetEditorData();
  const int i = Marks().ActiveMarkIndex();
  if (!data || !data->HasCurrentLists() || i < 0 || i >= static_cast<int>(e.GetCurrentPeakRecords().size()) ||
      !e.IsTimeAxis())
    return false;
  SPeakRecord r;
  // The record is replaced only once its successor is ready: a mark that
  // cannot be integrated keeps the peak it had.
  if (!IntegrateMark(i, r)) return false;
  CExperiment* x = e.GetCurrentExperiment();
  const bool plateau = IsPlateauType(GetPreparedType());
  if (plateau) {
    SPeakSeries s = NPeakSource::RawSeries(*x);
    if (!PlateauPeakValues(r, s.signal, s.times, NPeakSource::TemperaturesAt(*x, s.times), false)) return false;
  } else {
    const auto& entry = data->GetPreparedDataList()->GetAt(e.GetCurrentExperimentIndex());
    const auto s = entry.GetChannelSeries(entry.UsesInvalidCalibration() ? 6 : 1);
    const SPeakSegment seg = SnapPeakToSegment(r, s.signal, s.times, s.segmentEnds, false);
    if (seg.count == 0) return false;
    SPeakRecord out;
    CPeakGenerator().IntegratePeak(static_cast<int>(seg.count), s.signal.data() + seg.first,
                                   s.temperatures.data() + seg.first, s.times.data() + seg.first, r.startTime,
                                   r.endTime, r.baselineStart, r.baselineEnd, out);
    out.flag1 = r.flag1, out.flag2 = r.flag2, out.flag3 = r.flag3;
    // The peak keeps its limits (the mouse puts the end back).
    if (!HoldsPeakOrSays(out, s.signal, IDS_EDITED_WINDOW_HOLDS_NO_PEAK)) return false;
    r = out;
  }
  if (!e.DeletePeak(i)) return false;
  Marks().ClearApexes(i);
  ApplyRecord(i, r);
  return true;
}

bool CPeakEditGraphWin::CommitNewMark() {
  CPeakEditor& e = GetOwner();
  auto data = e.GetEditorData();
  const int i = Marks().ActiveMarkIndex();
  if (!data || i < 0 || !e.IsTimeAxis()) return false;
  SPeakRecord r;
  if (!IntegrateMark(i, r)) return false;
  CExperiment* x = e.GetCurrentExperiment();
  const auto& entry = data->GetPreparedDataList()->GetAt(e.GetCurrentExperimentIndex());
  const auto s = entry.GetChannelSeries(entry.UsesInvalidCalibration() ? 6 : 1);
  const bool plateau = IsPlateauType(GetPreparedType());
  SPeakSeries own;
  std::vector<double> ownTemperatures;
  if (plateau) {
    own = NPeakSource::RawSeries(*x);
    ownTemperatures = NPeakSource::TemperaturesAt(*x, own.times);
  }
  const std::vector<double>& times = plateau ? own.times : s.times;
  r.startTime = std::max(r.startTime, times.front());
  r.endTime = std::min(r.endTime, times.back());
  if (r.startTime >= r.endTime) return false;
  if (plateau) {
    if (!PlateauPeakValues(r, own.signal, own.times, ownTemperatures, false)) return false;
  } else {
    const SPeakSegment seg = SnapPeakToSegment(r, s.signal, s.times, s.segmentEnds, false);
    if (seg.count == 0) return false;
    SPeakRecord out;
    CPeakGenerator().IntegratePeak(static_cast<int>(seg.count), s.signal.data() + seg.first,
                                   s.temperatures.data() + seg.first, s.times.data() + seg.first, r.startTime,
                                   r.endTime, r.baselineStart, r.baselineEnd, out);
    if (!HoldsPeakOrSays(out, s.signal, IDS_NEW_WINDOW_HOLDS_NO_PEAK)) {
      Marks().RemoveMark(i);
      RedrawMarks();
      return false;
    }
    r = out;
  }
  ApplyRecord(i, r);
  return true;
}

bool CPeakEditGraphWin::HoldsPeakOrSays(const SPeakRecord& r, const std::vector<double>& signal, unsigned id) const {
  CExperiment* x = GetOwner().GetCurrentExperiment();
  if ((x && x->IsPeakAnalysisOptionOn()) || HoldsPeak(r, PeakPolarity(signal.data(), signal.size()))) return true;
  LogMessageBox(CStr(FormatFromStringId(id) % UserPrintf("%.2f", r.startTime).ToWide() %
                     UserPrintf("%.2f", r.endTime).ToWide()),
                &GetOwner(), 2);
  return false;
}

void CPeakEditGraphWin::ApplyRecord(int mark, SPeakRecord& record) {
  CPeakEditor& e = GetOwner();
  auto data = e.GetEditorData();
  data->UpdateQuantity(record);
  Marks().AddApex(CPrepPeakData::GetRecordX(record, 2, e.IsTimeAxis()),
                  e.GetSignalSign() * record.signalAtMax - e.GetSignalOffset(), mark);
  Marks().SortMarks(true);
  const int row = GetSelectedRow();
  e.InsertPeakRecord(row < 0 ? 0 : std::min(row, static_cast<int>(e.GetCurrentPeakRecords().size())), record);
}

void CPeakEditGraphWin::DeleteSelectedPeak() {
  CPeakEditor& e = GetOwner();
  auto data = e.GetEditorData();
  if (!data || !data->HasCurrentLists()) return;
  const int row = GetSelectedRow();
  if (row >= 0 && row < static_cast<int>(e.GetCurrentPeakRecords().size())) {
    Marks().RemoveMark(row);
    e.DeletePeak(row);
    Autoscale();
    InvalidateGraph();
  }
  if (GetSelectedRow() < 0)
    if (CPeakEditorPanel* panel = e.GetSubEditor()) panel->EnableDeleteButtons(false);
}

void CPeakEditGraphWin::FindAllPeaks() {
  CPeakEditor& e = GetOwner();
  e.ClearPeaks(false);
  Marks().Clear();
  CExperiment* x = e.GetCurrentExperiment();
  auto data = e.GetEditorData();
  if (!x || !data) return;
  x->GetPeakTable().Clear();
  std::vector<size_t> empty;
  if (!CExperiment::IsMassChannel(x->GetChannelName())) {
    if (!FindExperimentPeaks(*x, true, &empty)) return;
  } else {
    x->GetPeakTable().FindPeaksBySearch(*x);
  }
  data->LoadPeaks(x->GetPeakTable(), e.GetCurrentExperimentIndex());
  auto prep = e.GetPreparedData();
  const size_t i = e.GetCurrentExperimentIndex();
  const bool identity = prep && prep->UsesInvalidCalibration(i) && prep->GetCalibration(i).IsInverted();
  SortByCentre(e.GetCurrentPeakRecords());
  RebuildMarks(identity);
  Marks().SortMarks(true);
  if (data->IsSmoothingValid()) RefreshPlateauPeaks();
  InvalidateGraph();
  if (CPeakTableListCtrl* list = e.GetActiveList()) list->Fill(-1);
  e.SetModified(true);
  SayFoundWindowsWithoutPeak();
  if (!empty.empty()) {
    std::wstring numbers;
    for (size_t k : empty) numbers += (numbers.empty() ? L"" : L", ") + std::to_wstring(k + 1);
    LogMessageBox(CStr(FormatFromStringId(IDS_EMPTY_WINDOWS_LEFT_OUT) % numbers), &e, 1);
  }
}

void CPeakEditGraphWin::SayFoundWindowsWithoutPeak() const {
  CPeakEditor& e = GetOwner();
  CExperiment* x = e.GetCurrentExperiment();
  auto data = e.GetEditorData();
  if (!x || !data || !data->HasCurrentLists() || x->IsPeakAnalysisOptionOn() || IsPlateauType(GetPreparedType()))
    return;
  const auto& entry = data->GetPreparedDataList()->GetAt(e.GetCurrentExperimentIndex());
  const auto s = entry.GetChannelSeries(entry.UsesInvalidCalibration() ? 6 : 1);
  const int polarity = PeakPolarity(s.signal.data(), s.signal.size());
  std::wstring numbers;
  size_t k = 0;
  for (const SPeakRecord& r : e.GetCurrentPeakRecords()) {
    ++k;
    if (HoldsPeak(r, polarity)) continue;
    numbers += (numbers.empty() ? L"" : L", ") + std::to_wstring(k);
  }
  if (!numbers.empty()) LogMessageBox(CStr(FormatFromStringId(IDS_FOUND_WINDOWS_HOLD_NO_PEAK) % numbers), &e, 1);
}

void CPeakEditGraphWin::RefreshPlateauPeaks() {
  CPeakEditor& e = GetOwner();
  auto data = e.GetEditorData();
  CExperiment* x = e.GetCurrentExperiment();
  if (!x || !data || !data->HasCurrentLists() || !IsPlateauType(GetPreparedType())) return;
  auto& records = e.GetCurrentPeakRecords();
  if (static_cast<int>(records.size()) != Marks().Count()) return;
  records.clear();
  data->LoadPeaks(x->GetPeakTable(), e.GetCurrentExperimentIndex());
  SortByCentre(records);
  const auto saved = data->GetXAxisType();
  data->SetXAxisType(CPeakEditorData::TimeAxis);
  RebuildMarks(false);
  data->SetXAxisType(saved);
  Marks().SortMarks(true);
  InvalidateGraph();
  if (CPeakTableListCtrl* list = e.GetActiveList()) list->Fill(-1);
}
