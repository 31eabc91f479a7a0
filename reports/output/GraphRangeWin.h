// The graph windows with which a user chooses the points a calculation
// uses: a selected x range whose two ends are dragged (and single points
// toggled with Ctrl-click), a selected y range, and movable vertical markers.
// Every change goes to the owner through the notify interfaces, once per
// mouse move while dragging (final false) and once on release (final true);
// the range always arrives ordered, minimum first. Values are kept in the
// axis's stored units.
#pragma once
#include <cstdint>
#include <vector>

#include "reports/output/ReportGraphWin.h"

// One 16-bit flag per point of the graph's first curve, 1 = excluded.
using CShortArray = std::vector<uint16_t>;

class CReportGraphRangeWinNotify {
 public:
  virtual ~CReportGraphRangeWinNotify() = default;
  virtual void OnRangeChanged(int graphIndex, bool final, double minimum, double maximum) {}
  virtual void OnPointsToggled(int index, const CShortArray& excluded) {}
  virtual void OnRangeAndPointsChanged(int index, bool final, double minimum, double maximum,
                                       const CShortArray& excluded) {}
};

class CReportGraphPointWinNotify {
 public:
  virtual ~CReportGraphPointWinNotify() = default;
  virtual void OnPointMoved(int index, bool final, double x) {}
};

// Drag states of the range windows.
enum : int {
  kRangeIdle = 0, kRangeOverLow = 1, kRangeOverHigh = 2, kRangeDragLow = 3, kRangeDragHigh = 4, kRangeSweep = 5
};

class CReportGraphRangeWin : public CReportGraphWin {
 public:
  void SetRange(double low, double high);
  void SetRangeAndOwner(double low, double high, CReportGraphRangeWinNotify* owner, int graphIndex);
  void SetSelection(double low, double high, const CShortArray& excluded, CReportGraphRangeWinNotify* listener,
                    int index);
  void SetExcludedPoints(const CShortArray& excluded, CReportGraphRangeWinNotify* listener, int index);
  void EnableRangeDrag(bool on) { rangeDrag_ = on; }
  void EnablePointToggle(bool on) { pointToggle_ = on; }

  double GetLow() const { return low_; }
  double GetHigh() const { return high_; }
  const CShortArray& GetExcluded() const { return excluded_; }
  int GetDragState() const { return state_; }
  // 1 low end, 2 high end, 0 none grabbed at (x, y).
  int HitTest(int x, int y) const;

  void Draw(plat::DrawContext& dc) override;
  bool GetSelectionRange(CAxisGraphView* axis, double& low, double& high) override;

 protected:
  void OnMouseDown(plat::MouseButton button, plat::Point p, unsigned keys) override;
  void OnMouseUp(plat::MouseButton button, plat::Point p, unsigned keys) override;
  void OnMouseMove(plat::Point p, unsigned keys) override;

 private:
  void Notify(bool final);
  void TogglePoint(plat::Point p);
  bool Active() const;
  // An end's pixel on the x axis; inside: in the axis's shown range.
  int EndPixel(double v, bool& inside) const;

  double low_ = 0, high_ = 0;
  CShortArray excluded_;
  int graphIndex_ = 0;
  CReportGraphRangeWinNotify* owner_ = nullptr;
  int pointsIndex_ = 0;
  CReportGraphRangeWinNotify* points_ = nullptr;
  int selectionIndex_ = 0;
  CReportGraphRangeWinNotify* selection_ = nullptr;
  int state_ = kRangeIdle;
  bool rangeDrag_ = true;
  bool pointToggle_ = true;
  plat::Point cursor_{-1000, -1000};
};

class CReportGraphYRangeWin : public CReportGraphWin {
 public:
  void SetRangeAndOwner(double low, double high, CReportGraphRangeWinNotify* owner, int graphIndex);
  // Sweeping on: a drag that starts in the plot away from both ends spans a
  // new range from where it started to where it is let go; with Shift held
  // it draws the zoom rectangle instead, and a click still sets the
  // crosshair. Off (the default): only the ends are dragged.
  void EnableRangeSweep(bool on) { sweep_ = on; }
  double GetLow() const { return low_; }
  double GetHigh() const { return high_; }
  int GetDragState() const { return state_; }
  int HitTest(int x, int y) const;

  void Draw(plat::DrawContext& dc) override;
  bool GetSelectionRange(CAxisGraphView* axis, double& low, double& high) override;

 protected:
  void OnMouseDown(plat::MouseButton button, plat::Point p, unsigned keys) override;
  void OnMouseUp(plat::MouseButton button, plat::Point p, unsigned keys) override;
  void OnMouseMove(plat::Point p, unsigned keys) override;

 private:
  void Notify(bool final);
  int EndPixel(double v, bool& inside) const;

  double low_ = 0, high_ = 0;
  int graphIndex_ = 0;
  CReportGraphRangeWinNotify* owner_ = nullptr;
  int state_ = kRangeIdle;
  bool sweep_ = false;
  // A sweep under way: the pixel row it started at, and whether the mouse
  // has gone far enough from it to be a drag rather than a click.
  int sweepFrom_ = 0;
  bool swept_ = false;
};

// Converts a stored value of the axis to its pixel; inside tells whether it
// lies in the axis's shown range (a log axis refuses values <= 0).
int GraphValueToPixel(const CAxisGraphView& axis, double stored, bool& inside);
// The stored value at a pixel of the axis.
double GraphPixelToValue(const CAxisGraphView& axis, int pixel);
// Draws the part of the segment inside the plot rectangle (inclusive);
// nothing when no part is.
void DrawClippedSegment(plat::DrawContext& dc, const plat::Rect& plot, double x0, double y0, double x1, double y1);
