// CReportGraphWin: the window of one report graph item on a page, in an
// interactive editor or a dialog. It draws through the shared renderer
// (CGraphDrawing) into a back buffer; the zoom rectangle and the two
// crosshairs are an overlay painted over that buffer, so moving them never
// redraws the graph. Interactive items (focusable ones) take the mouse: a
// drag of at least 5 pixels both ways zooms, a smaller one places crosshair
// 0, Shift places crosshair 1; the context menu shows and hides the legend
// and curves, autoscales, restores, copies and opens the curve and axis
// dialogs. Owners add menu entries through CContext.
#pragma once
#include <memory>
#include <vector>

#include "core/UnitSelectionChangeNotify.h"
#include "platform/ui/Menu.h"
#include "reports/output/GraphDraw.h"
#include "reports/output/ModalDlgManager.h"
#include "reports/output/ReportDataItemView.h"

namespace plat {
class ImageBuffer;
}
class CAxisGraphView;
class CCurveGraphView;

// Command ids of the graph window's context menu.
enum : int {
  ID_GRAPH_LEGEND = 34018,
  ID_GRAPH_AUTOSCALE = 34019,
  ID_GRAPH_RESTORE = 34020,
  ID_GRAPH_COPY_PICTURE = 34023,
  ID_GRAPH_COPY_TEXT = 34024,
  ID_GRAPH_SHOW_CURVE = 34100,
  ID_GRAPH_HIDE_CURVE = 34200,
  ID_GRAPH_CURVE_DIALOG = 34300,
  ID_GRAPH_AXIS_DIALOG = 34400,
  ID_GRAPH_LAST = 34499,
};

// Posted to the parent (both parameters 0) when the left button goes down
// on a window in stacked mode.
enum : unsigned { WM_GRAPH_STACKED_BUTTON_DOWN = 2524 };

// Context-menu extensions of a graph window's owner.
class CContext {
 public:
  virtual ~CContext() = default;
  // Inserts entries at position pos of the popup; answers the position
  // after them.
  virtual int AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) { return pos; }
  virtual bool OnContextCommand(int id, long extra) { return false; }
};

// The curve and axis dialogs run under the window's CModalDlgManager: a
// window that goes away while one is open ends it with IDABORT.
class CReportGraphWin : public CReportDataItemViewBase, public CModalDlgManager, public CUnitSelectionChangeNotify {
 public:
  CReportGraphWin();
  ~CReportGraphWin() override;

  bool CreateItemWindow(CReportDataItemBase* item, plat::Window& parent) override;
  void AttachItem(CReportDataItemBase* item) override;
  void OnItemUpdate(int code) override;
  bool FillsPage() const override { return true; }
  void ReadResolution() override;
  plat::Rect PrintItem(plat::DrawContext& dc, int pageIndex, const plat::Rect& body) override;
  bool CanTakeFocus() const override;
  // A change of the user's units rebuilds the graph (update code 5).
  void OnUnitSelectionChange() override { OnUpdate(5); }

  CReportGraphData* GetGraph() const;
  CGraphDrawing* GetDrawing() const { return drawing_.get(); }
  // Builds the drawing objects from the item; with autoscale the automatic
  // ranges too (they take in the window's selection, GetSelectionRange).
  void Rebuild(bool autoscale);
  void Relayout();
  void Autoscale();
  void HideLinkedCurves();
  void ShowLinkedCurves();
  // Peak graphs answer true: the automatic range of y data gets 8 %
  // headroom above (not where point labels were fitted).
  virtual bool AddsHeadroom() const { return false; }
  virtual void SetStacked(bool on);
  virtual bool IsStacked() const { return stacked_; }
  // The window's mode flag: one band per curve (stacked) when set.
  void SetZoomed(bool on) { SetStacked(on); }
  // The size the window's bands need: 95 pixels a band and 50 for the
  // axis, and a plot wide enough to read.
  int GetRequiredHeight() const;
  int GetRequiredWidth() const;
  int GetStackedHeight() const { return GetRequiredHeight(); }
  // The difference between the widest left-axis extent and the largest
  // right overhang of the bottom axes among the panels of the last stacked
  // layout.
  int GetStackedAxisOverhang() const { return drawing_ ? drawing_->GetStackedAxisOverhang() : 0; }
  int PickPatternIndex(const CCurveGraphView* curve) const { return drawing_ ? drawing_->PickPatternIndex(curve) : 0; }
  CAxisGraphView* FindXAxis() const;
  CAxisGraphView* FindYAxis() const;
  plat::Rect GetPlotRect() const;
  bool IsZoomed() const { return zoomed_; }
  bool IsRubberBand() const { return band_; }
  // The draw-in-white colour of hidden upper panels stays when set.
  void SetKeepAxisColour(bool on);

