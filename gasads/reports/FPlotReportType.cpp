#include "gasads/reports/FPlotReportType.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/PressureQuantities.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "gasads/GAD.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "gasads/reports/PressureRangeRecord.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/PointInterpolator.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

CStr Text(unsigned id) { return CStr(id); }
CStr WithLabel(unsigned id, const CUnits& units) { return FormatTextWith(CStr(id), units.GetLabel().ToWide()); }

CStr CurveTitle(const GAD& data, const CFileSpec& file) {
  return FormatTextWith(CStr(u"%s : %s  = %s"), data.GetDescription().ToWide(),
                        Text(CFPlotReportType::IDS_REFERENCE_LABEL).ToWide(), file.GetFileName().ToWide());
}

}  // namespace

CFPlotReportType::CFPlotReportType(const CFileSpec& file, EHrxState state) : CReportType(file, state) {
  Init();
  Register();
}

CFPlotReportType::CFPlotReportType(CCoordSubset* owner) : CReportType(owner) { Init(); }

void CFPlotReportType::Init() {
  Reset();
  failed_.fill(0);
  failedAny_ = 0;
}

CReportTypeBase* CFPlotReportType::Clone(CCoordSubset* owner) const { return new CFPlotReportType(owner); }

void CFPlotReportType::Reset() {
  tabular = 1;
  plot = 1;
  plotSettings.SetDefaults();
  referenceFile.Clear();
  referenceText = CStr();
  reference.assign(1, CQdPoint(0, 0));
  GetPressureRange().Set(0, 1.0, 1);
}

// ---- record ----------------------------------------------------------------

bool CFPlotReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  if (v < 4 && !ReadLegacyReportTitles(is)) return false;
  reference.clear();
  uint16_t n = 0;
  if (!ReadLE(is, n)) return false;
  // No room is taken on the count's word: the points are read while the
  // stream lasts.
  for (uint16_t i = 0; i < n; ++i) {
    CQdPoint p;
    if (!p.Read(is)) {
      if (!is) return false;
      p = CQdPoint(0, 0);
    }
    reference.push_back(p);
  }
  if (!referenceFile.Read(is)) return false;
  if (v < 2) referenceText = referenceFile.GetFullPath();
  else referenceText.Read(is);
  ReadLE(is, tabular);
  ReadLE(is, plot);
  if (!is) return false;
  if (!ReadNestedRecord(is, plotSettings)) return false;
  if (!ReadPressureRangeRecord(is, GetPressureRange(), v <= 2, 1)) return false;
  return static_cast<bool>(is);
}

bool CFPlotReportType::Write(std::ostream& os) {
  const uint16_t n = static_cast<uint16_t>(std::min<size_t>(reference.size(), 65535));
  WriteLE(os, n);
  for (uint16_t i = 0; i < n; ++i) reference[i].Write(os);
  referenceFile.Write(os);
  referenceText.Write(os);
  WriteLE(os, tabular);
  WriteLE(os, plot);
  SStreamRef ref(&os);
  ::Serialize(ref, static_cast<CDataContainer&>(plotSettings));
  ::Serialize(ref, static_cast<CDataContainer&>(GetPressureRange()));
  return ref.IsGood() && os.good();
}

void CFPlotReportType::SetReference(const GAD& data, const CFileSpec& file) {
  CQdPointTable points;
  CPressureRange all(0, 1e9, 1);
  data.GetPoints(points, 1, kListId, all, GAD::kAdsorption, true);
  reference.assign(points.begin(), points.end());
  referenceFile = file;
  referenceText = file.GetFullPath();
}

// ---- the calculation -------------------------------------------------------

unsigned CFPlotReportType::Compute(const GAD& data, const std::vector<CQdPoint>& r) {
  // What an earlier data set left must not be drawn for this one.
  sample_.clear();
  interpolated_.clear();
  if (referenceFile.GetFullPath().IsEmpty()) return IDS_NO_REFERENCE;
  data.GetReportPoints(sample_, 1, *this);
  if (sample_.empty()) return IDS_NO_POINTS;
  if (r.empty()) return IDS_NO_REFERENCE_POINTS;
  std::vector<CQdPoint> sorted(r);
  std::stable_sort(sorted.begin(), sorted.end(), [](const CQdPoint& a, const CQdPoint& b) { return a.x < b.x; });
  CPointInterpolator interp;
  interp.Build(sorted, static_cast<uint16_t>(sorted.size()), 0, 0, false, false, 2500);
  double upper = 0;
  for (const CQdPoint& p : sorted) upper = std::max(upper, p.x);
  // The reference as it was entered starts the usable range, even where a
  // later point lies lower.
  const double lower = r.front().x;
  std::vector<CQdPoint> kept;
  for (const CQdPoint& p : sample_) {
    if (p.x < lower || p.x > upper) continue;
    kept.push_back(p);
    interpolated_.emplace_back(p.x, sorted.size() == 1 ? sorted.front().y : interp.Interpolate(p.x));
  }
  sample_ = std::move(kept);
  return interpolated_.empty() ? static_cast<unsigned>(IDS_OUTSIDE_REFERENCE) : 0u;
}

