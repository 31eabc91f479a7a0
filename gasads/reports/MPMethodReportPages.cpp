// Pages of the MP-method report: a messages page while a data set failed,
// the tabular page (thickness equation, first-interval area, density factor
// and up to six columns) and up to four graphs of the distribution against
// the hydraulic radius; and the options listing. All read the tables the
// last run left; none recomputes. Values stay in base units (Å, m²/g,
// cm³/g); the axes and column formats carry the user's length unit.
#include <algorithm>

#include "core/FormatText.h"
#include "core/UnitTypes.h"
#include "gasads/GAD.h"
#include "gasads/ImportedPoreData.h"
#include "gasads/reports/MPMethodReportType.h"
#include "gasads/reports/ReportPageLine.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

namespace {

enum : int { kTabularSlot = 0, kMessagesSlot = 5 };

CStr Text(unsigned id) { return CStr(id); }

CStr WithText(unsigned id, const CStr& argument) { return FormatTextWith(CStr(id), argument.ToWide()); }

const CFmtNum& ColumnFmt(int kind) {
  static const CFmtNum plain(NoUnits(), SNumFormatSpec{10, 4, 0}, SNumFormatSpec{0, 4, 0});
  static const CFmtNum length(UT_SmallLength(), SNumFormatSpec{10, 4, 0}, SNumFormatSpec{0, 4, 0});
  // The derivatives per unit of radius: same factors as the inverse length,
  // named as what they are (cm³/g·Å, m²/g·Å).
  static const CFmtNum volumePerLength(UT_DifferentialVolume(), SNumFormatSpec{10, 4, 0}, SNumFormatSpec{0, 4, 0});
  static const CFmtNum areaPerLength(UT_DifferentialArea(), SNumFormatSpec{10, 4, 0}, SNumFormatSpec{0, 4, 0});
  switch (kind) {
    case MPColVolumeDeriv: return volumePerLength;
    case MPColAreaDeriv: return areaPerLength;
    case MPColInterval:
    case MPColMeanRadius: return length;
    default: return plain;
  }
}

CReportTextData* AddLine(CReportPageData& page, const CStr& text, CReportDataItemBase* after) {
  return AddPageLine(page, text, after, CRect4{220, 0, 775, 25}, false);
}

}  // namespace

// ---- names -----------------------------------------------------------------

int CMPMethodReportType::GetPageSlot(uint16_t pageIndex) const {
  int k = pageIndex;
  if (failedAny_) {
    if (k == 0) return kMessagesSlot;
    --k;
  }
  for (int slot = 0; slot <= 4; ++slot) {
    if (!outputs[static_cast<size_t>(slot)]) continue;
    if (k-- == 0) return slot;
  }
  return kMessagesSlot;
}

int CMPMethodReportType::PageKindOfSlot(int slot, const std::array<MPPlotData, MPPlotCount>& plots) {
  if (slot == kTabularSlot) return 0;
  if (slot < 1 || slot > 4) return 5;
  const int32_t q = plots[static_cast<size_t>(slot - 1)].quantity;
  return q >= 2 && q <= 5 ? q - 1 : 1;
}

int CMPMethodReportType::PlotTypeOfKind(int kind) { return kind >= 1 && kind <= 4 ? kind - 1 : 0; }

CStr CMPMethodReportType::GetPageName(int kind) {
  const unsigned ids[] = {5960, 5961, 5962, 5963, 5964, IDS_MESSAGES};
  return FormatTextWith(CStr(u"%s %s"), Text(IDS_LIST_NAME).ToWide(),
                        Text(ids[std::clamp(kind, 0, 5)]).ToWide());
}

CStr CMPMethodReportType::GetOverlayName(int value) {
  if (value < 0 || value > 6) return CStr(u"(Internal Error in MP::GetOverlayName)");
  return Text(IDS_OVERLAY_NAME + static_cast<unsigned>(value));
}

