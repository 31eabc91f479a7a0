#include "chemi/dynamic/peakedit/PeakFitGraphWin.h"

#include "chemi/dynamic/ExperimentSeries.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/PeakFinding.h"
#include "chemi/dynamic/PeakSet.h"
#include "chemi/dynamic/PeakSignalSource.h"
#include "chemi/dynamic/SignalFormats.h"
#include "chemi/dynamic/peakedit/PeakEditor.h"
#include "chemi/dynamic/peakedit/PeakEditorSubEditor.h"
#include "core/Log.h"
#include "core/UserNumber.h"

namespace {

constexpr double kTiny = 2.220446049250313e-16;

CStr FitFixed(const char* format, double v) { return UserPrintf(format, v); }

// A fit that ran out of iterations keeps the best values it reached; the
// user is told, since the curves may not describe the signal yet.
void SayIfStoppedAtLimit(int stopped, CPeakEditor& editor) {
  if (stopped > 0) LogMessageBoxId(CPeakFitGraphWin::IDS_FIT_STOPPED_AT_LIMIT, &editor, 1);
}

int StoppedAtLimit(const CPeakSet& s) { return s.GetFitState() == CPeakSet::NotConverged ? 1 : 0; }

}  // namespace

CPeakFitGraphWin::CPeakFitGraphWin(CPeakEditor& editor) : CPeaksGraph(editor) {
  auto data = editor.GetEditorData();
  if (!data) return;
  Marks().Clear();
  for (const CPeakSet& s : data->GetFitSets(data->GetCurrentIndex())) AddSetMark(s);
}

double CPeakFitGraphWin::Shown(double v) const { return GetOwner().GetSignalSign() * v - GetOwner().GetSignalOffset(); }

void CPeakFitGraphWin::AddSetMark(const CPeakSet& s) {
  std::vector<SPeakPoint> apexes;
  for (size_t k = 0; k < s.GetCurveCount(); ++k) {
    const double c = s.GetCurve(k).Parameter(1);
    apexes.push_back({c, Shown(s.GetBaselineAt(c) + s.GetCurve(k).Evaluate(c))});
  }
  Marks().AddMark(SPeakPoint{s.GetX1(), Shown(s.GetY1())}, SPeakPoint{s.GetX2(), Shown(s.GetY2())}, apexes);
}

CStr CPeakFitGraphWin::GetApexLabel(int markRow, int apex) const {
  // The row names the set and the curve within it.
  int set = 0, row = markRow;
  while (set < Marks().Count() && row >= static_cast<int>(Marks().At(set).apexes.size())) {
    row -= static_cast<int>(Marks().At(set).apexes.size());
    ++set;
  }
  return CStr::FromUtf8(std::to_string(set + 1) + "-" + std::to_string(apex + 1));
}

void CPeakFitGraphWin::RebuildSetMarks(const CPeakSet& s, int i) {
  if (i < 0 || i >= Marks().Count()) return;
  Marks().ClearApexes(i);
  for (size_t k = 0; k < s.GetCurveCount(); ++k) {
    const double c = s.GetCurve(k).Parameter(1);
    Marks().AddApex(c, Shown(s.GetBaselineAt(c) + s.GetCurve(k).Evaluate(c)), i);
  }
}

bool CPeakFitGraphWin::IsWindowFree(double x1, double x2, int excluded) const {
  auto data = GetOwner().GetEditorData();
  const auto& sets = data->GetFitSets(data->GetCurrentIndex());
  for (size_t i = 0; i < sets.size(); ++i) {
    if (static_cast<int>(i) == excluded) continue;
    if (!(x1 > sets[i].GetX2() || x2 < sets[i].GetX1())) return false;
  }
  return true;
}

void CPeakFitGraphWin::Changed(int selectRow) {
  if (CPeakTableListCtrl* list = GetOwner().GetActiveList()) list->Fill(selectRow);
  GetOwner().GetEditorData()->Commit(false);
  GetOwner().SetModified(true);
}

