#include "particle/reports/RowGraphs.h"

#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/UnitTypes.h"
#include "particle/ParticleAppData.h"
#include "particle/ParticleQuantities.h"
#include "particle/PreparedData.h"
#include "particle/reports/ParticleReportUnits.h"
#include "particle/reports/ParticleTables.h"
#include "particle/reports/RowVariableTexts.h"
#include "particle/reports/TableRow.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NPartlib {

TFormattedNumeric<double> RowVariableQuantity(int type) { return CRowVariable(type, 0).GetQuantity(); }

CStr GetTestLabel(unsigned slot) {
  if (slot == kSelectAverage) return CStr(15908u);
  return FormatTextWith(CStr(15909u), static_cast<int>(slot + 1));
}

void SetupValueAxis(CReportGraphAxis& axis, const CRowVariable& variable) {
  const int type = variable.GetType();
  axis.SetUnits(RowValueFormat(type).units);
  if (variable.IsFirstVariant()) return;
  if (type == 4) axis.SetMirrorLink(UnitSelection_Cumulative(), 7, 1.0);
  else if (type == 6 || type == 7 || type == 15) axis.SetMirrorLink(UnitSelection_Cumulative(), 7, 0.0);
}

CRowGraphDesc::CRowGraphDesc(CPartReportOpt& options, CCoordSubset* link, int type, bool optionsTable)
    : CParticleReport(link),
      options_(options),
      optionsTable_(optionsTable),
      variable_(type, 0),
      graphOpt_(options, RowVariableQuantity(type)) {
  SetName(variable_.GetName());
  if (type == 10) graphOpt_.SetDistType(3);
}

CRowGraphDesc::~CRowGraphDesc() = default;

void CRowGraphDesc::SetDefaults() {
  SetEnabled(1);
  graphOpt_.Reset();
}

bool CRowGraphDesc::Read(std::istream& is) { return CParticleReport::Read(is) && graphOpt_.Load(is); }
bool CRowGraphDesc::Write(std::ostream& os) { return CParticleReport::Write(os) && graphOpt_.Save(os); }

int CRowGraphDesc::XType() const {
  const int type = variable_.GetType();
  const bool interval = type == 5 || type == 12 || type == 14;
  switch (graphOpt_.GetXAxisKind()) {
    case 1: return interval ? 16 : 18;
    case 2: return interval ? 17 : 19;
    default: return interval ? 3 : 2;
  }
}

std::unique_ptr<CTableRow> CRowGraphDesc::MakeRows(const CRowVariable& variable, CRowOpt& options,
                                                   CPreparedData& data) {
  const int type = variable.GetType();
  const int mode = type == 5 || type == 12 || type == 14 ? 0 : type == 10 ? 1 : 2;
  return CStdClassRow::Create(data, options, mode);
}

bool CRowGraphDesc::LockFile(CRefFile& file, unsigned messageId, std::vector<CRefFile*>& locked) {
  if (file.Lock()) {
    locked.push_back(&file);
    return true;
  }
  // One message per file and draw, however many curves needed it.
  for (const SMissing& m : missing_)
    if (m.id == messageId) return false;
  missing_.push_back({messageId, file.NamesFile() ? file.File.GetDisplayPath() : CStr()});
  return false;
}

CReportGraphCurve* CRowGraphDesc::AddCurve(CTableRow* first, const CRowVariable& y, uint16_t test,
                                           CReportGraphData& graph, int axis) {
  if (!first) return nullptr;
  CRowOpt& options = first->GetOptions();
  std::vector<CRefFile*> locked;
  bool available = true;
  if (y.GetType() == 6) {
    available = LockFile(options.RefFile(), 16600, locked);
  } else if (y.GetType() == 7) {
    const bool upper = LockFile(options.FirstSpecFile(), 16601, locked);
    const bool lower = LockFile(options.SecondSpecFile(), 16602, locked);
    available = upper && lower;
  }
  CReportGraphCurve* curve = nullptr;
  if (available) {
    curve = graph.AddCurve(CStr(), 1, axis, 0);
    curve->SetXData(CDataSetColumn::Create(), 1);
    curve->SetYData(CDataSetColumn::Create(), axis);
    const CRowVariable x(XType(), 0);
    do {
      curve->AddPoint(first->GetValue(x, test), first->GetValue(y, test));
    } while (first->Next());
  }
  for (CRefFile* f : locked) f->Unlock();
  return curve;
}

