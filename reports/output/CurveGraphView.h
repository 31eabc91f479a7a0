// CCurveGraphView: the drawing object of one visible curve of a report graph.
// It converts the curve's points once into display values (log10 on a
// logarithmic axis, dropping values that are not above 0), keeps where the
// curve is interrupted, and draws it as bars, a straight or smoothed line,
// symbols, or line and symbols, with point labels; it also measures and draws
// its legend entry. The twin curve and the curve's line object get views of
// their own, owned by this one.
//
// The view draws only from its own copies, made when it was built: a long
// curve never hands control back to the event loop in the middle of drawing,
// so nothing the user does can change the points being walked. The graph is
// rebuilt when its data change. The converted points are immutable and kept
// with the curve: a view built again for the same columns (unchanged), unit
// choices, mirror and scale types takes them instead of converting again.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "models/NumInterpTable.h"
#include "platform/ui/DrawContext.h"
#include "reports/framework/DataSetColumn.h"

class CAxisGraphView;
class CLineGraphView;
class CReportGraphCurve;
namespace plat {
class Window;
}

// One symbol shape at a size: its vertex offsets in pixels.
class CGraphSymbol {
 public:
  void SetShape(int shape, int halfWidth, int halfHeight);
  void Draw(plat::DrawContext& dc, int x, int y) const;
  int GetShape() const { return shape_; }
  const std::vector<plat::Point>& GetVertices() const { return vertices_; }
  int GetUnit() const { return unit_; }

 private:
  int shape_ = 7;
  int unit_ = 1;
  std::vector<plat::Point> vertices_;
  mutable std::vector<plat::Point> at_;  // the vertices placed at a point
};

// The points of a curve converted for display, and what they came from.
struct SCurveDisplayPoints {
  // What an axis does to a value: mirrored (total - v), then each unit
  // factor's current factor and offset in turn, then log10 on a log axis.
  struct SAxisMap {
    bool mirror = false;
    double total = 0;
    std::vector<std::pair<double, double>> steps;
    bool log = false;
    double Apply(double v) const {
      if (mirror) v = total - v;
      for (const auto& [factor, offset] : steps) v = v * factor + offset;
      return v;
    }
    bool operator==(const SAxisMap& o) const;
  };
  CDataSetColumn::Ptr xColumn, yColumn;
  uint64_t xVersion = 0, yVersion = 0;
  SAxisMap xMap, yMap;
  std::vector<double> x, y;
  // The column index of each kept point; empty when every point was kept.
  std::vector<size_t> kept;
  size_t IndexOf(size_t k) const { return kept.empty() ? k : kept[k]; }
};

class CCurveGraphView {
 public:
  CCurveGraphView(CReportGraphCurve* curve, CAxisGraphView* xView, CAxisGraphView* yView);
  ~CCurveGraphView();
  CCurveGraphView(const CCurveGraphView&) = delete;
  CCurveGraphView& operator=(const CCurveGraphView&) = delete;

  CReportGraphCurve* GetCurve() const { return curve_; }
  CAxisGraphView* GetXView() const { return xView_; }
  CAxisGraphView* GetYView() const { return yView_; }
  size_t GetPointCount() const { return pts_->x.size(); }
  const std::vector<double>& GetX() const { return pts_->x; }
  const std::vector<double>& GetY() const { return pts_->y; }
  const std::vector<unsigned>& GetSegmentStarts() const { return starts_; }
  size_t GetLabelCount() const { return labels_.size(); }
  CCurveGraphView* GetTwinView() const { return twin_.get(); }
  CLineGraphView* GetLineView() const { return line_.get(); }

  void Draw(plat::DrawContext& dc);
  void SetPlotRect(int left, int bottom, int right, int top);
  // Interactive windows draw the same way; the flag is kept for them.
  void SetInteractive(bool on);
  // On a device of two colours a line curve is told apart from the others
  // by a dash pattern of its own (index 0 to 11, taken in turn from solid,
  // dash, dot, dash-dot and dash-dot-dot) instead of its colour.
  void SetPatternMode(bool on);
  void SetPatternIndex(int index);
  bool IsPatternMode() const { return patternMode_; }
  int GetPatternIndex() const { return patternIndex_; }
  // The point labels as drawn, one per kept point.
  const std::vector<std::u16string>& GetLabels() const { return labels_; }

  void DrawLine(plat::DrawContext& dc);
  void DrawBars(plat::DrawContext& dc);
  void DrawSymbols(plat::DrawContext& dc, bool filledPass);
  void DrawPointLabels(plat::DrawContext& dc);
  void DrawClippedSegment(plat::DrawContext& dc, int x1, int y1, int x2, int y2, bool moveOnly);
  void BuildSplineRuns();
  // The runs of a smoothed curve (built on first use).
  size_t GetSplineRunCount();

  // Opens the curve options dialog for the curve over parent; the dialog
  // result. The graph is rebuilt by its owner after OK.
  int EditStyle(plat::Window* parent = nullptr);

  // Legend entries.
  void MeasureLegendEntry(plat::DrawContext& dc);
  void DrawLegendEntry(plat::DrawContext& dc, int left, int top);
  bool HasEmptyTitle() const;
  bool IsSameLegendEntry(const CCurveGraphView& other) const;
  int GetLegendTextHeight() const { return textHeight_; }
  int GetLegendEntryWidth() const { return entryWidth_; }
  int GetLegendEntryHeight() const { return entryHeight_; }
  int GetLegendCombinedWidth() const { return combinedWidth_; }
  int GetLegendSampleWidth() const { return sampleWidth_; }

  // Pen width on this device: the style's or the curve's own, five times
  // as wide on a printer.
  int PenWidth(plat::DrawContext& dc) const;

 private:
  struct SRun {
    bool step = false;  // two points at one x: a vertical step
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    CNumInterpTable table{CNumInterpTable::kAkima};
    std::vector<double> xs;  // the run's points in their order
  };
  plat::Pen CurvePen(plat::DrawContext& dc) const;
  plat::Brush FillBrush() const;
  int Px(double x) const;
  int Py(double y) const;
  bool InPlot(int x, int y) const;

  CReportGraphCurve* curve_;
  CAxisGraphView* xView_;
  CAxisGraphView* yView_;
  CDataSetColumn::Ptr xColumn_, yColumn_;
  std::shared_ptr<const SCurveDisplayPoints> pts_;  // never null
  std::vector<unsigned> starts_;
  std::vector<std::u16string> labels_;
  std::vector<int> fill_;  // per-point fill flags (empty: none)
  int left_ = 0, bottom_ = 0, right_ = 0, top_ = 0;
  bool interactive_ = false;
  bool drawing_ = false;
  bool patternMode_ = false;
  int patternIndex_ = 0;
  bool runsBuilt_ = false;
  std::vector<std::unique_ptr<SRun>> runs_;
  int textHeight_ = 0, entryWidth_ = 0, sampleWidth_ = 0, entryHeight_ = 0, combinedWidth_ = 0;
  int titleWidth_ = 0;
  std::unique_ptr<CCurveGraphView> twin_;
  std::unique_ptr<CLineGraphView> line_;
};
