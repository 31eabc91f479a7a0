// The pages of the isotherm report: the tabular page (the sample's points
// with the Po readings interleaved by time), the five graphs with overlays
// and scanning cycles, the settings listing and the validation checks.
// Curve data and numeric cells are kept in stored units; axes and column
// formats carry the display units.
#include <algorithm>
#include <cmath>
#include <limits>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/CompressibilityDataContainer.h"
#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/PressureQuantities.h"
#include "core/UnitTypes.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "gasads/GasAdsSample.h"
#include "gasads/reports/IsothermReport.h"
#include "models/NumInterpTable.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMolarVolume = 22414;  // cm³ STP per mole

CGasAdsSample* SampleOf(const GAD* gad) {
  return gad ? dynamic_cast<CGasAdsSample*>(gad->GetSample().GetSampleDocument()) : nullptr;
}

CStr WithLabel(unsigned id, const CStr& a, const CStr& b = CStr()) {
  return FormatTextWith(CStr(id), a.ToWide(), b.ToWide());
}

// The unit of the quantity adsorbed as the table and the axes write it
// after their titles: a quantity divided by the surface area (basis 1 or 2)
// is the unit per m²/g, cm³/g STP/(m²/g), with the same conversion.
CUnits QuantityUnits(uint16_t basis) {
  static const CUnits perArea("UT_PerSurfaceArea", CIsothermReportType::IDS_UNIT_PER_AREA);
  const CUnits& units = DVolumeAds().GetUnits();
  return basis != 0 ? units.Combine(perArea) : units;
}

}  // namespace

CStr CIsothermReportType::FormatHoursMinutes(int n) {
  if (n == 0) return CStr();
  return FormatTextWith(CStr(u"%02d:%02d"), n / 60, n % 60);
}

// ---- tabular page ----------------------------------------------------------

std::vector<CIsothermReportType::STabularRow> CIsothermReportType::TabularRows(
    const std::vector<STabularPoint>& points, const std::vector<double>& po, const std::vector<uint32_t>& poMs,
    bool imported, double factor, double m) {
  std::vector<STabularRow> out;
  const size_t readings = std::min(po.size(), poMs.size());
  size_t p = 0;
  int q = 0;  // the minute of the last Po row
  for (const STabularPoint& point : points) {
    const int t = point.minutes;
    while (p < readings) {
      const int minute = static_cast<int>(poMs[p] / 60000);
      if (minute >= t && !imported) break;
      STabularRow row;
      row.elapsed = FormatHoursMinutes(minute);
      if (q != 0) row.interval = FormatTextWith(CStr(u"%04d"), minute - q);
      row.po = po[p];
      out.push_back(row);
      q = minute;
      ++p;
    }
    STabularRow row;
    row.relative = point.relative;
    row.absolute = point.absolute;
    row.quantity = factor * point.quantity;
    row.weightPercent = row.quantity / kMolarVolume * m * 100;
    row.elapsed = FormatHoursMinutes(t);
    row.interval = FormatTextWith(CStr(u"%04d"), t - q);
    if (p < readings && static_cast<int>(poMs[p] / 60000) == t) row.po = po[p++];
    out.push_back(row);
  }
  return out;
}