bool CFPlotReportType::DoPlotReport(const GADList& data, uint16_t count) {
  if (count == 0 || data.empty()) {
    AddNoDataError();
    return false;
  }
  failedAny_ = 0;
  failed_.fill(0);
  for (unsigned i = 0; i < count && i < data.size(); ++i) {
    GAD* gad = DataSetAt(data, i);
    if (i == 0) {
      const CStr note = Text(IDS_SAMPLE_NOTE);
      if (!(note == lastSampleNote_)) AddMessage(note);
      lastSampleNote_ = note;
    } else {
      CStr line = Text(IDS_OVERLAY_LINE);
      if (gad) line += gad->GetSampleFileSpec().GetCompactPath(54);
      if (std::find(overlayNotes_.begin(), overlayNotes_.end(), line) == overlayNotes_.end()) {
        AddMessageId(IDS_OVERLAY_NOTE);
        AddMessage(line);
        for (CStr& slot : overlayNotes_)
          if (slot.IsEmpty()) {
            slot = line;
            break;
          }
      }
    }
    const unsigned code = gad ? Compute(*gad, reference) : IDS_NO_POINTS;
    if (code != 0) {
      AddMessageId(code);
      failedAny_ = 1;
      if (i == 0) return false;
      if (i < failed_.size()) failed_[i] = 1;
      continue;
    }
    const CStr done = Text(IDS_OVERLAY_COMPUTED);
    if (!(done == lastSuccessNote_)) AddMessage(done);
    lastSuccessNote_ = done;
  }
  return true;
}

bool CFPlotReportType::HasOutputSelected() const { return plot && plotSettings.GetFlag(kPlotAllDataSets); }

uint16_t CFPlotReportType::GetSelectedOutputCount() {
  return static_cast<uint16_t>((failedAny_ != 0) + (tabular != 0) + (plot != 0));
}

// ---- pages -----------------------------------------------------------------

CStr CFPlotReportType::GetPageTitle(uint16_t k) {
  std::vector<unsigned> ids;
  if (failedAny_) ids.push_back(IDS_MSG_PAGE);
  if (tabular) ids.push_back(IDS_RESULTS_PAGE);
  if (plot) ids.push_back(IDS_GRAPH_PAGE);
  if (k >= ids.size()) return CStr();
  return Text(IDS_PAGE_PREFIX) + Text(ids[k]);
}

CReportDataItemBase* CFPlotReportType::BuildPage(uint16_t k, CReportPageData& page, const GADList& data,
                                                 CReportDataItemBase* last) {
  if (failedAny_ && k == 0) return AddMessagesTable(page, last);
  const uint16_t own = static_cast<uint16_t>(failedAny_ ? k - 1 : k);
  GAD* sample = DataSetAt(data, 0);
  if (!sample) {
    AddNoDataError();
    return last;
  }
  Compute(*sample, reference);
  if (tabular && own == 0) return BuildTabularPage(page, last);
  return BuildGraphPage(page, data, last);
}

CReportDataItemBase* CFPlotReportType::BuildTabularPage(CReportPageData& page, CReportDataItemBase* last) {
  CReportOptionsTable head(&page, CFormattedText(Text(IDS_TABLE_TITLE)), 75, 775);
  head.AddTextRow(Text(IDS_REFERENCE_LABEL), referenceFile.GetDisplayPath());
  CReportDataItemBase* item = head.GetItem(last);
  CReportStdTable table(&page, CFormattedText(CStr(u" ")), 4, 75, 775);
  table.SetColumnTitle(0, CFormattedText(UnitColumnTitle(Text(IDS_COL_PRESSURE))));
  table.SetColumnTitle(1, CFormattedText(UnitColumnTitle(Text(IDS_COL_SAMPLE))));
  table.SetColumnTitle(2, CFormattedText(UnitColumnTitle(Text(IDS_COL_REFERENCE))));
  table.SetColumnTitle(3, CFormattedText(Text(IDS_COL_F)));
  table.SetColumnFormat(0, DPressureRel().GetFmt());
  table.SetColumnFormat(1, DVolumeAds().GetFmt());
  table.SetColumnFormat(2, DVolumeAds().GetFmt());
  table.SetColumnFormat(3, GetPlainNumberFormat(4));
  for (uint16_t c = 0; c < 4; ++c) table.RightAlignColumn(c);
  const CFmtNum& vf = DVolumeAds().GetFmt();
  const CStr zero = vf.Format(0);
  for (size_t i = 0; i < sample_.size() && i < interpolated_.size(); ++i) {
    const double ref = interpolated_[i].y;
    table.AddColumnNumber(0, sample_[i].x);
    table.AddColumnNumber(1, sample_[i].y);
    table.AddColumnNumber(2, ref);
    table.AddColumnNumber(3, vf.Format(ref) == zero ? std::numeric_limits<double>::quiet_NaN() : sample_[i].y / ref);
  }
  return table.GetItem(item);
}