bool CPeakFitGraphWin::FitSet(size_t i) {
  auto data = GetOwner().GetEditorData();
  auto& sets = data->GetFitSets(data->GetCurrentIndex());
  if (i >= sets.size()) return false;
  CPeakSet& s = sets[i];
  const size_t first = s.GetWindowFirst(), end = s.GetWindowEnd();
  if (!s.GetTimes() || !s.GetTemperatures() || !s.GetSignal() || end < first + 3 || end > s.GetTimes()->size() ||
      end > s.GetSignal()->size() || end > s.GetTemperatures()->size())
    return false;
  auto slice = [&](const std::vector<double>& v) {
    return std::vector<double>(v.begin() + static_cast<std::ptrdiff_t>(first), v.begin() + static_cast<std::ptrdiff_t>(end));
  };
  const std::vector<SPeakRecord> found =
      SearchSegmentPeaks(slice(*s.GetSignal()), slice(*s.GetTimes()), slice(*s.GetTemperatures()), data->GetIntegrationSettings());
  CPeakTableListCtrl* list = GetOwner().GetActiveList();
  if (found.empty()) {
    if (list) list->Fill(list->GetSelectedRow());
    return false;
  }
  s.ClearCurves();
  s.AddCurvesFromPeaks(found, static_cast<uint16_t>(GetOwner().GetCurveModelType()));
  s.Fit();
  for (size_t k = 0; k < sets.size(); ++k) RebuildSetMarks(sets[k], static_cast<int>(k));
  Changed(list ? list->GetSelectedRow() : -1);
  SayIfStoppedAtLimit(StoppedAtLimit(s), GetOwner());
  return true;
}

bool CPeakFitGraphWin::CommitEditedMark() {
  auto data = GetOwner().GetEditorData();
  auto& sets = data->GetFitSets(data->GetCurrentIndex());
  const int i = Marks().ActiveMarkIndex();
  if (i < 0 || i >= static_cast<int>(sets.size())) return false;
  int row = 0;
  for (int k = 0; k < i; ++k) row += static_cast<int>(sets[static_cast<size_t>(k)].GetCurveCount());
  if (CPeakTableListCtrl* list = GetOwner().GetActiveList()) list->Select(row);
  const SPeakRecord r = Marks().MarkToPeak(i, GetOwner().GetSignalSign(), GetOwner().GetSignalOffset());
  if (!IsWindowFree(r.startTime, r.endTime, i)) {
    LogMessageBoxId(IDS_EDITED_SET_OVERLAPS, &GetOwner(), 2);
    return false;
  }
  sets[static_cast<size_t>(i)].SetRange(r.startTime, r.baselineStart, r.endTime, r.baselineEnd);
  return FitSet(static_cast<size_t>(i));
}

size_t CPeakFitGraphWin::InsertSet(double x1, double y1, double x2, double y2) {
  CPeakEditor& e = GetOwner();
  auto data = e.GetEditorData();
  auto& sets = data->GetFitSets(data->GetCurrentIndex());
  const auto series = e.GetPreparedData()->GetFitSeries(data->CurrentUsesInvalidCalibration(), data->GetCurrentIndex());
  CPeakSet s(&series.times, &series.temperatures, &series.signal, x1, y1, x2, y2);
  auto at = std::find_if(sets.begin(), sets.end(), [x1](const CPeakSet& o) { return o.GetX1() > x1; });
  const size_t j = static_cast<size_t>(at - sets.begin());
  sets.insert(at, s);
  return j;
}

bool CPeakFitGraphWin::CommitNewMark() {
  const int i = Marks().ActiveMarkIndex();
  if (i < 0) return false;
  const SPeakRecord r = Marks().MarkToPeak(i, GetOwner().GetSignalSign(), GetOwner().GetSignalOffset());
  if (!IsWindowFree(r.startTime, r.endTime, -1)) {
    LogMessageBoxId(IDS_NEW_SET_OVERLAPS, &GetOwner(), 2);
    Marks().RemoveMark(i);
    return false;
  }
  const size_t j = InsertSet(r.startTime, r.baselineStart, r.endTime, r.baselineEnd);
  Marks().SortMarks(false);
  if (FitSet(j)) return true;
  auto data = GetOwner().GetEditorData();
  auto& sets = data->GetFitSets(data->GetCurrentIndex());
  if (j < sets.size()) sets.erase(sets.begin() + static_cast<std::ptrdiff_t>(j));
  Marks().RemoveMark(static_cast<int>(j));
  return false;
}

