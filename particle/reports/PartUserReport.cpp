#include "particle/reports/PartUserReport.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/DocText.h"
#include "particle/VedezeSample.h"
#include "particle/reports/PartSizeScript.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"
#include "reports/python/UDRSubReport.h"

namespace NPartlib {

namespace {

enum : unsigned {
  IDS_PUR_NUMBERED = 3063,
  IDS_PUR_TITLE_ROW = 3064,
  IDS_PUR_NO_OUTPUT = 2201,
};
constexpr int kPurMaxScripts = 10;

CStr PurNumberedSlot(int slot) {
  // The text numbers its slot with a positional argument.
  CStr text(static_cast<unsigned>(IDS_PUR_NUMBERED));
  text.Replace(CStr(u"%1%"), CStr::FromUtf8(std::to_string(slot + 1)));
  return text;
}

class SCreatePartSizeScript : public CUserDefReportType::SCreateScript {
 public:
  SCreatePartSizeScript(CUDRType& report, CVedezeSample& sample) : report_(report), sample_(sample) {}
  std::shared_ptr<CUDRScriptBase> Create(const CUDRSubReport::Ptr& outputs, const std::shared_ptr<CUDRScripts>& scripts,
                                         int slot) override {
    auto state = report_.GetPartState();
    if (!state || slot < 0 || slot > 4) return nullptr;
    const SUDRConfig& config = *state->configs[static_cast<size_t>(slot)];
    const CStr text = scripts ? scripts->GetScriptText(config.scriptId) : CStr();
    return std::make_shared<CPartSizeScript>(outputs, report_.RunTitle(slot), text, sample_);
  }

 private:
  CUDRType& report_;
  CVedezeSample& sample_;
};

}  // namespace

void SUDRConfig::Reset() {
  hasScript = 0;
  useAllDataSets = 0;
  scriptId = 0;
  inInteractiveEdit = false;
  title = CStr(static_cast<unsigned>(IDS_UDR_DEFAULT_SCRIPT));
}

bool SUDRConfig::Read(std::istream& is) {
  SStreamRef ref(&is);
  SerializeBase(ref);
  return ref.IsGood();
}

bool SUDRConfig::Write(std::ostream& os) {
  SStreamRef ref(&os);
  SerializeBase(ref);
  return ref.IsGood();
}

SUDRState::SUDRState() : SUDRStateBase(kPurMaxScripts) {
  for (auto& c : configs) c = std::make_shared<SUDRConfig>();
}

std::array<std::shared_ptr<SUDRConfigBase>, 5> SUDRState::GetConfigs() const {
  std::array<std::shared_ptr<SUDRConfigBase>, 5> out;
  for (size_t i = 0; i < 5; ++i) out[i] = configs[i];
  return out;
}

CUDRType::CUDRType() : CUserDefReportType(std::make_shared<SUDRState>()), CParticleReport(nullptr) {
  for (auto& sub : GetState()->subReports)
    if (!sub) sub = std::make_shared<CUDRSubReport>();
  SetName(CStr(static_cast<unsigned>(IDS_NAME)));
  CUDRType::SetDefaults();
}

void CUDRType::SetDefaults() {
  SetEnabled(1);
  auto state = GetPartState();
  for (auto& sub : state->subReports)
    if (sub) sub->Clear();
  for (auto& c : state->configs) c->Reset();
  if (state->scripts) state->scripts->Reset();
}

bool CUDRType::Read(std::istream& is) {
  // Every part is read in turn; the stream's state says whether all were.
  CParticleReport::Read(is);
  auto state = GetPartState();
  for (auto& c : state->configs) c->Load(is);
  state->scripts->Load(is);
  return is.good();
}

bool CUDRType::Write(std::ostream& os) {
  if (!CParticleReport::Write(os)) return false;
  auto state = GetPartState();
  for (auto& c : state->configs)
    if (!c->Save(os)) return false;
  return state->scripts->Save(os);
}

uint16_t CUDRType::GetInstanceCount() const {
  // Without outputs the one page says that nothing ran.
  const int n = GetOutputCount();
  return static_cast<uint16_t>(n > 0 ? n : 1);
}

CStr CUDRType::GetPageTitle(uint16_t instance) const {
  return GetOutputCount() > 0 ? GetOutputTitle(instance) : GetDisplayName();
}

CStr CUDRType::GetInteractiveViewName(uint16_t view) {
  return view < 5 && GetState() ? GetUDRScriptSlotName(*GetState(), view) : CStr();
}

CStr CUDRType::RunTitle(int slot) const {
  auto state = GetPartState();
  if (slot < 0 || slot > 4) return CStr();
  const CStr& title = state->configs[static_cast<size_t>(slot)]->title;
  const CStr shown = title == CStr(static_cast<unsigned>(IDS_UDR_DEFAULT_SCRIPT)) ? PurNumberedSlot(slot) : title;
  return shown + CStr(u": ");
}

bool CUDRType::InitReport(CVedezeSample& sample) {
  // What an earlier run said is not this run's.
  ClearMessages();
  SetScriptSource(sample.GetFileSpec());
  return RunScripts(this, shownSlotsOnly, std::make_shared<SCreatePartSizeScript>(*this, sample));
}

void CUDRType::PrepareRun(CSampleBase& sample) {
  if (auto* particle = dynamic_cast<CVedezeSample*>(&sample)) InitReport(*particle);
}

CReportDataItemBase* CUDRType::BuildPage(uint16_t instance, CSampleBase& /*sample*/, CPreparedData& /*data*/,
                                         CReportPageData& page, CReportDataItemBase* after) {
  if (GetOutputCount() > 0) {
    const SUDREntry entry = GetUDROutputEntry(GetState()->subReports, instance);
    return MakeUDRReportItem(this, entry, &page, after);
  }
  // Nothing ran: the page says so, with what the run reported.
  AddMessage(FormatStringId(IDS_PUR_NO_OUTPUT, {GetDisplayName()}));
  return AddMessagesTable(page, after);
}

CReportDataItemBase* CUDRType::BuildOptionsTable(CReportPageData& page, bool showLabels, CReportDataItemBase* after) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(GetDisplayName()), 75, 775);
  CReportDataItemBase* item = table->GetItem(after);
  auto state = GetPartState();
  for (int i = 0; i < 5; ++i) {
    const SUDRConfig& c = *state->configs[static_cast<size_t>(i)];
    table->AddBoolTextRow(PurNumberedSlot(i), c.hasScript != 0);
    if (c.hasScript) table->AddTextRow(CStr(static_cast<unsigned>(IDS_PUR_TITLE_ROW)), c.title);
  }
  return item;
}

}  // namespace NPartlib
