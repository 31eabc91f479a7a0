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
  IDS_UDR_TITLE_ROW = 3064,
  IDS_UDR_SCRIPT_ROW = 3065,
  IDS_UDR_NO_OUTPUT = 6458,  // "The report \"%s\" produced no pages."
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

CUDRType::CUDRType() : CUserDefReportType(std::make_shared<SUDRState>()) {
  MakeUDRSubReports(*GetState());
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
  GetPycState()->Clear();
  SetEnabled(selected);
}

bool CUDRType::Read(std::istream& is) { return CReportZiri::Read(is) && GetPycState()->Load(is); }

bool CUDRType::Write(std::ostream& os) { return CReportZiri::Write(os) && GetPycState()->Save(os); }

CStr CUDRType::RunTitle(int slot) const { return GetUDRRunTitle(*GetState(), slot); }

bool CUDRType::InitReport(CSampleZiri& sample) {
  SetScriptSource(sample.GetFileSpec());
  auto maker = std::make_shared<TUDRScriptMaker<SUDRConfig>>(
      GetPycState(), [this, &sample](const CUDRSubReport::Ptr& outputs, const SUDRConfig&, const CStr& text, int slot) {
        return std::make_shared<CPyScript>(outputs, RunTitle(slot), text, sample);
      });
  return RunScripts(this, false, maker);
}

int CUDRType::CountEnabledSlots() const {
  int n = 0;
  for (const auto& c : GetPycState()->configs) n += c->hasScript ? 1 : 0;
  return n;
}

CReportDataItemBase* CUDRType::BuildPage(int instance, CSampleZiri& /*sample*/, CReportPageData& page,
                                         CReportDataItemBase* after) {
  if (GetPageCount() > 0) {
    return MakeUDROutputPage(this, *GetState(), static_cast<unsigned>(instance), page, after);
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
  SUDRSlotRows rows;
  rows.titleRow = IDS_UDR_TITLE_ROW;
  rows.scriptRow = IDS_UDR_SCRIPT_ROW;
  AddUDRSlotRows(*table, *GetState(), rows);
  return item;
}

}  // namespace NPyc
