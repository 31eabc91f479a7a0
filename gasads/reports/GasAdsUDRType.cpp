#include "gasads/reports/GasAdsUDRType.h"

#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "gasads/GAD.h"
#include "gasads/reports/GasAdsPyScript.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

namespace NGasAds {

namespace {

CStr NumberedScript(int slot) {
  return FormatTextWith(CStr(static_cast<unsigned>(IDS_UDR_NUMBERED_SCRIPT)), slot + 1);
}

// The standard reports a script can ask for, in ascending list-id order.
struct SResultName {
  uint16_t listId;
  const char16_t* name;
};
constexpr SResultName kResultNames[] = {
    {103, u"bet"}, {105, u"tplot"}, {106, u"bjhads"}, {107, u"bjhdes"}, {108, u"hk"},
    {118, u"dft"}, {120, u"dhads"}, {121, u"dhdes"}, {125, u"nldft"},
};

class SCreateGasScript : public CUserDefReportType::SCreateScript {
 public:
  SCreateGasScript(const ::GADList& data, CUDRType& type) : data_(data), type_(type) {}
  void Prepare() override { type_.ComputeRequiredResults(data_); }
  std::shared_ptr<CUDRScriptBase> Create(const CUDRSubReport::Ptr& outputs, const std::shared_ptr<CUDRScripts>& scripts,
                                         int slot) override {
    auto state = type_.GetGasState();
    if (!state || slot < 0 || slot > 4) return nullptr;
    const SUDRConfig& config = *state->configs[static_cast<size_t>(slot)];
    const CStr untitled(static_cast<unsigned>(IDS_UDR_DEFAULT_SCRIPT));
    const CStr title = config.title.Collate(untitled) == 0 ? NumberedScript(slot) : config.title + CStr(u" : ");
    const CStr text = scripts ? scripts->GetScriptText(config.scriptId) : CStr();
    const uint16_t count = type_.GetScriptDataSetCount(data_, slot);
    return std::make_shared<CPyScript>(outputs, title, type_.GetRequestedResults(), config.range, data_, count, text);
  }

 private:
  const ::GADList& data_;
  CUDRType& type_;
};

}  // namespace

// ---- one slot's configuration ------------------------------------------------

SUDRConfig::SUDRConfig() { Reset(); }

void SUDRConfig::Reset() {
  hasScript = 0;
  useAllDataSets = 0;
  scriptId = 0;
  inInteractiveEdit = false;
  title = CStr(static_cast<unsigned>(IDS_UDR_DEFAULT_SCRIPT));
  range.Set(0, 1.0, 1);
}

bool SUDRConfig::Read(std::istream& is) {
  uint32_t id = 0;
  if (!ReadLE(is, hasScript) || !ReadLE(is, useAllDataSets) || !ReadLE(is, id)) return false;
  scriptId = static_cast<int32_t>(id);
  SStreamRef ref(&is);
  ::Serialize(ref, title);
  ::Serialize(ref, static_cast<CDataContainer&>(range));
  return ref.IsGood();
}

bool SUDRConfig::Write(std::ostream& os) {
  WriteLE(os, hasScript);
  WriteLE(os, useAllDataSets);
  WriteLE(os, static_cast<uint32_t>(scriptId));
  SStreamRef ref(&os);
  ::Serialize(ref, title);
  ::Serialize(ref, static_cast<CDataContainer&>(range));
  return ref.IsGood() && os.good();
}

SUDRState::SUDRState() : SUDRStateBase(10) {
  for (auto& c : configs) c = std::make_shared<SUDRConfig>();
}

std::array<std::shared_ptr<SUDRConfigBase>, 5> SUDRState::GetConfigs() const {
  std::array<std::shared_ptr<SUDRConfigBase>, 5> out;
  for (size_t i = 0; i < 5; ++i) out[i] = configs[i];
  return out;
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
  auto state = GetState();
  for (auto& sub : state->subReports)
    if (!sub) sub = std::make_shared<CUDRSubReport>();
  Reset();
}

CReportTypeBase* CUDRType::Clone(CCoordSubset* owner) const { return new CUDRType(owner); }

CStr CUDRType::GetInteractiveViewName(uint16_t index) { return GetUDRScriptSlotName(*GetState(), index); }

void CUDRType::Reset() {
  auto state = GetGasState();
  for (auto& sub : state->subReports)
    if (sub) sub->Clear();
  for (auto& c : state->configs) c->Reset();
  if (state->scripts) state->scripts->Reset();
  GetPressureRange().Set(0.0, 1.0, 1);
  requested_.clear();
}

bool CUDRType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  if (v < 2 && !ReadLegacyReportTitles(is)) return false;
  auto state = GetGasState();
  SStreamRef ref(&is);
  for (auto& c : state->configs) ::Serialize(ref, static_cast<CDataContainer&>(*c));
  if (!ref.IsGood()) return false;
  ::Serialize(ref, static_cast<CDataContainer&>(*state->scripts));
  return ref.IsGood();
}

bool CUDRType::Write(std::ostream& os) {
  auto state = GetGasState();
  SStreamRef ref(&os);
  for (auto& c : state->configs) ::Serialize(ref, static_cast<CDataContainer&>(*c));
  ::Serialize(ref, static_cast<CDataContainer&>(*state->scripts));
  return ref.IsGood() && os.good();
}

void CUDRType::SetRangeForAll(const CPressureRange& range) {
  for (auto& c : GetGasState()->configs) c->range.Assign(range);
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
  // Scripts that came with the sample's file are asked about for that file.
  if (!data.empty() && data[0]) SetScriptSource(data[0]->GetSampleFile());
  auto creator = std::make_shared<SCreateGasScript>(data, *this);
  return RunScripts(this, beingEdited_, creator);
}

CReportDataItemBase* CUDRType::BuildPage(uint16_t pageIndex, CReportPageData& page, const ::GADList&,
                                         CReportDataItemBase* last) {
  const SUDREntry entry = GetUDROutputEntry(GetState()->subReports, pageIndex);
  return MakeUDRReportItem(this, entry, &page, last);
}

CReportDataItemBase* CUDRType::AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(GetDisplayName()), 75, 775);
  auto state = GetGasState();
  for (int i = 0; i < 5; ++i) {
    const SUDRConfig& c = *state->configs[static_cast<size_t>(i)];
    table->AddBoolTextRow(NumberedScript(i), c.hasScript != 0);
    if (c.hasScript) {
      table->AddTextRow(CStr(static_cast<unsigned>(IDS_UDR_TITLE_LABEL)), c.title);
      table->AddTextRow(CStr(static_cast<unsigned>(IDS_UDR_NAME_LABEL)), state->scripts->GetScriptName(c.scriptId));
      table->AddBoolRow(IDS_INCLUDE_OVERLAYS, c.useAllDataSets != 0);
    }
    table->AddBlankRow();
  }
  return table->GetItem(anchor);
}

}  // namespace NGasAds
