#include "porosimetry/reports/PorosimetryGraph.h"


#include <istream>
#include <memory>
#include <ostream>
#include <vector>

#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "core/Units.h"
#include "documents/DocText.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/reports/HgReportCopy.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "platform/FileSystem.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"
#include "reports/python/ImportedPoreDataSet.h"

namespace {

struct SColumnMapEntry {
  unsigned column;
  uint16_t yType;
  uint16_t overlayType;
};

// Point columns against the graph's data and overlay types; 27 stands for
// the overlay kinds without a column.
constexpr SColumnMapEntry PoreGraphColumnMap[30] = {
    {0, 19, 11},  {1, 0, 0},    {2, 19, 11},  {3, 19, 11},  {4, 19, 11},  {5, 1, 1},    {6, 2, 2},   {7, 3, 3},
    {8, 4, 4},    {9, 5, 5},    {10, 6, 6},   {11, 7, 7},   {12, 19, 11}, {13, 19, 11}, {14, 8, 11}, {15, 9, 11},
    {16, 10, 11}, {17, 11, 11}, {18, 12, 11}, {19, 13, 11}, {20, 14, 11}, {21, 15, 11}, {22, 16, 11},
    {23, 17, 11}, {24, 18, 11}, {25, 19, 11}, {26, 19, 11}, {27, 19, 8},  {27, 19, 9},  {27, 19, 10}};

// The name and the title text of each data type and overlay type.
struct STypeTexts {
  uint16_t key;
  unsigned nameId, titleId;
};
constexpr STypeTexts YDataTypeTextTable[19] = {
    {0, 19310, 19311},  {1, 19312, 19313},  {2, 19314, 19315},  {3, 19316, 19317},  {4, 19318, 19319},
    {5, 19320, 19321},  {6, 19322, 19323},  {7, 19324, 19325},  {8, 19326, 19327},  {9, 19328, 19329},
    {10, 19330, 19331}, {11, 19332, 19333}, {12, 19334, 19335}, {13, 19336, 19337}, {14, 19340, 19341},
    {15, 19342, 19343}, {16, 19344, 19345}, {17, 19346, 19347}, {18, 19348, 19349}};
constexpr STypeTexts OverlayTypeTextTable[11] = {
    {0, 19350, 19351}, {1, 19352, 19353}, {2, 19354, 19355}, {3, 19356, 19357}, {4, 19358, 19359},
    {5, 19360, 19361}, {6, 19362, 19363}, {7, 19364, 19365}, {8, 19366, 19366}, {9, 19367, 19367},
    {10, 19368, 19368}};

CStr Id(unsigned id) { return CStr(id); }

CStr Join(const CStr& a, const CStr& b) { return a + CStr(u" ") + b; }

const CFmtNum& YAxisFormat(uint16_t yType) {
  return CPorosityInfo::ColumnFormat(NHgPoro::CurveTypeToColumn(yType));
}

unsigned XColumn(uint16_t xType) {
  return xType == 0 ? CPorosityInfo::pressure : xType == 2 ? CPorosityInfo::particleSize : CPorosityInfo::poreDiameter;
}

bool ReadBoolWord(std::istream& is, bool& b) {
  uint16_t w = 0;
  if (!zad::ReadLE<uint16_t>(is, w)) return false;
  b = w != 0;
  return true;
}

}  // namespace

namespace NHgPoro {

unsigned CurveTypeToColumn(uint16_t yType) {
  for (const SColumnMapEntry& e : PoreGraphColumnMap)
    if (e.yType == yType) return e.column;
  return 1;
}

unsigned OverlayTypeToColumn(uint16_t overlayType) {
  for (const SColumnMapEntry& e : PoreGraphColumnMap)
    if (e.overlayType == overlayType) return e.column;
  return 1;
}

uint16_t ColumnToCurveType(unsigned column) {
  for (const SColumnMapEntry& e : PoreGraphColumnMap)
    if (e.column == column) return e.yType;
  return 0;
}

CStr YDataTypeText(uint16_t yType, bool title) {
  for (const STypeTexts& e : YDataTypeTextTable)
    if (e.key == yType) return Id(title ? e.titleId : e.nameId);
  return CStr();
}

CStr OverlayTypeText(uint16_t overlayType, bool title) {
  for (const STypeTexts& e : OverlayTypeTextTable)
    if (e.key == overlayType) return Id(title ? e.titleId : e.nameId);
  return CStr();
}

}  // namespace NHgPoro

