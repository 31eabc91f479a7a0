#include "chemi/dynamic/peakedit/PeakGraphController.h"

#include <algorithm>
#include <cmath>

#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/peakedit/PeakLimits.h"
#include "chemi/dynamic/PeakFinding.h"

namespace {

constexpr double kSameX = 2.220446049250313e-16;

// Whole-pixel position of a data point; false without axes.
bool PixelOf(const CPeakGraphHost& h, const SPeakPoint& q, int& px, int& py) { return h.DataToPixel(q.x, q.y, px, py); }

bool TypeIsPlateau(int t) { return t == 6 || t == 11; }

}  // namespace

// ---- CMouseState --------------------------------------------------------

void CMouseState::OnButtonDown(unsigned flags, plat::Point p) { c_.Host().BaseButtonDown(flags, p); }

bool CMouseState::OnRightButtonUp(unsigned flags, plat::Point p) {
  c_.Host().ShowCrosshair(0, true, p);
  c_.Host().ShowCrosshair(1, false, p);
  c_.Host().BaseRightButtonUp(flags, p);
  return true;
}

bool CMouseState::OnDoubleClick(unsigned flags, plat::Point p) {
  c_.Host().DefaultDoubleClick(flags, p);
  return false;
}

void CMouseState::OnMouseMove(unsigned flags, plat::Point p) { c_.Host().BaseMouseMove(flags, p); }

// ---- CNormalState -------------------------------------------------------

void CNormalState::OnMouseMove(unsigned flags, plat::Point p) {
  CPeakGraphHost& h = c_.Host();
  h.BaseMouseMove(flags, p);
  auto hit = c_.Marks().SetActivePoint(c_.HitLimitPoint(p));
  if (hit) {
    c_.SetStatus(CPeakGraphHost::IDS_STATUS_ON_LIMIT);
    h.SetGraphCursor(plat::CursorShape::Cross);
    c_.Transition(false);
    return;
  }
  if (c_.HitApex(p).first >= 0) {
    c_.SetStatus(CPeakGraphHost::IDS_STATUS_ON_APEX);
    h.SetGraphCursor(plat::CursorShape::Cross);
  } else if (c_.IsInsidePeak(p)) {
    c_.SetStatus(CPeakGraphHost::IDS_STATUS_INSIDE_PEAK);
  } else {
    c_.SetStatus(CPeakGraphHost::IDS_STATUS_IDLE);
    h.SetGraphCursor(plat::CursorShape::Arrow);
  }
}

void CNormalState::OnButtonDown(unsigned flags, plat::Point p) {
  CPeakGraphHost& h = c_.Host();
  if (h.HasSubEditor()) {
    const auto apex = c_.HitApex(p);
    if (apex.first >= 0) {
      h.SelectRow(c_.Marks().RowOf(apex.first, apex.second));
      h.RefreshEditor();
    } else if (!c_.Marks().SetActivePoint(c_.HitLimitPoint(p))) {
      h.AfterGraphEdit();
    }
  }
  h.BaseButtonDown(flags, p);
}

bool CNormalState::OnDoubleClick(unsigned flags, plat::Point p) {
  CPeakGraphHost& h = c_.Host();
  if (c_.IsInsidePeak(p)) {
    // The graph acts at the double-clicked point (the handler reset the
    // press point to the window's corner, where nothing could be added).
    c_.SetPressPoint(p);
    h.OnDoubleClickInPeak();
    return false;
  }
  if (c_.HitApex(p).first >= 0) {
    h.DefaultDoubleClick(flags, p);
    return false;
  }
  h.SelectRow(-1);
  double x = 0, y = 0;
  if (!h.HasAxes() || !h.PixelToData(p, x, y)) return false;
  const SPeakGraphSeries s = h.GetSeries();
  if (!s.x || s.x->empty()) return false;
  double lo = s.x->front(), hi = s.x->front();
  for (double v : *s.x) lo = std::min(lo, v), hi = std::max(hi, v);
  if (x < lo || x > hi) return false;
  if (h.UsesInvalidCalibration()) {
    const double one = FlowRateChemLFmt().units.ToDisplay(1.0);
    if (one != 0.0) y /= one;
  }
  // Both ends at the click; the end follows the pointer from here on.
  c_.Marks().AddMark(SPeakPoint{x, y}, SPeakPoint{x, y}, {});
  c_.Marks().SetActivePoint(c_.Marks().At(c_.Marks().Count() - 1).end);
  h.RedrawMarks();
  c_.SetStatus(CPeakGraphHost::IDS_STATUS_DRAGGING);
  c_.Transition(true);
  return true;
}

