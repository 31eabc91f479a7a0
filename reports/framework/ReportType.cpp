#include "reports/framework/ReportType.h"

#include <istream>
#include <map>
#include <ostream>

#include "core/FormatText.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "documents/DocumentShell.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/framework/ReportTableData.h"

namespace {
SGasAdsReportHooks& HooksRef() {
  static SGasAdsReportHooks h;
  return h;
}

CReportTextData* AddCentredLine(CReportPageData& page, const CStr& text, CReportDataItemBase* last) {
  CReportTextData* line = page.AddText();
  line->SetText(CFormattedText(text));
  line->SetRect(CRect4{0, 0, 775, 25}, true);
  line->Center();
  line->SetStyle(2);
  if (last) line->PlaceAfter(last, 6);
  else line->ClearAnchor();
  return line;
}
}  // namespace

void CReportType::RegisterMeta() {
  NMeta::Register<CReportType>({NMeta::MakeMemberMeta<CReportType, CPressureRange>(
      NMeta::ParenLabel(NMeta::SMemberLabel(uint16_t{3514}), NMeta::SMemberLabel(uint16_t{3566})), &CReportType::range_)});
}

namespace {
[[maybe_unused]] const bool g_reportTypeMeta = (CReportType::RegisterMeta(), true);
}

void CReportType::SetFamilyHooks(SGasAdsReportHooks hooks) { HooksRef() = std::move(hooks); }
const SGasAdsReportHooks& CReportType::GetFamilyHooks() { return HooksRef(); }

namespace {
std::map<uint16_t, SReportEditors>& EditorsRef() {
  static std::map<uint16_t, SReportEditors> editors;
  return editors;
}
}  // namespace

void CReportType::SetEditors(uint16_t listId, SReportEditors editors) {
  if (!editors.options && !editors.interactive && !editors.dialog)
    EditorsRef().erase(listId);
  else
    EditorsRef()[listId] = std::move(editors);
}

const SReportEditors* CReportType::FindEditors(uint16_t listId) {
  auto it = EditorsRef().find(listId);
  return it == EditorsRef().end() ? nullptr : &it->second;
}

bool CReportType::OpenInteractiveEditor(plat::Window* parent, CReportType* isotherm, std::shared_ptr<void> generator,
                                        uint16_t view) {
  const SReportEditors* e = FindEditors(GetReportListId());
  if (!e || !e->interactive) return false;
  return e->interactive(*this, parent, isotherm, std::move(generator), view);
}

uint16_t CReportType::GetInteractiveViewCount() {
  const SReportEditors* e = FindEditors(GetReportListId());
  return e && e->interactive ? 1 : 0;
}

int CReportType::EditWithDialogs(plat::Window* parent) {
  const SReportEditors* e = FindEditors(GetReportListId());
  if (!e || !e->options) return 0;
  return e->options(*this, parent) ? 1 : 0;
}

bool CReportType::RunInteractiveDialog(CInteractive* editor, int value) {
  const SReportEditors* e = FindEditors(GetReportListId());
  if (!e || !e->dialog) return false;
  return e->dialog(*this, editor, value);
}

unsigned GasAdsPageTitleId(ReportID id, bool sampleLogOption) {
  switch (id) {
    case 100: return 6169;
    case 101: return 6202;
    case 102: return 5488;
    case 103: return 5201;
    case 104: return 5131;
    case 105: return 5607;
    case 106: return 5221;
    case 107: return 5223;
    case 108: return 5791;
    case 109: return 5626;
    case 110: return 5951;
    case 111: return 6481;
    case 112: return sampleLogOption ? CReportType::IDS_SAMPLE_LOG_ALT : CReportType::IDS_SAMPLE_LOG;
    case 113: return 7211;
    case 114: return 7241;
    case 116: return 7286;
    case 117: return 7322;
    case 118: return 7392;
    case 119: return 7393;
    case 120: return 7831;
    case 121: return 7833;
    case 122: return 7991;
    case 123: return 8174;
    case 125: return 7445;
    case 128: return 8876;
    default: return 0;
  }
}

CReportType::CReportType(const CFileSpec& path, EHrxState mode) : CReportTypeBase(path, mode, kGasAdsFlag) { Init(); }

CReportType::CReportType(CCoordSubset* owner) : CReportTypeBase(owner, kGasAdsFlag) { Init(); }

void CReportType::Init() {
  allDataSets_ = 1;
  importedData_ = 1;
  SetSerializer([this](SStreamRef& ref) { SerializeWithExclusions(ref); });
}

bool CReportType::Load(std::istream& is) {
  SStreamRef ref(&is);
  SerializeWithExclusions(ref);
  return ref.IsGood();
}