void CPeakFitGraphWin::OnDoubleClickInPeak() {
  const SPeakPoint p = GetController().GetPressPoint();
  double x = p.x, y = p.y;
  if (std::fabs(x) <= kTiny || std::fabs(y) <= kTiny) return;
  if (UsesInvalidCalibration()) {
    const double one = FlowRateChemLFmt().units.ToDisplay(1.0);
    if (one != 0.0) y /= one;
  }
  y = GetOwner().GetSignalSign() * (y + GetOwner().GetSignalOffset());
  AddCurveAt(x, y);
  GetOwner().Refresh();
}

void CPeakFitGraphWin::AddCurveAt(double x, double y) {
  CPeakEditor& e = GetOwner();
  auto data = e.GetEditorData();
  auto& sets = data->GetFitSets(data->GetCurrentIndex());
  auto it = std::find_if(sets.begin(), sets.end(), [x](const CPeakSet& s) { return s.GetX1() <= x && x <= s.GetX2(); });
  if (it == sets.end()) return;
  if (it->GetBaselineAt(x) >= y) {
    const auto series = e.GetPreparedData()->GetFitSeries(data->CurrentUsesInvalidCalibration(), data->GetCurrentIndex());
    y = LookUpNearest(x, series.signal, series.times);
  }
  const int k = it->AddCurveInRange(x, y, static_cast<uint16_t>(e.GetCurveModelType()));
  const int i = static_cast<int>(it - sets.begin());
  RebuildSetMarks(*it, i);
  int row = -1;
  if (k >= 0) {
    row = k;
    for (int n = 0; n < i; ++n) row += static_cast<int>(sets[static_cast<size_t>(n)].GetCurveCount());
  }
  Changed(row);
}

void CPeakFitGraphWin::DeleteSelectedPeak() {
  CPeakEditor& e = GetOwner();
  CPeakTableListCtrl* list = e.GetActiveList();
  const int r = list ? list->GetSelectedRow() : -1;
  if (r < 0) return;
  e.DeletePeak(r);
  auto data = e.GetEditorData();
  auto& sets = data->GetFitSets(data->GetCurrentIndex());
  for (size_t i = sets.size(); i-- > 0;)
    if (sets[i].GetCurveCount() == 0) {
      sets.erase(sets.begin() + static_cast<std::ptrdiff_t>(i));
      Marks().RemoveMark(static_cast<int>(i));
      Changed(list->GetSelectedRow());
    }
  for (size_t i = 0; i < sets.size(); ++i) RebuildSetMarks(sets[i], static_cast<int>(i));
  if (list->GetSelectedRow() < 0)
    if (CPeakEditorPanel* panel = e.GetSubEditor()) panel->EnableDeleteButtons(false);
}

void CPeakFitGraphWin::DeleteSelectedSet() {
  CPeakEditor& e = GetOwner();
  auto* list = dynamic_cast<CFitPeaksListCtrl*>(e.GetActiveList());
  const int r = list ? list->GetSelectedRow() : -1;
  if (r < 0) return;
  const int set = list->FindRow(r).first;
  auto data = e.GetEditorData();
  auto& sets = data->GetFitSets(data->GetCurrentIndex());
  if (set >= 0 && set < static_cast<int>(sets.size())) sets.erase(sets.begin() + set);
  Marks().RemoveMark(set);
  InvalidateWindow(false);
  list->Fill(-1);
  list->Select(std::min(r, list->GetRowCount() - 1));
  data->Commit(false);
  e.SetModified(true);
}