void CRowGraphDesc::DrawGraph(CReportGraphData& graph, CPreparedData& data) {
  missing_.clear();
  const unsigned slot = data.ResolveSelector(graphOpt_.GetTestSelection());
  const uint16_t test = static_cast<uint16_t>(slot);
  const uint16_t basis = graphOpt_.GetDistType();
  const int xKind = graphOpt_.GetXAxisKind();
  const int type = variable_.GetType();
  graph.SetUnitsContext(GetPartLibUnitsContext());
  graph.SetTitle(RowGraphAxisTitle(variable_, xKind, basis));
  if (type == 6)
    graph.SetSubtitle(CFormattedText(FormatTextWith(CStr(15918u), data.GetReferenceFile().ToWide())));
  else if (type == 7)
    graph.SetSubtitle(CFormattedText(
        FormatTextWith(CStr(15919u), data.GetSpecFile1().ToWide(), data.GetSpecFile2().ToWide())));
  graph.SetViewFlag(1);

  const CRowVariable xVar(XType(), 0);
  const CRowVariable xTitleVar(xKind == 1 ? 16 : xKind == 2 ? 17 : 3, 0);
  CReportGraphAxis* x = graph.AddAxisFormatted(0, 1, xTitleVar.GetValueTitle(basis));
  const CGraphAxisOptions& xo = graphOpt_.GetXAxisOptions();
  x->SetScale(xKind == 1, xo.IsAutomatic(), xo.IsAutomatic(), xo.GetMinimum(), xo.GetMaximum());
  const CParticleAppData* app = CParticleAppData::Get();
  x->reversed = app ? app->IsInvertSizeAxis() : true;

  CReportGraphAxis* y = graph.AddAxisFormatted(2, 2, variable_.GetValueTitle(basis));
  const CGraphAxisOptions& yo = graphOpt_.GetYAxisOptions();
  const bool fromZero = type == 4 || type == 5;
  if (yo.IsAutomatic()) y->SetScale(true, !fromZero, true, fromZero ? 0.0 : yo.GetMinimum(), yo.GetMaximum());
  else y->SetScale(true, false, false, yo.GetMinimum(), yo.GetMaximum());

  std::unique_ptr<CTableRow> rows = MakeRows(variable_, graphOpt_, data);
  if (!rows) return;
  x->SetUnits(RowValueFormat(xVar.GetType()).units);
  SetupValueAxis(*y, variable_);
  CReportGraphCurve* main = AddCurve(rows.get(), variable_, test, graph, 2);
  if (!main) return;
  main->ApplySeriesStyle(graphOpt_.GetPlotType() == 0 ? 1 : 0, 0, 0);
  // The curves over a histogram are drawn after its bars, not under them.
  if (graphOpt_.GetPlotType() != 0) graph.SetDrawInAddOrder();

  if (!DrawsOverlays()) {
    main->SetTitle(variable_.GetGraphTitle(basis));
    return;
  }
  const uint16_t overlay = graphOpt_.GetOverlayType();
  switch (overlay) {
    case 0:
      main->SetTitle(variable_.GetGraphTitle(basis));
      break;
    case 1:
      main->SetTitle(CFormattedText(GetTestLabel(slot)));
      for (unsigned i = 0; i < data.GetCount(); ++i) {
        if (!data.GetTest(i) || i == slot) continue;
        CTestRowOpt one(graphOpt_, static_cast<uint16_t>(i));
        std::unique_ptr<CTableRow> r = MakeRows(variable_, one, data);
        if (CReportGraphCurve* c = AddCurve(r.get(), variable_, static_cast<uint16_t>(i), graph, 2)) {
          c->ApplySeriesStyle(1, static_cast<uint16_t>(i + 1), 0);
          c->SetTitle(CFormattedText(GetTestLabel(i)));
        }
      }
      break;
    case 2:
      main->SetTitle(CFormattedText(data.GetSampleName()));
      for (unsigned i = 0; i < options_.GetOverlayCount(); ++i) {
        CRefFile& file = options_.OverlayFile(i);
        if (!file.NamesFile()) continue;
        CPreparedData* other = file.Lock();
        if (!other) continue;
        const uint16_t otherTest = other->GetTestSelection();
        graphOpt_.SetOwnTestSelection(otherTest);
        std::unique_ptr<CTableRow> r = MakeRows(variable_, graphOpt_, *other);
        if (CReportGraphCurve* c = AddCurve(r.get(), variable_, otherTest, graph, 2)) {
          c->ApplySeriesStyle(1, static_cast<uint16_t>(i + 1), 0);
          c->SetTitle(CFormattedText(other->GetSampleName()));
        }
        graphOpt_.ClearTestSelection();
        file.Unlock();
      }
      break;
    default:
      if (overlay > 8) break;
      main->SetTitle(variable_.GetGraphTitle(basis));
      AddSecondVariable(data, overlay, graph);
      break;
  }
}

