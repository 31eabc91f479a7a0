#include "gasads/reports/GasAdsUDRType.h"

#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "gasads/GAD.h"
#include "gasads/reports/GasAdsPyScript.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/framework/ReportTables.h"


namespace NGasAds {

namespace {

// The reflection of the slots, the state that holds them and the report
// type, as exports and scripts walk them.
void RegisterUDRMeta() {
  using NMeta::MakeMemberMeta;
  using L = NMeta::SMemberLabel;
  {
    using C = SUDRConfig;
    const int32_t range = NMeta::MemberOffset<C, CPressureRange>(&C::range);
    NMeta::Register<C>({
        MakeMemberMeta<C, int32_t>(L(uint16_t{3635}), &C::hasScript),
        MakeMemberMeta<C, int16_t>(L(uint16_t{3637}), &C::useAllDataSets),
        MakeMemberMeta<C, int32_t>(L(uint16_t{3464}), &C::scriptId,
                                   [](const int32_t& v) { return NMeta::detail::IntegerText(static_cast<uint32_t>(v)); }),
        MakeMemberMeta<C, CStr>(L(uint16_t{3450}), &C::title),
        MakeMemberMeta<CPressureRange>(NMeta::ParenLabel(L(uint16_t{3566}), L(uint16_t{3514})), range),
    });
  }
  {
    using C = SUDRState;
    using Slots = decltype(C::configs);
    std::vector<NMeta::SMemberDesc> slots;
    for (size_t i = 0; i < std::tuple_size_v<Slots>; ++i)
      slots.push_back(NMeta::MakeMemberMeta<typename Slots::value_type>(
          L(), static_cast<int32_t>(i * sizeof(typename Slots::value_type))));
    NMeta::SMemberDesc configs;
    configs.accessor = NMeta::GetMetaDataFuncsArrayMember(
        std::move(slots), [](int i) { return NMeta::detail::IntegerText(i + 1) + CStr(u" "); });
    configs.label = L(uint16_t{3564}).func;
    configs.offset = NMeta::MemberOffset<C, Slots>(&C::configs);
    // The base first: its script list, then this family's slots.
    NMeta::Register<C>({NMeta::GetMetaDataFuncsContainerBase<C, SUDRStateBase>(), configs});
  }
  NMeta::Register<CUDRType>({NMeta::GetMetaDataFuncsContainerBase<CUDRType, CReportType>()}, L(uint16_t{3424}));
}

[[maybe_unused]] const bool g_udrMeta = (RegisterUDRMeta(), true);

// The standard reports a script can ask for, in ascending list-id order.
struct SResultName {
  uint16_t listId;
  const char16_t* name;
};
constexpr SResultName kResultNames[] = {
    {103, u"bet"}, {105, u"tplot"}, {106, u"bjhads"}, {107, u"bjhdes"}, {108, u"hk"},
    {118, u"dft"}, {120, u"dhads"}, {121, u"dhdes"}, {125, u"nldft"},
};

}  // namespace

// ---- one slot's configuration ------------------------------------------------

SUDRConfig::SUDRConfig() { Reset(); }

void SUDRConfig::Reset() {
  ResetBase();
  range.Set(0, 1.0, 1);
}

bool SUDRConfig::Read(std::istream& is) {
  SStreamRef ref(&is);
  SerializeBase(ref);
  ::Serialize(ref, static_cast<CDataContainer&>(range));
  return ref.IsGood();
}

bool SUDRConfig::Write(std::ostream& os) {
  SStreamRef ref(&os);
  SerializeBase(ref);
  ::Serialize(ref, static_cast<CDataContainer&>(range));
  return ref.IsGood() && os.good();
}

// ---- the report type ---------------------------------------------------------

CUDRType::CUDRType(const CFileSpec& file, EHrxState state)
    : CReportType(file, state), CUserDefReportType(std::make_shared<SUDRState>()) {
  Init();
  Register();
}

CUDRType::CUDRType(CCoordSubset* owner) : CReportType(owner), CUserDefReportType(std::make_shared<SUDRState>()) {
  Init();
}

CUDRType::~CUDRType() = default;

void CUDRType::Init() {
  MakeUDRSubReports(*GetState());
  Reset();
}

CReportTypeBase* CUDRType::Clone(CCoordSubset* owner) const { return new CUDRType(owner); }

CStr CUDRType::GetInteractiveViewName(uint16_t index) { return GetUDRScriptSlotName(*GetState(), index); }

void CUDRType::Reset() {
  GetGasState()->Clear();
  GetPressureRange().Set(0.0, 1.0, 1);
  requested_.clear();
}

bool CUDRType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  if (v < 2 && !ReadLegacyReportTitles(is)) return false;
  return GetGasState()->ReadNested(is);
}

