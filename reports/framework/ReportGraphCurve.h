// A graph curve: x data against y data (shared columns) on two axes of its
// graph, with its own drawing style. Curves chain: a curve owns at most one
// twin, style changes and visibility flow down the chain. Series helpers give
// data series one look: palette colour n mod 10, symbol n mod 11, paler for
// higher shades. CReportGraphExtraData is the matrix and contour record of
// contour-style graphs.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "models/NumVector.h"
#include "models/ReportGraphLine.h"
#include "reports/framework/DataSetColumn.h"

using COLORREF_t = uint32_t;  // 0x00BBGGRR

COLORREF_t GetSeriesColor(uint16_t n);
int GetSeriesSymbol(uint16_t n);
COLORREF_t PaleColor(COLORREF_t c, float factor);
int DrawModeFor(bool symbols, bool line);

// A curve's points as its graph views last converted them for display, with
// what they were converted from (defined by the views).
struct SCurveDisplayPoints;

class CReportGraphCurve {
 public:
  static constexpr int kSlots = 5;
  struct SSlot {
    bool present = false;
    int axis = 0;
    CDataSetColumn::Ptr data;
  };

  CReportGraphCurve() = default;
  CReportGraphCurve(const CFormattedText& title, int xAxis, int yAxis, int thirdAxis);
  ~CReportGraphCurve();
  CReportGraphCurve(const CReportGraphCurve&) = delete;
  CReportGraphCurve& operator=(const CReportGraphCurve&) = delete;

  void SetTitle(const CFormattedText& t) { title_ = t; }
  const CFormattedText& GetFormattedTitle() const { return title_; }
  CStr GetTitle() const;
  void SetUnitsContext(CUnitsContext::Ptr ctx) { context_ = std::move(ctx); }
  const CUnitsContext::Ptr& GetUnitsContext() const { return context_; }
  void SetActive(bool on) { active_ = on; }
  bool IsActive() const { return active_; }

  void SetData(int slot, CDataSetColumn::Ptr column, int axis);
  void SetXData(CDataSetColumn::Ptr c, int axis) { SetData(0, std::move(c), axis); }
  void SetYData(CDataSetColumn::Ptr c, int axis) { SetData(1, std::move(c), axis); }
  void SetThirdData(CDataSetColumn::Ptr c, int axis) { SetData(2, std::move(c), axis); }
  void SetExtraData(CDataSetColumn::Ptr c) { SetData(3, std::move(c), 0); }
  void SetYAxis(int axis);
  const SSlot& GetSlot(int i) const { return slots_[i]; }
  const CDataSetColumn::Ptr& GetXData() const { return slots_[0].data; }
  const CDataSetColumn::Ptr& GetYData() const { return slots_[1].data; }
  int GetXAxis() const { return slots_[0].axis; }
  int GetYAxis() const { return slots_[1].axis; }

  void AddPoint(double x, double y);
  void AddLabelledPoint(double x, double y, const CFormattedText& label);
  void SetPoints(const CNumVector<double>& x, const CNumVector<double>& y);
  void SetXYValues(const double* x, const double* y, size_t count);
  void ClearPoints() { SetXYValues(nullptr, nullptr, 0); }
  // The curve's x and y columns refilled with n numbers each; from two
  // vectors, as many points as the shorter holds.
  void SetCurveXYValues(const double* x, const double* y, size_t n) { SetXYValues(x, y, n); }
  void SetCurveXYValues(const std::vector<double>& x, const std::vector<double>& y) {
    SetXYValues(x.data(), y.data(), std::min(x.size(), y.size()));
  }
  bool HasNoPoints(bool withTwins) const;
  void SetLineBreaks(const std::vector<int>& breaks) { lineBreaks_ = breaks; }
  const std::vector<int>& GetLineBreaks() const { return lineBreaks_; }
  CReportGraphLine* SetFitLine(double slope, double intercept);
  CReportGraphLine* GetFitLine() const { return fitLine_.get(); }

  void SetDrawMode(int v);
  void SetLineColor(COLORREF_t v);
  void SetFillColor(COLORREF_t v);
  void SetPenStyle(int v);
  void SetSmooth(int v);
  void SetStyleIndex(int v);
  void SetUseStyleLineWidth(bool v);
  void SetLineWidth(int v);
  void SetSymbol(int symbol, bool hollow);
  // Where the point labels stand around their point: 0 to 8, a 3 x 3 grid
  // row by row from upper left (0) to lower right (8); 8 and above are
  // lower right. Their colour is a colour value of its own.
  void SetLabelPosition(int v) { labelPosition_ = v; }
  int GetLabelPosition() const { return labelPosition_; }
  void SetLabelColor(COLORREF_t v) { labelColor_ = v; }
  COLORREF_t GetLabelColor() const { return labelColor_; }
  void CopyStyle(const CReportGraphCurve& other);
  void ApplySeriesStyle(int drawMode, uint16_t n, uint16_t shade);
  void SetVisible(bool on);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // The other curve (and its chain) shown or hidden as this one is.
  void CopyVisibilityTo(CReportGraphCurve& other) const { other.SetVisible(visible_); }
  void SetAppendTwins(bool on) { appendTwins_ = on; }
  void AttachTwin(std::unique_ptr<CReportGraphCurve> twin);
  // A further curve of this curve's series: on the same axes, styled as
  // this one and linked to it as its twin.
  CReportGraphCurve* CloneForSeries(const CFormattedText& title);
  CReportGraphCurve* AddTwin(const CFormattedText& title) { return CloneForSeries(title); }
  void DeleteTwins() { twin_.reset(); }
  CReportGraphCurve* GetTwin() const { return twin_.get(); }

