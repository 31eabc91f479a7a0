#include "pycnometry/PycDataContext.h"

#include <string>

#include "documents/SubsetOptions.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/MemberOptionsTable.h"
#include "reports/framework/ReportTables.h"

namespace NPyc {

CStr FormattedValueText(const CFmtNum& fmt, double v) { return TFormattedNumeric<double>(&fmt, v).FormatWithUnit(); }

CStr CountValueText(const CFmtNum* fmt, unsigned v) {
  if (!fmt) return CStr::FromUtf8(std::to_string(v));
  CStr text = TFormattedNumeric<double>(fmt, v).FormatWithUnit();
  return text.Trim();
}

bool IsOptionOn(const void* options, int option) {
  return options && static_cast<const CSubsetOptions*>(options)->IsOn(option);
}

namespace {

// Calls f(entry, prompt, member) for every member a table lists: those the
// context's report conditions admit (no context: all).
template <class F>
void ForListedMembers(std::type_index owner, const void* data, const void* context, F f) {
  for (const NDataContext::SMemberEntry& e : NDataContext::GetMembers(owner)) {
    if (context && !NDataContext::PassesReportConditions(e, context)) continue;
    if (!NDataContext::IsRelevant(e.key, data) || !NDataContext::IsReported(e.key)) continue;
    const CStr prompt = NDataContext::GetPrompt(e.key);
    if (prompt.IsEmpty()) continue;
    const void* member = e.constAddress ? e.constAddress(data) : nullptr;
    if (member) f(e, prompt, member);
  }
}

}  // namespace

std::vector<std::pair<CStr, CStr>> DeclaredRowTexts(std::type_index owner, const void* data,
                                                    const CSubsetOptions* options) {
  std::vector<std::pair<CStr, CStr>> rows;
  ForListedMembers(owner, data, options, [&rows](const NDataContext::SMemberEntry& e, const CStr& prompt, const void* m) {
    rows.emplace_back(prompt, e.valueText ? e.valueText(m) : CStr());
  });
  return rows;
}

void AddMemberReportRow(CReportOptionsTable& table, const NDataContext::SMemberEntry& member, const void* structure) {
  if (!NDataContext::IsReported(member.key)) return;
  const CStr prompt = NDataContext::GetPrompt(member.key);
  const void* value = member.constAddress ? member.constAddress(structure) : nullptr;
  if (prompt.IsEmpty() || !value) return;
  // A number stays a placeholder: the page shows it in the units in force
  // when it is drawn.
  if (member.key.member == typeid(double) && HasTypePairFormat(member.key)) {
    CFormattedText text(CStr(u"{%0%}"));
    text.AddValue(GetTypePairFormat(member.key), *static_cast<const double*>(value));
    table.AddRow(CFormattedText(prompt), text);
    return;
  }
  table.AddTextRow(prompt, member.valueText ? member.valueText(value) : CStr());
}

void AddDeclaredRows(CMemberOptionsTable& table, std::type_index owner, const void* data) {
  ForListedMembers(owner, data, table.GetContext(),
                   [&table, data](const NDataContext::SMemberEntry& e, const CStr&, const void*) {
                     AddMemberReportRow(table.Table(), e, data);
                   });
}

NMeta::Accessor DeclaredMetaAccessor(std::type_index owner) {
  return [owner](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    if (!ref.address) {
      NMeta::detail::AddAbsent(ref, target);
      return target;
    }
    for (const NDataContext::SMemberEntry& e : NDataContext::GetMembers(owner)) {
      const void* member = e.constAddress ? e.constAddress(ref.address) : nullptr;
      if (member && e.meta) target.AddMember(e.meta(member));
    }
    return target;
  };
}

}  // namespace NPyc