CStr CJaxtilPreparedData::GetAxisKindTitle(unsigned kind) {
  switch (kind) {
    case 0: return Id(19295);
    case 1: return Id(19939);
    case 2: return Id(19941);
    default: return CStr();
  }
}

CStr CJaxtilPreparedData::GetColumnTitle(unsigned column, bool intrusionWord) {
  const CStr s = Id(intrusionWord ? 20021 : 20022);
  switch (column) {
    case 0: return Id(19295);
    case 1: case 2: return Join(Id(20029), s);
    case 3: case 4: return Id(20027);
    case 5: return Join(Id(20025), s);
    case 6: case 12: return Join(Id(20023), s);
    case 7: return Join(Id(20024), s);
    case 8: return Join(Id(20029), Id(20028));
    case 9: return Join(Id(20025), Id(20028));
    case 10: return Join(Id(20029), Id(20031));
    case 11: return Id(19324);
    case 13: return Join(Id(20023), Id(20028));
    case 14: return Id(19327);
    case 15: return Id(19329);
    case 16: return Id(19331);
    case 17: return Id(19333);
    case 18: return Id(19335);
    case 19: return Id(19337);
    case 20: return Id(19341);
    case 21: return CStr(u"{%UT:CircleArea%}");
    case 22: return Id(19345);
    case 23: return Id(19347);
    case 24: return Id(19349);
    case 25: return FormatText(CStr(u"%% %s"), {Id(20030)});
    case 26: return Id(20035);
    case 27: return CStr();
    default: return Join(Id(20029), s);
  }
}

unsigned CJaxtilPreparedData::AxisKindToColumn(unsigned kind) {
  return kind == 1 ? CPorosityInfo::poreDiameter : kind == 2 ? CPorosityInfo::particleSize : CPorosityInfo::pressure;
}

unsigned CJaxtilPreparedData::NormalizeAxisKind(unsigned kind) { return kind == 1 || kind == 2 ? kind : 0; }

void CJaxtilPreparedData::SetAxisTitle(CReportGraphAxis& axis, unsigned column, bool intrusionWord) {
  axis.SetTitle(CFormattedText(GetColumnTitle(column, intrusionWord)));
}

namespace {

constexpr double kPercentAxisMinimumSpan = 1.0;

void FormatValueAxis(CReportGraphAxis& axis, unsigned column, const CUnitsContext::Ptr& ctx) {
  axis.SetAutoScale(true, true);
  axis.reversed = false;
  axis.SetUnits(CPorosityInfo::ColumnFormat(column).units);
  axis.SetUnitsContext(ctx);
  // The particle fraction in percent filled or unfilled, as the
  // "Cumulative" choice shows it. A bed the mercury never fills between its
  // particles gives a constant series: the automatic range keeps at least
  // one percentage point, where it would shrink to a millionth of the value.
  if (column == CPorosityInfo::particlePercent) {
    axis.SetMirrorLink(UnitSelection_Cumulative(), 6, 100.0);
    axis.minimumSpan = kPercentAxisMinimumSpan;
  }
}

}  // namespace

void CJaxtilPreparedData::BuildGraphAxes(CReportGraphData& graph, unsigned xKind, unsigned yColumn,
                                         unsigned y2Column) {
  const CUnitsContext::Ptr ctx = GetHgPoroUnitsContext();
  if (CReportGraphAxis* x = graph.AddAxisFormatted(0, 1, CFormattedText(GetAxisKindTitle(xKind)))) {
    x->SetScale(false, true, true, 0, 0);
    x->reversed = xKind == 1 || xKind == 2;
    x->SetUnits(CPorosityInfo::ColumnFormat(AxisKindToColumn(xKind)).units);
    x->SetUnitsContext(ctx);
  }
  if (CReportGraphAxis* y = graph.AddAxisFormatted(2, 2, CFormattedText(GetColumnTitle(yColumn, true))))
    FormatValueAxis(*y, yColumn, ctx);
  if (y2Column < CPorosityInfo::kNoColumn)
    if (CReportGraphAxis* y2 = graph.AddAxisFormatted(3, 3, CFormattedText(GetColumnTitle(y2Column, true))))
      FormatValueAxis(*y2, y2Column, ctx);
  graph.SetViewFlag(0);
}

