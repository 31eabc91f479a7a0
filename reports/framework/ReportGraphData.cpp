#include "reports/framework/ReportGraphData.h"

CReportGraphData::CReportGraphData()
    : title_(std::make_unique<CReportTextData>()), subtitle_(std::make_unique<CReportTextData>()) {
  title_->SetStyle(5);
  Reset();
}

CReportGraphData::~CReportGraphData() = default;

CReportGraphAxis* CReportGraphData::AddAxis(int kind, int id, const CStr& title) {
  return AddAxisFormatted(kind, id, CFormattedText(title));
}

CReportGraphAxis* CReportGraphData::AddAxisFormatted(int kind, int id, const CFormattedText& title) {
  auto axis = std::make_unique<CReportGraphAxis>(kind, id);
  axis->SetTitle(title);
  axis->SetUnitsContext(context_);
  CReportGraphAxis* raw = axis.get();
  axes_[id] = std::move(axis);
  return raw;
}

CReportGraphAxis* CReportGraphData::GetAxis(int id) const {
  auto it = axes_.find(id);
  return it == axes_.end() ? nullptr : it->second.get();
}

void CReportGraphData::ResetAxes() {
  for (auto& [id, axis] : axes_) axis->SaveScale();
}

CReportGraphCurve* CReportGraphData::AddCurve(const CStr& title, int xAxis, int yAxis, int third) {
  auto c = std::make_unique<CReportGraphCurve>(CFormattedText(title), xAxis, yAxis, third);
  c->SetUnitsContext(context_);
  CReportGraphCurve* raw = c.get();
  curves_.push_back(std::move(c));
  NotifyUpdate(kUpdateContent);
  return raw;
}

CReportGraphCurve* CReportGraphData::AddCurveWithData(const CStr& title, CDataSetColumn::Ptr x, int xAxis,
                                                      CDataSetColumn::Ptr y, int yAxis, CDataSetColumn::Ptr third,
                                                      int thirdAxis, const std::vector<int>& lineBreaks) {
  auto c = std::make_unique<CReportGraphCurve>();
  if (x) c->SetXData(std::move(x), xAxis);
  if (y) c->SetYData(std::move(y), yAxis);
  if (third) c->SetThirdData(std::move(third), thirdAxis);
  c->SetLineBreaks(lineBreaks);
  c->SetTitle(CFormattedText(title));
  c->SetUnitsContext(context_);
  CReportGraphCurve* raw = c.get();
  curves_.push_back(std::move(c));
  NotifyUpdate(kUpdateContent);
  return raw;
}

CReportGraphLine* CReportGraphData::AddCurveLine(double slope, double intercept, int xAxis, int yAxis) {
  auto line = std::make_unique<CReportGraphLine>(CReportGraphLine::Polynomial, xAxis, yAxis);
  line->SetPolynomial(CNumFitState(CNumFitParams(intercept, slope)));
  lines_.push_back(std::move(line));
  return lines_.back().get();
}

CReportGraphLine* CReportGraphData::AddMarkerLine(double x, int xAxis, int yAxis) {
  auto line = std::make_unique<CReportGraphLine>(CReportGraphLine::Vertical, xAxis, yAxis);
  line->SetValue(x);
  lines_.push_back(std::move(line));
  return lines_.back().get();
}

CReportGraphExtraData* CReportGraphData::CreateExtraData(int xAxis, int yAxis, int zAxis) {
  extra_ = std::make_unique<CReportGraphExtraData>(xAxis, yAxis, zAxis);
  return extra_.get();
}

void CReportGraphData::SetUnitsContext(const CUnitsContext::Ptr& ctx) {
  context_ = ctx;
  for (auto& [id, axis] : axes_) axis->SetUnitsContext(ctx);
  for (auto& c : curves_) c->SetUnitsContext(ctx);
  title_->SetUnitsContext(ctx);
  subtitle_->SetUnitsContext(ctx);
}

void CReportGraphData::Reset() {
  drawInOrder_ = false;
  frameColor_ = 0;
  title_->SetText(CFormattedText());
  subtitle_->SetText(CFormattedText());
  extra_.reset();
  lines_.clear();
  curves_.clear();
  axes_.clear();
}