CReportDataItemBase* CIsothermReportType::BuildTabularPage(CReportPageData& page, const GADList& data,
                                                           CReportDataItemBase* last) {
  CReportDataItemBase* item = AddValidationWarning(data, page, last);
  GAD* gad = DataSetAt(data, 0);
  CGasAdsSample* sample = SampleOf(gad);
  CAdsorptiveDataSubset* ads = sample ? sample->GetAdsorptive() : nullptr;
  const bool dosing = ads && ads->GetDosingFlag();
  // A run imported from the high-pressure line keeps its Po readings apart
  // from the points' times and has no timing or composition to show: its
  // sample information's collected-data kind says so.
  const CSampleInformationBase* info = sample ? sample->GetSampleInfo() : nullptr;
  const uint16_t importFlag = info ? info->GetDataKind() : 0;
  const bool imported = importFlag == 1;
  double factor = 0;
  GetAreaFactor(data, 0, factor);
  const double m = GetMolecularWeight(data, 0);

  std::vector<double> po;
  std::vector<uint32_t> poMs;
  if (sample)
    if (auto* collected = dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData()))
      collected->GetPoAndT().GetPoSeries(po, poMs);
  const size_t readings = std::min(po.size(), poMs.size());

  // The columns of the table (kInterval here shadows the tabular option of
  // the same name, which is therefore named in full below).
  enum { kRel, kAbs, kQty, kWeight, kElapsed, kInterval, kPo, kColumns };
  const CPressureTable* rows = nullptr;
  if (gad) rows = gad->IsMultiSeries() ? &gad->AllRows() : &gad->MainIsotherm();
  const bool plain = importFlag == 0;
  std::array<bool, kColumns> present{!dosing,
                                     // A high-pressure run's own measure.
                                     plain || imported || (rows && rows->IsEntered()),
                                     true,
                                     plain && tabular[kWeightPercent] != 0,
                                     plain && tabular[kElapsedTime] != 0,
                                     plain && tabular[CIsothermReportType::kInterval] != 0,
                                     !dosing};
  std::array<std::vector<double>, kColumns> numbers;
  std::array<std::vector<CStr>, kColumns> texts;

  std::vector<STabularPoint> points;
  int exclusion = -1;
  if (gad && gad->GetSample().GetReportList()) exclusion = gad->GetSample().GetReportList()->IndexOfId(kListId);
  for (uint16_t r = 0; rows && r < rows->GetCount(); ++r) {
    const CPressureData& row = rows->GetRow(r);
    if (exclusion >= 0 && row.TestFlag(static_cast<uint32_t>(exclusion))) continue;
    points.push_back({row.Value(1), row.Value(3), row.Value(4), row.minutes});
  }
  po.resize(readings);
  poMs.resize(readings);
  for (const STabularRow& row : TabularRows(points, po, poMs, imported, factor, m)) {
    numbers[kRel].push_back(row.relative);
    numbers[kAbs].push_back(row.absolute);
    numbers[kQty].push_back(row.quantity);
    numbers[kWeight].push_back(row.weightPercent);
    texts[kElapsed].push_back(row.elapsed);
    texts[kInterval].push_back(row.interval);
    numbers[kPo].push_back(row.po);
  }

  uint16_t count = 0;
  for (bool b : present) count = static_cast<uint16_t>(count + (b ? 1 : 0));
  CReportStdTable table(&page, CFormattedText(CStr(static_cast<unsigned>(IDS_TABULAR_PAGE))), count, 75, 775);
  uint16_t c = 0;
  auto numeric = [&](int which, const CStr& title, const CFmtNum* fmt, int decimals) {
    if (!present[static_cast<size_t>(which)]) return;
    table.SetColumnTitle(c, CFormattedText(title));
    if (fmt) table.SetColumnFormat(c, *fmt);
    else table.GetColumn(c)->SetFixedFormat(decimals);
    table.RightAlignColumn(c);
    table.AddColumnNumbers(c, numbers[static_cast<size_t>(which)]);
    ++c;
  };
  auto textual = [&](int which, unsigned title) {
    if (!present[static_cast<size_t>(which)]) return;
    table.SetColumnTitle(c, CFormattedText(CStr(title)));
    table.RightAlignColumn(c);
    for (const CStr& s : texts[static_cast<size_t>(which)]) table.AddColumnText(c, s);
    ++c;
  };
  // Pressures and quantities keep one notation down their column, the one
  // the last point's value takes, rather than switching cell by cell.
  auto lastPointFormat = [&](const CFmtNum& fmt, double STabularPoint::*value, double scale) {
    if (points.empty()) return fmt;
    // Resolved only: each cell's writing still fits the fixed decimals to the
    // unit, and doing that here as well would add them twice.
    const SNumFormatSpec spec =
        CFmtNum::ResolveNotation(fmt.displaySpec, fmt.units.ToDisplay(scale * (points.back().*value)));
    CFmtNum column = fmt;
    column.displaySpec = spec;
    column.editSpec = spec;
    return column;
  };
  const CFmtNum absoluteFmt = lastPointFormat(DPressureAbs().GetFmt(), &STabularPoint::absolute, 1);
  CFmtNum quantityFmt = lastPointFormat(DVolumeAds().GetFmt(), &STabularPoint::quantity, factor);
  quantityFmt.units = QuantityUnits(basis);
  // The table writes each numeric column's unit under its title.
  numeric(kRel, CStr(static_cast<unsigned>(IDS_COL_RELATIVE)), &DPressureRel().GetFmt(), 0);
  numeric(kAbs, CStr(static_cast<unsigned>(IDS_COL_ABSOLUTE)), &absoluteFmt, 0);
  numeric(kQty, CStr(static_cast<unsigned>(IDS_COL_QUANTITY)), &quantityFmt, 0);
  numeric(kWeight, WithLabel(IDS_COL_WEIGHT, AdsorbateMolWeightFmt().Format(m)), nullptr, 3);
  textual(kElapsed, IDS_COL_ELAPSED);
  textual(kInterval, IDS_COL_INTERVAL);
  numeric(kPo, CStr(static_cast<unsigned>(IDS_COL_PO)), &DPressureAbs().GetFmt(), 0);
  return table.GetItem(item);
}