void CPeakFitGraphWin::FitAllFoundPeaks() {
  CPeakEditor& e = GetOwner();
  e.ClearPeaks(false);
  auto data = e.GetEditorData();
  const size_t cur = data->GetCurrentIndex();
  std::vector<SPeakRecord> records;
  for (const SPeakRecord& r : data->GetPeakRecords(cur))
    if (std::fabs(r.height) > kTiny) records.push_back(r);
  CPeakEditorPanel* panel = e.GetSubEditor();
  if (records.empty()) {
    if (panel) panel->EnableDeleteButtons(false);
    return;
  }
  const auto series = e.GetPreparedData()->GetFitSeries(data->CurrentUsesInvalidCalibration(), cur);
  size_t g = 0;
  int stopped = 0;
  while (g < records.size()) {
    // Peaks that begin within a hundredth of the group's width of its end
    // are fitted together.
    double m = records[g].endTime, b = records[g].baselineEnd;
    size_t h = g + 1;
    while (h < records.size() && records[h].startTime < m + 0.01 * (m - records[g].startTime)) {
      if (records[h].endTime > m) m = records[h].endTime, b = records[h].baselineEnd;
      ++h;
    }
    if (series.times.empty()) return;
    double x1 = records[g].startTime, x2 = m;
    if (series.times.front() > x1) x1 = records[g].startTime = series.times.front();
    if (x2 > series.times.back()) x2 = records[g].endTime = series.times.back();
    CPeakSet s(&series.times, &series.temperatures, &series.signal, x1, records[g].baselineStart, x2, b);
    s.AddCurvesFromPeaks(std::vector<SPeakRecord>(records.begin() + static_cast<std::ptrdiff_t>(g),
                                                  records.begin() + static_cast<std::ptrdiff_t>(h)),
                         static_cast<uint16_t>(e.GetCurveModelType()));
    s.Fit();
    stopped += StoppedAtLimit(s);
    AddSetMark(s);
    Marks().SortMarks(false);
    auto& sets = data->GetFitSets(cur);
    e.InsertFitSet(static_cast<int>(sets.size()), s);
    g = h;
  }
  if (CPeakTableListCtrl* list = e.GetActiveList()) list->Fill(-1);
  if (panel) panel->EnableDeleteButtons(false);
  data->Commit(false);
  SayIfStoppedAtLimit(stopped, e);
}

void CPeakFitGraphWin::RefitSets() {
  CPeakEditor& e = GetOwner();
  auto data = e.GetEditorData();
  auto& sets = data->GetFitSets(data->GetCurrentIndex());
  auto* list = dynamic_cast<CFitPeaksListCtrl*>(e.GetActiveList());
  const int row = list ? list->GetSelectedRow() : -1;
  const int only = row >= 0 && list ? list->FindRow(row).first : -1;
  int stopped = 0;
  for (size_t i = 0; i < sets.size(); ++i)
    if (only < 0 || static_cast<int>(i) == only) {
      sets[i].Fit();
      stopped += StoppedAtLimit(sets[i]);
      RebuildSetMarks(sets[i], static_cast<int>(i));
    }
  Changed(row);
  SayIfStoppedAtLimit(stopped, e);
}

// ---- the list ---------------------------------------------------------------

int CFitPeaksListCtrl::CurveCount() const {
  auto data = owner_.GetEditorData();
  int n = 0;
  for (const CPeakSet& s : data->GetFitSets(data->GetCurrentIndex())) n += static_cast<int>(s.GetCurveCount());
  return n;
}

std::pair<int, int> CFitPeaksListCtrl::FindRow(int row) const {
  if (row < 0) return {-1, -1};
  auto data = owner_.GetEditorData();
  const auto& sets = data->GetFitSets(data->GetCurrentIndex());
  int r = row;
  for (size_t i = 0; i < sets.size(); ++i) {
    const int n = static_cast<int>(sets[i].GetCurveCount());
    if (r < n) return {static_cast<int>(i), r};
    r -= n;
  }
  // Just past the curves: the last of the sets without curves that follow.
  if (r == 0 && !sets.empty() && sets.back().GetCurveCount() == 0) return {static_cast<int>(sets.size()) - 1, -1};
  return {-1, -1};
}

int CFitPeaksListCtrl::RowOfCurve(int set, int curve) const {
  auto data = owner_.GetEditorData();
  const auto& sets = data->GetFitSets(data->GetCurrentIndex());
  int row = 0;
  for (int i = 0; i < set && i < static_cast<int>(sets.size()); ++i) row += static_cast<int>(sets[static_cast<size_t>(i)].GetCurveCount());
  return row + curve;
}