// ---- CEditState ---------------------------------------------------------

void CEditState::OnMouseMove(unsigned flags, plat::Point p) {
  if (!c_.Marks().SetActivePoint(c_.HitLimitPoint(p))) {
    c_.Host().SetGraphCursor(plat::CursorShape::Arrow);
    c_.Transition(false);
  }
}

void CEditState::OnButtonDown(unsigned flags, plat::Point p) {
  c_.SetPressPoint(p);
  c_.Host().EnableSnapButton(true);
  c_.Host().BaseButtonDown(flags, p);
}

bool CEditState::OnDoubleClick(unsigned flags, plat::Point p) {
  double x = 0, y = 0;
  if (c_.Host().HasAxes() && c_.Host().PixelToData(p, x, y)) c_.Marks().SavePosition(x, y);
  c_.SetStatus(CPeakGraphHost::IDS_STATUS_DRAGGING);
  c_.Transition(true);
  return true;
}

// ---- CBLEditState -------------------------------------------------------

CBLEditState::CBLEditState(CPeakGraphController& c) : CMouseState(c), watch_(c.Host()) {}

void CBLEditState::FollowPointer(plat::Point p) {
  if (watch_.IsStopped()) watch_.Start();
  // A move that arrives with the double click would jerk the point away.
  if (watch_.Elapsed() < CPeakGraphController::kMoveDelayMs) return;
  CPeakGraphHost& h = c_.Host();
  double x = 0, y = 0;
  const auto& active = c_.Marks().GetActivePoint();
  if (h.HasAxes() && active && h.PixelToData(p, x, y)) {
    active->x = x;
    active->y = y;
    h.RedrawMarks();
  } else {
    c_.Transition(false);
  }
}

void CBLEditState::OnMouseMove(unsigned flags, plat::Point p) { FollowPointer(p); }

void CBLEditState::OnButtonDown(unsigned flags, plat::Point p) {
  CPeakGraphHost& h = c_.Host();
  watch_.Stop();
  c_.SnapActiveMark();
  c_.SetPressPoint(p);
  if (!h.CommitEditedMark()) {
    if (const auto& active = c_.Marks().GetActivePoint()) {
      const SPeakPoint saved = c_.Marks().GetSavedPosition();
      active->x = saved.x;
      active->y = saved.y;
    }
    c_.SnapActiveMark();
    h.CommitEditedMark();
  }
  h.RefreshEditor();
  h.SetGraphCursor(plat::CursorShape::Arrow);
  c_.Transition(false);
  h.EnableSnapButton(true);
}

// ---- CBLMoveState -------------------------------------------------------

void CBLMoveState::OnButtonDown(unsigned flags, plat::Point p) {
  CPeakGraphHost& h = c_.Host();
  watch_.Stop();
  c_.SnapActiveMark();
  const bool r = h.CommitNewMark();
  if (r) c_.SetPressPoint(p);
  h.RefreshEditor();
  c_.Transition(false);
  h.EnableSnapButton(r);
}

bool CBLMoveState::OnRightButtonUp(unsigned flags, plat::Point p) {
  watch_.Stop();
  if (c_.Marks().Empty()) {
    CMouseState::OnRightButtonUp(flags, p);
  } else {
    // The segment being drawn is dropped.
    c_.Marks().RemoveMark(c_.Marks().ActiveMarkIndex());
    c_.Host().RedrawMarks();
  }
  c_.Transition(false);
  return false;
}

// ---- CPeakGraphController -----------------------------------------------

