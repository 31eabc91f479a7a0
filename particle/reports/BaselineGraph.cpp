#include "particle/reports/BaselineGraph.h"

#include "particle/ParticleAppData.h"

#include <memory>

#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "documents/HrxHub.h"
#include "documents/SubsetFile.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleSampleInfo.h"
#include "particle/VedezeSample.h"
#include "particle/reports/ParticleReportUnits.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

namespace NPartlib {

namespace {

constexpr int kXAxis = 1, kYAxis = 2;

// A sample whose distribution the user typed or pasted has no measured
// signal: its file status says so (the entry mode only picks the editor).
bool HoldsEnteredData(const CVedezeSample& sample) { return sample.GetStatus() == SAMPLE_STATUS_ENTERED; }

// An overlay file opened only to read, let go again when the pointer goes;
// null when it is not there or does not read as a sample.
std::unique_ptr<CVedezeSample> OpenOverlaySample(const CFileSpec& path) {
  if (!path.FileExists()) return nullptr;
  auto sample = std::make_unique<CVedezeSample>(path, HRX_READER);
  sample->InitAfterCreate(true);
  const CSubsetFile* file = sample->GetSubsetFile();
  if (!sample->IsValid() || sample->IsReadFailed() || !file || !file->HasStream() ||
      !sample->GetVedezeCollectedData())
    return nullptr;
  return sample;
}

// A period too short to be a reading carries the rate read before it: the
// curve goes on level instead of dropping to 0, which on the inverted rate
// axis would stand out as a spike the detector never saw.
CReportGraphCurve* AddRateCurve(CReportGraphData& graph, const std::vector<SCurvePoint>& points, const CStr& title) {
  return AddIntensityCurve(graph, points, kXAxis, kYAxis, title, true);
}

void MarkedStyle(CReportGraphCurve& c, uint16_t colour, int symbol) {
  c.SetSmooth(1);
  c.SetLineColor(GetSeriesColor(colour));
  c.SetPenStyle(0);
  c.SetDrawMode(3);
  c.SetSymbol(symbol, false);
  c.Show();
}

void LineStyle(CReportGraphCurve& c, uint16_t colour) {
  c.SetSmooth(1);
  c.SetLineColor(GetSeriesColor(colour));
  c.SetPenStyle(0);
  c.SetDrawMode(1);
  c.Show();
}

CStr BaselineTitle(const CBaseline& baseline) {
  CReportDateTime when = baseline.GetDateTime();
  return FormatTextWith(CStr(static_cast<unsigned>(CVedezeBaselineGraph::IDS_BASELINE_CURVE)), when.Format().ToWide());
}

CStr TestCurveTitle(uint16_t selection) {
  return FormatTextWith(CStr(u"%s(%s)"), CStr(static_cast<unsigned>(CVedezeBaselineGraph::IDS_FULL_SCALE_CURVE)).ToWide(),
                        CStr(static_cast<unsigned>(15258 + 2 * selection)).ToWide());
}

}  // namespace

CVedezeBaselineGraph::CVedezeBaselineGraph(CPartReportOpt& options, CCoordSubset* link)
    : CParticleReport(link), options_(options) {
  SetName(CStr(static_cast<unsigned>(IDS_REPORT_TITLE)));
}

void CVedezeBaselineGraph::SetDefaults() {
  CParticleReport::SetDefaults();
  overlay = kSelectedOnly;
}

bool CVedezeBaselineGraph::Read(std::istream& is) {
  if (!CParticleReport::Read(is)) return false;
  overlay = kSelectedOnly;
  if (GetStoredVersion() >= 2 && !zad::ReadLE(is, overlay)) return false;
  return true;
}

bool CVedezeBaselineGraph::Write(std::ostream& os) {
  if (!CParticleReport::Write(os)) return false;
  zad::WriteLE(os, overlay);
  return os.good();
}

CReportDataItemBase* CVedezeBaselineGraph::BuildPage(uint16_t, CSampleBase& sample, CPreparedData&,
                                                     CReportPageData& page, CReportDataItemBase* after) {
  auto* particle = dynamic_cast<CVedezeSample*>(&sample);
  if (!particle) return after;
  return BuildSamplePage(*particle, page, after);
}

CReportDataItemBase* CVedezeBaselineGraph::BuildSamplePage(CVedezeSample& sample, CReportPageData& page,
                                                           CReportDataItemBase* after) {
  if (HoldsEnteredData(sample)) {
    CReportTableData* table = page.AddTable();
    table->SetUnitsContext(GetPartLibUnitsContext());
    table->SetTitle(CFormattedText(CStr()));
    table->SetRect(CRect4{75, 0, 775, 75}, false);
    if (after) table->PlaceAfter(after, 6);
    auto cells = CDataSetColumn::Create();
    cells->AddText(CStr(static_cast<unsigned>(IDS_NO_SIGNAL)));
    CTableColumnInfo::Ptr column = table->AddColumn(CStr(), cells);
    column->width = 500;
    return table;
  }

  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  graph->SetUnitsContext(GetPartLibUnitsContext());
  graph->SetRect(CRect4{75, 0, 775, IsCompact() ? 216 : 650}, false);
  if (after) graph->PlaceAfter(after, 6);
  graph->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_GRAPH_TITLE))));
  graph->SetViewFlag(1);
  CReportGraphAxis* x = graph->AddAxis(0, kXAxis, CStr(static_cast<unsigned>(IDS_HEIGHT_AXIS)));
  x->SetScale(false, false, false, 0.005, 3);
  x->reversed = true;
  CReportGraphAxis* y = graph->AddAxis(2, kYAxis, CStr(static_cast<unsigned>(IDS_RATE_AXIS)));
  y->SetScale(true, true, true, 0, 0);
  y->reversed = true;

  CVedezeCollectedData* collected = sample.GetVedezeCollectedData();
  if (!collected) return graph;
  const CVedezeTestDataList& tests = collected->GetVedezeTests();
  const CBaseline& baseline = collected->GetActiveBaseline();
  CReportGraphCurve* base = baseline.AddCurve(*graph, kXAxis, kYAxis, BaselineTitle(baseline));
  if (base) MarkedStyle(*base, 0, 4);

  const uint16_t selection = options_.GetTestSelection();
  if (CReportGraphCurve* test =
          tests.AddFullScaleCurve(selection, *graph, kXAxis, kYAxis, base, TestCurveTitle(selection)))
    MarkedStyle(*test, 1, 6);

  switch (overlay) {
    case kOtherTests: {
      const uint16_t shown = tests.ResolveIndex(selection);
      for (unsigned n = 0; n < tests.GetCount(); ++n) {
        auto other = tests.GetVedezeTest(n);
        if (!other || n == shown) continue;
        if (CReportGraphCurve* c = AddRateCurve(*graph, other->GetFullScale().Points(),
                                                TestCurveTitle(static_cast<uint16_t>(n))))
          LineStyle(*c, static_cast<uint16_t>(n + 2));
      }
      break;
    }
    case kOverlayFiles:
      for (unsigned i = 0; i < options_.GetOverlayCount(); ++i) {
        const CFileSpec& path = options_.GetOverlayFile(i).File;
        if (path.IsEmpty()) continue;
        std::unique_ptr<CVedezeSample> other = OpenOverlaySample(path);
        if (!other || HoldsEnteredData(*other)) continue;
        const CStr title = path.GetCompactPath(kCompactPathChars);
        CVedezeCollectedData& data = *other->GetVedezeCollectedData();
        CReportGraphCurve* b = AddRateCurve(*graph, data.GetActiveBaseline().GetCurve().Points(), title);
        if (b) LineStyle(*b, static_cast<uint16_t>(i + 2));
        CFullScale own;
        data.GetVedezeTests().GetFullScale(other->GetReportOptions().GetTestSelection(), own);
        if (CReportGraphCurve* f = AddRateCurve(*graph, own.Points(), title)) {
          if (b) f->CopyStyle(*b);
          LineStyle(*f, static_cast<uint16_t>(i + 2));
        }
      }
      break;
    case kListedBaselines:
      // The baseline each configured analyzer holds now, under its name.
      for (int i = 0; i < GetAnalyzerCount(); ++i) {
        const IParticleAnalyzer* analyzer = GetAnalyzer(i);
        const CBaseline* current = analyzer ? analyzer->GetCurrentBaseline() : nullptr;
        if (!current) continue;
        if (CReportGraphCurve* c = AddRateCurve(*graph, current->GetCurve().Points(), analyzer->GetName()))
          LineStyle(*c, static_cast<uint16_t>(i + 2));
      }
      break;
    default:
      break;
  }
  return graph;
}

}  // namespace NPartlib