CStr CMPMethodReportType::GetColumnHeading(int kind) {
  const CStr length = UT_SmallLength().GetLabel();
  switch (kind) {
    case MPColIncVolume: return WithText(IDS_HEAD_INC_VOLUME, Text(IDS_VOLUME_UNIT));
    case MPColCumVolume: return WithText(IDS_HEAD_CUM_VOLUME, Text(IDS_VOLUME_UNIT));
    // The derivatives' formats add their unit in force.
    case MPColVolumeDeriv: return UnitColumnTitle(Text(IDS_HEAD_VOLUME_DERIV));
    case MPColIncArea: return WithText(IDS_HEAD_INC_AREA, Text(IDS_AREA_UNIT));
    case MPColCumArea: return WithText(IDS_HEAD_CUM_AREA, Text(IDS_AREA_UNIT));
    case MPColAreaDeriv: return UnitColumnTitle(Text(IDS_HEAD_AREA_DERIV));
    case MPColInterval: return WithText(IDS_HEAD_INTERVAL, length);
    case MPColMeanRadius: return WithText(IDS_HEAD_MEAN_RADIUS, length);
    default: return CStr();
  }
}

CStr CMPMethodReportType::GetYAxisTitle(int plotType) {
  switch (plotType) {
    case 0: return WithText(IDS_AXIS_VOLUME, Text(IDS_VOLUME_UNIT));
    // The derivatives' axes carry the inverse length unit themselves.
    case 1: return WithText(IDS_AXIS_VOLUME, Text(IDS_VOLUME_UNIT));
    case 2: return WithText(IDS_AXIS_AREA, Text(IDS_AREA_UNIT));
    case 3: return WithText(IDS_AXIS_AREA, Text(IDS_AREA_UNIT));
    default: return CStr();
  }
}

const CUnits& CMPMethodReportType::GetYUnits(const MPPlotData& plot) {
  static CUnits holder = UT_InvalidUnits();
  switch (plot.quantity) {
    case MPOverlayCumVolume: holder = UT_VolumeSpecific(); break;
    case MPOverlayVolumeDeriv: holder = UT_DifferentialVolume(); break;
    case MPOverlayCumArea: holder = UT_Area(); break;
    case MPOverlayAreaDeriv: holder = UT_DifferentialArea(); break;
    default: holder = UT_InvalidUnits(); break;
  }
  return holder;
}

// ---- page list -------------------------------------------------------------

uint16_t CMPMethodReportType::GetSelectedOutputCount() {
  uint16_t n = failedAny_ ? 1 : 0;
  for (int slot = 0; slot <= 4; ++slot)
    if (outputs[static_cast<size_t>(slot)]) ++n;
  return n;
}

CStr CMPMethodReportType::GetPageTitle(uint16_t k) {
  const int kind = PageKindOfSlot(GetPageSlot(k), plots);
  const CStr title = GetPageName(kind);
  if (k == 0) return title;
  unsigned same = 0;
  for (int q = k - 1; q >= 0; --q)
    if (PageKindOfSlot(GetPageSlot(static_cast<uint16_t>(q)), plots) == kind) ++same;
  return same ? FormatTextWith(CStr(u"%s %u"), title.ToWide(), same + 1) : title;
}

CReportDataItemBase* CMPMethodReportType::BuildPage(uint16_t k, CReportPageData& page, const GADList& data,
                                                    CReportDataItemBase* last) {
  const int slot = GetPageSlot(k);
  if (slot == kMessagesSlot) return AddMessagesTable(page, last);
  if (data.empty()) {
    AddNoDataError();
    return last;
  }
  if (slot == kTabularSlot) return BuildTabularPage(page, data, last);
  return BuildGraphPage(slot - 1, PageKindOfSlot(slot, plots), page, data, last);
}

// ---- tabular page ----------------------------------------------------------

