#include "pycnometry/reports/PycUserReport.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/reports/PycScript.h"
#include "documents/DocText.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"
#include "reports/python/UDRSubReport.h"

namespace NPyc {

namespace {

enum : unsigned {
  IDS_UDR_NAME = 3040,
  IDS_UDR_NUMBERED = 3063,
  IDS_UDR_TITLE_ROW = 3064,
  IDS_UDR_SCRIPT_ROW = 3065,
  IDS_UDR_NO_OUTPUT = 2201,
};
constexpr int kMaxScripts = 10;

CStr NumberedSlot(int slot) {
  // The text numbers its slot with a positional argument.
  CStr text(static_cast<unsigned>(IDS_UDR_NUMBERED));
  text.Replace(CStr(u"%1%"), CStr::FromUtf8(std::to_string(slot + 1)));
  return text;
}

class SCreatePycScript : public CUserDefReportType::SCreateScript {
 public:
  SCreatePycScript(CUDRType& report, const CSampleZiri& sample) : report_(report), sample_(sample) {}
  std::shared_ptr<CUDRScriptBase> Create(const CUDRSubReport::Ptr& outputs, const std::shared_ptr<CUDRScripts>& scripts,
                                         int slot) override {
    auto state = report_.GetPycState();
    if (!state || slot < 0 || slot > 4) return nullptr;
    const SUDRConfig& config = *state->configs[static_cast<size_t>(slot)];
    const CStr text = scripts ? scripts->GetScriptText(config.scriptId) : CStr();
    return std::make_shared<CPyScript>(outputs, report_.RunTitle(slot), text, sample_);
  }

 private:
  CUDRType& report_;
  const CSampleZiri& sample_;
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

SUDRState::SUDRState() : SUDRStateBase(kMaxScripts) {
  for (auto& c : configs) c = std::make_shared<SUDRConfig>();
}

std::array<std::shared_ptr<SUDRConfigBase>, 5> SUDRState::GetConfigs() const {
  std::array<std::shared_ptr<SUDRConfigBase>, 5> out;
  for (size_t i = 0; i < 5; ++i) out[i] = configs[i];
  return out;
}

CUDRType::CUDRType() : CUserDefReportType(std::make_shared<SUDRState>()) {
  for (auto& sub : GetState()->subReports)
    if (!sub) sub = std::make_shared<CUDRSubReport>();
  CUDRType::Reset();
}

CStr CUDRType::GetDisplayName() const { return CStr(static_cast<unsigned>(IDS_UDR_NAME)); }

CStr CUDRType::GetInstanceTitle(int instance) const { return GetOutputTitle(instance); }

CStr CUDRType::GetInteractiveTitle(int index) const {
  return index >= 0 && index < 5 ? GetUDRScriptSlotName(*GetState(), index) : CStr();
}

void CUDRType::Reset() {
  // The selection stays as it is: the list decides it.
  const uint16_t selected = GetEnabled();
  auto state = GetPycState();
  for (auto& sub : state->subReports)
    if (sub) sub->Clear();
  for (auto& c : state->configs) c->Reset();
  if (state->scripts) state->scripts->Reset();
  SetEnabled(selected);
}

bool CUDRType::Read(std::istream& is) {
  if (!CReportZiri::Read(is)) return false;
  auto state = GetPycState();
  for (auto& c : state->configs)
    if (!c->Load(is)) return false;
  return state->scripts->Load(is);
}

bool CUDRType::Write(std::ostream& os) {
  if (!CReportZiri::Write(os)) return false;
  auto state = GetPycState();
  for (auto& c : state->configs)
    if (!c->Save(os)) return false;
  return state->scripts->Save(os);
}

CStr CUDRType::RunTitle(int slot) const {
  auto state = GetPycState();
  if (slot < 0 || slot > 4) return CStr();
  const CStr& title = state->configs[static_cast<size_t>(slot)]->title;
  if (title == CStr(static_cast<unsigned>(IDS_UDR_DEFAULT_SCRIPT))) return NumberedSlot(slot);
  return title + CStr(u" : ");
}

bool CUDRType::InitReport(CSampleZiri& sample) {
  SetScriptSource(sample.GetFileSpec());
  return RunScripts(this, false, std::make_shared<SCreatePycScript>(*this, sample));
}

int CUDRType::CountEnabledSlots() const {
  int n = 0;
  for (const auto& c : GetPycState()->configs) n += c->hasScript ? 1 : 0;
  return n;
}

CReportDataItemBase* CUDRType::BuildPage(int instance, CSampleZiri& /*sample*/, CReportPageData& page,
                                         CReportDataItemBase* after) {
  if (GetPageCount() > 0) {
    const SUDREntry entry = GetUDROutputEntry(GetState()->subReports, static_cast<unsigned>(instance));
    return MakeUDRReportItem(this, entry, &page, after);
  }
  // Nothing ran: the page says so.
  auto table = CReportOptionsTable::CreateWithLabels(true, &page, GetDisplayName(), 75, 775);
  table->AddTextRow(FormatStringId(IDS_UDR_NO_OUTPUT, {GetDisplayName()}), CStr());
  return table->GetItem(after);
}

CReportDataItemBase* CUDRType::AddOptionsTable(CReportPageData& page, bool exportOptions,
                                               CReportDataItemBase* after) {
  auto table = CReportOptionsTable::CreateWithLabels(exportOptions, &page, GetDisplayName() + nameSuffix, 75, 775);
  CReportDataItemBase* item = table->GetItem(after);
  auto state = GetPycState();
  for (int i = 0; i < 5; ++i) {
    const SUDRConfig& c = *state->configs[static_cast<size_t>(i)];
    table->AddBoolTextRow(NumberedSlot(i), c.hasScript != 0);
    if (c.hasScript) {
      table->AddTextRow(CStr(static_cast<unsigned>(IDS_UDR_TITLE_ROW)), c.title);
      table->AddTextRow(CStr(static_cast<unsigned>(IDS_UDR_SCRIPT_ROW)), state->scripts->GetScriptName(c.scriptId));
    }
    table->AddBlankRow();
  }
  return item;
}

}  // namespace NPyc
