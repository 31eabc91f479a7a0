#include "chemi/static/reports/ChemiManuIsothermReport.h"

#include <istream>
#include <limits>
#include <ostream>

#include "chemi/static/StatChemQuantities.h"
#include "chemi/static/reports/ChemStatReportGen.h"
#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/PressureRange.h"
#include "core/StreamUtil.h"
#include "documents/FileManager.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/Report.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"

void SManualGraph::AddCurve(const std::array<double, 10>& xy) {
  if (curves.size() >= static_cast<size_t>(kMaxCurves)) return;
  SCurve c;
  for (size_t i = 0; i < static_cast<size_t>(kMaxPoints); ++i) {
    if (xy[2 * i] == std::numeric_limits<double>::max()) break;
    c.points.push_back(CQdPoint{xy[2 * i], xy[2 * i + 1]});
  }
  curves.push_back(std::move(c));
}

CChemiManuIsothermReport::CChemiManuIsothermReport(const CFileSpec& file, EHrxState state)
    : CChemStatReportType(file, state, kManualFlag) {
  CChemiManuIsothermReport::Reset();
  Register();
}

CChemiManuIsothermReport::CChemiManuIsothermReport(CCoordSubset* owner) : CChemStatReportType(owner, kManualFlag) {
  CChemiManuIsothermReport::Reset();
  SetValid(true);
}

CChemiManuIsothermReport::~CChemiManuIsothermReport() = default;

CReportTypeBase* CChemiManuIsothermReport::Clone(CCoordSubset* owner) const {
  auto* copy = new CChemiManuIsothermReport(owner);
  copy->Register();
  return copy;
}

bool CChemiManuIsothermReport::IsDruxEdition() {
  CFileManager* files = CFileManager::Get();
  return files && files->GetAppName(0) == CStr(u"DruxChemi");
}

void CChemiManuIsothermReport::Reset() {
  showGraph = {1, 1};
  overlay = 1;
  reservedValue = 400.0;
}

bool CChemiManuIsothermReport::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  Reset();
  if (v < 2 && !ReadLegacyReportTitles(is)) return false;
  if (!zad::ReadLE(is, showGraph[0]) || !zad::ReadLE(is, showGraph[1]) || !zad::ReadLE(is, overlay) ||
      !zad::ReadLE(is, reservedValue)) {
    Reset();
    return false;
  }
  return true;
}

bool CChemiManuIsothermReport::Write(std::ostream& os) {
  zad::WriteLE(os, showGraph[0]);
  zad::WriteLE(os, showGraph[1]);
  zad::WriteLE(os, overlay);
  zad::WriteLE(os, reservedValue);
  return os.good();
}

void CChemiManuIsothermReport::SetupGraphs(double freeSpace) {
  const bool drux = IsDruxEdition();
  const double c = drux ? freeSpace * 0.005 : kTolerance;
  auto frame = [](SManualGraph& g, double tolerance, double margin) {
    g.curves.clear();
    g.xMin = 0;
    g.xMax = 500;
    g.yMin = -margin;
    g.yMax = margin;
    g.AddCurve({80, -tolerance, 480, -tolerance, 480, tolerance, 80, tolerance, 80, -tolerance});
  };
  graphs_[0].titleId = IDS_FIRST_GRAPH;
  graphs_[0].subtitle = CStr();
  frame(graphs_[0], c, 1.4 * c);
  if (drux)
    graphs_[0].subtitle = FormatTextWith(CStr(static_cast<unsigned>(IDS_FREE_SPACE)),
                                         DManualFreespace(freeSpace).FormatWithUnit().ToWide());
  graphs_[1].titleId = IDS_SECOND_GRAPH;
  graphs_[1].subtitle = CStr();
  frame(graphs_[1], kSecondTolerance, 0.0182);
}

const std::vector<CQdPoint>* CChemiManuIsothermReport::GetPoints(size_t dataSet) const {
  return dataSet < points_.size() ? points_[dataSet].get() : nullptr;
}

uint16_t CChemiManuIsothermReport::GetOutputCount() {
  const int graphs = IsDruxEdition() ? 1 : 2;
  uint16_t n = hasMessages_ ? 1 : 0;
  for (int i = 0; i < graphs; ++i)
    if (showGraph[static_cast<size_t>(i)]) ++n;
  return n;
}

int CChemiManuIsothermReport::GraphOfOutput(uint16_t output) const {
  int j = output;
  if (hasMessages_ && j-- == 0) return -1;
  const int graphs = IsDruxEdition() ? 1 : 2;
  for (int i = 0; i < graphs; ++i)
    if (showGraph[static_cast<size_t>(i)] && j-- == 0) return i;
  return -2;
}

CStr CChemiManuIsothermReport::GetPageTitle(uint16_t output) {
  const int g = GraphOfOutput(output);
  if (g == -1) return CStr(static_cast<unsigned>(IDS_MESSAGES_PAGE));
  if (g < 0) return CStr();
  return CStr(graphs_[static_cast<size_t>(g)].titleId);
}

