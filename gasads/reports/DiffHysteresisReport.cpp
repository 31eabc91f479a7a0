#include "gasads/reports/DiffHysteresisReport.h"

#include <algorithm>
#include <numeric>

#include "adsorptive/DFTModelChoice.h"
#include "core/FormatText.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "gasads/GAD.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

CStr Id(unsigned id) { return CStr(id); }

bool Usable(const std::shared_ptr<CDFTCalc>& c) { return c && c->IsSuccess(); }

CNumVector<double> ToNum(const std::vector<double>& v) {
  CNumVector<double> out;
  out.SetSize(static_cast<uint32_t>(v.size()));
  for (size_t i = 0; i < v.size(); ++i) out[static_cast<uint32_t>(i)] = v[i];
  return out;
}

bool LargestWidthsEqual(const CDFTCalc& a, const CDFTCalc& b) {
  CNumVector<double> wa, wb;
  a.GetPoreWidths(wa);
  b.GetPoreWidths(wb);
  return !wa.IsEmpty() && !wb.IsEmpty() && wa.Last() == wb.Last();
}

CDiffHysteresisReport::InterpreterProbe& Probe() {
  static CDiffHysteresisReport::InterpreterProbe probe;
  return probe;
}

}  // namespace

CDiffHysteresisReport::CDiffHysteresisReport(const CFileSpec& file, EHrxState state) : CReportType(file, state) {
  Reset();
  Register();
}

CDiffHysteresisReport::CDiffHysteresisReport(CCoordSubset* owner) : CReportType(owner) { Reset(); }

CDiffHysteresisReport::~CDiffHysteresisReport() = default;

void CDiffHysteresisReport::SetInterpreterProbe(InterpreterProbe probe) { Probe() = std::move(probe); }

bool CDiffHysteresisReport::IsInterpreterUsable() { return Probe() ? Probe()() : false; }

static std::function<void()>& InterpreterStartSlot() {
  static std::function<void()> start;
  return start;
}

void CDiffHysteresisReport::SetInterpreterStart(std::function<void()> start) {
  InterpreterStartSlot() = std::move(start);
}

void CDiffHysteresisReport::StartInterpreter() {
  if (InterpreterStartSlot()) InterpreterStartSlot()();
}

static CDiffHysteresisReport::ContourFill& ContourFillSlot() {
  static CDiffHysteresisReport::ContourFill fill;
  return fill;
}

const CDiffHysteresisReport::ContourFill& CDiffHysteresisReport::GetContourFill() { return ContourFillSlot(); }

void CDiffHysteresisReport::SetContourFill(ContourFill fill) { ContourFillSlot() = std::move(fill); }

void CDiffHysteresisReport::RegisterMeta() {
  using C = CDiffHysteresisReport;
  using L = NMeta::SMemberLabel;
  std::vector<NMeta::SMemberDesc> m;
  m.push_back(NMeta::MakeMemberMeta<C, CDFTRegularization>(
      NMeta::ParenLabel(L(uint16_t{IDS_META_SETTINGS}), L(uint16_t{IDS_META_REGULARIZATION})), &C::regularization));
  m.push_back(NMeta::MakeMemberMeta<C, CDFTModelSpec>(
      NMeta::ParenLabel(L(uint16_t{IDS_META_MODEL}), L(uint16_t{IDS_META_MODEL_CHOICE})), &C::modelSpec));
  m.push_back(NMeta::MakeMemberMeta<C, bool>(L(uint16_t{IDS_META_SUMMARY}), &C::showSummary));
  m.push_back(NMeta::MakeMemberMeta<C, bool>(L(uint16_t{IDS_META_DENSITY}), &C::showDensityMap));
  m.push_back(NMeta::MakeMemberMeta<C, bool>(L(uint16_t{IDS_META_INCREMENT}), &C::showIncrementMap));
  m.push_back(NMeta::MakeMemberMeta<C, bool>(L(uint16_t{IDS_META_SERIES}), &C::showSeries));
  NMeta::Register<C>(std::move(m), L(uint16_t{IDS_META_ROOT}));
}

namespace {
[[maybe_unused]] const bool g_diffHysteresisMeta = (CDiffHysteresisReport::RegisterMeta(), true);
}

// ---- the record --------------------------------------------------------------

void CDiffHysteresisReport::Reset() {
  showSummary = showContourMap = showDensityMap = showIncrementMap = showSeries = true;
  regularization.Reset();
  modelSpec.Reset();
  modelSpec.category = DFTPoreSize;
}

