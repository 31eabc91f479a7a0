#include "gasads/reports/ManuIsothermReport.h"

#include <istream>
#include <ostream>

#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/PressureQuantities.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "documents/SubsetOptions.h"
#include "gasads/GAD.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

// Colours of the data sets' curves; past the table they repeat.
constexpr uint32_t kColours[16] = {0x0000FF, 0x00DC00, 0xFF0000, 0x808000, 0x800080, 0x008080, 0x000000, 0x808080,
                                   0xFFFF00, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x808000, 0x800080, 0x008000, 0x820000};

}  // namespace

CManuIsothermReport::CManuIsothermReport(const CFileSpec& file, EHrxState state) : CReportType(file, state) {
  Init();
  Register();
}

CManuIsothermReport::CManuIsothermReport(CCoordSubset* owner) : CReportType(owner) { Init(); }

CManuIsothermReport::~CManuIsothermReport() = default;

void CManuIsothermReport::Init() {
  static const unsigned titles[] = {6482, 6485, 6483, 6484};
  for (int g = 0; g < eGraphCount; ++g) {
    SGraph& graph = graphs_[static_cast<size_t>(g)];
    graph.titleId = titles[g];
    graph.subtitle = g == eGraph2 ? CStr(static_cast<unsigned>(IDS_SUBTITLE)) : CStr();
    graph.number = static_cast<uint16_t>(42000 + 100 * g);
    graph.scaled = g == eGraph2 ? 1 : 0;
  }
  Reset();
}

CReportTypeBase* CManuIsothermReport::Clone(CCoordSubset* owner) const { return new CManuIsothermReport(owner); }

void CManuIsothermReport::Reset() {
  selection = {0, 0, 1, 0};
  overlays = 1;
  referenceValue = 400.0;
}

bool CManuIsothermReport::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  if (v < 2 && !ReadLegacyReportTitles(is)) return false;
  for (uint16_t& s : selection) ReadLE(is, s);
  ReadLE(is, overlays);
  ReadLE(is, referenceValue);
  return static_cast<bool>(is);
}

bool CManuIsothermReport::Write(std::ostream& os) {
  for (uint16_t s : selection) WriteLE(os, s);
  WriteLE(os, overlays);
  WriteLE(os, referenceValue);
  return os.good();
}

// ---- bands -----------------------------------------------------------------

bool CManuIsothermReport::AddLine(SGraph& graph, std::initializer_list<CQdPoint> points) {
  if (graph.lineCount >= kMaxLines || points.size() == 0) return false;
  SLine& line = graph.lines[graph.lineCount++];
  line = SLine();
  for (const CQdPoint& p : points) {
    if (line.count > 0 && p.x == kNone) break;
    if (line.count >= kMaxLinePoints) break;
    line.points[line.count++] = p;
  }
  return true;
}

void CManuIsothermReport::SetupBands(const CSubsetOptions& options) {
  setNoData_.fill(0);
  for (SGraph& g : graphs_) {
    g.lineCount = 0;
    g.xMin = g.xMax = g.yMin = g.yMax = 0;
  }
  SGraph& g1 = graphs_[eGraph1];
  SGraph& g2 = graphs_[eGraph2];
  auto axes = [](SGraph& g, double a, double b, double c, double d) {
    g.xMin = a;
    g.xMax = b;
    g.yMin = c;
    g.yMax = d;
  };
  auto last = [](SGraph& g) -> SLine& { return g.lines[g.lineCount - 1]; };
  auto pair = [&](double lo0, double lo1, double lo2, double hi0, double hi1, double hi2, unsigned loLabel,
                  unsigned hiLabel) {
    AddLine(g1, {{0, lo0}, {1, lo1}, {2, lo2}});
    if (loLabel) last(g1).label = CStr(loLabel);
    AddLine(g1, {{0, hi0}, {1, hi1}, {2, hi2}});
    if (hiLabel) last(g1).label = CStr(hiLabel);
  };
  bool banded = true;
  double a = 0.995, b = 1.005;
  if (options.IsOn(kOptD)) {
    axes(g1, 0, 2.1, -0.075, 0.075);
    pair(-0.006, -0.026, -0.006, 0.006, 0.026, 0.006, 0, IDS_BAND_1);
    last(g1).colour = 0x808000;
    g1.lines[g1.lineCount - 2].colour = 0x808000;
    pair(-0.017, -0.073, -0.017, 0.017, 0.073, 0.017, 0, IDS_BAND_2);
    pair(-0.039, -0.167, -0.039, 0.039, 0.167, 0.039, 0, IDS_BAND_3);
    last(g1).colour = 0x0000FF;
    g1.lines[g1.lineCount - 2].colour = 0x0000FF;
    axes(g2, 0.4, 1.6, 0.99, 1.01);
  } else if (options.IsOn(kOptC)) {
    axes(g1, 0, 2.1, -0.55, 0.55);
    pair(-0.15, -0.5, -0.15, 0.15, 0.5, 0.15, IDS_LOWER, IDS_UPPER);
    axes(g2, 0.4, 1.6, 0.99, 1.01);
  } else if (options.IsOn(kOptB)) {
    axes(g1, 0, 2.1, -0.028, 0.028);
    pair(-0.006, -0.026, -0.006, 0.006, 0.026, 0.006, IDS_LOWER, IDS_UPPER);
    axes(g2, 0.4, 1.6, 0.98, 1.02);
    a = 0.99;
    b = 1.01;
  } else if (options.IsOn(kOptA) || options.IsOn(kOptE)) {
    axes(g1, 0, 2.1, -0.35, 0.35);
    pair(-0.05, -0.3, -0.15, 0.05, 0.3, 0.15, IDS_LOWER, IDS_UPPER);
    axes(g2, 0.4, 1.6, 0.99, 1.01);
  } else {
    banded = false;
  }
  if (banded) {
    AddLine(g2, {{0.5, a}, {1.5, a}});
    AddLine(g2, {{1.5, b}, {0.5, b}});
    last(g2).label = CStr(static_cast<unsigned>(IDS_REFERENCE_BAND));
  }
  SGraph& g4 = graphs_[eGraph4];
  axes(g4, 0, 0.35, -0.0015, 0.004);
  AddLine(g4, {{0.06, -0.0005}, {0.12, -0.0006}, {0.18, -0.0007}, {0.24, -0.001}, {0.3, -0.0012}});
  last(g4).label = CStr(static_cast<unsigned>(IDS_LOWER));
  AddLine(g4, {{0.06, 0.0022}, {0.12, 0.0027}, {0.18, 0.0031}, {0.24, 0.0035}, {0.3, 0.0039}});
  last(g4).label = CStr(static_cast<unsigned>(IDS_UPPER));
}

