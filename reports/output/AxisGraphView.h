// CAxisGraphView: the drawing object of one shown axis of a report graph. It
// holds the range shown (display units, and its log10 on a logarithmic axis),
// the pixel span of the plot, the major and minor tick steps and the label
// form, maps values to pixels and back, and measures and draws the axis line,
// ticks, labels, title, grid lines and the two value readouts of interactive
// windows. Values passed to ValueToPixel are display values, already log10 on
// a logarithmic axis. Pixel y grows downward.
#pragma once
#include <functional>
#include <vector>
#include <string>

#include "platform/ui/DrawContext.h"
#include "reports/output/GraphTicks.h"

class CReportGraphAxis;

// The pen width of a graph's frame and axis lines: the report styles' axis
// line width.
int GraphAxisLineWidth();

class CAxisGraphView {
 public:
  using TickCallback = void (*)(CAxisGraphView& view, double value, void* context);

  explicit CAxisGraphView(CReportGraphAxis* axis);

  CReportGraphAxis* GetAxis() const { return axis_; }
  int GetKind() const;
  bool IsLinear() const;
  bool IsVisible() const;
  bool IsDepth() const { int k = GetKind(); return k == 4 || k == 5; }
  bool IsHorizontal() const { int k = GetKind(); return k == 0 || k == 1; }
  bool IsVertical() const { int k = GetKind(); return k == 2 || k == 3; }

  // Scaling.
  void SetPixelBounds(int left, int bottom, int right, int top, bool skipTicks);
  // On a logarithmic axis of length pixels whose labels take about
  // pixelsPerChar a character along it, a label at every decade is taken
  // wherever those labels keep a quarter of a label apart, even where
  // maxTicks would allow fewer.
  void ChooseTickSteps(int maxTicks, int length = 0, double pixelsPerChar = 0);
  int ComputeTicks(double major, double minor, double lo, double hi);
  // Calls back for every tick value from start to end (end nudged up by 1e-8).
  int ForEachTick(double start, double end, double step, TickCallback callback, void* context);
  int ValueToPixel(double v) const;
  // ValueToPixel of each value, the axis' scale taken once for them all.
  std::vector<int> ValuesToPixels(const std::vector<double>& values) const;
  // ValueToPixel with the axis' span and shown range taken once: a curve's
  // many values mapped one at a time.
  struct SPixelMap {
    int start = 0, end = 0;
    double lo = 0, hi = 0;
    int operator()(double v) const;
  };
  SPixelMap PixelMap() const;
  int ValueToPixelInRange(double v, bool& inside) const;
  double PixelToValue(int pixel) const;
  int DepthOffsetX(double v) const;
  int DepthOffsetY(double v) const;
  // The data range, in stored units, widened to the axis's minimum span.
  void SetAutoRange(double lo, double hi);
  // A range (stored units) that an automatic axis shows as it is given:
  // neither widened to its minimum span nor rounded out to whole ticks.
  // The next SetAutoRange ends it.
  void SetExactRange(double lo, double hi);
  bool IsExactRange() const { return exact_; }
  double ToDisplay(double v) const;
  double FromDisplay(double v) const;
  // Whether the low (high) end of the axis as shown scales itself.
  bool DisplayAutoMin() const;
  bool DisplayAutoMax() const;

  double GetViewMin() const { return viewMin_; }
  double GetViewMax() const { return viewMax_; }
  // The shown bounds as the pixel mapping sees them (log10 on a log axis).
  double GetMappedMin() const { return IsLinear() ? viewMin_ : logMin_; }
  double GetMappedMax() const { return IsLinear() ? viewMax_ : logMax_; }
  double GetFirstMajor() const { return firstMajor_; }
  double GetMajorStep() const { return major_; }
  double GetMinorStep() const { return minor_; }
  bool IsExponentForm() const { return exponentForm_; }
  bool IsMantissaForm() const { return mantissaForm_; }
  bool IsLaidOut() const { return laidOut_; }
  int Left() const { return left_; }
  int Bottom() const { return bottom_; }
  int Right() const { return right_; }
  int Top() const { return top_; }
  int DepthX() const { return depthX_; }
  int DepthY() const { return depthY_; }
  // The values of the major ticks as they are labelled.
  std::vector<double> MajorTicks();

