// SPeakMark and CPeakMarkList: the baseline marks a peaks graph draws over
// the signal and the mouse edits. A mark is a straight segment between two
// end points with its apexes (one list row each); the end points are shared
// so that the point being dragged can be held while it moves. With the
// calibration-display flag the levels given in are converted to the user's
// flow-rate unit and converted back when a mark becomes a peak record.
#pragma once
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "models/PeakGenerator.h"

struct SPeakPoint {
  double x = 0.0;
  double y = 0.0;
};

struct SPeakMark {
  std::shared_ptr<SPeakPoint> start = std::make_shared<SPeakPoint>();
  std::shared_ptr<SPeakPoint> end = std::make_shared<SPeakPoint>();
  std::vector<SPeakPoint> apexes;
  // Start and stop time (minutes) when the x axis does not show time.
  std::optional<std::pair<double, double>> timeLimits;

  // A copy with points of its own (the rubber band keeps one).
  SPeakMark DeepCopy() const;
};

class CPeakMarkList {
 public:
  explicit CPeakMarkList(bool convertToFlowUnit = false) : flag_(convertToFlowUnit) {}

  void Clear();
  void ClearAndSetFlag(bool flag);
  bool UsesFlowUnit() const { return flag_; }

  void AddMark(std::shared_ptr<SPeakPoint> start, std::shared_ptr<SPeakPoint> end,
               const std::vector<SPeakPoint>& apexes);
  void AddMark(SPeakPoint start, SPeakPoint end, const std::vector<SPeakPoint>& apexes);
  void AddApex(double x, double y, int mark);
  void ClearApexes(int mark);
  void RemoveMark(int mark);
  void RemoveApex(int mark, int apex);
  void SetTimeLimits(double start, double stop);

  std::shared_ptr<SPeakPoint> SetActivePoint(std::shared_ptr<SPeakPoint> p) { return active_ = std::move(p); }
  const std::shared_ptr<SPeakPoint>& GetActivePoint() const { return active_; }
  int ActiveMarkIndex() const;
  void SavePosition(double x, double y) { saved_ = {x, y}; }
  SPeakPoint GetSavedPosition() const { return saved_; }

  // Ascending by the first apex's x (every mark then needs one) or by the
  // start x.
  void SortMarks(bool byApex);
  // The mark as a record: its x values as start and stop time, its levels
  // (offset added, then scaled) as the baselines; zeroed out of range.
  SPeakRecord MarkToPeak(int mark, double scale, double offset) const;
  // Every level becomes a·y + b (b in the flow-rate unit with the flag).
  void ScaleLevels(double a, double b);

  int Count() const { return static_cast<int>(marks_.size()); }
  bool Empty() const { return marks_.empty(); }
  SPeakMark& At(int i) { return marks_[static_cast<size_t>(i)]; }
  const SPeakMark& At(int i) const { return marks_[static_cast<size_t>(i)]; }
  const std::vector<SPeakMark>& Marks() const { return marks_; }
  // The list row of apex j of mark i.
  int RowOf(int mark, int apex) const;
  int ApexCount() const { return RowOf(Count(), 0); }

  // The flow-rate display value of y and back (identity without the flag).
  double ToShown(double y) const;
  double FromShown(double y) const;

 private:
  bool Valid(int i) const { return i >= 0 && i < Count(); }

  std::vector<SPeakMark> marks_;
  std::shared_ptr<SPeakPoint> active_;
  SPeakPoint saved_;
  bool flag_ = false;
};
