#include "chemi/dynamic/peakedit/PeakMarkList.h"

#include <algorithm>

#include "chemi/dynamic/FlowChemQuantities.h"

SPeakMark SPeakMark::DeepCopy() const {
  SPeakMark m;
  *m.start = *start;
  *m.end = *end;
  m.apexes = apexes;
  m.timeLimits = timeLimits;
  return m;
}

void CPeakMarkList::Clear() {
  marks_.clear();
  active_.reset();
}

void CPeakMarkList::ClearAndSetFlag(bool flag) {
  Clear();
  flag_ = flag;
}

double CPeakMarkList::ToShown(double y) const { return flag_ ? FlowRateChemLFmt().units.ToDisplay(y) : y; }

double CPeakMarkList::FromShown(double y) const { return flag_ ? FlowRateChemLFmt().units.FromDisplay(y) : y; }

void CPeakMarkList::AddMark(std::shared_ptr<SPeakPoint> start, std::shared_ptr<SPeakPoint> end,
                            const std::vector<SPeakPoint>& apexes) {
  SPeakMark m;
  m.start = start ? std::move(start) : std::make_shared<SPeakPoint>();
  m.end = end ? std::move(end) : std::make_shared<SPeakPoint>();
  m.apexes = apexes;
  if (flag_) {
    m.start->y = ToShown(m.start->y);
    m.end->y = ToShown(m.end->y);
    for (SPeakPoint& a : m.apexes) a.y = ToShown(a.y);
  }
  marks_.push_back(std::move(m));
}

void CPeakMarkList::AddMark(SPeakPoint start, SPeakPoint end, const std::vector<SPeakPoint>& apexes) {
  AddMark(std::make_shared<SPeakPoint>(start), std::make_shared<SPeakPoint>(end), apexes);
}

void CPeakMarkList::AddApex(double x, double y, int mark) {
  if (Valid(mark)) At(mark).apexes.push_back({x, ToShown(y)});
}

void CPeakMarkList::ClearApexes(int mark) {
  if (Valid(mark)) At(mark).apexes.clear();
}

void CPeakMarkList::RemoveMark(int mark) {
  if (!Valid(mark)) return;
  const SPeakMark& m = At(mark);
  if (active_ && (active_ == m.start || active_ == m.end)) active_.reset();
  marks_.erase(marks_.begin() + mark);
}

void CPeakMarkList::RemoveApex(int mark, int apex) {
  if (!Valid(mark)) return;
  auto& a = At(mark).apexes;
  if (apex >= 0 && apex < static_cast<int>(a.size())) a.erase(a.begin() + apex);
}

void CPeakMarkList::SetTimeLimits(double start, double stop) {
  if (!marks_.empty()) marks_.back().timeLimits = std::make_pair(start, stop);
}

int CPeakMarkList::ActiveMarkIndex() const {
  if (!active_) return -1;
  for (int i = 0; i < Count(); ++i)
    if (At(i).start == active_ || At(i).end == active_) return i;
  return -1;
}

void CPeakMarkList::SortMarks(bool byApex) {
  if (byApex && std::any_of(marks_.begin(), marks_.end(), [](const SPeakMark& m) { return m.apexes.empty(); })) return;
  std::stable_sort(marks_.begin(), marks_.end(), [byApex](const SPeakMark& a, const SPeakMark& b) {
    return byApex ? a.apexes.front().x < b.apexes.front().x : a.start->x < b.start->x;
  });
}

SPeakRecord CPeakMarkList::MarkToPeak(int mark, double scale, double offset) const {
  SPeakRecord r;
  if (!Valid(mark)) return r;
  const SPeakMark& m = At(mark);
  r.startTime = m.start->x;
  r.endTime = m.end->x;
  const double one = flag_ ? FlowRateChemLFmt().units.ToDisplay(1.0) : 1.0;
  const double d = one != 0.0 ? one : 1.0;
  r.baselineStart = (m.start->y / d + offset) * scale;
  r.baselineEnd = (m.end->y / d + offset) * scale;
  return r;
}

void CPeakMarkList::ScaleLevels(double a, double b) {
  const double shownB = flag_ ? FlowRateChemLFmt().units.ToDisplay(b) : b;
  for (SPeakMark& m : marks_) {
    m.start->y = a * m.start->y + shownB;
    m.end->y = a * m.end->y + shownB;
    for (SPeakPoint& p : m.apexes) p.y = a * p.y + shownB;
  }
}

int CPeakMarkList::RowOf(int mark, int apex) const {
  int row = 0;
  for (int i = 0; i < mark && i < Count(); ++i) row += static_cast<int>(At(i).apexes.size());
  return row + apex;
}
