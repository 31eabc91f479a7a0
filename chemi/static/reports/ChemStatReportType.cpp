#include "chemi/static/reports/ChemStatReportType.h"

#include <istream>
#include <map>
#include <ostream>

#include "chemi/static/ChemStatReportOptions.h"
#include "chemi/static/CollectedData.h"
#include "chemi/static/reports/ChemStatReportGen.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "documents/SampleBase.h"
#include "models/ReportGraphLine.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportTables.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportListBase.h"

CChemStatReportType::CChemStatReportType(const CFileSpec& file, EHrxState state, int32_t flagIndex)
    : CReportTypeBase(file, state, flagIndex) {
  InstallSerializer();
}

CChemStatReportType::CChemStatReportType(CCoordSubset* owner, int32_t flagIndex) : CReportTypeBase(owner, flagIndex) {
  InstallSerializer();
}

CChemStatReportType::~CChemStatReportType() = default;

namespace {

std::map<uint16_t, CChemStatReportType::OptionsEditor>& OptionsEditors() {
  static std::map<uint16_t, CChemStatReportType::OptionsEditor> editors;
  return editors;
}

std::map<uint16_t, CChemStatReportType::InteractiveEditor>& InteractiveEditors() {
  static std::map<uint16_t, CChemStatReportType::InteractiveEditor> editors;
  return editors;
}

}  // namespace

void CChemStatReportType::SetInteractiveEditor(uint16_t listId, InteractiveEditor editor) {
  if (editor)
    InteractiveEditors()[listId] = std::move(editor);
  else
    InteractiveEditors().erase(listId);
}

bool CChemStatReportType::HasInteractiveEditor(uint16_t listId) { return InteractiveEditors().count(listId) != 0; }

uint16_t CChemStatReportType::OpenInteractiveEditor(plat::Window* parent, CChemiIsothermReport* isotherm,
                                                    std::shared_ptr<CChemStatReportGen> gen, uint16_t index) {
  const auto it = InteractiveEditors().find(GetReportListId());
  if (it == InteractiveEditors().end() || index >= GetEditorCount()) return 0;
  return it->second(*this, parent, isotherm, std::move(gen), index) ? 1 : 0;
}

uint16_t CChemStatReportType::GetInteractiveViewCount() {
  return HasInteractiveEditor(GetReportListId()) ? GetEditorCount() : 0;
}

void CChemStatReportType::SetOptionsEditor(uint16_t listId, OptionsEditor editor) {
  if (editor)
    OptionsEditors()[listId] = std::move(editor);
  else
    OptionsEditors().erase(listId);
}

int CChemStatReportType::EditWithDialogs(plat::Window* parent) {
  const auto it = OptionsEditors().find(GetReportListId());
  return it != OptionsEditors().end() && it->second(*this, parent) ? 1 : 0;
}

void CChemStatReportType::InstallSerializer() {
  SetSerializer([this](SStreamRef& ref) { SerializeWithSelections(ref); });
}

bool CChemStatReportType::Load(std::istream& is) {
  SStreamRef ref(&is);
  SerializeWithSelections(ref);
  return ref.IsGood();
}

bool CChemStatReportType::Save(std::ostream& os) {
  SStreamRef ref(&os);
  SerializeWithSelections(ref);
  return ref.IsGood();
}

bool CChemStatReportType::ReadRange(std::istream& is, CChemStatPressureRange& range) {
  const bool ok = ReadNestedRecord(is, range);
  // A range stored as relative is used as absolute.
  range.SetRelative(0);
  return ok;
}

CollectedData* CChemStatReportType::GetOwnerCollectedData() const {
  auto* options = dynamic_cast<CChemStatReportOptions*>(GetParent());
  auto* sample = options ? dynamic_cast<CSampleBase*>(options->GetParent()) : nullptr;
  return sample ? dynamic_cast<CollectedData*>(sample->GetCollectedData()) : nullptr;
}

int CChemStatReportType::GetReportBit() const {
  // The point flags are numbered over the report types that select points,
  // as the collected tables keep them.
  const CollectedData* data = GetOwnerCollectedData();
  return data ? data->GetFirstTable().GetReportList().IndexOfId(GetReportListId()) : -1;
}