// ---- the run ---------------------------------------------------------------

bool CManuIsothermReport::DoPlotReport(const GADList& data, uint16_t count) {
  if (count == 0 || data.empty()) {
    AddNoDataError();
    return false;
  }
  SetupBands(GetSubsetOptions());
  noData_ = 0;
  setNoData_.fill(0);
  for (unsigned i = 0; i < count && i < data.size() && i < kMaxDataSets; ++i) {
    GAD* gad = DataSetAt(data, i);
    if (i == 1) AddMessageId(IDS_OVERLAYS);
    if (i >= 1) {
      AddMessageId(IDS_OVERLAY_NOTE);
      CStr line(static_cast<unsigned>(IDS_OVERLAY_LINE));
      if (gad) line += gad->GetSampleFileSpec().GetCompactPath(54);
      AddMessage(line);
      AddMessageId(IDS_OVERLAY_NOTE);
    }
    auto set = std::make_unique<SDataSet>();
    if (gad) {
      set->adsorptionCount = gad->adsorptionCount;
      gad->MainIsotherm().GetPoints(set->absolute, 3);
      gad->MainIsotherm().GetPoints(set->relative, 1);
    }
    set->hasPoints = set->relative.empty() ? 0 : 1;
    const bool has = set->hasPoints != 0;
    sets_[i] = std::move(set);
    if (!has) {
      AddMessageId(IDS_NO_POINTS);
      if (i == 0) {
        AddMessageId(IDS_SAMPLE_FAILED);
      } else {
        setNoData_[i] = 1;
        noData_ = 1;
      }
    } else if (i > 0) {
      AddMessageId(IDS_OVERLAY_COMPUTED);
    }
  }
  return true;
}

uint16_t CManuIsothermReport::GetSelectedOutputCount() {
  uint16_t n = noData_ ? 1 : 0;
  for (uint16_t s : selection) n += s ? 1 : 0;
  return n;
}

int CManuIsothermReport::GraphOfPage(uint16_t k) const {
  int seen = 0;
  for (int g = 0; g < eGraphCount; ++g)
    if (selection[static_cast<size_t>(g)] && seen++ == k) return g;
  return eGraph1;
}

CStr CManuIsothermReport::GetPageTitle(uint16_t k) {
  if (noData_) {
    if (k == 0) return CStr(static_cast<unsigned>(IDS_MESSAGES_PAGE));
    --k;
  }
  int seen = 0;
  for (int g = 0; g < eGraphCount; ++g)
    if (selection[static_cast<size_t>(g)] && seen++ == k) return CStr(graphs_[static_cast<size_t>(g)].titleId);
  return CStr();
}