  // Crosshairs (index 0 or 1, client pixels).
  void SetCrosshair(int index, bool show, int x, int y);
  // Stacked mode: the point must lie in the active panel; its y axis shows
  // the y readout, every panel's x axis the x readout.
  void SetStackedCrosshair(int index, bool show, int x, int y);
  void HideCrosshairs();
  bool IsCrosshairShown(int index) const { return index >= 0 && index < 2 && cross_[index].shown; }
  plat::Point GetCrosshairPosition(int index = 0) const { return {cross_[index & 1].x, cross_[index & 1].y}; }

  // Context menu and commands.
  void AddContext(CContext* c) { contexts_.push_back(c); }
  std::vector<plat::MenuItemInfo> BuildContextMenu();
  virtual void ShowContextMenu(unsigned flags, int x, int y);
  // A command of the menu (or of an owner); true when handled.
  bool OnCommand(int id);
  virtual void OnCurveCommand(int id);
  // The graph's data as the text export writes it, on the clipboard.
  bool CopyDataAsText();
  // The graph as SVG and PNG on the clipboard.
  bool CopyAsPicture();
  // The SVG text of the graph at the window's client size.
  std::string RenderSvg();
  // The axis dialog; on OK the graph is rebuilt. Answers the dialog result
  // (IDABORT: the window went away meanwhile and must not be touched).
  int EditAxes();
  // The curve dialog of the n-th shown curve, as EditAxes; 0 without one.
  int RunCurveDialog(int n);

  // Draws the whole graph (no overlay) into dc.
  virtual void Draw(plat::DrawContext& dc);
  // Windows with a selection give it (display units) so that automatic
  // ranges include it.
  virtual bool GetSelectionRange(CAxisGraphView* axis, double& low, double& high) { return false; }
  // The range (display units) that an automatically scaled axis must show
  // instead of the one its data give, asked for each axis whenever the
  // graph is built; true imposes it as given. An axis the user zoomed or
  // fixed keeps its own range.
  virtual bool GetAxisRange(CAxisGraphView* axis, double& low, double& high) { return false; }

  void SetDragging(bool on) { dragging_ = on; }
  bool IsDragging() const { return dragging_; }

 protected:
  using CReportDataItemViewBase::OnCommand;  // the window's (id, code) form stays reachable
  void OnPaint(plat::DrawContext& dc, const plat::Rect& dirty) override;
  void OnSize(int cx, int cy) override;
  void OnDestroy() override;
  void OnMouseDown(plat::MouseButton button, plat::Point p, unsigned keys) override;
  void OnMouseUp(plat::MouseButton button, plat::Point p, unsigned keys) override;
  void OnMouseMove(plat::Point p, unsigned keys) override;
  bool OnKey(int virtualKey, unsigned keys) override;
  // Full repaint (the back buffer is redrawn); overlay-only repaint.
  void InvalidateGraph();
  void InvalidateOverlay() { InvalidateWindow(false); }
  // The plot (or, stacked, the active panel) contains p, edges included.
  bool InPlot(plat::Point p) const;

 private:
  void LayoutFor(plat::DrawContext& dc, const plat::Rect& r);
  void ApplySelectionRanges();
  void ApplyAxisRanges();
  void ZoomTo(int x0, int y0, int x1, int y1);
  void DrawOverlay(plat::DrawContext& dc);
  void Readouts(int index, bool show, int x, int y);

  std::unique_ptr<CGraphDrawing> drawing_;
  std::unique_ptr<plat::ImageBuffer> buffer_;
  bool bufferDirty_ = true;
  bool stacked_ = false;
  bool keepAxisColour_ = false;
  bool band_ = false;
  bool zoomed_ = false;
  bool dragging_ = false;
  bool laidOut_ = false;
  int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
  plat::Rect activePanel_;
  struct SCross {
    bool shown = false;
    int x = 0, y = 0;
  } cross_[2];
  std::vector<CContext*> contexts_;
};

// Makes the graph windows the windows of graph items (start-up).
void InstallReportGraphWindows();