bool CChemiManuIsothermReport::DoPlotReport(CChemStatReportGen& gen) {
  const size_t n = std::min(gen.GetCount(), static_cast<size_t>(kMaxDataSets));
  if (n == 0) {
    AddNoDataError();
    return false;
  }
  SetupGraphs(gen.GetAt(0) ? gen.GetAt(0)->GetManualFreeSpace() : 0.0);
  failed_.fill(0);
  hasMessages_ = 0;
  const bool drux = IsDruxEdition();
  CChemStatPressureRange all;
  for (size_t b = 0; b < n; ++b) {
    if (b == 1) AddMessageId(IDS_OVERLAYS);
    const CChemStatDataSet* set = gen.GetAt(b);
    if (b >= 1) {
      AddMessageId(IDS_OVERLAY);
      AddMessage(CStr(static_cast<unsigned>(IDS_OVERLAY_FILE)) + (set ? set->file.GetCompactPath(54) : CStr()));
      AddMessageId(IDS_OVERLAY);
    }
    points_[b] = std::make_unique<std::vector<CQdPoint>>();
    if (set) set->GetPointTable(*points_[b], kListId, drux ? CAD::kFirst : CAD::kDifference, all, all, 3);
    if (points_[b]->empty()) {
      AddMessageId(IDS_NO_POINTS);
      if (b == 0) {
        AddMessageId(IDS_SAMPLE_NO_POINTS);
      } else {
        failed_[b] = 1;
        hasMessages_ = 1;
      }
    } else if (b >= 1) {
      AddMessageId(IDS_COMPUTED);
    }
  }
  return true;
}

CReportDataItemBase* CChemiManuIsothermReport::BuildPage(uint16_t output, CSampleBase&, CReportPageData& page,
                                                         CChemStatReportGen* gen, CReportDataItemBase* after) {
  const int g = GraphOfOutput(output);
  if (g == -1) return AddMessagesTable(page, after);
  if (g < 0 || !gen) return after;
  const SManualGraph& def = graphs_[static_cast<size_t>(g)];
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  graph->SetTitle(CFormattedText(CStr(def.titleId)));
  if (!def.subtitle.IsEmpty()) graph->SetSubtitle(CFormattedText(def.subtitle));
  // Stored values: the axes show them in the user's units.
  CReportGraphAxis* x = graph->AddAxis(0, 1, CStr(static_cast<unsigned>(IDS_AXIS_PRESSURE)));
  CReportGraphAxis* y = graph->AddAxis(2, 2, CStr(static_cast<unsigned>(IDS_AXIS_QUANTITY)));
  x->SetUnits(DPressureAbs().GetUnits());
  y->SetUnits(DVolumeAds().GetUnits());
  auto range = [](CReportGraphAxis& axis, double lo, double hi) {
    if (lo == 0 && hi == 0) {
      axis.SetAutoScale(true, true);
      return;
    }
    axis.SetAutoScale(false, false);
    axis.SetRange(lo, hi);
  };
  range(*x, def.xMin, def.xMax);
  range(*y, def.yMin, def.yMax);
  const size_t n = overlay ? std::min(gen->GetCount(), static_cast<size_t>(kMaxDataSets)) : 1;
  const bool one = n == 1;
  for (size_t b = 0; b < n; ++b) {
    const std::vector<CQdPoint>* pts = GetPoints(b);
    if (IsDataSetFailed(b) || !pts) continue;
    auto xs = CDataSetColumn::Create();
    auto ys = CDataSetColumn::Create();
    for (const CQdPoint& p : *pts) {
      xs->AddNumber(p.x);
      ys->AddNumber(p.y);
    }
    const CStr title = one ? CStr(static_cast<unsigned>(IDS_CURVE))
                           : (gen->GetAt(b) ? gen->GetAt(b)->file.GetCompactPath(54) : CStr());
    CReportGraphCurve* curve = graph->AddCurveWithData(title, xs, 1, ys, 2, nullptr, 0, {});
    curve->SetSmooth(1);
    curve->SetDrawMode(3);
    curve->SetPenStyle(0);
    curve->SetVisible(true);
    const auto series = static_cast<uint16_t>(b);
    curve->SetLineColor(one ? 0 : GetSeriesColor(series));
    curve->SetSymbol(one ? 7 : GetSeriesSymbol(series), false);
  }
  for (const SManualGraph::SCurve& ref : def.curves) {
    auto xs = CDataSetColumn::Create();
    auto ys = CDataSetColumn::Create();
    for (const CQdPoint& p : ref.points) {
      xs->AddNumber(p.x);
      ys->AddNumber(p.y);
    }
    CReportGraphCurve* curve = graph->AddCurveWithData(CStr(static_cast<unsigned>(IDS_BAND)), xs, 1, ys, 2, nullptr, 0, {});
    curve->SetSmooth(0);
    curve->SetDrawMode(1);
    curve->SetPenStyle(0);
    curve->SetVisible(true);
    curve->SetLineColor(ref.colour);
    curve->SetSymbol(4, false);
  }
  return graph;
}
