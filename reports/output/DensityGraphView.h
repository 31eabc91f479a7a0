// CDensityGraphView: a quantity over a grid of two variables drawn as a
// colour map of cells or as filled contour polygons, from a graph's
// auxiliary record. Row column m holds the values over the x grid at the y
// grid's value m; the first row column does not take part.
#pragma once
#include "platform/ui/DrawContext.h"

class CAxisGraphView;
class CReportGraphExtraData;

class CDensityGraphView {
 public:
  CDensityGraphView(const CReportGraphExtraData* record, CAxisGraphView* xView, CAxisGraphView* yView);
  virtual ~CDensityGraphView() = default;
  void Draw(plat::DrawContext& dc);
  // The top of the colour scale: the largest of 0 and the row maxima from
  // the second row on.
  double ColourTop() const;

 private:
  const CReportGraphExtraData* record_;
  CAxisGraphView* xView_;
  CAxisGraphView* yView_;
};