std::unique_ptr<CChemStatDataSet> CChemStatReportType::GetAnalysisData() const {
  auto* options = dynamic_cast<CChemStatReportOptions*>(GetParent());
  auto* sample = options ? dynamic_cast<CSampleBase*>(options->GetParent()) : nullptr;
  if (!sample) return nullptr;
  int status = 0;
  std::unique_ptr<CChemStatDataSet> data = BuildChemStatDataSet(*sample, status);
  if (status == CChemStatDataSet::kUnusable) return nullptr;
  return data;
}

void CChemStatReportType::CollectPointSelections(const CChemStatPressureTable& first,
                                                 const CChemStatPressureTable& repeat, int bit,
                                                 std::vector<bool>& firstFlags, std::vector<bool>& repeatFlags) {
  firstFlags.clear();
  repeatFlags.clear();
  if (bit < 0) return;
  const bool hasBit = bit <= kLastBit;
  for (uint16_t i = 0; i < first.GetCount(); ++i)
    firstFlags.push_back(hasBit && first.GetRow(i).TestFlag(static_cast<uint32_t>(bit)));
  for (uint16_t i = 0; i < repeat.GetCount(); ++i)
    repeatFlags.push_back(hasBit && repeat.GetRow(i).TestFlag(static_cast<uint32_t>(bit)));
}

void CChemStatReportType::ApplyPointSelections(CChemStatPressureTable& first, CChemStatPressureTable& repeat, int bit,
                                               const std::vector<bool>& firstFlags,
                                               const std::vector<bool>& repeatFlags) {
  if (bit < 0 || bit > kLastBit) return;
  const auto b = static_cast<uint32_t>(bit);
  for (uint16_t i = 0; i < first.GetCount() && i < firstFlags.size(); ++i) first.GetRow(i).SetFlag(b, firstFlags[i]);
  for (uint16_t i = 0; i < repeat.GetCount() && i < repeatFlags.size(); ++i)
    repeat.GetRow(i).SetFlag(b, repeatFlags[i]);
}

void CChemStatReportType::SerializeWithSelections(SStreamRef& ref) {
  ::Serialize(ref, static_cast<CDataContainer&>(*this));
  if (!ref.IsGood()) {
    // A refused version or a damaged body: the report as new, one failure.
    if (ref.IsReading()) Reset();
    return;
  }
  CollectedData* data = GetOwnerCollectedData();
  if (!data) return;
  const int bit = GetReportBit();
  std::vector<bool> first, repeat;
  if (!ref.IsReading()) {
    // Only a sample whose data can be used carries the lists.
    if (!GetAnalysisData()) return;
    CollectPointSelections(data->GetFirstTable(), data->GetRepeatTable(), bit, first, repeat);
    ::Serialize(ref, first);
    ::Serialize(ref, repeat);
    return;
  }
  // A report written while its sample had no usable data ends with its body.
  if (zad::RemainingBytes(ref.GetIStream()) == 0) return;
  ::Serialize(ref, first);
  ::Serialize(ref, repeat);
  if (!ref.IsGood()) {
    // A count past the end of the record: the report as new, nothing applied.
    Reset();
    return;
  }
  ApplyPointSelections(data->GetFirstTable(), data->GetRepeatTable(), bit, first, repeat);
}

CStr CChemStatReportType::GetPageTitle(uint16_t output) {
  CStr title;
  switch (GetReportListId()) {
    case kOptionsListId: title = CStr(static_cast<unsigned>(IDS_OPTIONS_TITLE)); break;
    case kLogListId: title = CStr(static_cast<unsigned>(IDS_LOG_TITLE)); break;
    case kUdrListId: title = CStr(static_cast<unsigned>(IDS_UDR_TITLE)); break;
    default: break;
  }
  if (output != 0) title += FormatTextWith(CStr(u" - %d"), static_cast<int>(output) + 1);
  return title;
}

uint16_t CChemStatReportType::GetDataSetCount(const CChemStatReportGen& gen) {
  const auto n = static_cast<uint16_t>(gen.GetCount());
  if (n == 0) return 0;
  if (!IsBeingEdited()) return UsesAllDataSets() ? n : 1;
  return useAllDataSets ? n : 1;
}

