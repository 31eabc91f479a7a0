#include "particle/reports/NumberGraphDesc.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "particle/ParticleQuantities.h"
#include "particle/PreparedData.h"
#include "particle/reports/ParticleReportUnits.h"
#include "particle/reports/RowGraphs.h"
#include "particle/reports/RowVariableTexts.h"
#include "particle/reports/TableRow.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NPartlib {

namespace {

// Grid rows over the report's tests, trimmed and ascending.
class CNumberRowOpt : public CRowOpt {
 public:
  CNumberRowOpt(CPartReportOpt& owner, uint16_t test) : CRowOpt(owner), test_(test) {}
  uint16_t GetTrimUnchanged() const override { return 1; }
  uint16_t GetSorting() const override { return 0; }
  uint16_t GetDistType() const override { return owner_.GetDistType(); }
  uint16_t GetTestSelection() const override { return test_; }

 private:
  uint16_t test_;
};

std::unique_ptr<CTableRow> NumberRows(CPartReportOpt& owner, CPreparedData& data, int type, uint16_t test,
                                      std::unique_ptr<CNumberRowOpt>& keep) {
  keep = std::make_unique<CNumberRowOpt>(owner, test);
  return CStdClassRow::Create(data, *keep, type == 14 ? 0 : 2);
}

void StyleCurve(CReportGraphCurve& c, int drawMode, uint16_t series) {
  c.SetSmooth(1);
  c.SetDrawMode(drawMode);
  c.SetLineColor(GetSeriesColor(series));
  c.SetFillColor(GetSeriesColor(series));
  c.SetPenStyle(0);
  c.Show();
}

}  // namespace

CNumberGraphDesc::CNumberGraphDesc(CPartReportOpt& options, CCoordSubset* link, int type)
    : CParticleReport(link),
      variable_(type, 0),
      options_(options),
      sizeAxis_(DParticleSize(0.1)),
      phiAxis_(DPhiSize(0.1)),
      velocityAxis_(DSettlingVelocity(0.1)),
      yAxis_(RowVariableQuantity(type)) {
  SetName(variable_.GetName());
  SetDefaults();
}

void CNumberGraphDesc::SetDefaults() {
  SetEnabled(1);
  xKind = 0;
  style = 0;
  overlay = 1;
  sizeAxis_.Reset();
  phiAxis_.Reset();
  velocityAxis_.Reset();
  yAxis_.Reset();
}

CGraphAxisOptions& CNumberGraphDesc::GetXAxisOptions() {
  return xKind == 1 ? phiAxis_ : xKind == 2 ? velocityAxis_ : sizeAxis_;
}

bool CNumberGraphDesc::Read(std::istream& is) {
  if (!CParticleReport::Read(is)) return false;
  const bool v2 = GetStoredVersion() >= 2;
  xKind = 0;
  if (v2 && !zad::ReadLE(is, xKind)) return false;
  if (!zad::ReadLE(is, style) || !zad::ReadLE(is, overlay)) return false;
  // Style names 15385 + 2 x style, overlays 15408 + 2 x overlay (five).
  if (!CheckStoredChoice(is, xKind, kXAxisKindCount) || !CheckStoredChoice(is, style, kPlotTypeCount) ||
      !CheckStoredChoice(is, overlay, 5))
    return false;
  if (!sizeAxis_.Load(is)) return false;
  if (v2) {
    if (!phiAxis_.Load(is) || !velocityAxis_.Load(is)) return false;
  } else {
    phiAxis_.Reset();
    velocityAxis_.Reset();
  }
  return yAxis_.Load(is);
}

bool CNumberGraphDesc::Write(std::ostream& os) {
  if (!CParticleReport::Write(os)) return false;
  zad::WriteLE(os, xKind);
  zad::WriteLE(os, style);
  zad::WriteLE(os, overlay);
  return sizeAxis_.Save(os) && phiAxis_.Save(os) && velocityAxis_.Save(os) && yAxis_.Save(os);
}

CReportGraphCurve* CNumberGraphDesc::NumberCurve(CTableRow* rows, int type, uint16_t test, CReportGraphData& graph,
                                                 int xAxis, int yAxis) {
  if (!rows) return nullptr;
  const CRowVariable x(xKind == 1 ? 16 : xKind == 2 ? 17 : 3, 0), y(type, 0);
  CReportGraphCurve* c = graph.AddCurve(CStr(), xAxis, yAxis, 0);
  c->SetXData(CDataSetColumn::Create(), xAxis);
  c->SetYData(CDataSetColumn::Create(), yAxis);
  // The value axis is logarithmic: fewer than one particle plots at one.
  const CUnits& units = RowValueFormat(type).units;
  do {
    double v = rows->GetValue(y, test);
    if (units.ToDisplay(v) < 1.0) v = units.FromDisplayWith(1.0, {});
    c->AddPoint(rows->GetValue(x, test), v);
  } while (rows->Next());
  return c;
}

CReportDataItemBase* CNumberGraphDesc::BuildPage(uint16_t, CSampleBase&, CPreparedData& data, CReportPageData& page,
                                                 CReportDataItemBase* after) {
  return BuildDataPage(data, page, after);
}