CReportDataItemBase* CManuIsothermReport::BuildPage(uint16_t k, CReportPageData& page, const GADList& data,
                                                    CReportDataItemBase* last) {
  if (noData_) {
    if (k == 0) return AddMessagesTable(page, last);
    --k;
  }
  const SGraph& g = graphs_[static_cast<size_t>(GraphOfPage(k))];
  CReportGraphData* graph = page.AddGraph(last, 75, 775);
  graph->SetTitle(CFormattedText(CStr(g.titleId)));
  graph->SetSubtitle(CFormattedText(g.subtitle.IsEmpty() ? CStr() : FormatTextWith(g.subtitle, referenceValue)));
  graph->SetViewFlag(1);
  const CUnits& xu = DPressureRel().GetUnits();
  const CUnits& yu = DVolumeAds().GetUnits();
  CReportGraphAxis* x = graph->AddAxis(0, 1, FormatTextWith(CStr(static_cast<unsigned>(IDS_AXIS_X)), UT_RelativePressure().GetLabel().ToWide()));
  CReportGraphAxis* y = graph->AddAxis(2, 2, FormatTextWith(CStr(static_cast<unsigned>(IDS_AXIS_Y)), yu.GetLabel().ToWide()));
  const double scale = g.scaled ? referenceValue : 1.0;
  if (x) {
    x->reversed = false;
    if (g.xMin != 0 || g.xMax != 0) x->SetScale(true, false, false, g.xMin, g.xMax);
    else x->SetScale(true, true, true, 0, 1);
  }
  if (y) {
    y->reversed = false;
    if (g.yMin != 0 || g.yMax != 0) y->SetScale(true, false, false, yu.ToDisplay(g.yMin * scale), yu.ToDisplay(g.yMax * scale));
    else y->SetScale(true, true, true, 0, 1);
  }
  const size_t n = overlays ? std::min<size_t>(data.size(), kMaxDataSets) : 1;
  for (size_t i = 0; i < n; ++i) {
    const SDataSet* set = sets_[i].get();
    if (!set || setNoData_[i]) continue;
    auto yAt = [&](size_t p) {
      if (p >= set->relative.size()) return 0.0;
      const double v = set->relative[p].y;
      if (!g.scaled) return v;
      const double abs = p < set->absolute.size() ? set->absolute[p].x : 0;
      return abs == 0 ? 0.0 : v * 760.0 / abs;
    };
    auto xAt = [&](size_t p) { return p < set->relative.size() ? set->relative[p].x : 0.0; };
    GAD* gad = DataSetAt(data, i);
    const CStr path = gad ? gad->GetSampleFileSpec().GetCompactPath(54) : CStr();
    const uint32_t colour = n > 1 ? kColours[i % 16] : 0x000000;
    const int symbol = n > 1 ? GetSeriesSymbol(static_cast<uint16_t>(i % 11)) : 7;
    CReportGraphCurve* ads = graph->AddCurve(n > 1 ? path : CStr(static_cast<unsigned>(IDS_ADS_CURVE)), 1, 2, 0);
    ads->SetXData(CDataSetColumn::Create(), 1);
    ads->SetYData(CDataSetColumn::Create(), 2);
    for (size_t p = 0; p < set->adsorptionCount; ++p) ads->AddPoint(xu.ToDisplay(xAt(p)), yu.ToDisplay(yAt(p)));
    ads->SetSmooth(1);
    ads->SetDrawMode(3);
    ads->SetPenStyle(0);
    ads->SetLineColor(static_cast<COLORREF_t>(colour));
    ads->SetSymbol(symbol, false);
    ads->Show();
    if (set->relative.size() > set->adsorptionCount && set->adsorptionCount > 0) {
      CReportGraphCurve* des = graph->AddCurve(n > 1 ? path : CStr(static_cast<unsigned>(IDS_DES_CURVE)), 1, 2, 0);
      des->SetXData(CDataSetColumn::Create(), 1);
      des->SetYData(CDataSetColumn::Create(), 2);
      for (size_t p = set->adsorptionCount - 1u; p < set->relative.size(); ++p)
        des->AddPoint(xu.ToDisplay(kDesorptionMirror - xAt(p)), yu.ToDisplay(yAt(p)));
      des->SetSmooth(1);
      des->SetDrawMode(3);
      des->SetPenStyle(0);
      des->SetLineColor(static_cast<COLORREF_t>(n > 1 ? colour : 0x000080));
      des->SetSymbol(n > 1 ? symbol : 4, false);
      des->Show();
    }
  }
  for (uint16_t l = 0; l < g.lineCount; ++l) {
    const SLine& line = g.lines[l];
    const CStr title = line.label.IsEmpty() ? FormatTextWith(CStr(u"Overlay %d"), static_cast<int>(l + 1)) : line.label;
    CReportGraphCurve* band = graph->AddCurve(title, 1, 2, 0);
    band->SetXData(CDataSetColumn::Create(), 1);
    band->SetYData(CDataSetColumn::Create(), 2);
    for (uint16_t p = 0; p < line.count; ++p) {
      double yv = line.points[p].y;
      if (g.scaled) {
        yv *= referenceValue;
        yv += yv < referenceValue ? -0.05 : 0.05;
      }
      DVolumeAds q;
      q.SetValue(yv);
      band->AddPoint(xu.ToDisplay(line.points[p].x), yu.ToDisplay(q.GetValue()));
    }
    band->SetSmooth(0);
    band->SetDrawMode(1);
    band->SetPenStyle(0);
    band->SetLineColor(static_cast<COLORREF_t>(line.colour));
    band->SetSymbol(4, false);
    band->Show();
  }
  return graph;
}