uint16_t CMPMethodReportType::FillColumns() {
  const SMPTable* t = GetTable(0);
  if (!HasResult(t)) return 0;
  const size_t n = t->n;
  auto first = [n](const std::vector<double>& from, std::vector<double>& to) {
    to.assign(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(std::min(n, from.size())));
  };
  for (size_t k = 0; k < MPColumnArray::kColumns; ++k) {
    std::vector<double>& out = columns.values[k];
    switch (columns.kinds[k]) {
      case MPColNone:
      case MPColUnused: out.clear(); break;
      case MPColIncVolume: first(t->dV, out); break;
      case MPColCumVolume: first(t->cumV, out); break;
      case MPColVolumeDeriv: first(t->dVdt, out); break;
      case MPColIncArea: first(t->dS, out); break;
      case MPColCumArea: first(t->cumS, out); break;
      case MPColAreaDeriv: first(t->dSdt, out); break;
      case MPColInterval:
        out.assign(1, 0.0);
        out.insert(out.end(), t->upperT.begin(), t->upperT.begin() + static_cast<std::ptrdiff_t>(n));
        break;
      case MPColMeanRadius: first(t->meanT, out); break;
      default:
        // A stored kind above 9 has no filler: the column stays empty.
        out.clear();
        break;
    }
  }
  return 1;
}

CReportDataItemBase* CMPMethodReportType::BuildTabularPage(CReportPageData& page, const GADList& data,
                                                           CReportDataItemBase* after) {
  CReportOptionsTable head(&page, CFormattedText(Text(IDS_PAGE_TABULAR)), 75, 775);
  head.AddTextRow(CStr(), GetThicknessEquation().GetFormulaText());
  const SMPTable* t = GetTable(0);
  if (!HasResult(t) || t->n < 2) {
    head.AddTextRow(CStr(), Text(IDS_NO_DATA_FOR_MP));
    return head.GetItem(after);
  }
  if (!FillColumns()) {
    head.AddTextRow(CStr(), CStr(u"1080-  Internal: Cannot generate one or more columns for M-P."));
    return head.GetItem(after);
  }
  CReportDataItemBase* last = head.GetItem(after);
  CReportOptionsTable totals(&page, CFormattedText(CStr()), 75, 775);
  const CStr areaUnit = Text(IDS_AREA_UNIT);
  totals.AddNumberRow(IDS_FIRST_AREA, 4, t->S0, areaUnit.Std().c_str());
  const SMPDataSetInput* input = GetInput(0);
  totals.AddNumberRow(IDS_DENSITY_FACTOR, 7, input ? input->densityConversion : 0.0, u"");
  last = totals.GetItem(last);

  std::vector<int> shown;
  for (size_t k = 0; k < MPColumnArray::kColumns; ++k)
    if (columns.kinds[k] != MPColNone) shown.push_back(static_cast<int>(k));
  if (shown.empty()) return last;
  CReportStdTable table(&page, CFormattedText(CStr()), static_cast<uint16_t>(shown.size()), 75, 775);
  // Every column has the table's n rows (the interval column n bounds);
  // a column with fewer values, such as a stored kind without a filler,
  // leaves its remaining cells blank instead of reading past its values.
  const size_t rows = t->n;
  for (uint16_t c = 0; c < shown.size(); ++c) {
    const size_t k = static_cast<size_t>(shown[c]);
    const int kind = columns.kinds[k];
    const std::vector<double>& v = columns.values[k];
    table.SetColumnTitle(c, CFormattedText(GetColumnHeading(kind)));
    table.RightAlignColumn(c);
    // A range such as "10.000 -  10.200" needs more room than a number.
    if (kind == MPColInterval) table.SetColumnWidth(c, 150);
    else table.SetColumnFormat(c, ColumnFmt(kind));
    for (size_t r = 0; r < rows; ++r) {
      if (kind == MPColInterval) {
        if (r + 1 >= v.size()) {
          table.AddColumnText(c, CStr());
          continue;
        }
        const double scale = UT_SmallLength().ToDisplay(1.0);
        table.AddColumnText(c, FormatTextWith(CStr(u"%0.3f - %7.3f"), v[r] * scale, v[r + 1] * scale));
      } else if (r < v.size()) {
        table.AddColumnNumber(c, v[r]);
      } else {
        table.AddColumnText(c, CStr());
      }
    }
  }
  return table.GetItem(last);
}

// ---- graph pages -----------------------------------------------------------