void CRowGraphDesc::AddSecondVariable(CPreparedData& data, uint16_t overlayType, CReportGraphData& graph) {
  static const int kSecond[] = {4, 5, 6, 7, 11, 12};
  if (overlayType < 3 || overlayType > 8) return;
  const CRowVariable second(kSecond[overlayType - 3], 0);
  const uint16_t test = static_cast<uint16_t>(data.ResolveSelector(graphOpt_.GetTestSelection()));
  const uint16_t basis = graphOpt_.GetDistType();
  std::unique_ptr<CTableRow> rows = MakeRows(second, graphOpt_, data);
  if (!rows) return;
  int axis = 2;
  if (second.GetType() != variable_.GetType()) {
    CReportGraphAxis* y2 = graph.AddAxisFormatted(3, 3, second.GetValueTitle(basis));
    SetupValueAxis(*y2, second);
    const int t = second.GetType();
    const bool fromZero = t == 4 || t == 5 || t == 11 || t == 12;
    const CGraphAxisOptions& yo = graphOpt_.GetYAxisOptions();
    y2->SetScale(true, !fromZero, true, fromZero ? 0.0 : yo.GetMinimum(), yo.GetMaximum());
    y2->reversed = false;
    axis = 3;
  }
  if (CReportGraphCurve* c = AddCurve(rows.get(), second, test, graph, axis)) {
    c->ApplySeriesStyle(1, 1, 0);
    c->SetTitle(second.GetGraphTitle(basis));
  }
}

CReportDataItemBase* CRowGraphDesc::BuildPage(uint16_t, CSampleBase&, CPreparedData& data, CReportPageData& page,
                                    CReportDataItemBase* after) {
  return BuildDataPage(data, page, after);
}

CReportDataItemBase* CRowGraphDesc::BuildDataPage(CPreparedData& data, CReportPageData& page,
                                              CReportDataItemBase* after) {
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  graph->SetUnitsContext(GetPartLibUnitsContext());
  graph->SetRect(CRect4{75, 0, 775, IsCompact() ? 216 : 650}, false);
  if (after) graph->PlaceAfter(after, 6);
  DrawGraph(*graph, data);
  // A comparison file that does not load is said on the page, not left as
  // an empty graph that looks like a result.
  CReportDataItemBase* last = graph;
  for (const SMissing& m : missing_) {
    last = AddParticleMessage(page, last, CStr(m.id));
    if (!m.path.IsEmpty()) last = AddParticleMessage(page, last, m.path);
  }
  return last;
}

CReportDataItemBase* CRowGraphDesc::BuildOptionsTable(CReportPageData& page, bool showLabels,
                                                      CReportDataItemBase* after) {
  if (!optionsTable_) return after;
  const uint16_t basis = graphOpt_.GetDistType();
  auto table = CReportOptionsTable::CreateWithLabels(
      showLabels, &page, RowGraphAxisTitle(variable_, graphOpt_.GetXAxisKind(), basis), 75, 775);
  CReportDataItemBase* last = table->GetItem(after);
  table->SetUnitsContext(GetPartLibUnitsContext());
  table->AddIdRow(15811, CStr(static_cast<unsigned>(15385 + 2 * graphOpt_.GetPlotType())));
  table->AddIdRow(15812, CStr(static_cast<unsigned>(15390 + 2 * graphOpt_.GetOverlayType())));
  CGraphAxisOptions& xo = graphOpt_.GetXAxisOptions();
  CGraphAxisOptions& yo = graphOpt_.GetYAxisOptions();
  table->AddBoolRow(15813, xo.IsAutomatic());
  table->AddBoolRow(15814, yo.IsAutomatic());
  const CStr to = CStr(15817u);
  auto range = [&](unsigned label, CGraphAxisOptions& o) {
    CFormattedText text(CStr(u"{%0%} ") + to + CStr(u" {%1%}"));
    text.AddValue(o.MinimumRef());
    text.AddValue(o.MaximumRef());
    table->AddRow(CFormattedText(CStr(label)), text);
  };
  range(15815, xo);
  range(15816, yo);
  return last;
}

CCumulativeGraph::CCumulativeGraph(CPartReportOpt& options, CCoordSubset* link)
    : CRowGraphDesc(options, link, 4, true) {
  SetDefaults();
}

CFrequencyGraph::CFrequencyGraph(CPartReportOpt& options, CCoordSubset* link)
    : CRowGraphDesc(options, link, 5, true) {
  SetDefaults();
}

void CFrequencyGraph::SetDefaults() {
  CRowGraphDesc::SetDefaults();
  graphOpt_.SetPlotType(1);
  graphOpt_.SetOverlayType(3);
}

CDiffFromRefGraph::CDiffFromRefGraph(CPartReportOpt& options, CCoordSubset* link)
    : CRowGraphDesc(options, link, 6, true) {
  SetDefaults();
}

COutOfSpecGraph::COutOfSpecGraph(CPartReportOpt& options, CCoordSubset* link)
    : CRowGraphDesc(options, link, 7, true) {
  SetDefaults();
}

CRosinRammlerGraph::CRosinRammlerGraph(CPartReportOpt& options, CCoordSubset* link)
    : CRowGraphDesc(options, link, 10, false) {
  SetDefaults();
}

CSpecificArea::CSpecificArea(CPartReportOpt& options, CCoordSubset* link) : CRowGraphDesc(options, link, 11, true) {
  SetDefaults();
}

CAreaInInterval::CAreaInInterval(CPartReportOpt& options, CCoordSubset* link)
    : CRowGraphDesc(options, link, 12, true) {
  SetDefaults();
}

}  // namespace NPartlib
