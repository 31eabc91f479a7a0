#include "chemi/dynamic/peakedit/BreakthroughEditor.h"

#include <algorithm>
#include <cmath>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/PrepPeakData.h"
#include "chemi/dynamic/peakedit/BreakthroughEditGraphWin.h"
#include "chemi/dynamic/peakedit/GraphEditBase.h"
#include "chemi/dynamic/peakedit/IntervalTable.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"

namespace {

constexpr double kFlatHeight = 1.1920928955078125e-7;

}  // namespace

CBreakthroughEditor::CBreakthroughEditor(CContainer* frame, CFlowChemSample& sample,
                                         const std::vector<CExperiment*>& group)
    : CPeakEditor(frame, sample, group) {
  if (auto data = Data()) {
    data->SetBreakthroughZero(CBreakthroughSubEditor::ReadZeroSetting());
    data->SetBreakthroughNormalize(CBreakthroughSubEditor::ReadNormalizeSetting());
  }
}

CBreakthroughEditor::~CBreakthroughEditor() {
  // The gases' windows go while the editor is still whole.
  if (auto* panel = dynamic_cast<CBreakthroughSubEditor*>(GetSubEditor())) panel->CloseGasWindows();
}

CPeakEditor::CParamSubEditor* CBreakthroughEditor::NewPanel() { return new CBreakthroughSubEditor(*this, Data()); }

void CBreakthroughEditor::OnAllCleared() {
  curvesDirty_ = 1;
  if (CPeakTableListCtrl* list = GetActiveList()) list->Select(-1);
}

std::vector<double> CBreakthroughEditor::ShownCurve(std::vector<double> y, bool zero, bool normalize,
                                                    const double* firstEndLevel) {
  const double largest = y.empty() ? 0.0 : *std::max_element(y.begin(), y.end());
  const double m = zero && !y.empty() ? *std::min_element(y.begin(), y.end()) : 0.0;
  // A curve is flat when its height is nothing beside its own size: an ion
  // current of 1e-9 A rising by half is not flat, a detector reading that
  // moves in its last digit is.
  double size = 0;
  for (double v : y) size = std::max(size, std::fabs(v));
  if (zero)
    for (double& v : y) v -= m;
  if (normalize) {
    const double h = firstEndLevel ? *firstEndLevel : largest;
    const double factor = std::fabs(h - m) <= kFlatHeight * size ? 1.0 : 1.0 / (h - m);
    for (double& v : y) v *= factor;
  }
  return y;
}

void CBreakthroughEditor::FillGraph(int pane, CReportGraphData& graph) {
  if (pane != 0) return;
  graph.Reset();
  CReportGraphAxis* x = graph.AddAxis(0, kXAxis, CStr(IDS_TIME_AXIS));
  CReportGraphAxis* y = graph.AddAxis(2, kYAxis, CStr(IDS_Y_AXIS));
  x->SetScale(true, true, true, 0, 1);
  y->SetScale(true, true, true, 0, 1);
  BuildCurves(graph);
  graph.ResetAxes();
}

void CBreakthroughEditor::RefreshGraph(int pane, CReportGraphData& graph) {
  if (pane == 0) BuildCurves(graph);
}

void CBreakthroughEditor::BuildCurves(CReportGraphData& graph) {
  auto data = Data();
  auto prep = GetPreparedData();
  if (!data || !prep) return;
  const uint8_t zero = data->IsBreakthroughZero() ? 1 : 0, normalize = data->IsBreakthroughNormalize() ? 1 : 0;
  if (graph.GetCurves().empty() || zero != cachedZero_ || normalize != cachedNormalize_ || curvesDirty_) {
    curvesDirty_ = 0;
    cachedZero_ = zero;
    cachedNormalize_ = normalize;
    graph.ClearCurves();
    const size_t shownCount = NFlowChem::CountShownExperiments(GetCollectedData(), prep.get());
    for (size_t c = 0; c < shownCount; ++c) {
      CDataSetColumn::Ptr xs = prep->GetTimeColumn(c), ys = prep->GetSignalColumn(c);
      if (!xs || !ys) continue;
      CStr title(IDS_CURVE);
      title.Replace(CStr(u"%s"), prep->GetLabel(c));
      const std::vector<SPeakRecord>* records = c < data->GetExperimentCount() ? &data->GetPeakRecords(c) : nullptr;
      const double* level = records && !records->empty() ? &records->front().baselineEnd : nullptr;
      const std::vector<double> shown = ShownCurve(ys->GetNumbers(), zero, normalize, level);
      CReportGraphCurve* curve = graph.AddCurve(title, kXAxis, kYAxis, 0);
      if (!curve) continue;
      curve->SetCurveXYValues(xs->GetNumbers(), shown);
      const auto n = static_cast<uint16_t>(c);
      const COLORREF_t colour = c == 0 ? GetSeriesColor(0) : PaleColor(GetSeriesColor(static_cast<uint16_t>(n + 2)), 0.4f);
      curve->SetSymbol(c == 0 ? GetSeriesSymbol(0) : 11, false);
      curve->SetSmooth(0);
      curve->SetLineColor(colour);
      curve->SetDrawMode(1);
      curve->SetPenStyle(0);
      curve->Show();
    }
  }
  if (rangePending_) FitRange(graph);
}

void CBreakthroughEditor::FitRange(CReportGraphData& graph) {
  rangePending_ = 0;
  if (CReportGraphAxis* y = graph.GetAxis(kYAxis)) y->SetScale(true, true, true, 0, 1);
  CReportGraphAxis* x = graph.GetAxis(kXAxis);
  if (!x) return;
  CExperiment* e = GetCurrentExperiment();
  CPeaksGraph* window = GetGraphWindow();
  const int k = window ? window->GetSelectedRow() : -1;
  const auto& records = GetCurrentPeakRecords();
  if (!e || k < 0 || k >= static_cast<int>(records.size())) {
    x->SetScale(true, true, true, 0, 1);
    return;
  }
  const double start = e->GetStartMinutes(), end = e->GetEndMinutes();
  const SPeakRecord& r = records[static_cast<size_t>(k)];
  if (k + 1 == static_cast<int>(records.size())) {
    const double margin = (end - r.startTime) * 0.1;
    x->SetScale(true, false, false, std::max(start, r.startTime - margin), end);
    return;
  }
  const double top = std::max(records[static_cast<size_t>(k + 1)].startTime, r.endTime);
  const double margin = (top - r.startTime) * 0.1;
  x->SetScale(true, false, false, std::max(start, r.startTime - margin), std::min(end, top + margin));
}
