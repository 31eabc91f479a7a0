#include "porosimetry/reports/HgUDRType.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/DocText.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/reports/HgPyScript.h"
#include "porosimetry/reports/HgReportCopy.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/MaterialCompressibility.h"
#include "porosimetry/reports/PorosimetrySummary.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"
#include "reports/python/UDRSubReport.h"

namespace NHgPoro {

namespace {

constexpr int kMaxScripts = 10;

CStr NumberedSlot(int slot) {
  CStr text(static_cast<unsigned>(CUDRType::IDS_NUMBERED));
  text.Replace(CStr(u"%1%"), CStr::FromUtf8(std::to_string(slot + 1)));
  return text;
}

class SCreateHgScript : public CUserDefReportType::SCreateScript {
 public:
  SCreateHgScript(CUDRType& report, CJaxtilSample& sample) : report_(report), sample_(sample) {}
  std::shared_ptr<CUDRScriptBase> Create(const CUDRSubReport::Ptr& outputs, const std::shared_ptr<CUDRScripts>& scripts,
                                         int slot) override {
    auto state = report_.GetHgState();
    if (!state || slot < 0 || slot > 4) return nullptr;
    const SUDRConfig& config = *state->configs[static_cast<size_t>(slot)];
    // The slot's own range shapes the data its script sees.
    CJaxtilReport range;
    range.SetPressureRange(config.low, config.high);
    CJaxtilPreparedData prep(&sample_, &range);
    CHgReportList* list = sample_.GetReportOptions()
                              ? dynamic_cast<CHgReportList*>(sample_.GetReportOptions()->GetReportList())
                              : nullptr;
    auto* compressibility =
        list ? dynamic_cast<CMaterialCompressibility*>(list->GetReport(NHgReportList::kMaterialCompressibility))
             : nullptr;
    CMaterialCompressibility fallback;
    prep.SetCompressibilityReport(compressibility ? compressibility : &fallback);
    prep.Compute(false);
    auto* summary = list ? dynamic_cast<CPorosimetrySummary*>(list->GetReport(NHgReportList::kSummary)) : nullptr;
    const CStr text = scripts ? scripts->GetScriptText(config.scriptId) : CStr();
    return std::make_shared<CPyScript>(outputs, report_.RunTitle(slot), text, prep, summary);
  }

 private:
  CUDRType& report_;
  CJaxtilSample& sample_;
};

}  // namespace

void SUDRConfig::Reset() {
  hasScript = 0;
  useAllDataSets = 0;
  scriptId = 0;
  inInteractiveEdit = false;
  title = CStr(static_cast<unsigned>(IDS_UDR_DEFAULT_SCRIPT));
  low = DJaxtilPressure(JaxtilPressureFmt().minimum);
  high = DJaxtilPressure(JaxtilPressureFmt().maximum);
}

bool SUDRConfig::Read(std::istream& is) {
  SStreamRef ref(&is);
  SerializeBase(ref);
  if (!ref.IsGood()) return false;
  if (GetStoredVersion() >= 2) {
    double lo = 0, hi = 0;
    if (!zad::ReadLE(is, lo) || !zad::ReadLE(is, hi)) return false;
    low = DJaxtilPressure(lo);
    high = DJaxtilPressure(hi);
  }
  return true;
}

bool SUDRConfig::Write(std::ostream& os) {
  SStreamRef ref(&os);
  SerializeBase(ref);
  if (!ref.IsGood()) return false;
  zad::WriteLE(os, low.GetValue());
  zad::WriteLE(os, high.GetValue());
  return os.good();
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
  SetName(CStr(static_cast<unsigned>(IDS_NAME)));
  CUDRType::Reset();
}

void CUDRType::Reset() {
  CJaxtilReport::Reset();
  auto state = GetHgState();
  for (auto& sub : state->subReports)
    if (sub) sub->Clear();
  for (auto& c : state->configs) c->Reset();
  if (state->scripts) state->scripts->Reset();
}

bool CUDRType::Read(std::istream& is) {
  if (!CBaseReport::Read(is)) return false;
  auto state = GetHgState();
  for (auto& c : state->configs)
    if (!c->Load(is)) return false;
  return state->scripts->Load(is);
}

bool CUDRType::Write(std::ostream& os) {
  if (!CBaseReport::Write(os)) return false;
  auto state = GetHgState();
  for (auto& c : state->configs)
    if (!c->Save(os)) return false;
  return state->scripts->Save(os);
}

CStr CUDRType::RunTitle(int slot) const {
  if (slot < 0 || slot > 4) return CStr();
  const CStr& title = GetHgState()->configs[static_cast<size_t>(slot)]->title;
  const CStr shown = title == CStr(static_cast<unsigned>(IDS_UDR_DEFAULT_SCRIPT)) ? NumberedSlot(slot) : title;
  // Output titles follow directly: the blank keeps the two apart.
  return shown + CStr(u" : ");
}

bool CUDRType::InitReport(CJaxtilSample& sample, bool onlyMarked) {
  SetScriptSource(sample.GetFileSpec());
  return RunScripts(this, onlyMarked, std::make_shared<SCreateHgScript>(*this, sample));
}

bool CUDRType::EditOptions(CQdEditor* editor) { return OpenReportEditor(*this, editor); }

CStr CUDRType::GetPageTitle(unsigned index) const {
  return GetDataSetCount() > 0 ? GetOutputTitle(static_cast<int>(index)) : GetName();
}

CReportDataItemBase* CUDRType::BuildPage(unsigned index, CJaxtilPreparedData&, CReportPageData& page,
                                         CReportDataItemBase* anchor) {
  if (GetDataSetCount() > 0) {
    const SUDREntry entry = GetUDROutputEntry(GetState()->subReports, index);
    return MakeUDRReportItem(this, entry, &page, anchor);
  }
  AddMessageId(IDS_NO_OUTPUT);
  return AddMessagesTable(page, anchor);
}

CReportDataItemBase* CUDRType::AddOptionsTable(bool withLabels, CReportPageData& page, CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(withLabels, &page,
                                                     CFormattedText(CStr(static_cast<unsigned>(IDS_NAME))), 75, 775);
  if (!table) return anchor;
  CReportDataItemBase* item = table->GetItem(anchor);
  auto state = GetHgState();
  for (int i = 0; i < 5; ++i) {
    const SUDRConfig& c = *state->configs[static_cast<size_t>(i)];
    table->AddBoolTextRow(FormatStringId(IDS_SLOT_ROW, {static_cast<int64_t>(i + 1)}), c.hasScript != 0);
    if (c.hasScript) table->AddIdRow(IDS_TITLE_ROW, c.title);
  }
  return item;
}

}  // namespace NHgPoro