// ---- graphs ----------------------------------------------------------------

struct CIsothermReportType::SCurveRequest {
  CReportGraphCurve* tmpl = nullptr;
  bool adsorption = true;
  bool multi = false;
  const SIsothermData* data = nullptr;
  uint16_t series = 0;
  uint16_t symbol = 0;
  int cycle = 0;
  int drawMode = 3;
  double factor = 1;
  double m = 0;
  int kind = 1;
  size_t first = 0, last = 0;
};

CReportGraphCurve* CIsothermReportType::AddBranchCurve(CReportGraphData& graph, const SCurveRequest& r) {
  const SIsothermData& d = *r.data;
  const size_t n = d.full.size();
  size_t first = r.first, last = r.last;
  if (first == 0 && last == 0) {
    if (r.adsorption) {
      if (d.adsorptionCount == 0) return nullptr;
      last = d.adsorptionCount - 1u;
    } else {
      if (d.desorptionCount < 2 || d.desorptionCount > n) return nullptr;
      first = n - d.desorptionCount;
      last = n - 1;
    }
  }
  if (n == 0) return nullptr;
  last = std::min(last, n - 1);
  if (first > last) return nullptr;
  CNumVector<double> xs(static_cast<uint32_t>(last - first + 1)), ys(static_cast<uint32_t>(last - first + 1));
  for (size_t i = first; i <= last; ++i) {
    const double rel = d.full[i].x;
    const double abs = i < d.pressure.size() ? d.pressure[i].x : 0;
    const double q = r.factor * d.full[i].y;
    double x = abs, y = q;
    if (r.kind == 0 || r.kind == 1) x = rel;
    else if (r.kind == 4) {
      x = q / kMolarVolume * r.m * 100;
      y = abs;
    }
    xs[static_cast<uint32_t>(i - first)] = x;
    ys[static_cast<uint32_t>(i - first)] = y;
  }
  const CStr b = FormatTextWith(CStr(u"%s : %s"), d.sampleFile.GetStem().ToWide(), d.description.ToWide());
  const CStr branchText(static_cast<unsigned>(r.adsorption ? IDS_ADSORPTION : IDS_DESORPTION));
  const CStr withBranch = b + u" : " + branchText;
  CStr title;
  if (r.multi) title = withBranch;
  else if (r.adsorption) title = b + u"   ";
  else title = r.tmpl ? branchText : withBranch;
  if (d.multiSeries && r.multi && r.cycle > 0) title = FormatTextWith(CStr(u"%s-%d"), title.ToWide(), r.cycle);

  CReportGraphCurve* curve = graph.AddCurve(title, 1, 2, 0);
  curve->SetXData(CDataSetColumn::Create(), 1);
  curve->SetYData(CDataSetColumn::Create(), 2);
  curve->SetPoints(xs, ys);
  curve->SetSmooth(r.kind == 4 ? 0 : 1);
  curve->SetDrawMode(r.drawMode);
  curve->SetPenStyle(0);
  COLORREF_t colour;
  if (r.multi && !r.adsorption) colour = PaleColor(GetSeriesColor(static_cast<uint16_t>(r.series ? r.series - 1 : 0)), 0.5f);
  else {
    colour = GetSeriesColor(r.series);
    if (!r.adsorption) colour = PaleColor(colour, 0.5f);
  }
  curve->SetLineColor(colour);
  curve->SetSymbol(GetSeriesSymbol(r.symbol), true);
  curve->Show();
  return curve;
}