bool CUDRType::Write(std::ostream& os) { return GetGasState()->WriteNested(os); }

void CUDRType::SetRangeForAll(const CPressureRange& range) {
  for (auto& c : GetGasState()->configs) c->range.Assign(range);
}

void CUDRType::FollowAdsorptive(const CStr&, bool dosed, bool highPressure) {
  if (dosed) SetRangeForAll(CPressureRange(0, highPressure ? 7500 : 1000, 0));
}

uint16_t CUDRType::GetScriptDataSetCount(const ::GADList& data, int slot) const {
  if (slot < 0 || slot > 4 || data.empty()) return 0;
  const SUDRConfig& c = *GetGasState()->configs[static_cast<size_t>(slot)];
  if (c.hasScript == 0) return 0;
  const bool all = beingEdited_ ? GetAllDataSets() : c.useAllDataSets != 0;
  return all ? static_cast<uint16_t>(data.size()) : 1;
}

void CUDRType::ComputeRequiredResults(const ::GADList& data) {
  requested_.clear();
  auto state = GetGasState();
  for (const SResultName& r : kResultNames) {
    const CStr name(r.name);
    for (const auto& c : state->configs) {
      if (beingEdited_ && !c->inInteractiveEdit) continue;
      if (beingEdited_ && !state->scripts->HasScript(c->scriptId)) break;
      if (state->scripts->MentionsWord(c->scriptId, name)) {
        requested_.emplace_back(r.listId, name);
        break;
      }
    }
  }
  if (data.empty() || !data[0]) return;
  CReportOptionsBase* options = data[0]->GetReportOptions();
  const CReportListBase* list = options ? options->GetReportList() : nullptr;
  if (!list) return;
  for (const SRequestedResult& r : requested_) {
    auto* type = dynamic_cast<CReportType*>(list->FindById(r.first));
    if (!type || type == this) continue;
    // Messages of a report computed only for the scripts stay out of sight.
    const bool messages = type->AreMessagesEnabled();
    type->EnableMessages(false);
    type->DoPlotReport(data, static_cast<uint16_t>(data.size()));
    type->EnableMessages(messages);
  }
}

bool CUDRType::DoPlotReport(const ::GADList& data, uint16_t) {
  // Each run says only what happened in it.
  ClearMessages();
  // Scripts that came with the sample's file are asked about for that file.
  if (!data.empty() && data[0]) SetScriptSource(data[0]->GetSampleFile());
  auto creator = std::make_shared<TUDRScriptMaker<SUDRConfig>>(
      GetGasState(),
      [this, &data](const CUDRSubReport::Ptr& outputs, const SUDRConfig& config, const CStr& text, int slot) {
        return std::make_shared<CPyScript>(outputs, GetUDRRunTitle(*GetState(), slot), GetRequestedResults(),
                                           config.range, data, GetScriptDataSetCount(data, slot), text);
      },
      [this, &data] { ComputeRequiredResults(data); });
  return RunScripts(this, beingEdited_, creator);
}

CReportDataItemBase* CUDRType::BuildPage(uint16_t pageIndex, CReportPageData& page, const ::GADList&,
                                         CReportDataItemBase* last) {
  return MakeUDROutputPage(this, *GetState(), pageIndex, page, last);
}

CReportDataItemBase* CUDRType::AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(GetDisplayName()), 75, 775);
  SUDRSlotRows rows;
  rows.titleRow = IDS_UDR_TITLE_LABEL;
  rows.scriptRow = IDS_UDR_NAME_LABEL;
  rows.overlaysRow = IDS_INCLUDE_OVERLAYS;
  AddUDRSlotRows(*table, *GetState(), rows);
  return table->GetItem(anchor);
}

}  // namespace NGasAds
