#include "gasads/reports/DFTResultGraph.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <vector>

#include "core/FormatText.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "gasads/reports/DFTReportType.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "gasads/ImportedPoreData.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

enum : unsigned {
  IDS_GRAPH_NAME = 7402, IDS_GRAPH_TITLE = 7470, IDS_PORE_WORD = 7471, IDS_ENERGY_WORD = 7472, IDS_WIDTH_AXIS = 7473,
  IDS_ENERGY_AXIS = 7474, IDS_ENERGY_UNIT = 7477, IDS_ENERGY_DW_UNIT = 7480,
};

CStr Id(unsigned id) { return CStr(id); }

// Long and short names of the kinds 0 to 10.
const unsigned kLongNames[11] = {7560, 7561, 7562, 7564, 7566, 7568, 7570, 7572, 7574, 7575, 7577};
const unsigned kShortNames[11] = {7560, 7561, 7563, 7565, 7567, 7569, 7571, 7573, 7574, 7576, 7578};

bool IsVolumeKind(int kind) {
  return kind == CDFTResultGraph::kCumVolume || kind == CDFTResultGraph::kIncVolume ||
         kind == CDFTResultGraph::kVolumeDLogW || kind == CDFTResultGraph::kVolumeDW;
}

void ApplyAxisOptions(CReportGraphAxis& axis, const CGraphAxisOptions& o, const CFmtNum& fmt) {
  if (o.IsAutomatic()) {
    axis.SetAutoScale(true, true);
    return;
  }
  axis.SetAutoScale(false, false);
  // The editor holds an inverted pair back, but a setting made otherwise
  // still draws in order.
  const double a = fmt.units.ToDisplay(o.GetMinimum());
  const double b = fmt.units.ToDisplay(o.GetMaximum());
  axis.SetRange(std::min(a, b), std::max(a, b));
}

const CFmtNum* XAxisFmt(int modelKind) { return modelKind == 1 ? &SurfaceEnergyFmt() : &PoreWidthFmt(); }
const CFmtNum* YAxisFmt(int modelKind, int kind) {
  return modelKind == 1 || kind == CDFTResultGraph::kCumArea || kind == CDFTResultGraph::kIncArea ||
                 kind == CDFTResultGraph::kAreaDLogW
             ? &DFTSurfaceAreaFmt()
             : &DFTPoreVolumeFmt();
}

// The graph's name, its pattern filled with the kind's long name. Every
// clone of a DFT report type names its graphs again (a sample opened for SPC
// clones three such types), so the last filled text of each pattern and name
// is kept per thread: the same two texts fill to the same name.
CStr GraphName(const CStr& kindName) {
  struct SFilled {
    CStr pattern, name, filled;
  };
  thread_local std::vector<SFilled> kept;
  const CStr pattern = Id(IDS_GRAPH_NAME);
  for (const SFilled& k : kept)
    if (k.name.Std() == kindName.Std() && k.pattern.Std() == pattern.Std()) return k.filled;
  CStr filled = FormatTextWith(pattern, kindName.ToWide());
  if (kept.size() >= 16) kept.erase(kept.begin());
  kept.push_back({pattern, kindName, filled});
  return filled;
}

}  // namespace

// ---- reflection -------------------------------------------------------------------

CStr CDFTResultGraph::EPlotTypeLabel(int plotType) {
  return CStr(static_cast<unsigned>(plotType == kLines ? 3640 : plotType == kBars ? 3638 : 10400));
}

CStr CDFTResultGraph::ETypeLabel(int kind) {
  using NMeta::CommaLabel;
  using NMeta::ParenLabel;
  using L = NMeta::SMemberLabel;
  auto id = [](unsigned short n) { return L(n); };
  switch (kind) {
    case kNothing: return CStr(3590u);
    case kOtherSamples: return CStr(3434u);
    case kCumArea: return ParenLabel(id(3627), id(3584))();
    case kIncArea: return ParenLabel(id(3627), id(3532))();
    case kAreaDLogW: return ParenLabel(id(8818), id(3627))();
    case kCumVolume: return ParenLabel(id(3525), CommaLabel(id(3581), id(3584)))();
    case kIncVolume: return ParenLabel(id(3525), CommaLabel(id(3581), id(3532)))();
    case kVolumeDLogW: return ParenLabel(id(8816), id(3581))();
    case kImported: return CStr(3598u);
    case kAreaDW: return CStr(8817u);
    case kVolumeDW: return CStr(8815u);
    default: return CStr(10400u);
  }
}