void CJaxtilPreparedData::UpdateGraphAxes(CReportGraphData& graph, unsigned xKind, unsigned yColumn,
                                          unsigned y2Column) {
  if (CReportGraphAxis* x = graph.GetAxis(1)) {
    x->SetUnits(CPorosityInfo::ColumnFormat(AxisKindToColumn(xKind)).units);
    x->SetTitle(CFormattedText(GetAxisKindTitle(xKind)));
    x->reversed = xKind == 1 || xKind == 2;
  }
  if (CReportGraphAxis* y = graph.GetAxis(2)) SetAxisTitle(*y, yColumn, true);
  if (CReportGraphAxis* y2 = graph.GetAxis(3)) SetAxisTitle(*y2, y2Column, true);
}

CPorosimetryGraph::CPorosimetryGraph(uint16_t x, uint16_t secondX, uint16_t y, uint16_t index,
                                     CPorosimetryGraph* primary, bool primaryFlag)
    : graphIndex(index), isPrimary(primaryFlag), primaryGraph(primary) {
  SetDataTypes(x, secondX, y);
  CPorosimetryGraph::Reset();
}

CGraphAxisOptions CPorosimetryGraph::DefaultXAxis(uint16_t x) {
  CGraphAxisOptions o = x == 0   ? CGraphAxisOptions(DJaxtilPressure())
                        : x == 1 ? CGraphAxisOptions(DHGPoreSize())
                        : x == 2 ? CGraphAxisOptions(DJaxtilParticleSize())
                                 : CGraphAxisOptions();
  o.Reset();
  return o;
}

CGraphAxisOptions CPorosimetryGraph::DefaultSecondXAxis(uint16_t x) {
  if (x >= 1 && x <= 3) return DefaultXAxis(static_cast<uint16_t>(x - 1));
  CGraphAxisOptions o;
  o.Reset();
  return o;
}

CGraphAxisOptions CPorosimetryGraph::DefaultYAxis(uint16_t y) {
  CGraphAxisOptions o = y <= 18 ? CGraphAxisOptions(TFormattedNumeric<double>(&YAxisFormat(y), 0.0))
                                : CGraphAxisOptions();
  o.Reset();
  return o;
}

void CPorosimetryGraph::SetDataTypes(uint16_t x, uint16_t secondX, uint16_t y) {
  xType = x;
  secondXType = secondX;
  yType = y;
  xAxis = DefaultXAxis(x);
  secondXAxis = DefaultSecondXAxis(secondX);
  yAxis = DefaultYAxis(y);
  UpdateName();
}

void CPorosimetryGraph::Reset() {
  CJaxtilReport::Reset();
  showPoints = connectPoints = true;
  histogram = false;
  xScale = 1;
  overlayType = kOverlaySamples;
  intrusionCurves = extrusionCurves = kShowFirstRun;
  xAxis.Reset();
  secondXAxis.Reset();
  yAxis.Reset();
}

void CPorosimetryGraph::UpdateName() {
  const CStr name = FormatStringId(IDS_NAME_FORMAT, {NHgPoro::YDataTypeText(yType, false), Id(IDS_X_NAME_FIRST + 2u * xType)});
  SetName(GetHgPoroUnitsContext()->ExpandUnitCodes(name));
}

CStr CPorosimetryGraph::GetTitle(unsigned) const { return Id(isPrimary ? IDS_PRIMARY_TITLE : IDS_GRAPH_TITLE); }