bool CReportType::Save(std::ostream& os) {
  SStreamRef ref(&os);
  SerializeWithExclusions(ref);
  return ref.IsGood();
}

namespace {
// The mark before the interactive editor's view choice ("VC").
constexpr uint16_t kViewChoiceMark = 0x4356;
}  // namespace

void CReportType::SerializeWithExclusions(SStreamRef& ref) {
  ::Serialize(ref, static_cast<CDataContainer&>(*this));
  if (!ref.IsGood()) return;
  const auto& hooks = HooksRef();
  CPointExclusionTable* table = hooks.exclusionTable ? hooks.exclusionTable(*this) : nullptr;
  if (!table) return;
  const CReportListBase* list = table->GetReportList();
  const int bit = list ? list->IndexOfId(GetReportListId()) : -1;
  const uint32_t rows = table->GetRowCount();
  std::vector<bool> bits;
  if (!ref.IsReading()) {
    if (bit >= 0)
      for (uint32_t r = 0; r < rows; ++r) bits.push_back(table->GetExclusionBit(r, bit));
    ::Serialize(ref, bits);
    // The editor's view choice follows the exclusions: its mark, then one
    // byte, 1 when the user hid the overlays.
    uint16_t mark = kViewChoiceMark;
    ref.Value(mark);
    ref.Value(overlaysHidden_);
    return;
  }
  // A record this program wrote before it stored the exclusions ends with
  // the body: nothing follows, and the rows keep the bits they have.
  if (zad::RemainingBytes(ref.GetIStream()) == 0) return;
  // The list's count is bounded by the bytes left (the shared reader); a
  // longer list than the table is read whole and its surplus ignored.
  ::Serialize(ref, bits);
  if (!ref.IsGood()) return;
  // Records written before the view choice was kept end with the
  // exclusions (their overlays are shown, as they always were): the choice
  // is read only behind its mark, so nothing else is taken for it.
  uint8_t hidden = 0;
  std::istream& is = ref.GetIStream();
  if (zad::RemainingBytes(is) >= 3) {
    const std::streampos at = is.tellg();
    uint16_t mark = 0;
    ref.Value(mark);
    if (ref.IsGood() && mark == kViewChoiceMark) {
      ref.Value(hidden);
    } else {
      is.clear();
      is.seekg(at);
    }
    if (!ref.IsGood()) return;
  }
  ChooseOverlaysShown(hidden == 0);
  if (bit < 0) return;
  ApplyExclusions(bits);
  storedExclusions_ = std::move(bits);
  hasStoredExclusions_ = true;
}

void CReportType::ApplyExclusions(const std::vector<bool>& bits) {
  const auto& hooks = HooksRef();
  CPointExclusionTable* table = hooks.exclusionTable ? hooks.exclusionTable(*this) : nullptr;
  if (!table) return;
  const CReportListBase* list = table->GetReportList();
  const int bit = list ? list->IndexOfId(GetReportListId()) : -1;
  if (bit < 0) return;
  table->SetExclusionColumn(bit, bits);
}

void CPointExclusionTable::SetExclusionColumn(int bit, const std::vector<bool>& bits) {
  const size_t n = std::min<size_t>(GetRowCount(), bits.size());
  for (size_t r = 0; r < n; ++r) SetExclusionBit(static_cast<uint32_t>(r), bit, bits[r]);
}

void CReportType::ApplyStoredExclusions() {
  if (!hasStoredExclusions_) return;
  ApplyExclusions(storedExclusions_);
  storedExclusions_.clear();
  hasStoredExclusions_ = false;
}

uint16_t CReportType::GetDataSetCount(const GADList& data) {
  const uint16_t n = static_cast<uint16_t>(std::min<size_t>(data.size(), 0xFFFF));
  if (n == 0) return 0;
  if (IsBeingEdited()) return allDataSets_ ? n : 1;
  return PlotsAllDataSets() ? n : 1;
}

CStr CReportType::GetPageTitle(uint16_t pageIndex) {
  const bool logOption = GetSubsetOptions().IsOn(7);
  const unsigned id = GasAdsPageTitleId(GetReportListId(), logOption);
  CStr title = id ? CStr(id) : CStr();
  if (pageIndex != 0) title += FormatTextWith(CStr(u" - %d"), pageIndex + 1);
  return title;
}

