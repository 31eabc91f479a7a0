#include "chemi/dynamic/peakedit/PeaksGraph.h"

#include <algorithm>
#include <cmath>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/PeakFinding.h"
#include "chemi/dynamic/peakedit/PeakEditor.h"
#include "chemi/dynamic/peakedit/PeakEditorSubEditor.h"
#include "chemi/dynamic/peakedit/PeakTableListCtrl.h"
#include "platform/Clock.h"
#include "reports/output/AxisGraphView.h"
#include "reports/output/ReportFonts.h"

namespace {

constexpr int kEndCircle = 5;
// The period key deletes as Delete does.
constexpr int kPeriodKey = 0xBE;

}  // namespace

CPeaksGraph::CPeaksGraph(CPeakEditor& owner)
    : owner_(owner),
      controller_(std::make_unique<CPeakGraphController>(
          *this, owner.GetEditorData() && owner.GetEditorData()->CurrentUsesInvalidCalibration())) {}

CPeaksGraph::~CPeaksGraph() = default;

// ---- axes and the experiment --------------------------------------------

bool CPeaksGraph::HasAxes() const {
  const CAxisGraphView* x = FindXAxis();
  const CAxisGraphView* y = FindYAxis();
  return x && y && x->IsLaidOut() && y->IsLaidOut();
}

bool CPeaksGraph::PixelToData(plat::Point p, double& x, double& y) const {
  if (!HasAxes()) return false;
  const CAxisGraphView* xa = FindXAxis();
  const CAxisGraphView* ya = FindYAxis();
  x = xa->FromDisplay(xa->PixelToValue(p.x));
  y = ya->FromDisplay(ya->PixelToValue(p.y));
  return true;
}

bool CPeaksGraph::DataToPixel(double x, double y, int& px, int& py) const {
  if (!HasAxes()) return false;
  const CAxisGraphView* xa = FindXAxis();
  const CAxisGraphView* ya = FindYAxis();
  px = xa->ValueToPixel(xa->ToDisplay(x));
  py = ya->ValueToPixel(ya->ToDisplay(y));
  return true;
}

int CPeaksGraph::GetExperimentTypeCode() const { return owner_.IsCurrentExperimentType14() ? 14 : 0; }

int CPeaksGraph::GetPreparedType() const {
  auto prep = owner_.GetPreparedData();
  return prep ? prep->GetExperimentType(owner_.GetCurrentExperimentIndex()) : 0;
}

bool CPeaksGraph::IsTimeAxis() const { return owner_.IsTimeAxis(); }

bool CPeaksGraph::UsesInvalidCalibration() const {
  auto prep = owner_.GetPreparedData();
  return prep && prep->UsesInvalidCalibration(owner_.GetCurrentExperimentIndex());
}

SPeakGraphSeries CPeaksGraph::GetSeries() const {
  SPeakGraphSeries s;
  auto prep = owner_.GetPreparedData();
  if (!prep) return s;
  const size_t i = owner_.GetCurrentExperimentIndex();
  auto t = prep->GetTimeColumn(i), sig = prep->GetSignalColumn(i), temp = prep->GetTemperatureColumn(i);
  if (t) s.times = &t->GetNumbers();
  if (sig) s.signal = &sig->GetNumbers();
  s.x = IsTimeAxis() ? s.times : temp ? &temp->GetNumbers() : nullptr;
  s.segmentEnds = &prep->GetSegmentEnds(i);
  return s;
}

// ---- the editor ------------------------------------------------------------

void CPeaksGraph::BaseButtonDown(unsigned flags, plat::Point p) {
  CReportGraphWin::OnMouseDown(plat::MouseButton::Left, p, flags);
}

void CPeaksGraph::BaseRightButtonUp(unsigned flags, plat::Point p) {
  CReportGraphWin::OnMouseUp(plat::MouseButton::Right, p, flags);
}

void CPeaksGraph::BaseMouseMove(unsigned flags, plat::Point p) { CReportGraphWin::OnMouseMove(p, flags); }

void CPeaksGraph::ShowStatus(unsigned id) {
  if (HasKeyboardFocus()) owner_.ShowStatusText(CStr(id));
}

bool CPeaksGraph::HasSubEditor() const { return owner_.GetSubEditor() != nullptr; }

void CPeaksGraph::AfterGraphEdit() {
  if (CPeakEditorPanel* panel = owner_.GetSubEditor()) panel->AfterGraphEdit();
}

void CPeaksGraph::RefreshEditor() { owner_.Refresh(); }

void CPeaksGraph::EnableSnapButton(bool on) { owner_.EnableSnapButton(on); }

// While the axes are hidden nothing on the graph can be edited: the panel's
// controls go grey, each remembering whether it was enabled, and come back
// as they were with the axes.
void CPeaksGraph::DisableControlsRemembering() {
  if (CPeakEditorPanel* panel = owner_.GetSubEditor()) panel->DisableAllRemembering();
}

void CPeaksGraph::RestoreControls() {
  if (CPeakEditorPanel* panel = owner_.GetSubEditor()) panel->RestoreEnabled();
}

