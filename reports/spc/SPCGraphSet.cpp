#include "reports/spc/SPCGraphSet.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "forms/QdFormView.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/spc/SPCAllData.h"
#include "reports/spc/SPCReportOpt.h"
#include "reports/spc/SPCVarList.h"

namespace {

constexpr COLORREF_t kRed = 0x000000FF;
constexpr COLORREF_t kBlue = 0x00FF0000;

CSPCGraphSet::EditorFactory& Factory() {
  static CSPCGraphSet::EditorFactory f;
  return f;
}

template <class T>
CStr Fill(unsigned id, const T& arg) {
  return CStr(FormatFromStringId(id) % arg);
}

CStr Name(const CBaseSPCVariable* v, int form) { return v ? v->GetName(form) : CStr(); }

// A statistics line under a graph: four one-cell text columns, no titles.
void AddStatisticsTable(CReportPageData& page, CReportDataItemBase* graph, const CStr& title,
                        const std::array<CStr, 4>& cells, const std::array<int, 4>& widths) {
  CReportTableData* table = page.AddTable();
  table->SetTitle(CFormattedText(title));
  table->SetRect(CRect4{75, 0, 775, 14}, true);
  table->PlaceAfter(graph, 6);
  table->SetShowColumnTitles(false);
  table->SetShowTitle(false);
  for (int c = 0; c < 4; ++c) {
    CDataSetColumn::Ptr column = CDataSetColumn::Create();
    column->AddText(cells[c]);
    CTableColumnInfo::Ptr info = table->AddColumn(CStr(), column);
    info->width = widths[c];
    info->alignment = 0;
  }
}

// A value in the units the user reads.
double DisplayValue(const CSPCAllData& data, size_t k, const CBaseSPCVariable* v, uint16_t order) {
  return data.GetFormattedValue(k, v, order).ToDisplay();
}

}  // namespace

CSPCGraphSet::CSPCGraphSet(const CFileSpec& path, EHrxState mode, uint16_t typeId)
    : CSPCReport(path, mode), typeId_(typeId) {
  CSPCGraphSet::Reset();
  Register();
}

CSPCGraphSet::CSPCGraphSet(CCoordSubset* owner, uint16_t typeId) : CSPCReport(owner), typeId_(typeId) {
  CSPCGraphSet::Reset();
}

CSPCGraphSet::~CSPCGraphSet() = default;

void CSPCGraphSet::SetEditorFactory(EditorFactory f) { Factory() = std::move(f); }

uint16_t CSPCGraphSet::GetReportListId() const {
  if (typeId_ > kFirstTypeId && typeId_ <= kLastTypeId) return static_cast<uint16_t>(kFirstListId + (typeId_ - kFirstTypeId));
  return kFirstListId;
}

uint16_t CSPCGraphSet::GetIndex() const {
  if (typeId_ >= kFirstTypeId && typeId_ <= kLastTypeId) return static_cast<uint16_t>(typeId_ - (kFirstTypeId - 1));
  return 0;
}

int CSPCGraphSet::EditWithDialogs(plat::Window* parent) {
  if (!GetDialogTemplateSize(static_cast<int>(kTemplateId)).created) return 0;
  if (Factory()) Factory()(*this, parent);
  return 1;
}

CStr CSPCGraphSet::GetDisplayName() const {
  const CStr none(IDS_SPC_NO_GRAPH_VARIABLE);
  CStr text;
  for (uint16_t id : yVariables_)
    if (id != 0) {
      text = GetVariableName(id);
      break;
    }
  if (text.IsEmpty() && HasNoGraphVariable()) text = none;
  for (int g = 1; g < kGraphs; ++g) {
    if (yVariables_[g] == 0) continue;
    const CStr name = GetVariableName(yVariables_[g]);
    if (text != name) text = FormatTextWith(CStr(u"%s, %s"), text.ToWide(), name.ToWide());
  }
  if (calcType_ != kControlChart && text != none)
    text = FormatTextWith(CStr(u"%s vs. %s"), text.ToWide(), GetVariableName(xVariable_).ToWide());
  if (duplicate_ != 0) text = FormatTextWith(CStr(u"%s %u"), text.ToWide(), duplicate_);
  return text;
}