void CDFTResultGraph::RegisterMeta() {
  using C = CDFTResultGraph;
  using L = NMeta::SMemberLabel;
  NMeta::Register<C>(
      {
          NMeta::GetMetaDataFuncsContainerBase<C, CDFTSubReport>(),
          NMeta::MakeMemberMeta<C, uint16_t>(L(uint16_t{3465}), &C::plotType,
                                             [](const uint16_t& v) { return EPlotTypeLabel(v); }),
          NMeta::MakeMemberMeta<C, uint16_t>(L(uint16_t{3637}), &C::overlay,
                                             [](const uint16_t& v) { return ETypeLabel(v); }),
          NMeta::MakeMemberMeta<C, CGraphAxisOptions>(NMeta::ParenLabel(L(uint16_t{3596}), L(uint16_t{3569})),
                                                         &C::xAxis),
          NMeta::MakeMemberMeta<C, CGraphAxisOptions>(NMeta::ParenLabel(L(uint16_t{3597}), L(uint16_t{3569})),
                                                         &C::yAxis),
      },
      L(uint16_t{3636}));
}

namespace {
[[maybe_unused]] const bool g_dftResultGraphMeta = (CDFTResultGraph::RegisterMeta(), true);
}

// ---- the graph -------------------------------------------------------------------

CDFTResultGraph::CDFTResultGraph(int modelKind, EType kind, CDFTReportType* owner)
    : xAxis(TFormattedNumeric<double>(XAxisFmt(modelKind), XAxisFmt(modelKind)->minimum)),
      yAxis(TFormattedNumeric<double>(YAxisFmt(modelKind, kind), YAxisFmt(modelKind, kind)->minimum)),
      modelKind_(modelKind),
      kind_(kind),
      xFmt_(XAxisFmt(modelKind)),
      yFmt_(YAxisFmt(modelKind, kind)),
      owner_(owner) {
  SetName(GraphName(GetKindName(kind, true)));
  Reset();
}

void CDFTResultGraph::Reset() {
  CDFTSubReport::Reset();
  xAxis.Reset();
  yAxis.Reset();
  plotType = kLines;
  overlay = kOtherSamples;
}

bool CDFTResultGraph::Read(std::istream& is) {
  if (!CDFTSubReport::Read(is)) return false;
  uint16_t p = 0, o = 0;
  if (!ReadLE(is, p) || !ReadLE(is, o)) return false;
  // Values this program does not know are kept as stored, so that the next
  // save writes them back: they draw as an unknown kind does (lines and
  // symbols, or a right axis with an empty name and no points).
  plotType = p;
  // The old surface-energy layout numbered its dA/dw overlay 4.
  if (GetStoredVersion() < 2 && modelKind_ == 1 && o == 4) o = kAreaDW;
  overlay = o;
  SStreamRef ref(&is);
  ::Serialize(ref, xAxis);
  if (ref.IsGood()) ::Serialize(ref, yAxis);
  return ref.IsGood();
}

void CDFTResultGraph::Edit(CQdEditor* host) {
  const SDFTSubReportEditors& e = GetEditors();
  if (host && e.openGraphForm) e.openGraphForm(*this, *host);
}

bool CDFTResultGraph::EditOptionsModal(CQdEditorBase* owner, CQdEditorBase* callingWindow) {
  const SDFTSubReportEditors& e = GetEditors();
  return e.runGraphDialog && e.runGraphDialog(*this, owner, callingWindow);
}

bool CDFTResultGraph::Write(std::ostream& os) {
  if (!CDFTSubReport::Write(os)) return false;
  WriteLE(os, plotType);
  WriteLE(os, overlay);
  SStreamRef ref(&os);
  ::Serialize(ref, xAxis);
  ::Serialize(ref, yAxis);
  return ref.IsGood();
}

CStr CDFTResultGraph::GetKindName(int kind, bool longForm) const {
  if (kind < 0 || kind > kVolumeDW) return CStr();
  if (kind == kAreaDW && modelKind_ == 1) return Id(7579);
  return Id(longForm ? kLongNames[kind] : kShortNames[kind]);
}