bool CPeaksGraph::IsEditingAllowed() const { return owner_.IsEditingAllowed(); }

bool CPeaksGraph::IsDeleteEnabled() const { return owner_.IsDeleteEnabled(); }

bool CPeaksGraph::IsFitView() const { return owner_.IsFitView(); }

void CPeaksGraph::SetEditedMarkIndex(int index) { owner_.SetEditedMarkIndex(index); }

int CPeaksGraph::GetSelectedRow() const {
  CPeakTableListCtrl* list = owner_.GetActiveList();
  return list ? list->GetSelectedRow() : -1;
}

int CPeaksGraph::GetRowCount() const {
  CPeakTableListCtrl* list = owner_.GetActiveList();
  return list ? list->GetRowCount() : 0;
}

int CPeaksGraph::GetRecordCount() const { return static_cast<int>(owner_.GetCurrentPeakRecords().size()); }

void CPeaksGraph::SelectRow(int row) {
  if (CPeakTableListCtrl* list = owner_.GetActiveList()) list->Select(row);
}

void CPeaksGraph::AutoscaleAll() {
  Autoscale();
  InvalidateGraph();
}

void CPeaksGraph::ToggleHidePeakMarks() {
  if (CPeakEditorPanel* panel = owner_.GetSubEditor())
    if (auto data = owner_.GetEditorData()) panel->SetHidePeakMarks(!data->IsPeaksOff());
}

void CPeaksGraph::ToggleXAxis() {
  if (CPeakEditorPanel* panel = owner_.GetSubEditor()) {
    const int t = GetPreparedType();
    panel->SetXAxis(IsTimeAxis() && t != 6 && t != 11 ? 1 : 0);
  }
}

uint32_t CPeaksGraph::TickMs() const { return static_cast<uint32_t>(plat::MonotonicMs()); }

void CPeaksGraph::ShowContextMenu(unsigned flags, int x, int y) {
  const bool before = HasAxes();
  const std::weak_ptr<bool> alive = AliveToken();
  CReportGraphWin::ShowContextMenu(flags, x, y);
  if (alive.expired()) return;  // a dialog of the menu outlived the window
  controller_->AfterContextCommand(before, HasAxes());
}

// ---- events ------------------------------------------------------------------

void CPeaksGraph::OnMouseDown(plat::MouseButton button, plat::Point p, unsigned keys) {
  if (button == plat::MouseButton::Left)
    controller_->LButtonDown(keys, p);
  else
    CReportGraphWin::OnMouseDown(button, p, keys);
}

void CPeaksGraph::OnMouseUp(plat::MouseButton button, plat::Point p, unsigned keys) {
  if (button != plat::MouseButton::Right) {
    CReportGraphWin::OnMouseUp(button, p, keys);
    return;
  }
  // Right clicks edit only while the experiment's series are whole.
  const SPeakGraphSeries s = GetSeries();
  const bool ready = s.times && s.signal && s.x && !s.times->empty() && s.times->size() == s.signal->size() &&
                     s.x->size() == s.times->size();
  if (ready)
    controller_->RButtonUp(keys, p, true);
  else
    CReportGraphWin::OnMouseUp(button, p, keys);
}

void CPeaksGraph::OnDoubleClick(plat::MouseButton button, plat::Point p, unsigned keys) {
  if (button == plat::MouseButton::Left) controller_->LButtonDblClk(keys, p);
}

void CPeaksGraph::OnMouseMove(plat::Point p, unsigned keys) { controller_->MouseMove(keys, p); }


bool CPeaksGraph::OnKey(int virtualKey, unsigned keys) {
  if (!(keys & (plat::MK_CONTROL | plat::MK_ALT))) {
    int code = virtualKey == kPeriodKey ? 46 : virtualKey;
    if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
    if (controller_->KeyDown(code)) return true;
  }
  return CReportGraphWin::OnKey(virtualKey, keys);
}

// ---- drawing ---------------------------------------------------------------------

void CPeaksGraph::OnPaint(plat::DrawContext& dc, const plat::Rect& dirty) {
  CReportGraphWin::OnPaint(dc, dirty);
  auto data = owner_.GetEditorData();
  if (!data || data->IsPeaksOff() || !HasAxes()) return;
  int selected = GetSelectedRow();
  int excluded = -1;
  // The segment being dragged is drawn green, its row unselected.
  if (controller_->IsDoubleClickMode() && (controller_->StateId() == 2 || controller_->StateId() == 3)) {
    excluded = Marks().ActiveMarkIndex();
    selected = -1;
  }
  DrawMarks(dc, selected, excluded, false, true);
  if (excluded >= 0) {
    const SPeakMark& m = Marks().At(excluded);
    DrawSegment(dc, *m.start, *m.end, kSelected, true);
    for (size_t j = 0; j < m.apexes.size(); ++j)
      DrawApex(dc, m.apexes[j], kSelected, GetApexLabel(Marks().RowOf(excluded, static_cast<int>(j)), static_cast<int>(j)));
  }
}