void CIsothermReportType::AddScanningCurves(CReportGraphData& graph, const SIsothermData& d, int drawMode, double f,
                                            double m, int kind) {
  SCurveRequest r;
  r.data = &d;
  r.multi = true;
  r.drawMode = drawMode;
  r.factor = f;
  r.m = m;
  r.kind = kind;
  auto add = [&](bool ads, size_t first, size_t last, int series, int symbol, int cycle) {
    r.adsorption = ads;
    r.first = first;
    r.last = last;
    r.series = static_cast<uint16_t>(series);
    r.symbol = static_cast<uint16_t>(symbol);
    r.cycle = cycle;
    if (last >= first) AddBranchCurve(graph, r);
  };
  if (d.adsorptionCount) add(true, 0, d.adsorptionCount - 1u, 0, 2, 1);
  if (d.desorptionCount) add(false, d.firstDesorption, d.firstDesorption + d.desorptionCount - 1u, 1, 3, 1);
  std::vector<double> rel;
  for (const CQdPoint& p : d.full) rel.push_back(p.x);
  size_t t = static_cast<size_t>(d.firstDesorption) + d.desorptionCount;
  for (int c = 2; t < rel.size() && c < 100; ++c) {
    size_t a = t, b = t;
    GAD::FindBranchTurns(rel, t, a, b);
    add(true, t - 1, a, 2 * c - 2, 2, c);
    add(false, a, b, 2 * c - 1, 3, c);
    t = b + 1;
  }
}