bool CPorosimetryGraph::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (!CBaseReport::Read(is)) return false;
  bool points = true, connect = true, hist = false;
  uint16_t scale = 1, x = 1, secondX = 0, y = 0, overlay = kOverlaySamples, in = 1, ex = 1;
  if (!ReadBoolWord(is, points) || !ReadBoolWord(is, connect)) return false;
  if (v >= 4 && !ReadBoolWord(is, hist)) return false;
  if (!zad::ReadLE<uint16_t>(is, scale) || !zad::ReadLE<uint16_t>(is, x)) return false;
  if (v >= 5 && !zad::ReadLE<uint16_t>(is, secondX)) return false;
  if (!zad::ReadLE<uint16_t>(is, y) || !zad::ReadLE<uint16_t>(is, overlay) || !zad::ReadLE<uint16_t>(is, in) ||
      !zad::ReadLE<uint16_t>(is, ex))
    return false;
  // Values 6 and 7 were inserted in versions 2 and 3.
  if (v == 1 && overlay >= 6) ++overlay;
  if (v <= 2 && overlay >= 7) ++overlay;
  showPoints = points;
  connectPoints = connect;
  histogram = hist;
  xScale = scale;
  overlayType = overlay;
  intrusionCurves = in;
  extrusionCurves = ex;
  SetDataTypes(x, secondX, y);
  if (!ReadNestedRecord(is, xAxis)) return false;
  if (v >= 5 && !ReadNestedRecord(is, secondXAxis)) return false;
  if (!ReadNestedRecord(is, yAxis)) return false;
  double a = 0, b = 0;
  if (v >= 6) {
    if (!zad::ReadLE<double>(is, a) || !zad::ReadLE<double>(is, b)) return false;
    SetPressureRange(DJaxtilPressure(a), DJaxtilPressure(b));
  }
  if (v >= 7) {
    if (!zad::ReadLE<double>(is, a) || !zad::ReadLE<double>(is, b)) return false;
    SetPoreSizeRange(DHGPoreSize(a), DHGPoreSize(b));
  }
  if (v >= 8) {
    if (!zad::ReadLE<double>(is, a) || !zad::ReadLE<double>(is, b)) return false;
    SetSecondPoreSizeRange(DJaxtilParticleSize(a), DJaxtilParticleSize(b));
  }
  if (v >= 7) {
    uint16_t kind = 0;
    if (!zad::ReadLE<uint16_t>(is, kind)) return false;
    SetRangeKind(kind);
  }
  return is.good() || is.eof();
}

bool CPorosimetryGraph::Write(std::ostream& os) {
  if (!CBaseReport::Write(os)) return false;
  for (bool b : {showPoints, connectPoints, histogram}) zad::WriteLE<uint16_t>(os, b ? 1 : 0);
  for (uint16_t w : {xScale, xType, secondXType, yType, overlayType, intrusionCurves, extrusionCurves})
    zad::WriteLE<uint16_t>(os, w);
  if (!WriteNestedRecord(os, xAxis) || !WriteNestedRecord(os, secondXAxis) || !WriteNestedRecord(os, yAxis))
    return false;
  zad::WriteLE<double>(os, GetPressureRange().first.GetValue());
  zad::WriteLE<double>(os, GetPressureRange().second.GetValue());
  zad::WriteLE<double>(os, GetPoreSizeRange().first.GetValue());
  zad::WriteLE<double>(os, GetPoreSizeRange().second.GetValue());
  zad::WriteLE<double>(os, GetParticleSizeRange().first.GetValue());
  zad::WriteLE<double>(os, GetParticleSizeRange().second.GetValue());
  zad::WriteLE<uint16_t>(os, GetRangeKind());
  return !os.fail();
}

namespace {

bool FillCurve(CReportGraphCurve* curve, const CJaxtilPreparedData& data, unsigned segment, unsigned xColumn,
               unsigned yColumn, uint16_t type) {
  if (!curve) return false;
  std::vector<double> x, y;
  if ((type == 1 && segment <= 1) || type == 2) data.GetCurve(x, xColumn, y, yColumn, segment, true);
  if (x.size() != y.size()) x.clear();
  curve->SetXYValues(x.data(), y.data(), x.size());
  return !x.empty();
}

bool SkipSegment(unsigned s, uint16_t in, uint16_t ex) {
  if (s % 2 == 0) return in == 0 || (in == 1 && s != 0);
  return ex == 0 || (ex == 1 && s > 1);
}

CStr RunName(unsigned s) {
  return FormatStringId(s % 2 == 0 ? CPorosimetryGraph::IDS_INTRUSION_RUN : CPorosimetryGraph::IDS_EXTRUSION_RUN,
                        {static_cast<int64_t>(s / 2 + 1)});
}

}  // namespace