CReportDataItemBase* CFPlotReportType::BuildGraphPage(CReportPageData& page, const GADList& data,
                                                      CReportDataItemBase* last) {
  CReportGraphData* graph = page.AddGraph(last, 75, 775);
  graph->SetTitle(CFormattedText(Text(IDS_GRAPH_TITLE)));
  CReportGraphAxis* x = graph->AddAxis(0, 1, WithLabel(IDS_AXIS_X, UT_RelativePressure()));
  CReportGraphAxis* y = graph->AddAxis(2, 2, Text(IDS_AXIS_Y));
  if (x && y) {
    x->SetTitle(CFormattedText(WithLabel(IDS_AXIS_X, UT_RelativePressure())));
    y->SetTitle(CFormattedText(Text(IDS_AXIS_Y)));
    if (plotSettings.GetFlag(kPlotAutoX)) {
      x->SetScale(true, false, true, 0, 1);
      x->reversed = false;
    } else {
      const double a = plotSettings.GetCorner(kPlotMinCorner).x, b = plotSettings.GetCorner(kPlotMaxCorner).x;
      x->reversed = !(b > a);
      x->SetScale(true, false, false, std::min(a, b), std::max(a, b));
    }
    if (plotSettings.GetFlag(kPlotAutoY)) y->SetScale(true, false, true, 0, 1);
    else y->SetScale(true, false, false, plotSettings.GetCorner(kPlotMinCorner).y, plotSettings.GetCorner(kPlotMaxCorner).y);
    y->reversed = false;
  }
  graph->SetViewFlag(1);
  GAD* sample = DataSetAt(data, 0);
  if (CReportGraphCurve* c = AddFPlotCurve(*graph, 0, 1, 2)) c->SetTitle(CFormattedText(CurveTitle(*sample, referenceFile)));
  if (plotSettings.GetFlag(kPlotAllDataSets)) {
    // Each overlay is compared with the reference of its own sample.
    for (size_t i = 1; i < data.size() && i < kMaxDataSets; ++i) {
      GAD* gad = DataSetAt(data, i);
      auto* own = gad ? dynamic_cast<CFPlotReportType*>(gad->FindReportType(kListId)) : nullptr;
      if (!own) continue;
      Compute(*gad, own->reference);
      if (CReportGraphCurve* c = AddFPlotCurve(*graph, static_cast<unsigned>(i), 1, 2))
        c->SetTitle(CFormattedText(CurveTitle(*gad, own->referenceFile)));
    }
  }
  return graph;
}

CReportGraphCurve* CFPlotReportType::AddFPlotCurve(CReportGraphData& graph, unsigned n, int xAxis, int yAxis) const {
  CReportGraphCurve* curve = graph.AddCurve(FormatTextWith(Text(IDS_CURVE), static_cast<int>(n)), xAxis, yAxis, 0);
  curve->SetXData(CDataSetColumn::Create(), xAxis);
  curve->SetYData(CDataSetColumn::Create(), yAxis);
  for (size_t i = 0; i < sample_.size() && i < interpolated_.size(); ++i)
    if (interpolated_[i].y != 0) curve->AddPoint(sample_[i].x, sample_[i].y / interpolated_[i].y);
  curve->SetDrawMode(3);
  curve->SetLineColor(GetSeriesColor(static_cast<uint16_t>(n)));
  curve->SetPenStyle(0);
  curve->SetSymbol(GetSeriesSymbol(static_cast<uint16_t>(n)), false);
  curve->Show();
  return curve;
}

CReportDataItemBase* CFPlotReportType::AddReportTable(CReportPageData& page, bool showLabels,
                                                      CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(GetDisplayName()), 75, 775);
  table->AddTextRow(Text(IDS_REFERENCE_LABEL), referenceFile.GetDisplayPath());
  table->AddBoolRow(IDS_TABLE_TITLE, tabular != 0);
  table->AddBoolRow(IDS_GRAPH_TITLE, plot != 0);
  if (plot) {
    auto range = [&](unsigned label, const CFmtNum& fmt, double a, double b) {
      CFormattedText value(CStr(u"{%0-v%} - {%1-v%}"));
      value.AddValue(&fmt, a);
      value.AddValue(&fmt, b);
      table->AddRow(CFormattedText(CStr(label)), value);
    };
    const CQdPoint& lo = plotSettings.GetCorner(kPlotMinCorner);
    const CQdPoint& hi = plotSettings.GetCorner(kPlotMaxCorner);
    table->AddBoolRow(IDS_OPT_OVERLAYS, plotSettings.GetFlag(kPlotAllDataSets) != 0);
    table->AddBoolRow(IDS_OPT_AUTO_X, plotSettings.GetFlag(kPlotAutoX) != 0);
    if (!plotSettings.GetFlag(kPlotAutoX)) range(IDS_OPT_X_RANGE, DPressureRel().GetFmt(), lo.x, hi.x);
    table->AddBoolRow(IDS_OPT_AUTO_Y, plotSettings.GetFlag(kPlotAutoY) != 0);
    if (!plotSettings.GetFlag(kPlotAutoY)) range(IDS_OPT_Y_RANGE, GetPlainNumberFormat(4), lo.y, hi.y);
  }
  return table->GetItem(anchor);
}
