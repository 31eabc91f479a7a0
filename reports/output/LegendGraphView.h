// CLegendGraphView: the legend of a report graph: one entry per curve view
// with a title and points, repeated entries left out, stacked in one column
// left or right of the plot (positions 2 and 3), in a grid of equal cells
// above or below it (1 and 4), or side by side in one row (other non-zero
// positions). The position is read through a reference at every use.
#pragma once
#include <memory>
#include <vector>

#include "platform/ui/DrawContext.h"

class CCurveGraphView;

class CLegendGraphView {
 public:
  using ViewList = std::vector<std::unique_ptr<CCurveGraphView>>;
  CLegendGraphView(const int& position, const ViewList& views);

  void Measure(plat::DrawContext& dc, int availableWidth, int availableHeight);
  void Draw(plat::DrawContext& dc, int x, int y);
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetColumns() const { return columns_; }
  int GetCellWidth() const { return cellWidth_; }
  int GetCellHeight() const { return cellHeight_; }
  // The curve views that get an entry, in order.
  std::vector<CCurveGraphView*> Entries() const;

 private:
  const int& position_;
  const ViewList& views_;
  int width_ = 0, height_ = 0;
  uint16_t columns_ = 1, cellWidth_ = 0, cellHeight_ = 0;
};
