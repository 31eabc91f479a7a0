#include "particle/reports/SPCPSDHistory.h"

#include <algorithm>
#include <istream>
#include <memory>
#include <ostream>
#include <vector>

#include "core/FileSpec.h"
#include "core/StreamUtil.h"
#include "forms/QdFormView.h"
#include "particle/ParticleQuantities.h"
#include "particle/ParticleSizeList.h"
#include "particle/PreparedData.h"
#include "particle/RefCache.h"
#include "particle/reports/ParticleReportUnits.h"
#include "particle/reports/RowVariableTexts.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/spc/SPCSampleList.h"

namespace NPartlib {

namespace {

constexpr uint16_t kMassBasis = 3;
constexpr int kSizeAxis = 0, kValueAxis = 1, kSampleAxis = 2;

CSPCPSDHistory::EditorFactory& HistoryEditor() {
  static CSPCPSDHistory::EditorFactory f;
  return f;
}

}  // namespace

CSPCPSDHistory::CSPCPSDHistory(const CFileSpec& path, EHrxState mode) : CSPCReport(path, mode) {}
CSPCPSDHistory::CSPCPSDHistory(CCoordSubset* owner) : CSPCReport(owner) {}
CSPCPSDHistory::~CSPCPSDHistory() = default;

int CSPCPSDHistory::EditWithDialogs(plat::Window* parent) {
  if (!GetDialogTemplateSize(static_cast<int>(kTemplateId)).created) return 0;
  return HistoryEditor() && HistoryEditor()(*this, parent) ? 1 : 0;
}

void CSPCPSDHistory::SetEditorFactory(EditorFactory f) { HistoryEditor() = std::move(f); }

bool CSPCPSDHistory::Read(std::istream& is) {
  uint16_t mode = 0;
  if (!zad::ReadLE(is, mode)) return false;
  axisMode_ = mode;
  return true;
}

bool CSPCPSDHistory::Write(std::ostream& os) {
  zad::WriteLE<uint16_t>(os, axisMode_);
  return static_cast<bool>(os);
}

double CSPCPSDHistory::SamplePosition(uint16_t mode, size_t p, double t) {
  switch (mode) {
    case 0:
    case 1: return static_cast<double>(p + 1);
    case 2: return (t - 63072000.0) / 86400.0 / 365.25 + 1972.0;
    case 3: return t / 60.0 + 1.0;
    case 4: return t / 86400.0 + 1.0;
    default: return 0.0;
  }
}

void CSPCPSDHistory::BuildInstance(uint16_t, CSPCAllData& data, CSPCSampleList& samples, CReportPageData& page) {
  // The samples in the order the history's own axis names (its modes are
  // the charts' sort orders): numbered as a chart of that order numbers them.
  BuildGraph(SamplesInOrder(data, samples, axisMode_), page);
}

void CSPCPSDHistory::BuildGraph(const std::vector<CFileSpec>& files, CReportPageData& page) {
  CReportGraphData* graph = page.AddGraph(nullptr, 75, 775);
  if (!graph) return;
  graph->SetUnitsContext(GetPartLibUnitsContext());
  graph->SetRect(CRect4{75, 0, 775, 650}, false);
  static constexpr unsigned kTitles[5] = {IDS_TITLE_POSITION_0, IDS_TITLE_POSITION_1, IDS_TITLE_YEAR,
                                          IDS_TITLE_MINUTES, IDS_TITLE_DAYS};
  static constexpr unsigned kAxisTitles[5] = {IDS_AXIS_POSITION, IDS_AXIS_POSITION, IDS_AXIS_YEAR, IDS_AXIS_MINUTES,
                                              IDS_AXIS_DAYS};
  const bool known = axisMode_ <= 4;
  if (known) graph->SetTitle(CFormattedText(CStr(kTitles[axisMode_])));
  const size_t n = files.size();
  if (CReportGraphAxis* samplesAxis = graph->AddAxis(5, kSampleAxis, known ? CStr(kAxisTitles[axisMode_]) : CStr())) {
    if (axisMode_ <= 1) {
      samplesAxis->SetAutoScale(false, false);
      samplesAxis->SetRange(1.0, static_cast<double>(std::max<size_t>(n, 1)));
    } else {
      // Years, minutes and days lie far outside 1 to N: the axis follows
      // the samples' own values, or their graph would be empty.
      samplesAxis->SetAutoScale(true, true);
    }
  }
  if (CReportGraphAxis* value = graph->AddAxisFormatted(2, kValueAxis, CRowVariable(5, 0).GetValueTitle(kMassBasis)))
    value->SetUnits(FrequencyValueFmt().units);
  const std::vector<double> bounds = StandardClassBoundaries(40);
  if (CReportGraphAxis* size = graph->AddAxis(0, kSizeAxis, CStr(static_cast<unsigned>(IDS_AXIS_SIZE)))) {
    size->SetUnits(ParticleSizeFmt().units);
    if (!bounds.empty()) size->SetScale(false, false, false, bounds.front(), bounds.back());
  }
  CReportGraphExtraData* extra = graph->CreateExtraData(kSizeAxis, kValueAxis, kSampleAxis);
  if (!extra) return;
  CDataSetColumn::Ptr mids = CDataSetColumn::Create();
  for (size_t i = 0; i + 1 < bounds.size(); ++i) mids->AddNumber((bounds[i] + bounds[i + 1]) / 2.0);
  extra->SetFirstColumn(mids);
  CDataSetColumn::Ptr positions = CDataSetColumn::Create();
  extra->SetSecondColumn(positions);
  for (size_t p = 0; p < n; ++p) {
    // The cache hands out shared data: what this page reads stays alive
    // while the page uses it, whether or not the cache kept a slot for it.
    const CRefCache::DataPtr data = CRefCache::Instance().Get(files[p]);
    if (!data) continue;
    const double t = static_cast<double>(files[p].GetLastWriteTime());
    positions->AddNumber(SamplePosition(axisMode_, p, t));
    CDataSetColumn::Ptr column = CDataSetColumn::Create();
    for (size_t i = 0; i + 1 < bounds.size(); ++i)
      column->AddNumber(data->InterpolateAtSize(kSelectAverage, kMassBasis, bounds[i]) -
                        data->InterpolateAtSize(kSelectAverage, kMassBasis, bounds[i + 1]));
    extra->AddColumn(column, files[p].GetFileName());
  }
}

}  // namespace NPartlib