CReportDataItemBase* CIsothermReportType::BuildGraphPage(CReportPageData& page, const GADList& data,
                                                         CReportDataItemBase* last, const CPlotData& s, int kind) {
  CReportDataItemBase* item = AddValidationWarning(data, page, last);
  static const unsigned titles[] = {IDS_LOG_REL, IDS_LINEAR_REL, IDS_LOG_ABS, IDS_LINEAR_ABS, IDS_COMPOSITION};
  CReportGraphData* graph = page.AddGraph(item, 75, 775);
  graph->SetTitle(CFormattedText(CStr(titles[kind])));
  graph->SetViewFlag(1);
  GAD* gad0 = DataSetAt(data, 0);
  CGasAdsSample* sample0 = SampleOf(gad0);

  CReportGraphAxis* x = graph->AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph->AddAxis(2, 2, CStr(u"Y-Axis"));
  if (kind == 0 || kind == 1) {
    x->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_AXIS_RELATIVE))));
    x->SetUnits(UT_RelativePressure());
  } else if (kind == 4) {
    CStr mnemonic = gad0 ? gad0->mnemonic : CStr();
    if (sample0 && sample0->GetAdsorptive()) mnemonic = sample0->GetAdsorptive()->GetMnemonic();
    x->SetTitle(CFormattedText(WithLabel(IDS_AXIS_WEIGHT, mnemonic)));
    x->SetUnits(NoUnits());
  } else {
    x->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_AXIS_ABSOLUTE))));
    x->SetUnits(DPressureAbs().GetUnits());
  }
  const bool xLinear = kind == 1 || kind == 3 || kind == 4;
  x->reversed = false;
  if (s.GetFlag(kPlotAutoX)) {
    const bool zeroMin = kind == 1 || kind == 3;
    x->SetScale(xLinear, !zeroMin, true, 0, 1);
  } else {
    double a = s.GetCorner(kPlotMinCorner).x, b = s.GetCorner(kPlotMaxCorner).x;
    x->reversed = a > b;
    if (a > b) std::swap(a, b);
    x->SetScale(xLinear, false, false, a, b);
  }
  if (kind == 4) {
    y->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_AXIS_PRESSURE_COMP))));
    y->SetUnits(DPressureAbs().GetUnits());
  } else {
    y->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_AXIS_QUANTITY))));
    y->SetUnits(QuantityUnits(basis));
  }
  y->reversed = false;
  if (s.GetFlag(kPlotAutoY)) y->SetScale(kind != 4, kind == 4, true, 0, 1);
  else y->SetScale(kind != 4, false, false, s.GetCorner(kPlotMinCorner).y, s.GetCorner(kPlotMaxCorner).y);

  const bool lines = s.GetFlag(kPlotFirstBranch) != 0, symbols = s.GetFlag(kPlotSecondBranch) != 0;
  const int drawMode = lines && symbols ? 3 : lines ? 1 : symbols ? 2 : 3;
  const size_t n = std::min<size_t>({GetDataSetCount(data), isotherms_.size(), static_cast<size_t>(kMaxDataSets)});
  const SIsothermData* d0 = GetIsotherm(0);
  if (!d0) return graph;
  SCurveRequest r;
  r.drawMode = drawMode;
  r.kind = kind;
  if (n <= 1) {
    double f = 0;
    GetAreaFactor(data, 0, f);
    const double m = GetMolecularWeight(data, 0);
    if (d0->multiSeries) {
      AddScanningCurves(*graph, *d0, drawMode, f, m, kind);
      return graph;
    }
    r.data = d0;
    r.factor = f;
    r.m = m;
    r.multi = true;
    if (branches[0]) {
      r.adsorption = true, r.series = 0, r.symbol = 2, r.cycle = 1;
      AddBranchCurve(*graph, r);
    }
    if (branches[1]) {
      r.adsorption = false, r.series = 1, r.symbol = 3, r.cycle = 2;
      AddBranchCurve(*graph, r);
    }
    return graph;
  }
  for (size_t j = 0; j < n; ++j) {
    double f = 0;
    if (failed_[j] || !GetAreaFactor(data, j, f)) continue;
    r.data = GetIsotherm(j);
    r.factor = f;
    r.m = GetMolecularWeight(data, j);
    r.multi = false;
    r.series = static_cast<uint16_t>(j);
    r.symbol = static_cast<uint16_t>(j == 0 ? 4 : j);
    r.tmpl = nullptr;
    if (d0->multiSeries) {
      r.adsorption = true;
      r.cycle = static_cast<int>(j);
      r.first = 0;
      r.last = r.data->full.empty() ? 0 : r.data->full.size() - 1;
      AddBranchCurve(*graph, r);
      r.first = r.last = 0;
      continue;
    }
    CReportGraphCurve* a = nullptr;
    if (branches[0]) {
      r.adsorption = true;
      r.cycle = static_cast<int>(2 * j + 3);
      a = AddBranchCurve(*graph, r);
    }
    if (branches[1]) {
      r.adsorption = false;
      r.tmpl = a;
      r.cycle = static_cast<int>(2 * j + 4);
      AddBranchCurve(*graph, r);
    }
  }
  return graph;
}

// ---- settings listing ------------------------------------------------------