size_t CPorosimetryGraph::AddImportedSetCurves(CReportGraphData& graph, const CJaxtilPreparedData& data, int drawMode,
                                               uint16_t& series) {
  CJaxtilSample* sample = data.GetSample();
  CJaxtilReportOptions* options = sample ? sample->GetReportOptions() : nullptr;
  if (!options) return 0;
  CImportedPoreDataSetList sets;
  CStr message;
  if (!options->ReadImportedSets(sets, &message)) {
    AddMessage(message);
    return 0;
  }
  const CJaxtilReportParams* params = data.GetDataOptions();
  const bool smoothed = params && params->SmoothDistributions;
  SImportedPlotOptions plot;
  plot.Kind = yType;
  size_t added = 0;
  for (const CImportedPoreDataSet& set : sets) {
    CReportGraphCurve* curve = graph.AddCurve(set.Name, 1, 2, 0);
    if (!curve) break;
    curve->ApplySeriesStyle(drawMode, series++, 0);
    curve->SetUnitsContext(GetHgPoroUnitsContext());
    NHgPoro::FillImportedSetCurve(*curve, set, plot, smoothed);
    ++added;
  }
  return added;
}

void NHgPoro::FillImportedSetCurve(CReportGraphCurve& curve, const CImportedPoreDataSet& set,
                                   const SImportedPlotOptions& plot, bool smoothed) {
  CDataSetColumn::Ptr x = CDataSetColumn::Create(), y = CDataSetColumn::Create();
  // Volumes accumulate from the largest pores down, as mercury fills them
  // (the sets hold their widths from the smallest up).
  set.AddToGraph(*x, *y, plot, UT_SmallLength(), true, smoothed);
  // The curve holds stored diameters, as the sample's own curves do.
  std::vector<double> widths = x->GetNumbers();
  for (double& w : widths) w = UT_SmallLength().FromDisplayWith(w, {});
  const std::vector<double>& values = y->GetNumbers();
  curve.SetXYValues(widths.data(), values.data(), std::min(widths.size(), values.size()));
}