void CFitPeaksListCtrl::Fill(int selectRow) {
  const int rows = CurveCount();
  FillRows(rows, selectRow >= 0 && FindRow(selectRow).second >= 0 ? selectRow : -1);
}

std::vector<CStr> CFitPeaksListCtrl::GetColumnTitles() const {
  CExperiment* x = owner_.GetCurrentExperiment();
  const bool calibration = x && x->UsesCalibration() != 0;
  CStr amount(calibration ? IDS_COL_QUANTITY : IDS_COL_AREA);
  // A converted quantity is shown in the user's gas-amount unit: the title
  // names it.
  auto data = owner_.GetEditorData();
  if (calibration && data && (data->CurrentUsesValidCalibration() || data->CurrentUsesInvalidCalibration())) {
    CStr unit = DChemiVolume(0).GetUnits().GetLabel();
    unit.Trim();
    if (!unit.IsEmpty()) amount = amount + CStr(u" (") + unit + CStr(u")");
  }
  return {CStr(IDS_COL_CURVE),  CStr(IDS_COL_START), CStr(IDS_COL_STOP),
          CStr(IDS_COL_CENTRE), CStr(IDS_COL_HEIGHT), amount,
          CStr(IDS_COL_RESIDUAL), CStr(IDS_COL_SHAPE)};
}

std::vector<CStr> CFitPeaksListCtrl::GetRowTexts(int row) const {
  const auto [set, curve] = FindRow(row);
  if (set < 0 || curve < 0) return {};
  auto data = owner_.GetEditorData();
  const CPeakSet& s = data->GetFitSets(data->GetCurrentIndex())[static_cast<size_t>(set)];
  const CNumParamCurve& c = s.GetCurve(static_cast<size_t>(curve));
  CExperiment* x = owner_.GetCurrentExperiment();
  double height = owner_.GetSignalSign() * c.Parameter(0);
  double area = s.GetArea(static_cast<size_t>(curve));
  const bool invalid = data->CurrentUsesInvalidCalibration();
  // A fitted curve's area is its size whichever way the signal points, so
  // it takes the calibration as it is: no sign turned for an inverted one.
  if (data->CurrentUsesValidCalibration())
    area = DChemiVolume(CalibrateValueAsIs(x, area)).ToDisplay();
  else if (invalid || !(x && x->IsPeakAnalysisOptionOn()))
    area = std::fabs(area);
  if (invalid) {
    height = DFlowRateChemL(height).ToDisplay();
    area = DChemiVolume(area).ToDisplay();
  }
  const CFmtNum& format = GetCalibrationValueFormat();
  std::vector<CStr> cells;
  cells.push_back(CStr::FromUtf8(std::to_string(set + 1) + "-" + std::to_string(curve + 1)));
  cells.push_back(FitFixed("%.2f", s.GetX1()));
  cells.push_back(FitFixed("%.2f", s.GetX2()));
  cells.push_back(FitFixed("%.2f", c.Parameter(1)));
  cells.push_back(format.FormatField(height));
  cells.push_back(format.FormatField(area));
  cells.push_back(curve + 1 == static_cast<int>(s.GetCurveCount()) ? FitFixed("%.4e", s.GetRelativeResidual()) : CStr());
  const int type = c.GetCurveType();
  cells.push_back(type >= 0 && type <= 5 ? CStr(static_cast<unsigned>(IDS_SHAPE_FIRST + type)) : CStr());
  return cells;
}

void CFitPeaksListCtrl::OnSelectionChanged(int row) {
  const auto [set, curve] = FindRow(row);
  if (set < 0 || curve < 0) return;
  auto data = owner_.GetEditorData();
  const CPeakSet& s = data->GetFitSets(data->GetCurrentIndex())[static_cast<size_t>(set)];
  if (CPeakEditorPanel* panel = owner_.GetSubEditor()) panel->SetCurveModel(s.GetCurve(static_cast<size_t>(curve)).GetCurveType());
}