void CDiffHysteresisReport::Serialize(SStreamRef& ref, uint8_t version) {
  if (!ref.IsGood()) return;
  // One byte per flag; any non-zero byte means set.
  auto flag = [&](bool& f) {
    uint8_t b = f ? 1 : 0;
    ref.Value(b);
    if (ref.IsReading() && ref.IsGood()) f = b != 0;
  };
  flag(showSummary);
  if (ref.IsReading() && version == 1) showContourMap = true;
  else flag(showContourMap);
  flag(showDensityMap);
  flag(showIncrementMap);
  flag(showSeries);
  if (!ref.IsGood()) return;
  ::Serialize(ref, regularization);
  if (!ref.IsGood()) return;
  ::Serialize(ref, modelSpec);
}

// ---- the run -----------------------------------------------------------------

void CDiffHysteresisReport::FillSeriesInput(SDFTCalcInput& in, const GAD* data, uint32_t series) const {
  if (!data) return;
  const auto* r = dynamic_cast<const CDiffHysteresisReport*>(data->FindReportType(kListId));
  if (!r) return;
  // A switched-off regularisation fits without the smoothing term; the
  // automatic choice tries the other parameters, as in the DFT reports.
  const bool regularized = r->regularization.flag != 0;
  const bool automatic = regularized && r->regularization.IsLastChoice();
  in.smoothingWeight = regularized && !automatic ? r->regularization.GetSelectedParam() : 0.0;
  in.automaticRegularization = automatic;
  for (uint16_t i = 0; i < CDFTRegularization::kLastChoice; ++i) in.candidateWeights.push_back(r->regularization.GetParam(i));
  in.firstAdsorptive = data->mnemonic;
  in.firstTemperature = data->analysisTemperature;
  const CDFTModelList& models = CDFTModelList::Instance();
  int m = models.Find(r->modelSpec);
  if (m < 0 && r->modelSpec.name.IsEmpty()) {
    SDFTModelFilter filter;
    filter.Set(0, data->analysisTemperature, data->mnemonic);
    m = FindDefaultDFTModel(models, DFTPoreSize, filter);
  }
  if (m >= 0) in.firstModel = models[static_cast<size_t>(m)];

  CQdPointTable points;
  if (series == 0) {
    data->GetPoints(points, 1, kListId, data->fullRange, GAD::kDesorption, false);
  } else {
    CQdPointTable absolute;
    data->GetSeriesPoints(points, absolute, series, 1);
  }
  if (points.empty()) return;
  std::vector<double> x, y;
  for (auto it = points.rbegin(); it != points.rend(); ++it) {
    x.push_back(it->x);
    y.push_back(it->y);
  }
  // The adsorption branch up to the lowest pressure of the scan goes in
  // front, so that the fit sees one rising isotherm.
  CPressureRange below;
  below.Assign(data->fullRange);
  below.SetRelative(1);
  if (below.GetUpper() > x.front()) below.SetUpper(x.front());
  std::vector<double> ax, ay;
  data->GetPointVectors(ax, ay, 1, kListId, below, GAD::kAdsorption);
  x.insert(x.begin(), ax.begin(), ax.end());
  y.insert(y.begin(), ay.begin(), ay.end());
  in.firstPressures = ToNum(x);
  in.firstAmounts = ToNum(y);
}

bool CDiffHysteresisReport::TakeDefaultModel(const CStr& adsorptive, double temperature) {
  if (!modelSpec.name.IsEmpty()) return false;
  SDFTModelFilter filter;
  filter.Set(0, temperature, adsorptive);
  const CDFTModelList& models = CDFTModelList::Instance();
  const int m = FindDefaultDFTModel(models, DFTPoreSize, filter);
  if (m < 0) return false;
  modelSpec.CopyFrom(models[static_cast<size_t>(m)]);
  return true;
}

std::vector<size_t> CDiffHysteresisReport::MapOrder(const std::vector<double>& widths) {
  std::vector<size_t> order(widths.size());
  std::iota(order.begin(), order.end(), size_t{0});
  if (widths.size() < 2 || !(widths[0] > 0.0)) return order;
  double previous = 0.0;
  for (size_t i = 1; i < widths.size(); ++i) {
    const double w = widths[i];
    if (!(w > 0.0)) continue;  // not reduced: it keeps its place, and no row
    if (w > widths[0] || w < previous) return order;
    previous = w;
  }
  // Nothing else reduced: nothing for the full isotherm to close.
  if (previous == 0.0) return order;
  std::rotate(order.begin(), order.begin() + 1, order.end());
  return order;
}

bool CDiffHysteresisReport::IsSeriesSetUsable() const {
  if (series_.size() < 2) return false;
  const auto failed = std::count_if(series_.begin(), series_.end(), [](const auto& c) { return !Usable(c); });
  return failed <= 1;
}

