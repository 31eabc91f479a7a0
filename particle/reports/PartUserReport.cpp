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
  IDS_PUR_TITLE_ROW = 3064,
  IDS_PUR_NO_OUTPUT = 6458,  // "The report \"%s\" produced no pages."
};

}  // namespace

void SUDRConfig::Reset() { ResetBase(); }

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

CUDRType::CUDRType() : CUserDefReportType(std::make_shared<SUDRState>()), CParticleReport(nullptr) {
  MakeUDRSubReports(*GetState());
  SetName(CStr(static_cast<unsigned>(IDS_NAME)));
  CUDRType::SetDefaults();
}

void CUDRType::SetDefaults() {
  SetEnabled(1);
  GetPartState()->Clear();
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
  return CParticleReport::Write(os) && GetPartState()->Save(os);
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
  SUDRRunTitle form;
  form.separator = u": ";
  form.numberedTakesSeparator = true;
  return GetUDRRunTitle(*GetState(), slot, form);
}

bool CUDRType::InitReport(CVedezeSample& sample) {
  // What an earlier run said is not this run's.
  ClearMessages();
  SetScriptSource(sample.GetFileSpec());
  auto maker = std::make_shared<TUDRScriptMaker<SUDRConfig>>(
      GetPartState(), [this, &sample](const CUDRSubReport::Ptr& outputs, const SUDRConfig&, const CStr& text, int slot) {
        return std::make_shared<CPartSizeScript>(outputs, RunTitle(slot), text, sample);
      });
  return RunScripts(this, shownSlotsOnly, maker);
}

void CUDRType::PrepareRun(CSampleBase& sample) {
  if (auto* particle = dynamic_cast<CVedezeSample*>(&sample)) InitReport(*particle);
}

CReportDataItemBase* CUDRType::BuildPage(uint16_t instance, CSampleBase& /*sample*/, CPreparedData& /*data*/,
                                         CReportPageData& page, CReportDataItemBase* after) {
  if (GetOutputCount() > 0) {
    return MakeUDROutputPage(this, *GetState(), instance, page, after);
  }
  // Nothing ran: the page says so, with what the run reported.
  AddMessage(FormatStringId(IDS_PUR_NO_OUTPUT, {GetDisplayName()}));
  return AddMessagesTable(page, after);
}

CReportDataItemBase* CUDRType::BuildOptionsTable(CReportPageData& page, bool showLabels, CReportDataItemBase* after) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(GetDisplayName()), 75, 775);
  CReportDataItemBase* item = table->GetItem(after);
  SUDRSlotRows rows;
  rows.titleRow = IDS_PUR_TITLE_ROW;
  rows.blankAfterSlot = false;
  AddUDRSlotRows(*table, *GetState(), rows);
  return item;
}

}  // namespace NPartlib