CStr CDFTResultGraph::GetKindAxisTitle(int kind) const {
  CStr unit;
  if (modelKind_ == 1) {
    unit = Id(kind == kAreaDW ? IDS_ENERGY_DW_UNIT : IDS_ENERGY_UNIT);
  } else if (kind == kCumArea || kind == kIncArea || kind == kAreaDLogW) {
    // The curves are drawn in the user's units: the titles name them.
    unit = DFTSurfaceAreaFmt().units.GetLabel();
  } else if (kind == kCumVolume || kind == kIncVolume || kind == kVolumeDLogW) {
    unit = DFTPoreVolumeFmt().units.GetLabel();
  } else if (kind == kAreaDW) {
    unit = UT_DifferentialArea().GetLabel();
  } else if (kind == kVolumeDW) {
    unit = UT_DifferentialVolume().GetLabel();
  }
  return GetKindName(kind, false) + FormatTextWith(CStr(u" (%s)"), unit.ToWide());
}

std::vector<CDFTResultGraph::EType> CDFTResultGraph::OfferedOverlays() const {
  static const EType order[] = {kNothing,  kOtherSamples, kImported, kCumArea,  kIncArea,    kAreaDW,
                                kAreaDLogW, kCumVolume,   kIncVolume, kVolumeDW, kVolumeDLogW};
  const size_t n = modelKind_ == 1 ? 6 : 11;
  std::vector<EType> out;
  for (size_t i = 0; i < n; ++i) {
    const EType k = order[i];
    if (k == kind_) continue;
    if (k == kImported && !IsVolumeKind(kind_)) continue;
    out.push_back(k);
  }
  return out;
}

int CDFTResultGraph::ImportedPlotKindFor(int kind) {
  switch (kind) {
    case kCumVolume: return 0;
    case kIncVolume: return 1;
    case kVolumeDLogW: return 3;
    case kVolumeDW: return 2;
    default: return 4;
  }
}

CReportGraphCurve* CDFTResultGraph::AddResultCurve(CReportGraphData& graph, const GAD* data, uint16_t index, int kind,
                                                   int axis) {
  const CStr name = overlay == kOtherSamples ? (data ? data->GetDescription() : CStr()) : GetKindName(kind, false);
  CReportGraphCurve* c = graph.AddCurve(name, 1, axis, 0);
  c->SetDrawMode(index == 0 && plotType == kBars ? 0 : 3);
  c->SetLineColor(GetSeriesColor(index));
  c->SetFillColor(GetSeriesColor(index));
  c->SetPenStyle(0);
  c->SetSymbol(GetSeriesSymbol(index), false);
  c->Show();
  return c;
}

CReportDataItemBase* CDFTResultGraph::BuildItems(CDFTReportType& report, const GADList& data, const DFTCalcList& calcs,
                                                 CReportPageData& page, CReportDataItemBase* previous) {
  CReportGraphData* graph = page.AddGraph(previous, 75, 775);
  graph->SetRect(CRect4{75, 0, 775, previous ? 630 : 650}, true);
  if (previous) graph->PlaceAfter(previous, 6);
  graph->SetUnitsContext(GetGasLibUnitsContext());
  graph->SetTitle(CFormattedText(FormatTextWith(Id(IDS_GRAPH_TITLE), GetKindName(kind_, false).ToWide(),
                                                Id(modelKind_ == 1 ? IDS_ENERGY_WORD : IDS_PORE_WORD).ToWide())));
  const CStr xTitle = modelKind_ == 1 ? Id(IDS_ENERGY_AXIS)
                                      : FormatTextWith(Id(IDS_WIDTH_AXIS), PoreWidthFmt().units.GetLabel().ToWide());
  if (CReportGraphAxis* x = graph->AddAxis(0, 1, xTitle)) {
    x->SetScale(modelKind_ == 1, true, true, 0, 0);
    ApplyAxisOptions(*x, xAxis, *xFmt_);
  }
  if (CReportGraphAxis* y = graph->AddAxis(2, 2, GetKindAxisTitle(kind_))) {
    y->SetScale(true, true, true, 0, 0);
    ApplyAxisOptions(*y, yAxis, *yFmt_);
  }
  graph->SetViewFlag(1);
  const CDFTCalc& first = FirstCalc(calcs);
  report.AddDistributionCurve(*AddResultCurve(*graph, DataSetAt(data, 0), 0, kind_, 2), first, kind_);
  if (overlay == kOtherSamples) {
    for (size_t i = 1; i < calcs.size(); ++i) {
      // Past the data sets the list's fallback entry: no data set, an empty name.
      const GAD* d = DataSetAt(data, i);
      CReportGraphCurve* c = AddResultCurve(*graph, d, static_cast<uint16_t>(i), kind_, 2);
      report.AddDistributionCurve(*c, calcs[i] ? *calcs[i] : *EmptyDFTCalc(), kind_);
    }
  } else if (overlay != kNothing && overlay != kImported) {
    if (CReportGraphAxis* y2 = graph->AddAxis(3, 3, GetKindAxisTitle(overlay))) y2->SetScale(true, true, true, 0, 0);
    report.AddDistributionCurve(*AddResultCurve(*graph, DataSetAt(data, 0), 1, overlay, 3), first, overlay);
  }
  // Distributions imported from other instruments, when they are the chosen
  // overlay of a pore-volume graph, in this graph's view and width unit:
  // set j takes series j + 1, after the graph's own curve, as a sample curve
  // of the report. The sets are those of the data sets' report options, not
  // of the options holding owner_: a printed run's report type is a clone
  // held by no options.
  if (overlay == kImported && IsVolumeKind(kind_))
    AddImportedPoreSampleCurves(report, *graph, data, ImportedPlotKindFor(kind_), PoreWidthFmt().units, 1, 2, 1);
  return graph;
}