CReportDataItemBase* CIsothermReportType::AddReportTable(CReportPageData& page, bool showLabels,
                                                         CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page,
                                                      CFormattedText(CStr(static_cast<unsigned>(IDS_NAME))), 75, 775);
  table->AddBoolRow(IDS_OPT_ELAPSED, tabular[kElapsedTime] != 0);
  table->AddBoolRow(IDS_OPT_INTERVAL, tabular[kInterval] != 0);
  const bool branchRows = pages[kLinearRelative] || pages[kLogRelative] || pages[kLinearAbsolute] ||
                          pages[kLogAbsolute] || tabular[kWeightPercent];
  if (branchRows) {
    table->AddBoolRow(IDS_OPT_ADS, branches[0] != 0);
    table->AddBoolRow(IDS_OPT_DES, branches[1] != 0);
  }
  if (basis == kPerAreaEntered) AddReportValueRow(*table, CStr(static_cast<unsigned>(IDS_OPT_BASIS)), enteredArea, nullptr);
  const unsigned basisText = basis == kPerAreaEntered ? IDS_BASIS_ENTERED : basis == kPerAreaBET ? IDS_BASIS_BET : IDS_BASIS_GRAM;
  table->AddIdRow(IDS_OPT_BASIS, CStr(basisText));
  table->AddBlankRow();
  table->AddBoolRow(IDS_OPT_TABULAR, pages[kTabularPage] != 0);
  table->AddBoolRow(IDS_OPT_LINEAR_REL, pages[kLinearRelative] != 0);
  table->AddBoolRow(IDS_OPT_LOG_REL, pages[kLogRelative] != 0);
  table->AddBoolRow(IDS_OPT_LINEAR_ABS, pages[kLinearAbsolute] != 0);
  table->AddBoolRow(IDS_OPT_LOG_ABS, pages[kLogAbsolute] != 0);
  table->AddBoolRow(IDS_OPT_COMPOSITION, pages[kComposition] != 0);
  CReportDataItemBase* last = table->GetItem(anchor);
  static const unsigned titles[] = {IDS_LINEAR_REL, IDS_LOG_REL, IDS_LINEAR_ABS, IDS_LOG_ABS, IDS_COMPOSITION};
  for (int k = 0; k < kPlotCount; ++k) {
    if (!pages[static_cast<size_t>(k + 1)]) continue;
    // The axes in the units each graph draws.
    const CUnits& xu = k < 2 ? UT_RelativePressure() : k < 4 ? DPressureAbs().GetUnits() : NoUnits();
    const CUnits& yu = k < 4 ? UT_GasAmountAdsorbed() : DPressureAbs().GetUnits();
    CStr title(titles[k]);
    if (CReportTableData* axis = plots[static_cast<size_t>(k)].BuildAxisData(page, last, xu, yu, title, true, true, showLabels))
      last = axis;
  }
  return last;
}

// ---- checks ----------------------------------------------------------------

namespace {

void AddCheckRow(CReportOptionsTable* table, const CStr& label, unsigned value, unsigned note) {
  if (!table) return;
  table->AddTwoLineRow(label, CStr(value), note ? CStr(note) : CStr());
}

}  // namespace

bool CIsothermReportType::CheckFreeSpace(const GADList& data, CReportOptionsTable* table) {
  CGasAdsSample* sample = SampleOf(DataSetAt(data, 0));
  auto* collected = sample ? dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData()) : nullptr;
  double warm = 0, cold = 0;
  if (collected) collected->GetFreeSpaceVolumes(warm, cold, true);
  const CStr label = FormatTextWith(CStr(u"%s:"), CStr(static_cast<unsigned>(IDS_FREE_SPACE)).ToWide());
  if (cold < 3 * warm) {
    AddCheckRow(table, label, IDS_COLD_LOW, IDS_COLD_LOW_NOTE);
    return true;
  }
  if (cold > 3.4 * warm) {
    AddCheckRow(table, label, IDS_COLD_HIGH, IDS_COLD_HIGH_NOTE);
    return true;
  }
  AddCheckRow(table, label, IDS_CHECK_OK, 0);
  return false;
}