CReportGraphCurve* CMPMethodReportType::AddQuantityCurve(CReportGraphData& graph, const MPPlotData& plot,
                                                         uint16_t series, unsigned k, int xAxis, int yAxis) const {
  CDataSetColumn::Ptr x = CDataSetColumn::Create(), y = CDataSetColumn::Create();
  CReportGraphCurve* curve = graph.AddCurve(FormatTextWith(Text(IDS_CURVE), series), xAxis, yAxis, 0);
  curve->SetXData(x, xAxis);
  curve->SetYData(y, yAxis);
  const SMPTable* t = GetTable(k);
  if ((k == 0 || !IsDataSetFailed(series)) && HasResult(t)) {
    CNumVector<double> xs, ys;
    for (uint16_t j = 0; j < t->n; ++j) {
      xs.Append(t->upperT[j]);
      switch (plot.quantity) {
        case MPOverlayVolumeDeriv: ys.Append(t->dVdt[j]); break;
        case MPOverlayCumArea: ys.Append(t->cumS[j]); break;
        case MPOverlayAreaDeriv: ys.Append(t->dSdt[j]); break;
        default: ys.Append(t->cumV[j]); break;
      }
    }
    curve->SetPoints(xs, ys);
  }
  curve->SetSmooth(1);
  const bool lines = plot.GetFlag(kPlotFirstBranch) != 0, symbols = plot.GetFlag(kPlotSecondBranch) != 0;
  curve->SetDrawMode(lines && symbols ? 3 : lines ? 1 : symbols ? 2 : 3);
  curve->SetVisible(lines || symbols);
  curve->SetLineColor(GetSeriesColor(series));
  curve->SetPenStyle(0);
  curve->SetSymbol(GetSeriesSymbol(series), false);
  return curve;
}

CReportDataItemBase* CMPMethodReportType::BuildGraphPage(int p, int kind, CReportPageData& page, const GADList& data,
                                                         CReportDataItemBase* after) {
  const SMPTable* t = GetTable(0);
  if (!HasResult(t) || t->n < 2) return AddLine(page, Text(IDS_NO_DATA_FOR_MP), after);
  const MPPlotData& P = plots[static_cast<size_t>(p)];
  const int type = PlotTypeOfKind(kind);
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  graph->SetRect(CRect4{75, 0, 775, after ? 630 : 650}, true);
  if (after) graph->PlaceAfter(after, 6);
  graph->SetTitle(CFormattedText(GetPageName(kind)));
  graph->SetViewFlag(1);
  CReportGraphAxis* x = graph->AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph->AddAxis(2, 2, CStr(u"Y-Axis"));
  x->SetTitle(CFormattedText(WithText(IDS_AXIS_RADIUS, UT_SmallLength().GetLabel())));
  x->SetUnits(UT_SmallLength());
  y->SetTitle(CFormattedText(GetYAxisTitle(type)));
  if (type == 1 || type == 3) y->SetUnits(UT_SmallLength_Inv());
  const CQdPoint& lo = P.GetCorner(kPlotMinCorner);
  const CQdPoint& hi = P.GetCorner(kPlotMaxCorner);
  if (P.GetFlag(kPlotAutoX)) {
    x->SetScale(true, false, true, 0, 1);
    x->reversed = false;
  } else if (hi.x > lo.x) {
    x->SetScale(true, false, false, lo.x, hi.x);
    x->reversed = false;
  } else {
    x->SetScale(true, false, false, hi.x, lo.x);
    x->reversed = true;
  }
  if (P.GetFlag(kPlotAutoY)) y->SetScale(true, false, true, 0, 1);
  else y->SetScale(true, false, false, lo.y, hi.y);
  y->reversed = false;

  GAD* sample = DataSetAt(data, 0);
  CReportGraphCurve* own = AddQuantityCurve(*graph, P, 0, 0, 1, 2);
  own->SetTitle(CFormattedText(sample ? sample->GetDescription() : CStr()));
  switch (P.overlay) {
    case MPOverlayNone: break;
    case MPOverlaySamples:
      for (size_t i = 1; i < data.size() && i < kMaxDataSets; ++i) {
        GAD* gad = DataSetAt(data, i);
        CReportGraphCurve* c = AddQuantityCurve(*graph, P, static_cast<uint16_t>(i), static_cast<unsigned>(i), 1, 2);
        CStr title = gad ? gad->GetDescription() : CStr();
        if (IsDataSetFailed(static_cast<unsigned>(i))) title = Text(IDS_FAILED_PREFIX) + title;
        c->SetTitle(CFormattedText(title));
      }
      break;
    case MPOverlayImportedData:
      // Distributions from outside are pore volumes: they go beside the
      // volume plots only, in the stored widths the sample's curve uses.
      if (type == 0 || type == 1) {
        own->SetTitle(CFormattedText(GetPageName(kind)));
        AddImportedPoreCurves(*graph, data, type == 0 ? SImportedPlotOptions::kCumulative : SImportedPlotOptions::kPerWidth,
                              nullptr, true, false, 1, 2, 1);
      }
      break;
    default: {
      // A second quantity on its own axis; unknown values draw the
      // cumulative pore volume.
      MPPlotData second;
      second.Reset();
      second.quantity = P.overlay;
      const int secondKind = second.quantity >= 2 && second.quantity <= 5 ? second.quantity - 1 : 1;
      CReportGraphAxis* y2 = graph->AddAxis(3, 3, CStr(u"Y-Axis 2"));
      y2->SetTitle(CFormattedText(GetYAxisTitle(PlotTypeOfKind(secondKind))));
      if (secondKind == 2 || secondKind == 4) y2->SetUnits(UT_SmallLength_Inv());
      y2->reversed = false;
      CReportGraphCurve* c = AddQuantityCurve(*graph, second, 1, 0, 1, 3);
      c->SetTitle(CFormattedText(GetPageName(secondKind)));
      break;
    }
  }
  return graph;
}

