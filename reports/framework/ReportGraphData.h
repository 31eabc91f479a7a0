// The graph item of a report page: title and subtitle, axes keyed by id,
// curves in the order added, lines drawn over the data (fit lines and
// vertical markers) and an optional contour record.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "models/ReportGraphLine.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

class CReportGraphData : public CReportDataItemBase {
 public:
  using CurveList = std::vector<std::unique_ptr<CReportGraphCurve>>;
  using LineList = std::vector<std::unique_ptr<CReportGraphLine>>;

  CReportGraphData();
  ~CReportGraphData() override;

  CReportGraphAxis* AddAxis(int kind, int id, const CStr& title);
  CReportGraphAxis* AddAxisFormatted(int kind, int id, const CFormattedText& title);
  CReportGraphAxis* GetAxis(int id) const;
  bool HasAxis(int id) const { return axes_.count(id) != 0; }
  const std::map<int, std::unique_ptr<CReportGraphAxis>>& GetAxes() const { return axes_; }
  // Every axis keeps its current automatic flags and range as its saved
  // scale (what the graph's Restore goes back to).
  void ResetAxes();
  void SaveAxisScales() { ResetAxes(); }

  CReportGraphCurve* AddCurve(const CStr& title, int xAxis, int yAxis, int third);
  CReportGraphCurve* AddCurveWithData(const CStr& title, CDataSetColumn::Ptr x, int xAxis, CDataSetColumn::Ptr y,
                                      int yAxis, CDataSetColumn::Ptr third, int thirdAxis,
                                      const std::vector<int>& lineBreaks);
  // index must be below the curve count.
  CReportGraphCurve* GetCurve(size_t index) const { return curves_[index].get(); }
  const CurveList& GetCurves() const { return curves_; }
  void ClearCurves() { curves_.clear(); }
  void ClearLines() { lines_.clear(); }
  // Drops the curves from index first on (an editor's optional overlays).
  void RemoveCurvesFrom(size_t first) {
    if (first < curves_.size()) curves_.erase(curves_.begin() + static_cast<std::ptrdiff_t>(first), curves_.end());
  }

  // The straight line y = slope x + intercept over the graph's x range;
  // the caller sets its colour.
  CReportGraphLine* AddCurveLine(double slope, double intercept, int xAxis, int yAxis);
  CReportGraphLine* AddFitLine(double slope, double intercept, int xAxis, int yAxis) {
    return AddCurveLine(slope, intercept, xAxis, yAxis);
  }
  CReportGraphLine* AddMarkerLine(double x, int xAxis, int yAxis);
  const LineList& GetLines() const { return lines_; }
  CReportGraphExtraData* CreateExtraData(int xAxis, int yAxis, int zAxis);
  CReportGraphExtraData* GetExtraData() const { return extra_.get(); }

  void SetTitle(const CFormattedText& t) { title_->SetText(t); }
  void SetSubtitle(const CFormattedText& t) { subtitle_->SetText(t); }
  CReportTextData* GetTitleItem() const { return title_.get(); }
  CReportTextData* GetSubtitleItem() const { return subtitle_.get(); }
  // The view flag is where the graph windows draw the legend: 0 none,
  // 1 above, 2 left, 3 right, 4 below. Builders set it; the legend command
  // of the graph window turns it off and back on above.
  void SetViewFlag(int v) { viewFlag_ = v; }
  int GetViewFlag() const { return viewFlag_; }
  void SetDrawInAddOrder() { drawInOrder_ = true; }
  bool IsDrawInAddOrder() const { return drawInOrder_; }
  void SetFrameColor(COLORREF_t c) { frameColor_ = c; }
  COLORREF_t GetFrameColor() const { return frameColor_; }
  void SetUnitsContext(const CUnitsContext::Ptr& ctx);
  const CUnitsContext::Ptr& GetUnitsContext() const { return context_; }
  void Reset();

 private:
  bool drawInOrder_ = false;
  COLORREF_t frameColor_ = 0;
  CUnitsContext::Ptr context_;
  std::map<int, std::unique_ptr<CReportGraphAxis>> axes_;
  CurveList curves_;
  LineList lines_;
  std::unique_ptr<CReportGraphExtraData> extra_;
  std::unique_ptr<CReportTextData> title_;
  std::unique_ptr<CReportTextData> subtitle_;
  int viewFlag_ = 1;
};