bool CDiffHysteresisReport::DoPlotReport(const GADList& data, uint16_t) {
  series_.clear();
  replaced_ = false;
  hysteresis_.reset();
  const GAD* gad = DataSetAt(data, 0);
  if (!gad || gad->SeriesCount() < 2) {
    AddMessageId(IDS_TOO_FEW_SERIES);
    return false;
  }
  // The settings rows name the model the series are reduced with.
  TakeDefaultModel(gad->mnemonic, gad->analysisTemperature);
  const uint32_t n = gad->SeriesCount();
  std::vector<std::shared_ptr<CDFTCalc>> calcs;
  std::vector<double> widths;
  for (uint32_t i = 0; i < n; ++i) {
    SDFTCalcInput in;
    FillSeriesInput(in, gad, i);
    auto calc = std::make_shared<CDFTCalc>(in);
    CNumVector<double> w;
    if (Usable(calc)) calc->GetPoreWidths(w);
    widths.push_back(w.GetCount() > 1 ? w.Last() : 0.0);
    calcs.push_back(std::move(calc));
  }
  size_t lastNumber = 0;
  for (size_t i : MapOrder(widths)) {
    auto& calc = calcs[i];
    if (!series_.empty()) {
      const auto& last = series_.back();
      // A series that reaches no wider pores than its predecessor replaces
      // it: the comparison needs increasing limits.
      if ((Usable(last) || Usable(calc)) && LargestWidthsEqual(*last, *calc)) {
        series_.pop_back();
        replaced_ = true;
        AddMessage(FormatTextWith(Id(IDS_SERIES_REPLACED), std::to_wstring(lastNumber + 1), std::to_wstring(i + 1)));
      }
    }
    series_.push_back(std::move(calc));
    lastNumber = i;
  }
  hysteresis_ = std::make_shared<CDiffHysteresisCalc>(series_);
  if (!IsSeriesSetUsable()) {
    AddMessageId(IDS_TOO_FEW_USABLE);
    if (const CStr why = GetSeriesFailureText(); !why.IsEmpty()) AddMessage(why);
    return false;
  }
  if (!IsComplete()) AddMessage(GetStatusText());
  if (!IsInterpreterUsable()) AddMessageId(IDS_NO_INTERPRETER);
  return true;
}

CStr CDiffHysteresisReport::GetStatusText() const {
  // Fewer than two series to reduce is the cause to name, not that too few
  // of them could be reduced.
  if (series_.size() < 2) return Id(IDS_TOO_FEW_SERIES);
  if (!IsSeriesSetUsable()) {
    const CStr why = GetSeriesFailureText();
    return why.IsEmpty() ? Id(IDS_TOO_FEW_USABLE) : Id(IDS_TOO_FEW_USABLE) + CStr(u" ") + why;
  }
  switch (hysteresis_ ? hysteresis_->GetStatus() : 0) {
    case CDiffHysteresisCalc::TooFew: return Id(IDS_TOO_FEW_SERIES);
    case CDiffHysteresisCalc::ManyFailed:
    case CDiffHysteresisCalc::LastFailed: return Id(IDS_TOO_FEW_USABLE);
    case CDiffHysteresisCalc::NotBeyondPrevious: return Id(IDS_NOT_INCREASING);
    default: return CStr();
  }
}

CStr CDiffHysteresisReport::GetSeriesFailureText() const {
  for (const auto& c : series_) {
    if (!c || Usable(c)) continue;
    switch (c->GetStatus()) {
      case CDFTCalc::NoModel: return FormatTextWith(Id(IDS_DFT_NO_MODEL), modelSpec.name.ToWide());
      case CDFTCalc::PrepareFailed: return Id(IDS_DFT_NOT_MATCHED);
      case CDFTCalc::FirstAdsorptiveDiffers: return Id(IDS_DFT_ADSORPTIVE);
      case CDFTCalc::FirstTemperatureDiffers: return Id(IDS_DFT_TEMPERATURE);
      case CDFTCalc::NoSplineOrder: return Id(IDS_DFT_FIT_FAILED);
      case CDFTCalc::InvalidInput: return Id(IDS_DFT_INVALID);
      default: return CStr();
    }
  }
  return CStr();
}

// ---- pages -------------------------------------------------------------------

uint16_t CDiffHysteresisReport::GetOutputCount() const {
  const bool complete = IsComplete();
  uint16_t n = 0;
  if (showSummary) ++n;
  if (complete) n = static_cast<uint16_t>(n + (showContourMap ? 1 : 0) + (showDensityMap ? 1 : 0) + (showIncrementMap ? 1 : 0));
  if (showSeries) ++n;
  if (!complete || replaced_) ++n;
  return n;
}