// ---- options listing -------------------------------------------------------

CReportDataItemBase* CMPMethodReportType::AddReportTable(CReportPageData& page, bool showLabels,
                                                         CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(Text(IDS_LIST_NAME)), 75, 775);
  GetThicknessEquation().AddOptionRows(*table);
  table->AddBlankRow();
  for (int slot = 0; slot <= 4; ++slot) {
    const CStr label = slot == 0 ? Text(IDS_PAGE_TABULAR) : GetOverlayName(plots[static_cast<size_t>(slot - 1)].quantity);
    table->AddTextRow(label, Text(outputs[static_cast<size_t>(slot)] ? IDS_YES : IDS_NO));
  }
  CReportDataItemBase* last = table->GetItem(anchor);
  if (outputs[MPReportTabular]) {
    auto cols = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(Text(IDS_PAGE_TABULAR)), 75, 775);
    cols->AddIdRow(IDS_OPT_COLUMN, Text(IDS_COLUMN_RADIUS_INTERVAL));
    cols->AddIdRow(IDS_OPT_COLUMN + 1, Text(IDS_COLUMN_MEAN_RADIUS));
    for (unsigned k = 2; k < MPColumnArray::kColumns; ++k) {
      const unsigned kind = columns.kinds[k];
      cols->AddTextRow(Text(IDS_OPT_COLUMN + k),
                       kind <= MPColAreaDeriv ? Text(IDS_COLUMN_CHOICE + kind) : Text(10400));
    }
    last = cols->GetItem(last);
  }
  for (int p = 0; p < MPPlotCount; ++p) {
    if (!outputs[static_cast<size_t>(MPReportPlot0 + p)]) continue;
    const MPPlotData& P = plots[static_cast<size_t>(p)];
    const CStr name = GetOverlayName(P.quantity);
    if (CReportTableData* axes = P.BuildAxisData(page, last, UT_SmallLength(), GetYUnits(P), name, false, true, showLabels))
      last = axes;
    auto overlay =
        CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(name + Text(IDS_OVERLAY_SUFFIX)), 75, 775);
    overlay->AddIdRow(IDS_OPT_OVERLAY, GetOverlayName(P.overlay));
    last = overlay->GetItem(last);
  }
  return last;
}