CReportGraphCurve* CChemStatReportType::AddReportCurve(CReportGraphData& graph, const CStr& title, int xAxis, int yAxis,
                                                       uint16_t dataSet, int markerKind, bool withLine,
                                                       uint16_t kind) {
  CReportGraphCurve* curve =
      graph.AddCurveWithData(title, CDataSetColumn::Create(), xAxis, CDataSetColumn::Create(), yAxis, nullptr, 0, {});
  const COLORREF_t colour = GetSeriesColor(useAllDataSets ? dataSet : kind);
  const COLORREF_t pale = PaleColor(colour, 0.4f);
  curve->SetLineColor(colour);
  curve->SetSymbol(kind == 1 ? 2 : kind == 2 ? 5 : 4, false);
  curve->SetDrawMode(dataSet == 0 ? 3 : 1);
  curve->SetPenStyle(0);
  curve->Show();
  if (withLine) {
    CReportGraphLine* line = curve->SetFitLine(0, 0);
    if (line) line->colour = static_cast<int32_t>(pale);
    curve->SetDrawMode(2);
  }
  if (markerKind != 0) {
    CReportGraphCurve* marks = curve->AddTwin(CFormattedText(CStr()));
    marks->SetXData(CDataSetColumn::Create(), xAxis);
    marks->SetYData(CDataSetColumn::Create(), yAxis);
    if (markerKind == 1) {
      marks->SetSymbol(dataSet == 0 ? 7 : 11, false);
      marks->SetDrawMode(2);
      marks->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_MARKED_POINTS))));
      marks->SetLineColor(pale);
      curve->SetDrawMode(dataSet == 0 ? 2 : 1);
    }
    marks->SetPenStyle(0);
    marks->Show();
  }
  return curve;
}

void CChemStatReportType::ResetInteractiveGraph(CReportGraphData& graph, CReportGraphAxis** xOut,
                                                CReportGraphAxis** yOut) {
  graph.ClearCurves();
  graph.ClearLines();
  CReportGraphAxis* x = graph.HasAxis(1) ? graph.GetAxis(1) : graph.AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph.HasAxis(2) ? graph.GetAxis(2) : graph.AddAxis(2, 2, CStr(u"Y-Axis"));
  x->SetScale(true, true, true, 0, 1);
  y->SetScale(true, true, true, 0, 1);
  if (xOut) *xOut = x;
  if (yOut) *yOut = y;
}

void CChemStatReportType::AddInteractiveCurveGroups(CReportGraphData& graph, CChemStatReportGen& gen,
                                                    unsigned firstNameId, uint16_t perDataSet) {
  const uint16_t n = GetDataSetCount(gen);
  for (uint16_t i = 0; i < n; ++i) {
    const CStr base = gen.GetAt(i)->GetTitle() + CStr(u" : ");
    for (uint16_t k = 0; k < perDataSet; ++k)
      AddReportCurve(graph, base + CStr(firstNameId + k), 1, 2, i, 1, i == 0, k);
  }
}

void CChemStatReportType::ForEachInteractiveCurve(
    CReportGraphData& graph, size_t dataSets, uint16_t perDataSet,
    const std::function<void(CReportGraphCurve&, uint16_t, uint16_t)>& fill) {
  for (size_t i = 0; i < dataSets; ++i)
    for (uint16_t k = 0; k < perDataSet; ++k) {
      const size_t index = perDataSet * i + k;
      if (index >= graph.GetCurves().size()) return;
      fill(*graph.GetCurve(index), static_cast<uint16_t>(i), k);
    }
}

CStr GetAnalysisKindName(uint16_t kind) {
  switch (kind) {
    case 0: return CStr(static_cast<unsigned>(CChemStatReportType::IDS_FIRST_ANALYSIS));
    case 1: return CStr(static_cast<unsigned>(CChemStatReportType::IDS_REPEAT_ANALYSIS));
    case 2: return CStr(static_cast<unsigned>(CChemStatReportType::IDS_DIFFERENCE_ANALYSIS));
    default: return CStr();
  }
}

void AddChemStatLineCheckRow(CReportOptionsTable& table, double correlation) {
  enum : unsigned { IDS_LINE_CHECK = 26810, IDS_LINE_POOR = 26811 };
  constexpr double kStraight = 0.9975;
  if (correlation >= kStraight) return;
  table.AddIdRow(IDS_LINE_CHECK, CStr(IDS_LINE_POOR));
}