void CDFTResultGraph::SetupOverlayGraph(CReportGraphData& graph) const {
  graph.SetTitle(CFormattedText(FormatTextWith(Id(IDS_GRAPH_TITLE),
                                               GetKindName(modelKind_ == 1 ? kCumArea : kCumVolume, false).ToWide(),
                                               Id(modelKind_ == 1 ? IDS_ENERGY_WORD : IDS_PORE_WORD).ToWide())));
  CReportGraphAxis* x = graph.AddAxis(0, 1, CStr(u"X-Axis"));
  if (x) x->SetScale(modelKind_ == 1, true, true, 0, 0);
  CReportGraphAxis* left = graph.AddAxis(2, 2, CStr(u"Y-Axis"));
  if (left) {
    left->SetScale(true, true, true, 0, 0);
    left->titleColour = left->labelColour = GetSeriesColor(0);
  }
  CReportGraphAxis* right = graph.AddAxis(3, 3, CStr(u"Y2-Axis"));
  if (right) {
    right->SetScale(true, true, true, 0, 0);
    right->titleColour = right->labelColour = GetSeriesColor(1);
  }
  SetOverlayAxisTitles(x, left, right);
}

void CDFTResultGraph::SetOverlayAxisTitles(CReportGraphAxis* x, CReportGraphAxis* left, CReportGraphAxis* right) const {
  if (!x || !left || !right) return;
  x->SetTitle(CFormattedText(modelKind_ == 1 ? Id(IDS_ENERGY_AXIS)
                                             : FormatTextWith(Id(IDS_WIDTH_AXIS), PoreWidthFmt().units.GetLabel().ToWide())));
  left->SetTitle(CFormattedText(GetKindAxisTitle(modelKind_ == 1 ? kCumArea : kCumVolume)));
  right->SetTitle(CFormattedText(GetKindAxisTitle(modelKind_ == 1 ? kAreaDW : kVolumeDW)));
}

void CDFTResultGraph::BuildOverlayCurves(const CDFTReportType& report, CReportGraphData& graph, const DFTCalcList& calcs,
                                         const GADList& data) const {
  if (calcs.empty()) return;
  graph.ClearCurves();
  if (calcs.size() > data.size()) return;
  const int cumulative = modelKind_ == 1 ? kCumArea : kCumVolume;
  const int derivative = modelKind_ == 1 ? kAreaDW : kVolumeDW;
  const CStr pattern(u" %s : %s ");
  for (size_t i = 0; i < calcs.size(); ++i) {
    const GAD* gad = DataSetAt(data, i);
    const CStr legend = gad ? gad->GetDescription() : CStr();
    const uint16_t series = static_cast<uint16_t>(i);
    const CDFTCalc& calc = calcs[i] ? *calcs[i] : *EmptyDFTCalc();
    CReportGraphCurve* sum = graph.AddCurve(FormatTextWith(pattern, legend.ToWide(), GetKindName(cumulative, true).ToWide()), 1, 2, 0);
    sum->ApplySeriesStyle(1, series, 0);
    report.AddDistributionCurve(*sum, calc, cumulative);
    CReportGraphCurve* step =
        graph.AddCurve(FormatTextWith(pattern, legend.ToWide(), GetKindName(derivative, true).ToWide()), 1, 3, 0);
    step->ApplySeriesStyle(1, series, 1);
    report.AddDistributionCurve(*step, calc, derivative);
  }
  SetOverlayAxisTitles(graph.GetAxis(1), graph.GetAxis(2), graph.GetAxis(3));
}