CReportDataItemBase* CNumberGraphDesc::BuildDataPage(CPreparedData& data, CReportPageData& page,
                                                     CReportDataItemBase* after) {
  const uint16_t basis = options_.GetDistType();
  const CFormattedText curveTitle = variable_.GetGraphTitle(basis);
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  graph->SetUnitsContext(GetPartLibUnitsContext());
  graph->SetRect(CRect4{75, 0, 775, IsCompact() ? 216 : 650}, false);
  if (after) graph->PlaceAfter(after, 6);
  graph->SetTitle(curveTitle);
  const CNumRowVariable xVar(xKind == 1 ? 16 : xKind == 2 ? 17 : 3, 0);
  CReportGraphAxis* x = graph->AddAxisFormatted(0, 1, xVar.GetValueTitle(basis));
  CGraphAxisOptions& xo = GetXAxisOptions();
  x->SetScale(false, xo.IsAutomatic(), xo.IsAutomatic(), xo.GetMinimum(), xo.GetMaximum());
  x->reversed = true;
  x->SetUnits(RowValueFormat(xVar.GetType()).units);

  const unsigned slot = data.ResolveSelector(options_.GetTestSelection());
  const uint16_t test = static_cast<uint16_t>(slot);
  CFormattedText mainTitle = curveTitle;
  if (overlay == 2) mainTitle = CFormattedText(GetTestLabel(slot));
  CReportGraphAxis* y = graph->AddAxisFormatted(2, 2, CNumRowVariable(variable_.GetType(), 0).GetValueTitle(basis));
  y->SetScale(false, yAxis_.IsAutomatic(), yAxis_.IsAutomatic(), yAxis_.GetMinimum(), yAxis_.GetMaximum());
  y->SetUnits(RowValueFormat(variable_.GetType()).units);
  graph->SetViewFlag(1);

  std::unique_ptr<CNumberRowOpt> keep;
  auto rows = NumberRows(options_, data, variable_.GetType(), test, keep);
  if (CReportGraphCurve* main = NumberCurve(rows.get(), variable_.GetType(), test, *graph, 1, 2)) {
    StyleCurve(*main, style == 1 ? 0 : 1, 0);
    main->SetTitle(mainTitle);
  }
  if (overlay == 1) {
    for (unsigned i = 0; i < options_.GetOverlayCount(); ++i) {
      CRefFile& file = options_.OverlayFile(i);
      if (!file.NamesFile()) continue;
      CPreparedData* other = file.Lock();
      if (!other) continue;
      std::unique_ptr<CNumberRowOpt> k;
      auto r = NumberRows(options_, *other, variable_.GetType(), kSelectAverage, k);
      if (CReportGraphCurve* c = NumberCurve(r.get(), variable_.GetType(), kSelectAverage, *graph, 1, 2)) {
        StyleCurve(*c, 1, static_cast<uint16_t>(i + 1));
        c->SetTitle(CFormattedText(file.File.GetDisplayPath()));
        if (IsCompact() && i >= 3) graph->SetViewFlag(2);
      }
      file.Unlock();
    }
  } else if (overlay == 2) {
    for (unsigned i = 0; i < data.GetCount(); ++i) {
      if (!data.GetTest(i) || i == slot) continue;
      std::unique_ptr<CNumberRowOpt> k;
      auto r = NumberRows(options_, data, variable_.GetType(), static_cast<uint16_t>(i), k);
      if (CReportGraphCurve* c = NumberCurve(r.get(), variable_.GetType(), static_cast<uint16_t>(i), *graph, 1, 2)) {
        StyleCurve(*c, 1, static_cast<uint16_t>(i + 1));
        c->SetTitle(CFormattedText(GetTestLabel(i)));
      }
    }
  } else if (overlay == 3 || overlay == 4) {
    const CNumRowVariable other(overlay == 3 ? 13 : 14, 0);
    CReportGraphAxis* y2 = graph->AddAxisFormatted(3, 3, other.GetValueTitle(basis));
    y2->SetScale(false, yAxis_.IsAutomatic(), yAxis_.IsAutomatic(), yAxis_.GetMinimum(), yAxis_.GetMaximum());
    y2->SetUnits(RowValueFormat(other.GetType()).units);
    std::unique_ptr<CNumberRowOpt> k;
    auto r = NumberRows(options_, data, other.GetType(), test, k);
    if (CReportGraphCurve* c = NumberCurve(r.get(), other.GetType(), test, *graph, 1, 3)) {
      StyleCurve(*c, 1, 1);
      c->SetTitle(other.GetGraphTitle(basis));
    }
  }
  return graph;
}

CReportDataItemBase* CNumberGraphDesc::BuildOptionsTable(CReportPageData& page, bool showLabels,
                                                         CReportDataItemBase* after) {
  const uint16_t basis = options_.GetDistType();
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, variable_.GetGraphTitle(basis), 75, 775);
  CReportDataItemBase* last = table->GetItem(after);
  table->SetUnitsContext(GetPartLibUnitsContext());
  table->AddIdRow(15811, CStr(static_cast<unsigned>(15385 + 2 * style)));
  table->AddIdRow(15812, CStr(static_cast<unsigned>(15408 + 2 * overlay)));
  CGraphAxisOptions& xo = GetXAxisOptions();
  table->AddBoolRow(15813, xo.IsAutomatic());
  table->AddBoolRow(15814, yAxis_.IsAutomatic());
  const CStr to = CStr(15817u);
  for (auto [label, o] : {std::pair<unsigned, CGraphAxisOptions*>{15815, &xo}, {15816, &yAxis_}}) {
    CFormattedText text(CStr(u"{%0%} ") + to + CStr(u" {%1%}"));
    text.AddValue(o->MinimumRef());
    text.AddValue(o->MaximumRef());
    table->AddRow(CFormattedText(CStr(label)), text);
  }
  return last;
}

}  // namespace NPartlib
