#include "reports/framework/ReportGraphCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr COLORREF_t kPalette[10] = {0x00B4771F, 0x000E7FFF, 0x002CA02C, 0x002927D6, 0x00BD6794,
                                     0x004B568C, 0x00C277E3, 0x007F7F7F, 0x0022BDBC, 0x00CFBE17};

}  // namespace

COLORREF_t GetSeriesColor(uint16_t n) { return kPalette[n % 10]; }
int GetSeriesSymbol(uint16_t n) { return n % 11; }

COLORREF_t PaleColor(COLORREF_t c, float f) {
  const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  const int grey = (r + g + b) / 3;
  auto channel = [&](int v) {
    float x = static_cast<float>(v - grey) * f + static_cast<float>(grey);
    int out = static_cast<int>(std::round(x));
    return static_cast<COLORREF_t>(std::clamp(out, 0, 255));
  };
  return channel(r) | (channel(g) << 8) | (channel(b) << 16);
}

int DrawModeFor(bool symbols, bool line) {
  if (!symbols) return 1;
  return line ? 3 : 2;
}

CReportGraphCurve::CReportGraphCurve(const CFormattedText& title, int xAxis, int yAxis, int thirdAxis) : title_(title) {
  SetData(0, CDataSetColumn::Create(), xAxis);
  SetData(1, CDataSetColumn::Create(), yAxis);
  if (thirdAxis > 0) SetData(2, CDataSetColumn::Create(), thirdAxis);
}

CReportGraphCurve::~CReportGraphCurve() {
  // A long chain is taken apart iteratively, not by recursion.
  std::unique_ptr<CReportGraphCurve> next = std::move(twin_);
  while (next) next = std::move(next->twin_);
}

CStr CReportGraphCurve::GetTitle() const { return CUnitsContext::Or(context_).FormatText(title_); }

void CReportGraphCurve::SetData(int slot, CDataSetColumn::Ptr column, int axis) {
  if (slot < 0 || slot >= kSlots) return;
  if (!column) {
    slots_[slot].present = false;
    return;
  }
  slots_[slot].data = std::move(column);
  slots_[slot].axis = axis;
  slots_[slot].present = true;
}

void CReportGraphCurve::SetYAxis(int axis) {
  if (slots_[1].present) slots_[1].axis = axis;
}

void CReportGraphCurve::AddPoint(double x, double y) {
  if (!slots_[0].data) SetData(0, CDataSetColumn::Create(), 0);
  if (!slots_[1].data) SetData(1, CDataSetColumn::Create(), 0);
  slots_[0].data->AddNumber(x);
  slots_[1].data->AddNumber(y);
}

void CReportGraphCurve::AddLabelledPoint(double x, double y, const CFormattedText& label) {
  AddPoint(x, y);
  if (!slots_[3].present || !slots_[3].data) SetData(3, CDataSetColumn::Create(), 0);
  slots_[3].data->AddText(label);
}

void CReportGraphCurve::SetXYValues(const double* x, const double* y, size_t count) {
  // Copied before the columns are emptied: the points may be their own.
  std::vector<double> xs, ys;
  if (count) {
    xs.assign(x, x + count);
    ys.assign(y, y + count);
  }
  SetXYVectors(std::move(xs), std::move(ys));
}

void CReportGraphCurve::SetXYVectors(std::vector<double>&& xs, std::vector<double>&& ys) {
  if (!slots_[0].data) SetData(0, CDataSetColumn::Create(), slots_[0].axis);
  if (!slots_[1].data) SetData(1, CDataSetColumn::Create(), slots_[1].axis);
  slots_[0].data->Clear();
  slots_[1].data->Clear();
  slots_[0].data->SetNumbers(std::move(xs));
  slots_[1].data->SetNumbers(std::move(ys));
}

void CReportGraphCurve::SetPoints(const CNumVector<double>& x, const CNumVector<double>& y) {
  const uint32_t n = std::min(x.GetCount(), y.GetCount());
  std::vector<double> xs(n), ys(n);
  for (uint32_t i = 0; i < n; ++i) {
    xs[i] = x[i];
    ys[i] = y[i];
  }
  SetXYVectors(std::move(xs), std::move(ys));
}

bool CReportGraphCurve::HasNoPoints(bool withTwins) const {
  const CReportGraphCurve* c = this;
  while (true) {
    if (!c->slots_[0].present || !c->slots_[0].data) return false;
    const size_t n = c->slots_[0].data->GetCount();
    if (!withTwins || !c->twin_) return n == 0;
    if (n > 0) return false;
    c = c->twin_.get();
  }
}