CReportDataItemBase* CPorosimetryGraph::BuildPage(unsigned, CJaxtilPreparedData& data, CReportPageData& page,
                                                  CReportDataItemBase* anchor) {
  const CStr status = data.GetStatusText();
  if (!status.IsEmpty() || data.GetState() < CJaxtilPreparedData::kComputed) {
    AddMessage(status.IsEmpty() ? CStr(static_cast<unsigned>(CJaxtilPreparedData::IDS_NO_DATA)) : status);
    return AddMessagesTable(page, anchor);
  }
  if (xType == 2 && !data.m_particleSizesValid) {
    if (!HasMessages()) AddMessageId(IDS_NO_PARTICLE_SIZES);
    return AddMessagesTable(page, anchor);
  }
  uint16_t in = intrusionCurves, ex = extrusionCurves;
  if (in == 0 && ex == 0) in = 1;
  enum { kQuantity, kNone, kSamples, kImported } mode = kNone;
  const CJaxtilReportParams* params = data.GetDataOptions();
  if (overlayType <= kOverlayQuantityLast) mode = kQuantity;
  else if (overlayType == kOverlaySamples) mode = params && !params->OverlayFiles.IsEmpty() ? kSamples : kNone;
  else if (overlayType == kOverlayImported) mode = kImported;

  CReportGraphData* graph = page.AddGraph(anchor, 75, 775);
  if (!graph) return anchor;
  graph->SetRect(anchor ? CRect4{210, 0, 620, 400} : CRect4{75, 0, 775, 600}, true);
  const CUnitsContext::Ptr ctx = GetHgPoroUnitsContext();
  graph->SetTitle(CFormattedText(NHgPoro::YDataTypeText(yType, true) + Id(IDS_TITLE_JOIN) +
                                 Id(xType > 1 ? 19941u : IDS_X_TITLE_FIRST + 2u * xType)));
  graph->SetViewFlag(1);
  graph->SetUnitsContext(ctx);
  const unsigned xColumn = XColumn(xType);
  if (CReportGraphAxis* ax = graph->AddAxisFormatted(0, 1, CFormattedText(CJaxtilPreparedData::GetAxisKindTitle(xType)))) {
    ax->SetScale(xScale != 1, xAxis.IsAutomatic(), xAxis.IsAutomatic(), xAxis.GetMinimum(), xAxis.GetMaximum());
    ax->reversed = xType != 0;
    ax->SetUnits(CPorosityInfo::ColumnFormat(xColumn).units);
    ax->SetUnitsContext(ctx);
  }
  const unsigned yColumn = NHgPoro::CurveTypeToColumn(yType);
  if (CReportGraphAxis* ay = graph->AddAxisFormatted(2, 2, CFormattedText(CJaxtilPreparedData::GetColumnTitle(yColumn, true)))) {
    ay->SetScale(true, false, yAxis.IsAutomatic(), yAxis.IsAutomatic() ? 0.0 : yAxis.GetMinimum(), yAxis.GetMaximum());
    ay->SetUnits(CPorosityInfo::ColumnFormat(yColumn).units);
    ay->SetUnitsContext(ctx);
    // The particle fraction in percent filled or unfilled, as the
    // "Cumulative" choice shows it.
    if (yColumn == CPorosityInfo::particlePercent) {
      ay->SetMirrorLink(UnitSelection_Cumulative(), 6, 100.0);
      ay->minimumSpan = kPercentAxisMinimumSpan;
    }
  }
  const unsigned y2Column = NHgPoro::OverlayTypeToColumn(overlayType);
  if (mode == kQuantity)
    if (CReportGraphAxis* a3 = graph->AddAxisFormatted(3, 3, CFormattedText(CJaxtilPreparedData::GetColumnTitle(y2Column, true)))) {
      a3->SetScale(true, true, true, 0, 0);
      a3->SetUnits(CPorosityInfo::ColumnFormat(y2Column).units);
      a3->SetUnitsContext(ctx);
      if (y2Column == CPorosityInfo::particlePercent) {
        a3->SetMirrorLink(UnitSelection_Cumulative(), 6, 100.0);
        a3->minimumSpan = kPercentAxisMinimumSpan;
      }
    }
  const int drawMode = !showPoints ? 1 : connectPoints ? 3 : 2;
  uint16_t series = 65535, shade = 65535;
  for (unsigned s = 0; s < data.GetSegmentCount(); ++s) {
    const bool intrusion = s % 2 == 0;
    if (intrusion) {
      if (mode == kSamples) {
        ++shade;
        series = 0;
      } else {
        ++series;
        shade = 0;
      }
    }
    if (SkipSegment(s, in, ex) || !data.IsColumnAvailable(xColumn) || !data.IsColumnAvailable(yColumn)) continue;
    CReportGraphCurve* curve = graph->AddCurve(CStr(), 1, 2, 0);
    if (!curve) break;
    FillCurve(curve, data, s, xColumn, yColumn, intrusion ? in : ex);
    CStr title = RunName(s);
    if (mode == kSamples) title = data.GetDescription() + CStr(u" - ") + title;
    else if (mode == kQuantity || mode == kImported) title = CJaxtilPreparedData::GetColumnTitle(yColumn, true) + CStr(u" - ") + title;
    curve->SetTitle(CFormattedText(title));
    curve->SetUnitsContext(ctx);
    curve->ApplySeriesStyle(drawMode, series, shade);
    curve->SetSymbol(intrusion ? 2 : 3, false);
    if (histogram) curve->SetDrawMode(0);
  }
  if (mode == kSamples) {
    ++series;
    for (int f = 0; f < OverlayList::kMaxFiles; ++f) {
      const CStr& name = params->OverlayFiles.GetFile(f);
      if (name.IsEmpty()) continue;
      CFileSpec spec;
      spec.Set(name);
      if (!spec.FileExists()) {
        AddMessage(FormatStringId(IDS_FILE_NOT_FOUND, {name}));
        continue;
      }
      // A file that is there but does not give data is named too: left out
      // without a word, the overlay would seem to have been drawn.
      // Each overlay is reduced over its own primary graph's ranges, as
      // its own report shows it.
      std::unique_ptr<CJaxtilSample> overlaySample(CJaxtilSample::CreateAndLoad(spec, HRX_READER));
      const bool readable = overlaySample && overlaySample->IsValid() && !overlaySample->IsReadFailed();
      const CHgReportListBase* overlayList =
          readable && overlaySample->GetReportOptions() ? overlaySample->GetReportOptions()->GetReportList() : nullptr;
      const auto* overlayRange =
          overlayList ? dynamic_cast<const CJaxtilReport*>(overlayList->GetReport(NHgReportList::kPrimaryGraph)) : nullptr;
      if (!readable) {
        AddMessage(FormatStringId(IDS_FILE_NOT_USED, {name}));
        continue;
      }
      CJaxtilPreparedData overlay(overlaySample.get(), overlayRange);
      if (overlay.GetState() != CJaxtilPreparedData::kPrepared || !overlay.Compute(false)) {
        AddMessage(FormatStringId(IDS_FILE_NOT_USED, {name}));
        continue;
      }
      uint16_t k = 0;
      for (unsigned s = 0; s < overlay.GetSegmentCount(); ++s) {
        const bool intrusion = s % 2 == 0;
        if (intrusion) ++series;
        if (SkipSegment(s, in, ex) || !overlay.IsColumnAvailable(xColumn) || !overlay.IsColumnAvailable(yColumn))
          continue;
        CReportGraphCurve* curve = graph->AddCurve(CStr(), 1, 2, 0);
        if (!curve) break;
        FillCurve(curve, overlay, s, xColumn, yColumn, intrusion ? in : ex);
        curve->SetTitle(CFormattedText(overlay.GetDescription() + CStr(u" - ") + RunName(s)));
        curve->SetUnitsContext(ctx);
        curve->ApplySeriesStyle(drawMode, series, k++);
        curve->SetSymbol(intrusion ? 2 : 3, false);
      }
    }
  } else if (mode == kQuantity) {
    for (unsigned s = 0; s < data.GetSegmentCount(); ++s) {
      const bool intrusion = s % 2 == 0;
      if (intrusion) ++series;
      if ((intrusion && (in == 0 || s != 0)) || (!intrusion && (ex == 0 || s != 1))) continue;
      if (!data.IsColumnAvailable(xColumn) || !data.IsColumnAvailable(y2Column)) continue;
      CReportGraphCurve* curve = graph->AddCurve(CJaxtilPreparedData::GetColumnTitle(y2Column, true), 1, 3, 0);
      if (!curve) break;
      FillCurve(curve, data, s, xColumn, y2Column, intrusion ? in : ex);
      curve->SetUnitsContext(ctx);
      curve->ApplySeriesStyle(drawMode, series, 0);
      curve->SetSymbol(intrusion ? 2 : 3, false);
    }
  }
  if (mode == kImported && yType < 4 && GetShowOverlays()) AddImportedSetCurves(*graph, data, drawMode, series);
  // Messages met on the way (overlays not drawn) follow the graph.
  if (HasMessages()) AddMessagesTable(page, graph);
  return graph;
}

