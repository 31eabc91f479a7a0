// The whole drawing of one report graph item: the axis, curve, line, title,
// legend and map views built from the item, its automatic axis ranges, the
// three-pass layout into a rectangle and the drawing in a fixed order. The
// graph window, printing and PDF output all draw a graph through this, so a
// graph looks the same on screen and on paper.
//
//   CGraphDrawing g(&graphItem);
//   g.Rebuild(true);           // views and automatic ranges
//   g.Layout(dc, rect);        // margins, plot rectangle, ticks
//   g.Draw(dc);
//
// or in one call DrawReportGraph(dc, graphItem, rect).
#pragma once
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/ui/DrawContext.h"

class CAxisGraphView;
class CCurveGraphView;
class CDensityGraphView;
class CLegendGraphView;
class CLineGraphView;
class CReportGraphData;
class CSurfaceGraphView;
class CTitleGraphView;

class CGraphDrawing {
 public:
  explicit CGraphDrawing(CReportGraphData* graph);
  ~CGraphDrawing();
  CGraphDrawing(const CGraphDrawing&) = delete;
  CGraphDrawing& operator=(const CGraphDrawing&) = delete;

  // Builds the views from the item; with autoscale also sets the automatic
  // ranges of the axes from the data.
  // Point labels are measured with measure (8 x 16 pixels a character
  // without one) so that the automatic ranges leave room for them.
  void Rebuild(bool autoscale, plat::DrawContext* measure = nullptr);
  void Autoscale(plat::DrawContext* measure = nullptr);
  // Lays the graph out in r (device pixels) in three passes.
  void Layout(plat::DrawContext& dc, const plat::Rect& r);
  void Draw(plat::DrawContext& dc);

  CReportGraphData* GetGraph() const { return graph_; }
  const std::vector<std::unique_ptr<CAxisGraphView>>& GetAxisViews() const { return axes_; }
  const std::vector<std::unique_ptr<CCurveGraphView>>& GetCurveViews() const { return curves_; }
  const std::vector<std::unique_ptr<CLineGraphView>>& GetLineViews() const { return lines_; }
  CLegendGraphView* GetLegend() const { return legend_.get(); }
  CTitleGraphView* GetTitle() const { return title_.get(); }
  CDensityGraphView* GetDensityView() const { return density_.get(); }
  CSurfaceGraphView* GetSurfaceView() const { return surface_.get(); }
  CAxisGraphView* FindAxisView(int axisId) const;
  CAxisGraphView* FindXAxis() const;  // first of kind 0
  CAxisGraphView* FindYAxis() const;  // first of kind 2
  // Plot rectangle (inclusive pixels; bottom > top).
  plat::Rect GetPlotRect() const { return plot_; }
  plat::Point GetLegendAnchor() const { return legendAnchor_; }
  // Interactive windows give their views this flag.
  void SetInteractive(bool on);
  // Peak graphs: the automatic range of y data gets 8 % headroom above
  // (not where point labels were fitted). Takes effect at the next Autoscale.
  void SetAddsHeadroom(bool on) { headroom_ = on; }
  bool AddsHeadroom() const { return headroom_; }
  // The smallest index 0..11 that no other curve view uses: a line told
  // apart by a marker uses its marker, a curve drawn with symbols its
  // symbol. A curve whose symbol is 11 keeps 11; 0 when all are taken.
  int PickPatternIndex(const CCurveGraphView* curve) const;

  // Stacked mode: one panel per visible curve, each with axis views of its
  // own, 15 pixels apart, the y axes lined up. Takes effect at the next
  // Rebuild.
  struct SPanel {
    CCurveGraphView* curve = nullptr;
    CAxisGraphView* x = nullptr;
    CAxisGraphView* y = nullptr;
    plat::Rect rect;  // inclusive pixels; bottom > top
  };
  void SetStacked(bool on) { stacked_ = on; }
  bool IsStacked() const { return stacked_; }
  const std::vector<SPanel>& GetPanels() const { return panels_; }
  // The difference between the widest left-axis extent and the largest right
  // overhang of the bottom axes among the panels (owners size the window
  // with it); 0 before a stacked layout.
  int GetStackedAxisOverhang() const { return std::abs(stackedLeftExtent_ - stackedRightOverhang_); }
  // Axis colours of the upper panels stay when set (owners that colour
  // their axes); else their x axes are drawn white, without title.
  void SetKeepAxisColour(bool on) { keepAxisColour_ = on; }

 private:
  CAxisGraphView* FindOrCreateAxis(int id);
  CAxisGraphView* CreateAxis(int id);
  void LayoutPass(plat::DrawContext& dc, const plat::Rect& r, int pass);
  void LayoutStacked(plat::DrawContext& dc, const plat::Rect& r);
  void DrawStacked(plat::DrawContext& dc);

  CReportGraphData* graph_;
  std::vector<std::unique_ptr<CAxisGraphView>> axes_;
  std::vector<std::unique_ptr<CCurveGraphView>> curves_;
  std::vector<std::unique_ptr<CLineGraphView>> lines_;
  std::unique_ptr<CTitleGraphView> title_;
  std::unique_ptr<CLegendGraphView> legend_;
  std::unique_ptr<CDensityGraphView> density_;
  std::unique_ptr<CSurfaceGraphView> surface_;
  CAxisGraphView* depth_ = nullptr;
  int legendPosition_ = 0;
  int clientWidth_ = 0;
  plat::Rect area_;
  plat::Rect plot_;
  plat::Point legendAnchor_;
  int titleExtraTop_ = 0;
  bool interactive_ = false;
  bool stacked_ = false;
  bool keepAxisColour_ = false;
  bool headroom_ = false;
  int stackedLeftExtent_ = 0, stackedRightOverhang_ = 0;
  std::vector<SPanel> panels_;
};

// Builds, autoscales (when asked), lays out and draws the graph item into r.
void DrawReportGraph(plat::DrawContext& dc, CReportGraphData& graph, const plat::Rect& r, bool autoscale = true);