CPeakGraphController::CPeakGraphController(CPeakGraphHost& host, bool convertToFlowUnit)
    : host_(host), marks_(convertToFlowUnit) {
  auto normal = std::make_shared<CNormalState>(*this);
  auto edit = std::make_shared<CEditState>(*this);
  auto blEdit = std::make_shared<CBLEditState>(*this);
  auto blMove = std::make_shared<CBLMoveState>(*this);
  auto inert = std::make_shared<CMouseState>(*this);
  table_[0] = {edit, blMove};
  table_[1] = {normal, blEdit};
  table_[2] = {normal, normal};
  table_[3] = {normal, normal};
  table_[4] = {inert, normal};
  current_ = table_[4][1];
}

void CPeakGraphController::Transition(bool second) {
  const int id = current_->GetId();
  const size_t row = id >= 0 && id <= 4 ? static_cast<size_t>(id) : 4;
  current_ = table_[row][second ? 1 : 0];
}

void CPeakGraphController::SetPressPoint(plat::Point p) {
  double x = 0, y = 0;
  if (host_.HasAxes() && host_.PixelToData(p, x, y))
    press_ = {x, y};
  else
    press_ = {0, 0};
}

void CPeakGraphController::ResetState() { current_ = table_[4][host_.IsEditingAllowed() ? 1 : 0]; }

void CPeakGraphController::ResetMarks() {
  marks_.Clear();
  ResetState();
}

std::shared_ptr<SPeakPoint> CPeakGraphController::HitLimitPoint(plat::Point p) const {
  if (!host_.HasAxes()) return nullptr;
  const bool horizontal = host_.GetExperimentTypeCode() == 14;
  for (const SPeakMark& m : marks_.Marks())
    for (const auto& q : {m.start, m.end}) {
      int px = 0, py = 0;
      if (!PixelOf(host_, *q, px, py)) return nullptr;
      const double dx = px - p.x, dy = py - p.y;
      const double d = horizontal ? std::fabs(dx) : std::sqrt(dx * dx + dy * dy);
      if (d < kHitRadius) return q;
    }
  return nullptr;
}

std::pair<int, int> CPeakGraphController::HitApex(plat::Point p) const {
  if (!host_.HasAxes()) return {-1, -1};
  for (int i = 0; i < marks_.Count(); ++i) {
    const auto& apexes = marks_.At(i).apexes;
    for (size_t j = 0; j < apexes.size(); ++j) {
      int px = 0, py = 0;
      if (!PixelOf(host_, apexes[j], px, py)) return {-1, -1};
      const double dx = px - p.x, dy = py - p.y;
      if (std::sqrt(dx * dx + dy * dy) < kHitRadius) return {i, static_cast<int>(j)};
    }
  }
  return {-1, -1};
}

bool CPeakGraphController::IsInsidePeak(plat::Point p) const {
  double x = 0, y = 0;
  if (marks_.Empty() || !host_.HasAxes() || !host_.PixelToData(p, x, y)) return false;
  for (const SPeakMark& m : marks_.Marks()) {
    const double a = std::min(m.start->x, m.end->x), b = std::max(m.start->x, m.end->x);
    if (a < x && x < b) return true;
  }
  return false;
}

void CPeakGraphController::SnapActiveMark() {
  const SPeakGraphSeries s = host_.GetSeries();
  const auto& active = marks_.GetActivePoint();
  if (!s.x || s.x->empty() || !active) return;
  const double first = s.x->front(), last = s.x->back();
  active->x = std::clamp(active->x, std::min(first, last), std::max(first, last));
  const int i = marks_.ActiveMarkIndex();
  if (i < 0) return;
  SPeakMark& m = marks_.At(i);
  if (m.start->x > m.end->x) std::swap(m.start, m.end);
  if (!TypeIsPlateau(host_.GetPreparedType()) && s.times && s.signal) {
    static const std::vector<uint32_t> none;
    SPeakRecord r;
    r.startTime = m.start->x;
    r.endTime = m.end->x;
    SnapPeakToSegment(r, *s.signal, *s.times, s.segmentEnds ? *s.segmentEnds : none, false);
    m.start->x = r.startTime;
    m.end->x = r.endTime;
  }
  if (std::fabs(m.start->x - m.end->x) <= kSameX) {
    if (m.end->x + kOneMsInMinutes < last)
      m.end->x += kOneMsInMinutes;
    else if (m.start->x - kOneMsInMinutes > first)
      m.start->x -= kOneMsInMinutes;
    else
      m.start->x = first, m.end->x = last;
  }
}