int CIsothermReportType::JudgePoReadings(const std::vector<double>& readings, double first, double last,
                                         bool byTable) {
  if (readings.empty()) return 0;
  double sum = 0;
  for (double g : readings) sum += g;
  const double mean = sum / static_cast<double>(readings.size());
  // A mean that is not above 0 cannot scale the scatter: the readings are
  // out of range rather than divided by it.
  if (!(mean > 0)) return 1;
  bool outside = false, scattered = false;
  for (double g : readings) {
    if (byTable && (g < first || g > last)) outside = true;
    if (std::fabs(g - mean) / mean > 0.01) scattered = true;
  }
  return outside ? 1 : scattered ? 2 : 0;
}

bool CIsothermReportType::CheckPo(const GADList& data, CReportOptionsTable* table) {
  CGasAdsSample* sample = SampleOf(DataSetAt(data, 0));
  std::vector<double> po;
  std::vector<uint32_t> times;
  auto* collected = sample ? dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData()) : nullptr;
  if (collected) collected->GetPoAndT().GetPoSeries(po, times);
  double first = 0, last = 0;
  CAdsorptiveDataSubset* ads = sample ? sample->GetAdsorptive() : nullptr;
  if (ads) {
    first = ads->GetPsatVsT().PsatTablePressure(0);
    last = ads->GetPsatVsT().PsatTableLastPressure();
  }
  // With the alternative pressure option the range belongs to the
  // compressibility data, which judge every reading they hold.
  const bool alternative = GetSubsetOptions().IsOn(kOptionAltPressure);
  const bool byTable = !alternative && ads && ads->GetPsatVsT().PsatTableSize() > 0;
  int verdict = JudgePoReadings(po, first, last, byTable);
  // With the alternative option a reading is out of range when the
  // compressibility data know no saturation temperature for it, neither of
  // the liquid nor of the solid.
  if (alternative && ads && verdict != 1) {
    CGasCompressibilityTable& table = ads->GetCompressibilityData().table;
    for (double g : po) {
      double t = 0;
      if (!table.GetSaturationTemperature(t, g, false) && !table.GetSaturationTemperature(t, g, true)) {
        verdict = 1;
        break;
      }
    }
  }
  const CStr label = UT_GasPo().GetLabel();
  if (verdict == 1) AddCheckRow(table, label, IDS_PO_RANGE, 0);
  else if (verdict == 2) AddCheckRow(table, label, IDS_PO_SCATTER, IDS_PO_SCATTER_NOTE);
  else AddCheckRow(table, label, IDS_CHECK_OK, 0);
  return verdict != 0;
}

bool CIsothermReportType::CheckMonotony(const GADList& data, CReportOptionsTable* table) {
  GAD* gad = DataSetAt(data, 0);
  bool problem = false;
  if (gad) {
    const CPressureTable& rows = gad->MainIsotherm();
    double prevP = 0, prevQ = 0;
    bool desorbing = false;
    for (uint16_t r = 0; r < rows.GetCount(); ++r) {
      const double p = DPressureAbs().GetUnits().ToDisplay(rows.GetRow(r).Value(3));
      const double q = DVolumeAds().GetUnits().ToDisplay(rows.GetRow(r).Value(4));
      if (!desorbing) {
        if (p < prevP) {
          desorbing = true;
          continue;
        }
        if (q < prevQ) problem = true;
      } else if (p > prevP || q > prevQ) {
        problem = true;
      }
      prevP = p;
      prevQ = q;
    }
  }
  if (table) {
    const CStr label = CStr(static_cast<unsigned>(IDS_MONOTONY_LABEL)) + u"/" + CStr(static_cast<unsigned>(IDS_OPT_BASIS));
    if (problem)
      table->AddTwoLineRow(label, CStr(static_cast<unsigned>(IDS_MONOTONY_BAD)), CStr(static_cast<unsigned>(IDS_MONOTONY_NOTE)));
    else
      table->AddTwoLineRow(label, CStr(static_cast<unsigned>(IDS_CHECK_OK)), CStr());
  }
  return problem;
}

