#include "porosimetry/series/SulvekSPCPSDHistory.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <memory>
#include <ostream>

#include "core/FmtNum.h"
#include "core/FormatText.h"
#include "core/QdPoint.h"
#include "core/StreamUtil.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "forms/QdFormView.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/PoroQuantities.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/MaterialCompressibility.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/PointInterpolator.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/spc/SPCSampleList.h"

namespace {

CSulvekSPCPSDHistory::EditorFactory& PSDHistoryFactory() {
  static CSulvekSPCPSDHistory::EditorFactory f;
  return f;
}

const CFmtNum& XFormat(uint16_t calcRange) {
  return calcRange != 0 ? NHgPoro::HGPoreSizeFmt() : NHgPoro::JaxtilPressureFmt();
}

unsigned YColumn(uint16_t var) {
  if (var == CSulvekSPCPSDHistory::kDiffVolume) return CPorosityInfo::diffVolume;
  if (var == CSulvekSPCPSDHistory::kDiffVolumePercent) return CPorosityInfo::diffVolumePercent;
  return CPorosityInfo::diffArea;
}

}  // namespace

CSulvekSPCPSDHistory::CSulvekSPCPSDHistory(const CFileSpec& spcFile, EHrxState mode) : CSPCReport(spcFile, mode) {
  CSulvekSPCPSDHistory::Reset();
  Register();
}

CSulvekSPCPSDHistory::CSulvekSPCPSDHistory(CCoordSubset* owner) : CSPCReport(owner) { CSulvekSPCPSDHistory::Reset(); }

CSulvekSPCPSDHistory::~CSulvekSPCPSDHistory() = default;

void CSulvekSPCPSDHistory::SetEditorFactory(EditorFactory f) { PSDHistoryFactory() = std::move(f); }

int CSulvekSPCPSDHistory::EditWithDialogs(plat::Window* parent) {
  if (!GetDialogTemplateSize(static_cast<int>(kTemplateId)).created) return 0;
  if (PSDHistoryFactory()) PSDHistoryFactory()(*this, parent);
  return 1;
}

void CSulvekSPCPSDHistory::Reset() { titleKind_ = var_ = showIntExt_ = calcRange_ = 0; }

void CSulvekSPCPSDHistory::SetSettings(uint16_t titleKind, uint16_t var, uint16_t showIntExt, uint16_t calcRange) {
  titleKind_ = titleKind;
  var_ = var;
  showIntExt_ = showIntExt;
  calcRange_ = calcRange;
}

bool CSulvekSPCPSDHistory::Write(std::ostream& os) {
  for (uint16_t v : {titleKind_, var_, showIntExt_, calcRange_}) zad::WriteLE(os, v);
  return os.good();
}

bool CSulvekSPCPSDHistory::Read(std::istream& is) {
  uint16_t w[4] = {0, 0, 0, 0};
  for (uint16_t& v : w)
    if (!zad::ReadLE(is, v)) return false;
  SetSettings(w[0], w[1], w[2], w[3]);
  return true;
}

unsigned CSulvekSPCPSDHistory::YTitleId() const {
  if (var_ > kDiffArea || showIntExt_ > kExtrusion) return 0;
  static const unsigned ids[3][2] = {{19845, 19844}, {19847, 19846}, {19849, 19848}};
  return ids[var_][showIntExt_];
}

std::vector<double> CSulvekSPCPSDHistory::BinCentres(double minimum, double maximum) {
  std::vector<double> centres;
  if (!(minimum > 0) || !(maximum > minimum)) return centres;
  const double lm = std::log10(minimum);
  const auto n = static_cast<uint16_t>(std::trunc(std::log10(maximum / minimum) * 20 + 2));
  std::vector<double> bounds;
  bounds.reserve(n);
  if (n > 0) bounds.push_back(std::pow(10.0, lm - 0.025));
  for (unsigned k = 1; k < n; ++k) bounds.push_back(std::pow(10.0, lm + 0.025 + 0.05 * (k - 1)));
  for (size_t i = 0; i + 1 < bounds.size(); ++i) centres.push_back((bounds[i] + bounds[i + 1]) / 2);
  return centres;
}

std::vector<double> CSulvekSPCPSDHistory::BinCentres() const {
  const CFmtNum& f = XFormat(calcRange_);
  return BinCentres(f.minimum, f.maximum);
}

