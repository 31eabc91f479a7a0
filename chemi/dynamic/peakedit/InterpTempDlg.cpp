#include "chemi/dynamic/peakedit/InterpTempDlg.h"

#include <algorithm>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentSeries.h"
#include "chemi/dynamic/PeakEditorData.h"
#include "chemi/dynamic/PeakQuantities.h"
#include "chemi/dynamic/PrepPeakData.h"
#include "chemi/dynamic/peakedit/GraphEditBase.h"
#include "chemi/dynamic/peakedit/PeakEditor.h"
#include "core/FormatText.h"
#include "core/Units.h"
#include "forms/QdComboField.h"
#include "reports/framework/ReportGraphData.h"

void CInterpTempDlg::InterpolateRange(const std::vector<double>& times, std::vector<double>& temperatures,
                                      double start, double end) {
  const size_t n = std::min(times.size(), temperatures.size());
  if (n == 0 || !(end > start)) return;
  auto firstAtLeast = [&](double x) {
    size_t k = 0;
    while (k < n && times[k] < x) ++k;
    return k;
  };
  const size_t s = firstAtLeast(start);
  if (s >= n) return;
  const size_t e = std::min(firstAtLeast(end), n - 1);
  const double ts = times[s], te = times[e];
  if (ts == te) return;
  const double Ts = temperatures[s], Te = temperatures[e];
  for (size_t k = s; k < e; ++k) temperatures[k] = Te + (times[k] - te) * (Te - Ts) / (te - ts);
}

std::pair<double, double> CInterpTempDlg::TemperatureBand(const std::vector<double>& times,
                                                          const std::vector<double>& temperatures, double start,
                                                          double end) {
  const double from = std::min(start, end), to = std::max(start, end);
  const size_t n = std::min(times.size(), temperatures.size());
  double low = 0, high = 0;
  bool any = false;
  for (size_t k = 0; k < n; ++k) {
    if (times[k] < from || times[k] > to) continue;
    low = any ? std::min(low, temperatures[k]) : temperatures[k];
    high = any ? std::max(high, temperatures[k]) : temperatures[k];
    any = true;
  }
  if (!any && n > 0) {
    // No sample inside: the whole recorded span.
    const auto [lo, hi] = std::minmax_element(temperatures.begin(), temperatures.begin() + static_cast<std::ptrdiff_t>(n));
    low = *lo;
    high = *hi;
  }
  return {low, high};
}

// ---------------------------------------------------------------- graph

CInterpTempDlg::CTempRangeGraphWin::CTempRangeGraphWin(CInterpTempDlg& dialog, CPeakEditor& editor, double start,
                                                       double end)
    : dialog_(dialog), editor_(editor), start_(start), end_(end), graph_(std::make_shared<CReportGraphData>()) {
  AddContext(this);
}

bool CInterpTempDlg::CTempRangeGraphWin::IsTimeMode() const { return dialog_.GetAxisChoice() == 0; }

void CInterpTempDlg::CTempRangeGraphWin::ReplaceGraph() {
  graph_ = std::make_shared<CReportGraphData>();
  if (Exists()) AttachItem(graph_.get());
}

void CInterpTempDlg::CTempRangeGraphWin::Refresh() {
  graph_->Reset();
  const bool timeMode = IsTimeMode();
  CPeakEditor::BuildPeakGraph(editor_, *graph_, timeMode, false);
  // The temperatures the experiment recorded, at the times of its prepared
  // series, before any interpolation of its own.
  times_.clear();
  temperatures_.clear();
  CExperiment* x = editor_.GetCurrentExperiment();
  if (auto prep = editor_.GetPreparedData(); prep && x) {
    if (CDataSetColumn::Ptr t = prep->GetTimeColumn(editor_.GetCurrentExperimentIndex())) times_ = t->GetNumbers();
    if (x->IsTypeSevenOrEleven())
      x->GetRefluxTemperatureAtTimes(temperatures_, times_);
    else
      x->InterpolateChannelOne(temperatures_, times_, false);
    ConvertVectorUnits(temperatures_, Celsius0Fmt());
  }
  // The range is dragged along the time axis only.
  EnableRangeDrag(timeMode);
  SetRangeAndOwner(start_, end_, this, 0);
  // On the time axis the experiment's peaks are marked on its signal.
  auto prep = editor_.GetPreparedData();
  auto data = editor_.GetEditorData();
  if (timeMode && prep && data && data->HasCurrentLists() && !graph_->GetCurves().empty()) {
    prep->ClearKeptColumns();
    NFlowChem::LinkPeakMarks(*graph_->GetCurve(0), prep->BuildPeakMarkCurves(editor_.GetCurrentPeakRecords(),
                                                                               data->GetViewState(), true, 2, false));
  }
  if (Exists()) AttachItem(graph_.get());
  OnRangeChanged(0, true, start_, end_);
}