double CIsothermReportType::DesorptionAllowance(const CSubsetOptions& options, double mass, double r) {
  // The tolerances follow the instrument the document options name, the
  // first that is on; without one the branches must agree exactly.
  double a = 0, b = 0, c = 0;
  if (options.IsOn(1057)) {
    a = 0.039, b = 0.167, c = 0.039;
  } else if (options.IsOn(1056)) {
    a = 0.15, b = 0.5, c = 0.15;
  } else if (options.IsOn(1055)) {
    a = 0.006, b = 0.026, c = 0.006;
  } else if (options.IsOn(1054) || options.IsOn(1058)) {
    a = 0.05, b = 0.3, c = 0.15;
  }
  const double m = mass > 0 ? mass : 1;
  return r * (2 * b / m) + (c + a) / m;
}

bool CIsothermReportType::CheckDesorption(const GADList& data, CReportOptionsTable* table) {
  GAD* gad = DataSetAt(data, 0);
  if (!gad) return false;
  const CPressureTable& rows = gad->MainIsotherm();
  const uint16_t n = std::min<uint16_t>(gad->adsorptionCount, rows.GetCount());
  if (rows.GetCount() <= n || n < 2) return false;
  CNumVector<double> xs(n), ys(n);
  for (uint16_t i = 0; i < n; ++i) {
    xs[i] = rows.GetRow(i).Value(3);
    ys[i] = rows.GetRow(i).Value(4);
  }
  CNumInterpTable interp(xs, ys, CNumInterpTable::kLinear);
  const CGasAdsSample* sample = SampleOf(gad);
  const auto* info = sample ? dynamic_cast<const CSampleInformationBase*>(sample->GetSampleInfo()) : nullptr;
  const double mass = info ? info->GetSampleMass().GetValue() : 0;
  bool problem = false;
  for (uint16_t i = n; i < rows.GetCount(); ++i) {
    const double r = rows.GetRow(i).Value(1);
    if (!(r < 0.4)) continue;
    const double d = interp.Evaluate(rows.GetRow(i).Value(3)) - rows.GetRow(i).Value(4);
    if (std::fabs(d) > DesorptionAllowance(GetSubsetOptions(), mass, r)) problem = true;
  }
  if (table) {
    const CStr label(static_cast<unsigned>(IDS_DESORPTION));
    if (problem)
      table->AddTwoLineRow(label, CStr(static_cast<unsigned>(IDS_DESORPTION_BAD)), CStr(static_cast<unsigned>(IDS_DESORPTION_NOTE)));
    else
      table->AddTwoLineRow(label, CStr(static_cast<unsigned>(IDS_CHECK_OK)), CStr());
  }
  return problem;
}

bool CIsothermReportType::RunChecks(const GADList& data) {
  if (!GetSubsetOptions().IsOn(kOptionNoFreeSpaceCheck) && CheckFreeSpace(data, nullptr)) return true;
  return CheckPo(data, nullptr) || CheckMonotony(data, nullptr) || CheckDesorption(data, nullptr);
}

CReportDataItemBase* CIsothermReportType::AddValidationDetails(CReportPageData& page, const GADList& data,
                                                               CReportDataItemBase* last) {
  CReportDataItemBase* notGenerated = RunPlotReport(data, page, last);
  if (notGenerated != last) return notGenerated;
  CReportOptionsTable table(&page, CFormattedText(CStr(static_cast<unsigned>(IDS_NAME))), 75, 775);
  if (!GetSubsetOptions().IsOn(kOptionNoFreeSpaceCheck)) CheckFreeSpace(data, &table);
  CheckPo(data, &table);
  CheckMonotony(data, &table);
  CheckDesorption(data, &table);
  table.AddBlankRow();
  return table.GetItem(last);
}