CReportGraphLine* CReportGraphCurve::SetFitLine(double slope, double intercept) {
  fitLine_ = std::make_unique<CReportGraphLine>(CReportGraphLine::Polynomial, slots_[0].axis, slots_[1].axis);
  fitLine_->SetPolynomial(CNumFitState(CNumFitParams(intercept, slope)));
  fitLine_->colour = static_cast<int32_t>(lineColor_);
  fitLine_->penStyle = penStyle_;
  fitLine_->visible = 1;
  return fitLine_.get();
}

// A style change goes first to a twin styled like this curve, which passes it
// on; a twin styled differently keeps its own value and stops it.
#define ZAD_CHAIN_SETTER(Name, field, Type)                                  \
  void CReportGraphCurve::Name(Type v) {                                     \
    if (twin_ && twin_->field == field) twin_->Name(v);                      \
    field = v;                                                               \
  }
ZAD_CHAIN_SETTER(SetDrawMode, drawMode_, int)
ZAD_CHAIN_SETTER(SetLineColor, lineColor_, COLORREF_t)
ZAD_CHAIN_SETTER(SetFillColor, fillColor_, COLORREF_t)
ZAD_CHAIN_SETTER(SetPenStyle, penStyle_, int)
ZAD_CHAIN_SETTER(SetSmooth, smooth_, int)
ZAD_CHAIN_SETTER(SetStyleIndex, styleIndex_, int)
ZAD_CHAIN_SETTER(SetUseStyleLineWidth, useStyleWidth_, bool)
ZAD_CHAIN_SETTER(SetLineWidth, lineWidth_, int)
#undef ZAD_CHAIN_SETTER

void CReportGraphCurve::SetSymbol(int symbol, bool hollow) {
  if (twin_ && twin_->symbol_ == symbol_) twin_->SetSymbol(symbol, hollow);
  symbol_ = symbol;
  hollow_ = hollow;
}

void CReportGraphCurve::CopyStyle(const CReportGraphCurve& o) {
  symbol_ = o.symbol_;
  drawMode_ = o.drawMode_;
  smooth_ = o.smooth_;
  lineColor_ = o.lineColor_;
  styleIndex_ = o.styleIndex_;
  fillColor_ = o.fillColor_;
  penStyle_ = o.penStyle_;
  useStyleWidth_ = o.useStyleWidth_ != 0;
  lineWidth_ = o.lineWidth_;
  labelPosition_ = o.labelPosition_;
  labelColor_ = o.labelColor_;
}

void CReportGraphCurve::ApplySeriesStyle(int drawMode, uint16_t n, uint16_t shade) {
  SetSymbol(GetSeriesSymbol(n), false);
  COLORREF_t c = GetSeriesColor(n);
  if (shade != 0) {
    float f = 0.5f - 0.1f * static_cast<float>(shade);
    if (f < 0.1f) f = 0.1f;
    c = PaleColor(c, f);
  }
  SetLineColor(c);
  SetFillColor(c);
  SetDrawMode(drawMode);
  SetPenStyle(0);
  Show();
}

void CReportGraphCurve::SetVisible(bool on) {
  for (CReportGraphCurve* c = this; c; c = c->twin_.get()) {
    c->visible_ = on;
    if (c->fitLine_) c->fitLine_->visible = on ? 1 : 0;
  }
}

CReportGraphCurve* CReportGraphCurve::LastOfChain() {
  CReportGraphCurve* c = this;
  while (c->twin_) c = c->twin_.get();
  return c;
}

void CReportGraphCurve::AttachTwin(std::unique_ptr<CReportGraphCurve> t) {
  if (!t) return;
  t->SetVisible(visible_);
  if (appendTwins_) {
    LastOfChain()->twin_ = std::move(t);
    return;
  }
  t->DeleteTwins();
  t->twin_ = std::move(twin_);
  twin_ = std::move(t);
}

CReportGraphCurve* CReportGraphCurve::CloneForSeries(const CFormattedText& title) {
  auto t = std::make_unique<CReportGraphCurve>(title, slots_[0].axis, slots_[1].axis, slots_[2].axis);
  CReportGraphCurve* raw = t.get();
  AttachTwin(std::move(t));
  raw->CopyStyle(*this);
  return raw;
}

void CReportGraphExtraData::AddContour(double level, const std::vector<SContourPoint>& points) {
  if (points.size() < 4) return;
  levels_.push_back(level);
  lines_.push_back(points);
}