  int GetDrawMode() const { return drawMode_; }
  int GetSymbol() const { return symbol_; }
  bool IsHollow() const { return hollow_; }
  int GetSmooth() const { return smooth_; }
  bool IsVisible() const { return visible_; }
  COLORREF_t GetLineColor() const { return lineColor_; }
  COLORREF_t GetFillColor() const { return fillColor_; }
  int GetStyleIndex() const { return styleIndex_; }
  int GetPenStyle() const { return penStyle_; }
  bool GetUseStyleLineWidth() const { return useStyleWidth_; }
  int GetLineWidth() const { return lineWidth_; }
  int GetFurtherInt() const { return furtherInt_; }
  COLORREF_t GetInitialColor() const { return initialColor_; }

  // The graph's views keep the last conversion of the points here: a graph
  // is rebuilt several times for one report (its window, every update, its
  // printing) with the same points and units.
  const std::shared_ptr<const SCurveDisplayPoints>& GetDisplayPoints() const { return displayPoints_; }
  void KeepDisplayPoints(std::shared_ptr<const SCurveDisplayPoints> p) const { displayPoints_ = std::move(p); }

 private:
  CReportGraphCurve* LastOfChain();
  void SetXYVectors(std::vector<double>&& xs, std::vector<double>&& ys);
  CUnitsContext::Ptr context_;
  bool active_ = true;
  CFormattedText title_;
  int drawMode_ = 1;
  int symbol_ = 7;
  bool hollow_ = false;
  int smooth_ = 1;
  bool visible_ = true;
  COLORREF_t lineColor_ = 0;
  COLORREF_t fillColor_ = 0;
  int styleIndex_ = -1;
  int penStyle_ = 0;
  bool useStyleWidth_ = true;
  int lineWidth_ = 1;
  int furtherInt_ = 4;
  COLORREF_t initialColor_ = 0;
  int labelPosition_ = 2;  // upper right
  COLORREF_t labelColor_ = 0;
  SSlot slots_[kSlots];
  std::vector<int> lineBreaks_;
  std::unique_ptr<CReportGraphCurve> twin_;
  std::unique_ptr<CReportGraphLine> fitLine_;
  bool appendTwins_ = true;
  mutable std::shared_ptr<const SCurveDisplayPoints> displayPoints_;
};

struct SContourPoint {
  double x = 0, y = 0;
};

class CReportGraphExtraData {
 public:
  CReportGraphExtraData(int xAxis, int yAxis, int zAxis) : xAxis_(xAxis), yAxis_(yAxis), zAxis_(zAxis) {}
  void SetFirstColumn(CDataSetColumn::Ptr c) { x_ = std::move(c); }
  void SetSecondColumn(CDataSetColumn::Ptr c) { y_ = std::move(c); }
  void AddColumn(CDataSetColumn::Ptr c) { AddColumn(std::move(c), CStr()); }
  // A column with the name of what it holds (a sample), which a
  // spreadsheet writes over it.
  void AddColumn(CDataSetColumn::Ptr c, const CStr& title) {
    z_.push_back(std::move(c));
    titles_.push_back(title);
  }
  const CDataSetColumn::Ptr& GetColumn(size_t i) const { return z_[i]; }
  const CStr& GetColumnTitle(size_t i) const { return titles_[i]; }
  size_t GetColumnCount() const { return z_.size(); }
  void ClearColumns() {
    z_.clear();
    titles_.clear();
  }
  // Polylines of fewer than 4 points are dropped.
  void AddContour(double level, const std::vector<SContourPoint>& points);
  void ClearContours() {
    levels_.clear();
    lines_.clear();
  }
  const std::vector<double>& GetContourLevels() const { return levels_; }
  const std::vector<std::vector<SContourPoint>>& GetContours() const { return lines_; }
  bool HasContours() const { return !lines_.empty(); }
  const CDataSetColumn::Ptr& GetFirstColumn() const { return x_; }
  const CDataSetColumn::Ptr& GetSecondColumn() const { return y_; }
  int GetXAxis() const { return xAxis_; }
  int GetYAxis() const { return yAxis_; }
  int GetZAxis() const { return zAxis_; }

 private:
  int xAxis_, yAxis_, zAxis_;
  CDataSetColumn::Ptr x_;
  std::vector<CDataSetColumn::Ptr> z_;
  std::vector<CStr> titles_;
  CDataSetColumn::Ptr y_;
  std::vector<std::vector<SContourPoint>> lines_;
  std::vector<double> levels_;
};