void CSPCGraphSet::Reset() {
  calcType_ = kRegression;
  sort_ = NSPC::kSortFile;
  xVariable_ = 0;
  xAxis_.Reset();
  yVariables_.fill(0);
  for (auto& a : yAxes_) a.Reset();
  for (auto& c : control_) c.Reset();
}

bool CSPCGraphSet::Write(std::ostream& os) {
  zad::WriteLE(os, calcType_);
  zad::WriteLE(os, sort_);
  zad::WriteLE(os, xVariable_);
  xAxis_.Save(os);
  for (uint16_t id : yVariables_) zad::WriteLE(os, id);
  for (auto& a : yAxes_) a.Save(os);
  for (auto& c : control_) c.Save(os);
  return os.good();
}

bool CSPCGraphSet::Read(std::istream& is) {
  if (!zad::ReadLE(is, calcType_) || !zad::ReadLE(is, sort_) || !zad::ReadLE(is, xVariable_)) return false;
  xAxis_.Load(is);
  for (uint16_t& id : yVariables_) zad::ReadLE(is, id);
  for (auto& a : yAxes_) a.Load(is);
  for (auto& c : control_) c.Load(is);
  return is.good();
}

bool CSPCGraphSet::IsSameAs(const CSPCGraphSet* other) const {
  if (!other) return false;
  if (other == this) return true;
  if (yVariables_ != other->yVariables_) return false;
  return calcType_ == kControlChart || xVariable_ == other->xVariable_;
}

bool CSPCGraphSet::AllVariablesPresent() const {
  if (xVariable_ != 0 && !GetOptionsVariable(xVariable_)) return false;
  for (uint16_t id : yVariables_)
    if (id != 0 && !GetOptionsVariable(id)) return false;
  return true;
}

void CSPCGraphSet::ClearMissingVariables() {
  if (xVariable_ != 0 && !GetOptionsVariable(xVariable_)) xVariable_ = 0;
  for (uint16_t& id : yVariables_)
    if (id != 0 && !GetOptionsVariable(id)) id = 0;
}

bool CSPCGraphSet::HasNoGraphVariable() const {
  return std::all_of(yVariables_.begin(), yVariables_.end(), [](uint16_t id) { return id == 0; });
}

void CSPCGraphSet::ApplyLegacySettings(uint16_t controlFlag, const SLegacySettings& s) {
  calcType_ = controlFlag ? kControlChart : kRegression;
  if (controlFlag) sort_ = s.sort;
  else xVariable_ = s.xVariable;
  yVariables_ = s.yVariables;
  if (calcType_ == kControlChart) control_ = s.control;
}

CStr CSPCGraphSet::SortAxisTitle(uint16_t sort) {
  switch (sort) {
    case NSPC::kSortTime:
      return CStr(IDS_SPC_X_TIME_ORDER);
    case NSPC::kSortFile:
      return CStr(IDS_SPC_X_FILE_ORDER);
    case NSPC::kSortYear:
      return CStr(IDS_SPC_X_YEAR);
    case NSPC::kSortMinutes:
      return CStr(IDS_SPC_X_MINUTES);
    case NSPC::kSortDays:
      return CStr(IDS_SPC_X_DAYS);
    default:
      return CStr();
  }
}

void CSPCGraphSet::ScaleAxis(CReportGraphAxis* axis, const CGraphAxisOptions& options) {
  if (options.IsAutomatic()) {
    axis->SetAutoScale(true, true);
  } else {
    axis->SetAutoScale(false, false);
    axis->SetRange(options.GetMinimum(), options.GetMaximum());
  }
}

std::vector<CSPCGraphSet::SDrawable> CSPCGraphSet::CheckGraphVariables() {
  std::vector<SDrawable> graphs;
  for (int g = 0; g < kGraphs; ++g) {
    if (yVariables_[g] == 0) continue;
    const CBaseSPCVariable* v = GetOptionsVariable(yVariables_[g]);
    if (!v) {
      AddMessageId(IDS_SPC_VARIABLE_NOT_IN_LIST);
      continue;
    }
    graphs.push_back({g, v});
  }
  return graphs;
}

void CSPCGraphSet::BuildInstance(uint16_t, CSPCAllData& data, CSPCSampleList&, CReportPageData& page) {
  if (!GetSPCOptions()) return;
  const std::vector<SDrawable> graphs = CheckGraphVariables();
  if (calcType_ == kControlChart) BuildControlChart(data, page, graphs);
  else BuildRegression(data, page, graphs);
}

