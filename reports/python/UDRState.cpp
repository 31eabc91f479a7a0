#include "reports/python/UDRState.h"

#include <string>

#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportTables.h"

void MakeUDRSubReports(SUDRStateBase& state) {
  for (auto& sub : state.subReports)
    if (!sub) sub = std::make_shared<CUDRSubReport>();
}

CStr UDRNumberedSlot(int slot, unsigned textId) {
  CStr text(textId);
  text.Replace(CStr(u"%1%"), CStr::FromUtf8(std::to_string(slot + 1)));
  return text;
}

CStr GetUDRRunTitle(const SUDRStateBase& state, int slot, const SUDRRunTitle& form) {
  if (slot < 0 || slot > 4) return CStr();
  const auto configs = state.GetConfigs();
  const auto& config = configs[static_cast<size_t>(slot)];
  if (!config) return CStr();
  const CStr separator(form.separator);
  if (config->title == CStr(static_cast<unsigned>(IDS_UDR_DEFAULT_SCRIPT))) {
    const CStr numbered = UDRNumberedSlot(slot, form.numberedId);
    return form.numberedTakesSeparator ? numbered + separator : numbered;
  }
  return config->title + separator;
}

void AddUDRSlotRows(CReportOptionsTable& table, const SUDRStateBase& state, const SUDRSlotRows& rows) {
  const auto configs = state.GetConfigs();
  for (int i = 0; i < 5; ++i) {
    const SUDRConfigBase& c = *configs[static_cast<size_t>(i)];
    table.AddBoolTextRow(rows.slotName(i), c.hasScript != 0);
    if (c.hasScript) {
      if (rows.titleById)
        table.AddIdRow(rows.titleRow, c.title);
      else
        table.AddTextRow(CStr(rows.titleRow), c.title);
      if (rows.scriptRow) table.AddTextRow(CStr(rows.scriptRow), state.scripts->GetScriptName(c.scriptId));
      if (rows.overlaysRow) table.AddBoolRow(rows.overlaysRow, c.useAllDataSets != 0);
    }
    if (rows.blankAfterSlot) table.AddBlankRow();
  }
}

CReportDataItemBase* MakeUDROutputPage(CReport* report, const SUDRStateBase& state, unsigned output,
                                       CReportPageData& page, CReportDataItemBase* after) {
  const SUDREntry entry = GetUDROutputEntry(state.subReports, output);
  return MakeUDRReportItem(report, entry, &page, after);
}