int CDiffHysteresisReport::GetOutputKind(uint16_t n) const {
  const bool complete = IsComplete();
  const bool good = IsSeriesSetUsable() && complete && !replaced_;
  if (!good && n == 0) return kMessages;
  int k = good ? 0 : 1;
  const bool counted[5] = {showSummary != 0, complete && showContourMap, complete && showDensityMap,
                           complete && showIncrementMap, showSeries != 0};
  for (int kind = 0; kind < 5; ++kind) {
    if (!counted[kind]) continue;
    if (k == n) return kind;
    ++k;
  }
  return kSummary;
}

CStr CDiffHysteresisReport::GetPageTitle(uint16_t n) {
  static const unsigned titles[6] = {IDS_SUMMARY_TITLE, IDS_CONTOUR_TITLE, IDS_DENSITY_TITLE,
                                     IDS_INCREMENT_TITLE, IDS_SERIES_TITLE,  IDS_MESSAGES_TITLE};
  return Id(titles[GetOutputKind(n)]);
}

CReportDataItemBase* CDiffHysteresisReport::BuildPage(uint16_t n, CReportPageData& page, const GADList&,
                                                      CReportDataItemBase* last) {
  const int kind = GetOutputKind(n);
  auto addGraph = [&](CReportDataItemBase* previous) {
    CReportGraphData* graph = page.AddGraph(previous, 75, 775);
    graph->SetRect(CRect4{75, 0, 775, previous ? 630 : 650}, true);
    if (previous) graph->PlaceAfter(previous, 6);
    return graph;
  };
  switch (kind) {
    case kSummary: {
      CReportDataItemBase* after = last;
      if (IsComplete()) {
        CReportOptionsTable summary(&page, CFormattedText(Id(IDS_SUMMARY_TITLE)), 75, 775);
        after = summary.GetItem(after);
        AddResultSummaryRows(summary);
      }
      CReportOptionsTable settings(&page, CFormattedText(Id(IDS_SETTINGS_TITLE)), 75, 775);
      after = settings.GetItem(after);
      AddSettingsRows(settings);
      return after;
    }
    case kContourMap:
    case kDensityMap:
    case kIncrementMap: {
      if (!IsComplete()) return last;
      CReportGraphData* graph = addGraph(last);
      SetupMapAxes(*graph, kind);
      BuildMapGraph(*graph, kind);
      ZoomMapAxes(*graph);
      return graph;
    }
    case kSeries: {
      if (!IsSeriesSetUsable()) return last;
      CReportGraphData* graph = addGraph(last);
      SetupSeriesAxes(*graph);
      BuildSeriesGraph(*graph, -1);
      return graph;
    }
    default:
      if (IsSeriesSetUsable() && IsComplete() && !replaced_) return last;
      return AddMessagesTable(page, last);
  }
}

void CDiffHysteresisReport::AddResultSummaryRows(CReportOptionsTable& table) const {
  if (!IsSeriesSetUsable()) return;
  if (!IsComplete()) {
    table.AddIdRow(IDS_NOTE, GetStatusText());
    return;
  }
  AddReportValueRow(table, Id(IDS_TOTAL_INCREMENT) + CStr(u":"), DPoreVolume(hysteresis_->GetTotalGain()), nullptr);
  AddReportValueRow(table, Id(IDS_TOTAL_VOLUME) + CStr(u":"), DPoreVolume(hysteresis_->GetTotalPoreVolume()), nullptr);
}

void CDiffHysteresisReport::AddSettingsRows(CReportOptionsTable& table) const {
  table.AddTextRow(CStr(), FormatTextWith(Id(IDS_KIND_ROW), modelSpec.GetCategoryText().ToWide(), modelSpec.text3.ToWide()));
  table.AddTextRow(CStr(), FormatTextWith(Id(IDS_NAME_ROW), modelSpec.name.ToWide()));
  const CStr branches = FormatTextWith(CStr(u"%1% + %2%"), Id(IDS_ADSORPTION).ToWide(), Id(IDS_DESORPTION).ToWide());
  table.AddTextRow(CStr(), Id(IDS_ISOTHERM) + CStr(u": ") + branches);
  table.AddTextRow(CStr(), FormatTextWith(Id(IDS_REG_ROW), regularization.GetDescription().ToWide()));
}

CReportDataItemBase* CDiffHysteresisReport::AddReportTable(CReportPageData& page, bool showLabels,
                                                           CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(Id(IDS_NAME)), 75, 775);
  CReportTableData* item = table->GetItem(anchor);
  table->AddIdRow(IDS_MODEL_GEOMETRY, Id(modelSpec.geometry != 0 ? IDS_CYLINDER : IDS_SLIT));
  table->AddIdRow(IDS_MODEL_NAME, modelSpec.name);
  table->AddIdRow(IDS_REGULARIZATION, regularization.GetDescription());
  return item;
}