void CSPCGraphSet::BuildControlChart(CSPCAllData& data, CReportPageData& page, const std::vector<SDrawable>& graphs) {
  if (graphs.empty()) {
    AddMessageId(IDS_SPC_NOTHING_TO_DRAW);
    AddMessagesTable(page, nullptr);
    return;
  }
  const int height = 650 / static_cast<int>(graphs.size());
  const CStr xTitle = SortAxisTitle(sort_);
  const size_t count = data.GetCount();
  CReportDataItemBase* previous = nullptr;
  for (const SDrawable& d : graphs) {
    const int i = d.graph;
    CReportGraphData* graph = page.AddGraph(previous, 75, 775);
    graph->SetRect(CRect4{75, 0, 775, height}, true);
    graph->SetTitle(CFormattedText(
        CStr(FormatFromStringId(IDS_SPC_CONTROL_GRAPH_TITLE) % Name(d.variable, 2).ToWide() % xTitle.ToWide())));
    previous = graph;
    // The values first: a graph without any keeps only its title. Counted
    // here, not in 16 bits, so a long rebuilt series keeps its N.
    CDataSetColumn::Ptr xs = CDataSetColumn::Create(), ys = CDataSetColumn::Create();
    std::vector<double> values;
    // Only the records that hold the value themselves: a row that reads it
    // from its sample's record repeats that sample's one value.
    for (size_t k = 0; k < count; ++k) {
      if (!data.HoldsValue(k, d.variable, sort_)) continue;
      const double v = DisplayValue(data, k, d.variable, sort_);
      xs->AddNumber(data.GetXValue(k, sort_));
      ys->AddNumber(v);
      values.push_back(v);
    }
    if (values.empty()) {
      if (CReportDataItemBase* note = AddLeftOutNote(page, graph, data, {d.variable}, sort_)) previous = note;
      continue;
    }

    CReportGraphAxis* x = graph->AddAxis(0, 1, xTitle);
    if (sort_ == NSPC::kSortTime || sort_ == NSPC::kSortFile) {
      x->SetAutoScale(false, false);
      x->SetRange(0, static_cast<double>(data.GetSampleCount() + 1));
    } else {
      x->SetAutoScale(true, true);
    }
    CReportGraphAxis* y = graph->AddAxis(2, 2, Name(d.variable, 3));
    ScaleAxis(y, yAxes_[i]);

    const SSPCControlStats stats = ComputeControlStats(values);
    const SSPCControlLines lines = ComputeControlLines(control_[i], stats);
    if (lines.centre) {
      CReportGraphLine* l = graph->AddFitLine(0, *lines.centre, 1, 2);
      l->colour = static_cast<int32_t>(kRed);
      l->penStyle = 0;
    }
    for (const auto& limit : {lines.limit1, lines.limit2}) {
      if (!limit) continue;
      CReportGraphLine* l = graph->AddFitLine(0, *limit, 1, 2);
      l->colour = static_cast<int32_t>(kRed);
      l->penStyle = 1;
    }
    CReportGraphCurve* curve =
        graph->AddCurveWithData(Fill(IDS_SPC_CONTROL_KEY, i), xs, 1, ys, 2, nullptr, 0, {});
    curve->SetSmooth(0);
    curve->SetDrawMode(3);
    curve->SetSymbol(4, false);
    curve->SetTitle(CFormattedText(Name(d.variable, 2)));
    curve->SetLineColor(kBlue);
    curve->SetPenStyle(0);
    curve->Show();

    AddStatisticsTable(page, graph, Fill(IDS_SPC_CONTROL_TABLE, i),
                       {Fill(IDS_SPC_MEAN, stats.mean), Fill(IDS_SPC_SIGMA, stats.sigma), Fill(IDS_SPC_CV, stats.cv),
                        Fill(IDS_SPC_CONTROL_N, stats.n)},
                       {160, 220, 160, 160});
    previous = page.GetItem(page.GetItemCount() - 1);
    if (CReportDataItemBase* note = AddLeftOutNote(page, previous, data, {d.variable}, sort_)) previous = note;
  }
}

