#include "reports/framework/MemberOptionsTable.h"

#include "core/DataContext.h"

CMemberOptionsTable::CMemberOptionsTable(CReportPageData& page, CReportDataItemBase* below, unsigned titleId,
                                         bool labels, const void* context)
    : table_(CReportOptionsTable::CreateWithLabels(labels, &page, CFormattedText(CStr(titleId)), 75, 775)),
      context_(context) {
  table_->GetItem(below);
}

void CMemberOptionsTable::AddMemberRows(std::type_index ownerType, const void* data) {
  for (const NDataContext::SMemberEntry& e : NDataContext::GetMembers(ownerType)) {
    if (context_ && !NDataContext::PassesReportConditions(e, context_)) continue;
    if (!NDataContext::IsRelevant(e.key, data) || !NDataContext::IsReported(e.key)) continue;
    const void* member = e.constAddress ? e.constAddress(data) : nullptr;
    CStr value = (member && e.valueText) ? e.valueText(member) : CStr();
    table_->AddTextRow(NDataContext::GetPrompt(e.key), value);
  }
}