void CInterpTempDlg::CTempRangeGraphWin::ShowTemperatures() {
  auto column = CDataSetColumn::Create();
  column->SetNumbers(work_);
  const auto& curves = graph_->GetCurves();
  if (IsTimeMode()) {
    if (curves.size() > 1) curves[1]->SetYData(column, 3);
  } else if (!curves.empty()) {
    curves[0]->SetXData(column, 1);
  }
}

void CInterpTempDlg::CTempRangeGraphWin::OnRangeChanged(int, bool final, double minimum, double maximum) {
  if (!final) return;
  start_ = minimum;
  end_ = maximum;
  work_ = temperatures_;
  const CExperiment* x = editor_.GetCurrentExperiment();
  const uint16_t type = x ? x->GetExperimentType() : 0;
  if (type != 7 && type != 11) InterpolateRange(times_, work_, start_, end_);
  if (!work_.empty() && work_.size() == times_.size()) {
    ShowTemperatures();
    // On the temperature axis the band spans the temperatures of the
    // chosen time range, not its minutes; the range kept for the caller
    // stays in minutes.
    if (!IsTimeMode()) {
      const auto [low, high] = TemperatureBand(times_, work_, start_, end_);
      SetRange(low, high);
    }
  }
  if (Exists()) {
    OnItemUpdate(5);
    InvalidateWindow(false);
  }
}

int CInterpTempDlg::CTempRangeGraphWin::AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) {
  if (!IsTimeMode()) return pos;
  plat::MenuItemInfo item;
  item.id = ID_RANGE_FORM;
  item.text = CStr(static_cast<unsigned>(IDS_RANGE_FORM)).Std();
  item.checked = !lineForm_;
  const size_t at = std::min(menu.size(), static_cast<size_t>(std::max(0, pos)));
  menu.insert(menu.begin() + static_cast<std::ptrdiff_t>(at), item);
  return pos + 1;
}

bool CInterpTempDlg::CTempRangeGraphWin::OnContextCommand(int id, long) {
  if (id != ID_RANGE_FORM) return false;
  lineForm_ = !lineForm_;
  if (Exists()) {
    OnItemUpdate(5);
    InvalidateWindow(false);
  }
  return true;
}

bool CInterpTempDlg::CTempRangeGraphWin::GetSelectionRange(CAxisGraphView* axis, double& low, double& high) {
  // The line form draws the two ends only; the band form shades between.
  if (lineForm_) return false;
  return CReportGraphRangeWin::GetSelectionRange(axis, low, high);
}

// ---------------------------------------------------------------- dialog

CInterpTempDlg::CInterpTempDlg(plat::Window* parent, CPeakEditor& editor, double start, double end)
    : CMessageFormDlg(parent, IDD) {
  const auto data = editor.GetEditorData();
  axis_ = !data || data->GetXAxisType() == CPeakEditorData::TimeAxis ? 0 : 1;
  axisCombo_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxTypedField<int>(IDC_XAXIS, &axis_)));
  if (axisCombo_) axisCombo_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CInterpTempDlg::OnAxisChosen);
  graph_ = std::make_shared<CTempRangeGraphWin>(*this, editor, start, end);
}

CInterpTempDlg::~CInterpTempDlg() {
  if (graph_ && graph_->Exists()) graph_->DestroyWindow();
}

bool CInterpTempDlg::InitFields() {
  const bool ok = CMessageFormDlg::InitFields();
  if (axisCombo_) {
    const int keep = axis_;
    axisCombo_->ResetContent();
    axisCombo_->AddItem(CStr(static_cast<unsigned>(IDS_TIME_AXIS)), 0, keep == 0);
    axisCombo_->AddItem(FormatTextWith(CStr(static_cast<unsigned>(IDS_TEMPERATURE_AXIS)),
                                       Celsius0Fmt().units.GetLabel().ToWide()),
                        1, keep == 1);
  }
  PlaceGraph();
  graph_->Refresh();
  return ok;
}

void CInterpTempDlg::PlaceGraph() {
  if (graph_->Exists()) return;
  plat::Window* placeholder = GetDlgItem(IDC_GRAPH);
  if (!placeholder) return;
  const plat::Rect r = placeholder->GetWindowRect();
  placeholder->ShowWindow(false);
  if (!graph_->CreateItemWindow(graph_->GetGraphData(), *this)) return;
  NFlowChem::SetGraphWindowRegion(graph_.get(), nullptr, r.Width(), r.Height(), -r.left, -r.top);
}

int CInterpTempDlg::OnAxisChosen(zEvent*) {
  if (axisCombo_) {
    const int s = axisCombo_->GetCurSel();
    if (s < 0) return 1;
    axis_ = s;
  }
  graph_->ReplaceGraph();
  graph_->Refresh();
  return 1;
}