void CSPCGraphSet::BuildRegression(CSPCAllData& data, CReportPageData& page, const std::vector<SDrawable>& graphs) {
  const CBaseSPCVariable* u = GetOptionsVariable(xVariable_);
  if (!u) AddMessageId(IDS_SPC_VARIABLE_NOT_IN_LIST);
  if (!u || xVariable_ == 0 || graphs.empty()) {
    AddMessageId(IDS_SPC_NOTHING_TO_DRAW);
    AddMessagesTable(page, nullptr);
    return;
  }
  const CSPCReportOpt* options = GetSPCOptions();
  const bool labels = options && options->IsLabelPoints();
  const int height = 650 / static_cast<int>(graphs.size());
  const size_t count = data.GetCount();
  bool anyX = false;
  for (size_t k = 0; k < count && !anyX; ++k) anyX = data.HasValue(k, u, sort_);
  CReportDataItemBase* previous = nullptr;
  for (const SDrawable& d : graphs) {
    const int i = d.graph;
    CReportGraphData* graph = page.AddGraph(previous, 75, 775);
    graph->SetRect(CRect4{75, 0, 775, height}, true);
    graph->SetTitle(CFormattedText(CStr(FormatFromStringId(IDS_SPC_REGRESSION_TITLE) % Name(d.variable, 2).ToWide() %
                                        Name(u, 2).ToWide())));
    previous = graph;
    bool anyY = false;
    for (size_t k = 0; k < count && !anyY; ++k) anyY = data.HasValue(k, d.variable, sort_);
    if (!anyX || !anyY) {
      if (CReportDataItemBase* note = AddLeftOutNote(page, graph, data, {u, d.variable}, sort_)) previous = note;
      continue;
    }

    ScaleAxis(graph->AddAxis(0, 1, Name(u, 3)), xAxis_);
    ScaleAxis(graph->AddAxis(2, 2, Name(d.variable, 3)), yAxes_[i]);

    CDataSetColumn::Ptr xs = CDataSetColumn::Create(), ys = CDataSetColumn::Create();
    CDataSetColumn::Ptr names = labels ? CDataSetColumn::Create() : nullptr;
    std::vector<double> xv, yv;
    for (size_t k = 0; k < count; ++k) {
      if (!data.HasValue(k, u, sort_) || !data.HasValue(k, d.variable, sort_)) continue;
      // A pair the record only reads through its link is the pair of the
      // record above it, drawn there.
      if (!data.HoldsValue(k, u, sort_) && !data.HoldsValue(k, d.variable, sort_)) continue;
      const double xValue = DisplayValue(data, k, u, sort_);
      const double yValue = DisplayValue(data, k, d.variable, sort_);
      xs->AddNumber(xValue);
      ys->AddNumber(yValue);
      xv.push_back(xValue);
      yv.push_back(yValue);
      // The label is the record's position in this order among all records.
      if (names) names->AddText(FormatTextWith(CStr(u"%d"), static_cast<int>(k + 1)));
    }
    const SSPCRegressionStats stats = ComputeRegression(xv, yv);

    CReportGraphCurve* curve =
        graph->AddCurveWithData(Fill(IDS_SPC_REGRESSION_KEY, i), xs, 1, ys, 2, nullptr, 0, {});
    curve->SetSmooth(0);
    curve->SetDrawMode(2);
    curve->SetSymbol(4, false);
    curve->SetTitle(CFormattedText(Name(d.variable, 2)));
    curve->SetLineColor(kBlue);
    curve->SetPenStyle(0);
    curve->Show();
    if (names) {
      // The record numbers stand on their points, in the points' colour.
      curve->SetExtraData(names);
      curve->SetLabelPosition(0);
      curve->SetLabelColor(kBlue);
    }

    CReportGraphLine* line = graph->AddFitLine(stats.slope, stats.intercept, 1, 2);
    line->colour = static_cast<int32_t>(kRed);
    line->penStyle = 0;

    AddStatisticsTable(page, graph, CStr(),
                       {Fill(IDS_SPC_SLOPE, stats.slope), Fill(IDS_SPC_INTERCEPT, stats.intercept),
                        Fill(IDS_SPC_CORRELATION, stats.r), Fill(IDS_SPC_REGRESSION_N, stats.n)},
                       {150, 150, 250, 150});
    previous = page.GetItem(page.GetItemCount() - 1);
    if (CReportDataItemBase* note = AddLeftOutNote(page, previous, data, {u, d.variable}, sort_)) previous = note;
  }
}