std::vector<double> CSulvekSPCPSDHistory::Values(const CJaxtilPreparedData& data,
                                                 const std::vector<double>& centres) const {
  const unsigned segment = showIntExt_ != 0 ? 1 : 0;
  std::vector<double> out(centres.size(), 0.0);
  if (data.GetSegmentCount() <= segment || data.GetPointCount(segment) == 0) return out;
  const unsigned xColumn = calcRange_ != 0 ? CPorosityInfo::poreDiameter : CPorosityInfo::pressure;
  const unsigned yColumn = YColumn(var_);
  const uint16_t n = data.GetPointCount(segment);
  std::vector<CQdPoint> points;
  points.reserve(n);
  double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
  for (uint16_t i = 0; i < n; ++i) {
    const CPorosityInfo& p = data.GetPoint(segment, i);
    const double x = p.At(xColumn);
    points.emplace_back(x, static_cast<double>(p.At(yColumn)));
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  const int direction = (showIntExt_ != 0) != (calcRange_ != 0) ? 1 : 0;
  CPointInterpolator interpolator;
  const bool built = interpolator.Build(points, n, direction, 0, false, false, 2500) && interpolator.IsValid();
  for (size_t i = 0; i < centres.size(); ++i) {
    const double x = centres[i];
    // Nothing was measured there: no value, rather than the end value.
    if (x < lo || x > hi || !built) {
      out[i] = std::numeric_limits<double>::quiet_NaN();
      continue;
    }
    out[i] = interpolator.Interpolate(x);
  }
  return out;
}

void CSulvekSPCPSDHistory::BuildInstance(uint16_t, CSPCAllData& data, CSPCSampleList& samples, CReportPageData& page) {
  // Numbered as the document's chart numbers them.
  BuildGraph(SamplesInOrder(data, samples, GetChartSort()), page);
}

CReportGraphData* CSulvekSPCPSDHistory::BuildGraph(const std::vector<CFileSpec>& files, CReportPageData& page) {
  CReportGraphData* graph = page.AddGraph(nullptr, 75, 775);
  if (!graph) return nullptr;
  graph->SetRect(CRect4{75, 0, 775, 650}, true);
  graph->SetUnitsContext(GetHgPoroUnitsContext());
  graph->SetTitle(CFormattedText(CStr(static_cast<unsigned>(titleKind_ == 1 ? IDS_TITLE_1 : IDS_TITLE_2))));
  const size_t n = files.size();

  if (CReportGraphAxis* depth = graph->AddAxis(5, 2, CStr(static_cast<unsigned>(IDS_DEPTH_AXIS)))) {
    depth->SetScale(true, false, false, 1, static_cast<double>(n));
    depth->reversed = true;
  }
  const unsigned yColumn = YColumn(var_);
  const CFmtNum& yFormat = CPorosityInfo::ColumnFormat(yColumn);
  const unsigned yTitle = YTitleId();
  CStr yText = yTitle ? CStr(yTitle) : CStr();
  // Over a pressure axis the differential volume is still the one against
  // the pore diameter, taken at the diameter each pressure fills: the title
  // says so, or its unit (per length) reads as wrong under a pressure.
  if (calcRange_ == 0 && var_ == kDiffVolume && yTitle)
    yText = CStr(FormatFromStringId(IDS_DIFF_VOLUME_AT_PRESSURE) % yText.ToWide());
  if (CReportGraphAxis* y = graph->AddAxis(2, 1, yText)) {
    y->SetUnits(yFormat.units);
    y->SetUnitsContext(GetHgPoroUnitsContext());
  }
  const CFmtNum& xFormat = XFormat(calcRange_);
  const bool poreSize = calcRange_ != 0;
  CStr xTitle = CStr(static_cast<unsigned>(IDS_PRESSURE_AXIS));
  if (poreSize) {
    auto selection = UnitSelection_Poresize();
    xTitle = selection ? selection->GetChoiceLabel() : CStr();
  }
  if (CReportGraphAxis* x = graph->AddAxis(0, 0, xTitle)) {
    x->SetScale(false, false, false, xFormat.minimum, xFormat.maximum);
    x->SetUnits(xFormat.units);
    x->SetUnitsContext(GetHgPoroUnitsContext());
    x->reversed = poreSize;
  }

  const std::vector<double> centres = BinCentres();
  CReportGraphExtraData* extra = graph->CreateExtraData(0, 1, 2);
  auto xs = CDataSetColumn::Create();
  xs->SetNumbers(centres);
  extra->SetFirstColumn(xs);
  auto numbers = CDataSetColumn::Create();
  extra->SetSecondColumn(numbers);
  // Each curve keeps its own sample number, also when samples before it
  // could not be reduced.
  for (size_t k = 0; k < n; ++k) {
    std::unique_ptr<CJaxtilSample> sample(CJaxtilSample::CreateAndLoad(files[k], HRX_READER));
    if (!sample || !sample->IsValid()) continue;
    // Each sample corrects with its own report list's compressibility fit.
    CJaxtilPreparedData data(sample.get(), nullptr);
    if (!data.Compute(false) || data.GetState() <= CJaxtilPreparedData::kPrepared) continue;
    auto column = CDataSetColumn::Create();
    column->SetNumbers(Values(data, centres));
    extra->AddColumn(column, files[k].GetFileName());
    numbers->AddNumber(static_cast<double>(k + 1));
  }
  // An empty series still has its numbers column as numbers.
  if (numbers->GetCount() == 0) numbers->SetNumbers({});
  return graph;
}