void CPeaksGraph::DrawMarks(plat::DrawContext& dc, int selectedRow, int excluded, bool allGreen, bool dropLines) {
  const SPeakGraphSeries s = GetSeries();
  const bool type14 = GetExperimentTypeCode() == 14;
  int row = 0;
  for (int i = 0; i < Marks().Count(); ++i) {
    const SPeakMark& m = Marks().At(i);
    const int n = static_cast<int>(m.apexes.size());
    if (i == excluded) {
      row += n;
      continue;
    }
    const bool selected = selectedRow >= row && selectedRow < row + n;
    // Drop lines in the integrated view, on either x axis: the signal at the
    // time limits when set, else at the end points' x on the axis shown.
    if (dropLines && !owner_.IsFitView() && !type14 && s.signal && s.x && !s.x->empty() &&
        (!m.timeLimits || (s.times && !s.times->empty()))) {
      const double v0 = m.timeLimits ? LookUpNearest(m.timeLimits->first, *s.signal, *s.times)
                                     : LookUpNearest(m.start->x, *s.signal, *s.x);
      const double v1 = m.timeLimits ? LookUpNearest(m.timeLimits->second, *s.signal, *s.times)
                                     : LookUpNearest(m.end->x, *s.signal, *s.x);
      const plat::Color c = selected ? kSelectedDropLine : kDropLine;
      DrawSegment(dc, *m.start, SPeakPoint{m.start->x, v0}, c, false);
      DrawSegment(dc, *m.end, SPeakPoint{m.end->x, v1}, c, false);
    }
    for (int j = 0; j < n; ++j)
      DrawApex(dc, m.apexes[static_cast<size_t>(j)], allGreen || row + j == selectedRow ? kSelected : 0x000000,
               GetApexLabel(row + j, j));
    DrawSegment(dc, *m.start, *m.end, selected ? kSelected : 0x000000, true);
    row += n;
  }
}

void CPeaksGraph::DrawSegment(plat::DrawContext& dc, SPeakPoint a, SPeakPoint b, plat::Color colour, bool circles) {
  const plat::Rect plot = GetPlotRect();
  const bool type14 = GetExperimentTypeCode() == 14;
  dc.SetPen(plat::Pen{plat::PenStyle::Solid, type14 ? 2 : 1, colour});
  dc.SetBrush(plat::Brush::NullBrush());
  int ax = 0, ay = 0, bx = 0, by = 0;
  if (!DataToPixel(a.x, a.y, ax, ay) || !DataToPixel(b.x, b.y, bx, by)) return;
  if (type14) {
    // Limits of these runs are instants: full-height lines at both ends.
    for (int x : {ax, bx})
      if (x >= plot.left && x <= plot.right) {
        dc.MoveTo(x, plot.top);
        dc.LineTo(x, plot.bottom);
      }
    return;
  }
  // The part of the segment inside the plot (parametric clipping).
  double t0 = 0.0, t1 = 1.0;
  const double dx = bx - ax, dy = by - ay;
  auto clip = [&](double p, double q) {
    if (p == 0.0) return q >= 0.0;
    const double r = q / p;
    if (p < 0.0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  if (!clip(-dx, ax - plot.left) || !clip(dx, plot.right - ax) || !clip(-dy, ay - plot.top) ||
      !clip(dy, plot.bottom - ay) || t0 > t1)
    return;
  const int x0 = static_cast<int>(std::floor(ax + t0 * dx + 0.5)), y0 = static_cast<int>(std::floor(ay + t0 * dy + 0.5));
  const int x1 = static_cast<int>(std::floor(ax + t1 * dx + 0.5)), y1 = static_cast<int>(std::floor(ay + t1 * dy + 0.5));
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
  if (!circles) return;
  if (t0 == 0.0) dc.Ellipse({x0 - kEndCircle, y0 - kEndCircle, x0 + kEndCircle, y0 + kEndCircle});
  if (t1 == 1.0) dc.Ellipse({x1 - kEndCircle, y1 - kEndCircle, x1 + kEndCircle, y1 + kEndCircle});
}

void CPeaksGraph::DrawApex(plat::DrawContext& dc, SPeakPoint p, plat::Color colour, const CStr& label) {
  const plat::Rect plot = GetPlotRect();
  int x = 0, y = 0;
  if (!DataToPixel(p.x, p.y, x, y)) return;
  const bool type14 = GetExperimentTypeCode() == 14;
  if (type14) y = (plot.top + plot.bottom) / 2;
  if (x < plot.left || x > plot.right || y < plot.top || y > plot.bottom) return;
  dc.SetPen(plat::Pen{plat::PenStyle::Solid, 1, colour});
  dc.SetBrush(plat::Brush::NullBrush());
  if (!type14) dc.Ellipse({x - kEndCircle, y - kEndCircle, x + kEndCircle, y + kEndCircle});
  CSelectReportFont font(8, dc);
  dc.SetTextColor(colour);
  dc.SetBkMode(plat::BkMode::Transparent);
  const int half = dc.GetTextExtent(u"A").cx / 2;
  const unsigned align = dc.SetTextAlign(plat::TA_RIGHT | plat::TA_BOTTOM);
  dc.TextOut(x - half, y - half, label.Std());
  dc.SetTextAlign(align);
}