CReportDataItemBase* CReportType::BuildPage(uint16_t, CReportPageData& page, const GADList& data,
                                            CReportDataItemBase* last) {
  CReportTableData* table = page.AddTable();
  table->SetTitle(CFormattedText(CStr(IDS_SAMPLE_TABLE)));
  table->SetRect(CRect4{75, 0, 775, 50}, true);
  if (last) table->PlaceAfter(last, 6);
  else table->ClearAnchor();
  table->SetShowColumnTitles(true);
  CDataSetColumn::Ptr column = CDataSetColumn::Create();
  column->AddText(CStr());
  column->AddText(data.empty() || !data.front() ? CStr() : data.front()->GetSampleFile().GetDisplayPath());
  CTableColumnInfo::Ptr info = table->AddColumn(CStr(), column);
  info->width = 500;
  info->alignment = 1;
  return table;
}

CReportDataItemBase* CReportType::RunPlotReport(const GADList& data, CReportPageData& page,
                                                CReportDataItemBase* last) {
  if (DoPlotReport(data, GetDataSetCount(data))) return last;
  return AddCentredLine(page, FormatTextWith(CStr(u"%s not generated."), GetDisplayName().ToWide()), last);
}

CReportDataItemBase* CReportType::AddValidationWarning(const GADList& data, CReportPageData& page,
                                                       CReportDataItemBase* last) {
  const auto& hooks = HooksRef();
  if (!hooks.validationChecks || data.empty() || !data.front()) return last;
  CReportOptionsBase* options = data.front()->GetReportOptions();
  if (!options) return last;
  const ReportID id = GetReportListId();
  CReportTypeBase* validation = options->GetReports().FindById(NReportID::kValidation);
  if (!options->GetReports().FindById(id) || !validation) return last;
  if (!options->IsReportSelected(NReportID::kValidation) || !options->IsReportSelected(id)) return last;
  if (!hooks.validationChecks(*validation, id) || !RunChecks(data)) return last;
  return AddCentredLine(page, CStr(IDS_VALIDATION_WARNING), last);
}

CReportGraphCurve* CReportType::AddSampleCurve(CReportGraphData& graph, const CStr& title, int xAxis, int yAxis,
                                               uint16_t n, int companionKind, bool fitLine,
                                               uint16_t alternateSeries) {
  COLORREF_t colour = GetSeriesColor(n);
  COLORREF_t pale = PaleColor(colour, 0.4f);
  int symbol = GetSeriesSymbol(n);
  CReportGraphCurve* curve = graph.AddCurve(title, xAxis, yAxis, 0);
  curve->SetXData(CDataSetColumn::Create(), xAxis);
  curve->SetYData(CDataSetColumn::Create(), yAxis);
  if (IsBeingEdited()) {
    if (companionKind == 1) {
      symbol = n == 0 ? 4 : (n % 6) + 3;
    } else if (n == 0) {
      symbol = GetSeriesSymbol(alternateSeries);
      colour = GetSeriesColor(alternateSeries);
    } else {
      symbol = 11;
      colour = GetSeriesColor(static_cast<uint16_t>(n + 2));
      if (alternateSeries != 0) colour = PaleColor(colour, 0.4f);
    }
  }
  curve->SetSymbol(symbol, false);
  curve->SetLineColor(colour);
  curve->SetDrawMode(3);
  curve->SetPenStyle(0);
  curve->Show();
  if (fitLine) {
    if (CReportGraphLine* line = curve->SetFitLine(0, 0)) line->colour = static_cast<int32_t>(pale);
    curve->SetDrawMode(2);
  }
  if (companionKind != 0) {
    CReportGraphCurve* twin = curve->AddTwin(CFormattedText(CStr()));
    twin->SetXData(CDataSetColumn::Create(), xAxis);
    twin->SetYData(CDataSetColumn::Create(), yAxis);
    if (companionKind == 1) {
      twin->SetSymbol((n & 1) + 7, false);
      twin->SetDrawMode(2);
      twin->SetTitle(CFormattedText(CStr(IDS_COMPANION)));
      twin->SetLineColor(pale);
      curve->SetDrawMode(2);
    }
    twin->SetPenStyle(0);
    twin->Show();
  }
  return curve;
}

std::shared_ptr<CReportDataSet> CReportType::MakeDataSet() const {
  const auto& hooks = HooksRef();
  return hooks.makeDataSet ? hooks.makeDataSet(*this) : nullptr;
}

void CReportType::EditReportPressures(plat::Window* editorWindow, CPressureRange& range, void* betSettings,
                                    uint16_t* value, const std::function<void()>& markModified) {
  const auto& hooks = HooksRef();
  if (!editorWindow || !hooks.pressuresDialog) return;
  const uint16_t remembered = (betSettings && value) ? *value : 0;
  std::shared_ptr<CReportDataSet> data = MakeDataSet();
  if (!hooks.pressuresDialog(*this, editorWindow, data, range, betSettings, value)) {
    if (betSettings && value) *value = remembered;
    return;
  }
  if (data && hooks.storeExclusions) hooks.storeExclusions(*this, data);
  if (markModified) markModified();
}
