// CSurfaceGraphView: a series of rows over one x grid drawn as a
// pseudo-three-dimensional surface: coloured quadrilaterals between
// consecutive rows, each row shifted along the depth axis.
#pragma once
#include "platform/ui/DrawContext.h"

class CAxisGraphView;
class CReportGraphExtraData;

class CSurfaceGraphView {
 public:
  CSurfaceGraphView(const CReportGraphExtraData* record, CAxisGraphView* xView, CAxisGraphView* yView,
                    CAxisGraphView* depthView);
  void Draw(plat::DrawContext& dc);
  // Colour of a quadrilateral whose largest value is v on a value range.
  static plat::Color SurfaceColor(double v, double ymin, double ymax);

 private:
  const CReportGraphExtraData* record_;
  CAxisGraphView* xView_;
  CAxisGraphView* yView_;
  CAxisGraphView* depthView_;
};