void CPeakGraphController::SnapPressPointToSignal() {
  int px = 0, py = 0;
  if (host_.IsTimeAxis() && host_.HasAxes() && host_.DataToPixel(press_.x, press_.y, px, py)) {
    if (auto hit = HitLimitPoint({px, py})) {
      marks_.SetActivePoint(hit);
      const SPeakGraphSeries s = host_.GetSeries();
      if (s.times && s.signal && !s.times->empty()) hit->y = LookUpNearest(hit->x, *s.signal, *s.times);
      host_.CommitEditedMark();
    }
  }
  press_ = {0, 0};
  host_.EnableSnapButton(false);
}

void CPeakGraphController::EndDoubleClickMode() {
  doubleClick_ = false;
  host_.RefreshEditor();
}

void CPeakGraphController::LButtonDown(unsigned flags, plat::Point p) {
  if (doubleClick_) EndDoubleClickMode();
  SetPressPoint({0, 0});
  current_->OnButtonDown(flags, p);
}

void CPeakGraphController::LButtonDblClk(unsigned flags, plat::Point p) {
  doubleClick_ = true;
  SetPressPoint({0, 0});
  // Keep the state alive across the call: a transition replaces it.
  std::shared_ptr<CMouseState> s = current_;
  doubleClick_ = s->OnDoubleClick(flags, p);
  if (doubleClick_ && host_.IsFitView()) {
    host_.SetEditedMarkIndex(marks_.ActiveMarkIndex());
    host_.RefreshEditor();
    host_.SetEditedMarkIndex(-1);
  }
}

void CPeakGraphController::MouseMove(unsigned flags, plat::Point p) {
  std::shared_ptr<CMouseState> s = current_;
  s->OnMouseMove(flags, p);
}

void CPeakGraphController::RButtonUp(unsigned flags, plat::Point p, bool seriesReady) {
  if (!seriesReady) return;
  host_.EnableSnapButton(false);
  SetPressPoint({0, 0});
  std::shared_ptr<CMouseState> s = current_;
  const bool r = s->OnRightButtonUp(flags, p);
  if (!(r && doubleClick_)) EndDoubleClickMode();
}

bool CPeakGraphController::KeyDown(int code) {
  if (!host_.HasAxes()) return false;
  host_.EnableSnapButton(false);
  const int n = host_.GetRowCount();
  const bool rows = host_.GetRecordCount() > 0 && n > 0;
  const int s = host_.GetListRow();
  switch (code) {
    case 27:
      if (rows) {
        host_.SelectRow(-1);
        host_.RefreshEditor();
      }
      return true;
    case 37:
    case 38:
    case 80:
      if (rows) {
        host_.SelectListRow(s <= 0 ? n - 1 : s - 1);
        host_.RefreshEditor();
      }
      return true;
    case 39:
    case 40:
    case 78:
      if (rows) {
        host_.SelectListRow(s < 0 ? 0 : (s + 1) % n);
        host_.RefreshEditor();
      }
      return true;
    case 46:
      if (host_.IsDeleteEnabled()) {
        host_.DeleteSelectedPeak();
        host_.RefreshEditor();
      }
      return true;
    case 65:
      host_.AutoscaleAll();
      return true;
    case 67:
      host_.CopyDataAsText();
      return true;
    case 70:
      host_.CopyAsPicture();
      return true;
    case 79:
      host_.ToggleHidePeakMarks();
      ResetState();
      host_.SelectRow(-1);
      host_.RedrawMarks();
      host_.RefreshEditor();
      return true;
    case 84:
      host_.ToggleXAxis();
      return true;
    default:
      return false;
  }
}

void CPeakGraphController::AfterContextCommand(bool axesBefore, bool axesNow) {
  if (axesBefore && !axesNow) {
    if (!parked_) {
      parked_ = current_;
      current_ = table_[4][0];
    }
    host_.DisableControlsRemembering();
  } else if (!axesBefore && axesNow) {
    if (parked_) current_ = parked_;
    parked_.reset();
    host_.RestoreControls();
  }
}