  // Measuring.
  void Measure(plat::DrawContext& dc, int areaWidth, int areaHeight, int length, bool* layoutChanged = nullptr,
               bool* labelsChanged = nullptr);
  void MeasureLabels(plat::DrawContext& dc, int& depth, int& overhangBefore, int& overhangAfter);
  static int MaxLabelExtent(plat::DrawContext& dc, const std::vector<CAxisGraphView*>& views);
  void SetLabelDepth(int depth) { labelDepth_ = depth; }
  int GetLabelDepth() const { return labelDepth_; }
  int GetTitleHeight() const { return titleHeight_; }
  int GetTitleWidth() const { return titleWidth_; }
  int GetTitleLines() const { return titleLines_; }
  int GetTickLength() const { return tickLength_; }
  int GetOverhangBefore() const { return overhangBefore_; }
  int GetOverhangAfter() const { return overhangAfter_; }
  void SetAxisGap(int gap) { gap_ = gap; }
  int GetAxisGap() const { return gap_; }
  // Extent away from the plot: labels, ticks and the title (1.5 title lines).
  int GetExtent() const;

  // Drawing.
  void DrawWithTitle(plat::DrawContext& dc, int panelIndex = -1);
  void DrawAt(plat::DrawContext& dc, int bottom, int top, bool drawAxis) { DrawAxisAt(dc, bottom, top, drawAxis, -1); }
  void DrawAxisAt(plat::DrawContext& dc, int bottom, int top, bool drawAxis, int panelIndex);
  void DrawAxis(plat::DrawContext& dc);
  void PlaceTitle(plat::DrawContext& dc, int bottom, int top, int panelIndex);
  void DrawTitle(plat::DrawContext& dc, int x, int y);
  void DrawGrid(plat::DrawContext& dc, int bottom = -99, int top = -99);
  // Title and label text colour overrides (stacked panels draw hidden axes
  // white); -1 uses the axis's own colours.
  void SetColourOverride(long colour) { colourOverride_ = colour; }
  void SetTitleOverride(const std::u16string* title) { titleOverride_ = title; }

  static plat::Size MeasureTickLabel(plat::DrawContext& dc, const graphmath::STickLabel& label);
  static void DrawTickLabel(plat::DrawContext& dc, const graphmath::STickLabel& label, int x, int y, int kind);

  // Readouts: index 0 or 1, kinds 0 to 3. `invalidate` is told which boxes
  // need repainting.
  struct SReadout {
    graphmath::STickLabel label;
    plat::Rect box;
    bool pending = false;
    bool drawn = false;
  };
  void ShowReadout(plat::DrawContext& measure, const std::function<void(const plat::Rect&)>& invalidate, int index,
                   bool show, int x, int y);
  void DrawReadouts(plat::DrawContext& dc);
  const SReadout& GetReadout(int i) const { return readouts_[i & 1]; }

 private:
  // MeasureLabels with the label font already selected.
  void MeasureLabelsInFont(plat::DrawContext& dc, int& depth, int& overhangBefore, int& overhangAfter);
  std::u16string TitleText() const;
  plat::Color TitleColour() const;
  plat::Color LabelColour() const;
  void PixelSpan(int& start, int& end) const;
  void DrawTickLines(plat::DrawContext& dc, int lineBottom, int lineTop);

  CReportGraphAxis* axis_;
  double viewMin_ = 0, viewMax_ = 0;
  double logMin_ = 0, logMax_ = 0;
  bool exponentForm_ = false;
  bool exact_ = false;
  bool mantissaForm_ = false;
  double firstMajor_ = 0;
  double major_ = 0;
  double minor_ = 0;
  bool laidOut_ = false;
  int left_ = 0, bottom_ = 0, right_ = 0, top_ = 0;
  int depthX_ = 0, depthY_ = 0;

  int titleHeight_ = 0;
  int titleWidth_ = 0;
  int titleLines_ = 1;
  int titleLineHeight_ = 0;
  int labelDepth_ = 0;
  int tickLength_ = 0;
  int overhangBefore_ = 0, overhangAfter_ = 0;
  int gap_ = 0;
  long colourOverride_ = -1;
  const std::u16string* titleOverride_ = nullptr;
  SReadout readouts_[2];
};