CReportDataItemBase* CPorosimetryGraph::AddOptionsTable(bool withLabels, CReportPageData& page,
                                                        CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(withLabels, &page, CFormattedText(GetName() + GetInstanceSuffix()), 75, 775);
  if (!table) return anchor;
  table->AddBoolRow(IDS_SHOW_POINTS, showPoints);
  table->AddBoolRow(IDS_CONNECT, connectPoints);
  table->AddBoolRow(IDS_HISTOGRAM, histogram);
  table->AddTextRow(CStr(u" "), CStr());
  table->AddIdRow(IDS_X_SECTION, CStr());
  table->AddIdRow(IDS_DATA, Id(20159u + xType));
  table->AddIdRow(IDS_X_SCALE, Id(1912u + xScale));
  table->AddBoolRow(IDS_AUTO, xAxis.IsAutomatic());
  // Values, so that a unit changed while the report is shown reaches them.
  auto range = [&](CGraphAxisOptions& o) {
    CFormattedText t(CStr(u"{%0-v%} - {%1%}"));
    t.AddValue(o.MinimumRef());
    t.AddValue(o.MaximumRef());
    table->AddRow(CFormattedText(Id(IDS_RANGE)), t);
  };
  if (!xAxis.IsAutomatic()) range(xAxis);
  table->AddIdRow(IDS_SECOND_X, Id(20158u + secondXType));
  table->AddTextRow(CStr(u" "), CStr());
  table->AddIdRow(IDS_Y_SECTION, CStr());
  table->AddIdRow(IDS_DATA, NHgPoro::YDataTypeText(yType, true));
  table->AddIdRow(IDS_OVERLAY, NHgPoro::OverlayTypeText(overlayType, true));
  table->AddIdRow(IDS_INTRUSION_CURVES, Id(19370u + 2u * intrusionCurves));
  table->AddIdRow(IDS_EXTRUSION_CURVES, Id(19370u + 2u * extrusionCurves));
  table->AddBoolRow(IDS_AUTO, yAxis.IsAutomatic());
  if (!yAxis.IsAutomatic()) range(yAxis);
  return table->GetItem(anchor);
}

bool CPorosimetryGraph::EditOptions(CQdEditor* editor) { return NHgPoro::OpenReportEditor(*this, editor); }
