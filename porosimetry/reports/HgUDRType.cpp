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

// The script of a slot, given the sample's data over the slot's own range.
std::shared_ptr<CUDRScriptBase> MakeHgScript(const CUDRSubReport::Ptr& outputs, const SUDRConfig& config,
                                             const CStr& title, const CStr& text, CJaxtilSample& sample) {
  CJaxtilReport range;
  range.SetPressureRange(config.low, config.high);
  CJaxtilPreparedData prep(&sample, &range);
  CHgReportList* list = sample.GetReportOptions()
                            ? dynamic_cast<CHgReportList*>(sample.GetReportOptions()->GetReportList())
                            : nullptr;
  auto* compressibility =
      list ? dynamic_cast<CMaterialCompressibility*>(list->GetReport(NHgReportList::kMaterialCompressibility))
           : nullptr;
  prep.SetCompressibilityReport(compressibility);
  prep.Compute(false);
  auto* summary = list ? dynamic_cast<CPorosimetrySummary*>(list->GetReport(NHgReportList::kSummary)) : nullptr;
  return std::make_shared<CPyScript>(outputs, title, text, prep, summary);
}

}  // namespace

void SUDRConfig::Reset() {
  ResetBase();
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

CUDRType::CUDRType() : CUserDefReportType(std::make_shared<SUDRState>()) {
  MakeUDRSubReports(*GetState());
  SetName(CStr(static_cast<unsigned>(IDS_NAME)));
  CUDRType::Reset();
}

void CUDRType::Reset() {
  CJaxtilReport::Reset();
  GetHgState()->Clear();
}

bool CUDRType::Read(std::istream& is) { return CBaseReport::Read(is) && GetHgState()->Load(is); }

bool CUDRType::Write(std::ostream& os) { return CBaseReport::Write(os) && GetHgState()->Save(os); }

CStr CUDRType::RunTitle(int slot) const {
  SUDRRunTitle form;
  form.numberedId = IDS_NUMBERED;
  form.separator = u" :";
  form.numberedTakesSeparator = true;
  return GetUDRRunTitle(*GetState(), slot, form);
}

namespace {

// The acting view's slot while it is open; else the first open one.
SUDRConfig* MarkedSlot(const std::shared_ptr<SUDRState>& state, int acting) {
  if (!state) return nullptr;
  if (acting >= 0 && acting < static_cast<int>(state->configs.size())) {
    const auto& c = state->configs[static_cast<size_t>(acting)];
    if (c && c->inInteractiveEdit) return c.get();
  }
  for (const auto& c : state->configs)
    if (c && c->inInteractiveEdit) return c.get();
  return nullptr;
}

}  // namespace

std::pair<DJaxtilPressure, DJaxtilPressure> CUDRType::GetPressureRange() const {
  if (const SUDRConfig* c = MarkedSlot(GetHgState(), actingSlot_)) return {c->low, c->high};
  return {DJaxtilPressure(JaxtilPressureFmt().minimum), DJaxtilPressure(JaxtilPressureFmt().maximum)};
}

void CUDRType::SetPressureRange(const DJaxtilPressure& low, const DJaxtilPressure& high) {
  if (SUDRConfig* c = MarkedSlot(GetHgState(), actingSlot_)) {
    c->low = DJaxtilPressure(low.GetValue());
    c->high = DJaxtilPressure(high.GetValue());
  }
}

bool CUDRType::InitReport(CJaxtilSample& sample, bool onlyMarked) {
  SetScriptSource(sample.GetFileSpec());
  auto maker = std::make_shared<TUDRScriptMaker<SUDRConfig>>(
      GetHgState(), [this, &sample](const CUDRSubReport::Ptr& outputs, const SUDRConfig& config, const CStr& text,
                                    int slot) {
        // The outputs' titles follow the run title directly: a blank keeps
        // the two words apart.
        return MakeHgScript(outputs, config, RunTitle(slot) + CStr(u" "), text, sample);
      });
  return RunScripts(this, onlyMarked, maker);
}

bool CUDRType::EditOptions(CQdEditor* editor) { return OpenReportEditor(*this, editor); }

CStr CUDRType::GetPageTitle(unsigned index) const {
  return GetDataSetCount() > 0 ? GetOutputTitle(static_cast<int>(index)) : GetName();
}

CReportDataItemBase* CUDRType::BuildPage(unsigned index, CJaxtilPreparedData&, CReportPageData& page,
                                         CReportDataItemBase* anchor) {
  if (GetDataSetCount() > 0) {
    return MakeUDROutputPage(this, *GetState(), index, page, anchor);
  }
  AddMessageId(IDS_NO_OUTPUT);
  return AddMessagesTable(page, anchor);
}

CReportDataItemBase* CUDRType::AddOptionsTable(bool withLabels, CReportPageData& page, CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(withLabels, &page,
                                                     CFormattedText(CStr(static_cast<unsigned>(IDS_NAME))), 75, 775);
  if (!table) return anchor;
  CReportDataItemBase* item = table->GetItem(anchor);
  SUDRSlotRows rows;
  rows.slotName = [](int slot) { return FormatStringId(IDS_SLOT_ROW, {static_cast<int64_t>(slot + 1)}); };
  rows.titleRow = IDS_TITLE_ROW;
  rows.titleById = true;
  rows.blankAfterSlot = false;
  AddUDRSlotRows(*table, *GetState(), rows);
  return item;
}

}  // namespace NHgPoro
