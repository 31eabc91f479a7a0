// CLineGraphView: draws one line object of a report graph over the plot: a
// fitted function evaluated column by column across the shown x range, or a
// vertical marker at one x, both cut to the plot rectangle.
#pragma once
#include "platform/ui/DrawContext.h"

class CAxisGraphView;
class CReportGraphLine;

class CLineGraphView {
 public:
  CLineGraphView(const CReportGraphLine* line, CAxisGraphView* xView, CAxisGraphView* yView);
  void SetPlotRect(int left, int bottom, int right, int top);
  void Draw(plat::DrawContext& dc);
  const CReportGraphLine* GetLine() const { return line_; }

 private:
  void DrawCut(plat::DrawContext& dc, int x1, int y1, int x2, int y2);
  const CReportGraphLine* line_;
  CAxisGraphView* xView_;
  CAxisGraphView* yView_;
  int left_ = 0, bottom_ = 0, right_ = 0, top_ = 0;
};

// The parametric cut of a segment to a rectangle (y growing downward, bottom
// > top) shrunk by `inset` on every side. Answers false when nothing of the
// segment is inside; p0 and p1 are the ends of the visible part.
bool ClipSegmentToRect(int x1, int y1, int x2, int y2, int left, int bottom, int right, int top, int inset,
                       plat::Point& p0, plat::Point& p1);
