// CReportGraphPointWin: a graph window with vertical markers that the user
// moves along x. Each marker reports to its own listener, once per mouse
// move while dragged (final false) and once on release (final true).
#pragma once
#include <vector>

#include "reports/output/GraphRangeWin.h"

class CReportGraphPointWin : public CReportGraphWin {
 public:
  explicit CReportGraphPointWin(int markers = 0);

  // A new count drops the positions and the listeners; the same count keeps them.
  void SetMarkerCount(int n);
  int GetMarkerCount() const { return static_cast<int>(x_.size()); }
  void SetMarker(int index, double x, CReportGraphPointWinNotify* listener);
  double GetMarker(int index) const { return x_[index]; }
  int GetDragState() const { return state_; }
  int GetActiveMarker() const { return active_; }
  // The last marker grabbed at (x, y), -1 when none.
  int HitTest(int x, int y) const;
  // Colour of marker i (three colours in turn).
  static plat::Color MarkerColour(int i);

  void Draw(plat::DrawContext& dc) override;
  bool GetSelectionRange(CAxisGraphView* axis, double& low, double& high) override;

 protected:
  void OnMouseDown(plat::MouseButton button, plat::Point p, unsigned keys) override;
  void OnMouseUp(plat::MouseButton button, plat::Point p, unsigned keys) override;
  void OnMouseMove(plat::Point p, unsigned keys) override;

 private:
  void Notify(bool final);

  std::vector<double> x_;
  std::vector<CReportGraphPointWinNotify*> listeners_;
  int state_ = 0;  // 0 idle, 1 over a marker, 2 dragging
  int active_ = -1;
};
