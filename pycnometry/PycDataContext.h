// Declaring the members of the family's plain structures to the data-context
// registry: prompt, label, format or default, relevance rules, status masks
// and the value texts reports and reflection show. Also the report rows of a
// declared structure, every number as a placeholder rendered in the user's
// units when the page is drawn.
#pragma once
#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/DataContext.h"
#include "core/FmtNum.h"
#include "core/Meta.h"
#include "core/Str.h"
#include "core/UserNumber.h"

class CMemberOptionsTable;
class CReportOptionsTable;
class CSubsetOptions;

namespace NPyc {

// The value text of a double with a format: display text, blank, unit.
CStr FormattedValueText(const CFmtNum& fmt, double v);
CStr CountValueText(const CFmtNum* fmt, unsigned v);

// A member with its prompt and label (string ids; 0: none). Enumerations
// name their values through text; a double or count member with a format
// gets that format's default as its default and shows with it.
template <class O, class M>
NDataContext::SMemberKey Declare(M O::*member, int prompt, int label, const CFmtNum* fmt = nullptr,
                                 std::function<CStr(const M&)> text = {}) {
  NDataContext::SMemberEntry e;
  e.key = NDataContext::SMemberKey::Of(member);
  e.prompt = prompt;
  e.label = label;
  e.address = [member](void* o) -> void* { return &(static_cast<O*>(o)->*member); };
  e.constAddress = [member](const void* o) -> const void* { return &(static_cast<const O*>(o)->*member); };
  if constexpr (std::is_same_v<M, CStr>) {
    e.valueText = [](const void* m) { return *static_cast<const CStr*>(m); };
  } else if constexpr (std::is_same_v<M, bool>) {
    e.valueText = [](const void* m) { return CStr(*static_cast<const bool*>(m) ? 10348u : 10349u); };
  } else if constexpr (std::is_same_v<M, double>) {
    e.valueText = [fmt](const void* m) {
      const double v = *static_cast<const double*>(m);
      return fmt ? FormattedValueText(*fmt, v) : UserPrintf("%f", v);
    };
  } else if constexpr (std::is_enum_v<M>) {
    e.valueText = [text](const void* m) { return text(*static_cast<const M*>(m)); };
  } else {
    static_assert(std::is_integral_v<M>);
    e.valueText = [fmt](const void* m) { return CountValueText(fmt, static_cast<unsigned>(*static_cast<const M*>(m))); };
  }
  auto valueText = e.valueText;
  e.meta = [valueText, label](const void* m) {
    CStr value;
    if constexpr (std::is_same_v<M, CStr>) value = *static_cast<const CStr*>(m);
    else if constexpr (std::is_same_v<M, double>) value = NMeta::detail::NumberText(*static_cast<const double*>(m), 14);
    else value = NMeta::detail::IntegerText(static_cast<long long>(*static_cast<const M*>(m)));
    const NMeta::LabelFunc labelFunc = [label] { return CStr(static_cast<unsigned>(label)); };
    return NMeta::SMeta(value, valueText(m), labelFunc);
  };
  NDataContext::AddMember(typeid(O), e);
  if (fmt) NDataContext::SetFormatter(e.key, fmt);
  return e.key;
}

// The number format declared for a member (by structure type, member type
// and member): whether there is one, and the format (null when none).
inline bool HasTypePairFormat(const NDataContext::SMemberKey& key) { return NDataContext::HasFormatter(key); }
inline const CFmtNum* GetTypePairFormat(const NDataContext::SMemberKey& key) {
  return static_cast<const CFmtNum*>(NDataContext::GetFormatter(key));
}
template <class O, class M>
const CFmtNum* GetTypePairFormat(M O::*member) {
  return GetTypePairFormat(NDataContext::SMemberKey::Of(member));
}

// The default a member takes on reset.
template <class O, class M>
void DefaultOf(M O::*member, M value) {
  NDataContext::SetDefaultSetter(NDataContext::SMemberKey::Of(member),
                                 [member, value](void* o) { static_cast<O*>(o)->*member = value; });
}

template <class O, class M>
void RelevantIf(M O::*member, std::function<bool(const O&)> rule) {
  NDataContext::AddRelevanceCondition(NDataContext::SMemberKey::Of(member),
                                      [rule](const void* o) { return rule(*static_cast<const O*>(o)); });
}

// Relevant only while the parent member is relevant too.
template <class O, class M, class P>
void DependsOn(M O::*member, P O::*parent) {
  NDataContext::AddDependency(NDataContext::SMemberKey::Of(member), NDataContext::SMemberKey::Of(parent));
}

// Listed in report tables only while the instrument model has the option.
template <class O, class M>
void ReportedWithOption(M O::*member, int option);

// The reflection of a declared structure: its members in declaration order
// under their labels, with the same value texts.
template <class O>
void RegisterDeclaredMeta(unsigned short rootLabel);

// One row of a member in a report options table: its prompt and its value,
// when it is listed and has a prompt.
void AddMemberReportRow(CReportOptionsTable& table, const NDataContext::SMemberEntry& member, const void* structure);
// A row per declared member of the structure that the table's context (the
// instrument model's options; none: all) admits, that is relevant, reported
// and has a prompt.
void AddDeclaredRows(CMemberOptionsTable& table, std::type_index owner, const void* data);

// The same rows as prompt and value text in the units in force now (for a
// window that shows them).
std::vector<std::pair<CStr, CStr>> DeclaredRowTexts(std::type_index owner, const void* data,
                                                    const CSubsetOptions* options);

// Applies every declared default of the structure.
template <class O>
void ApplyDeclaredDefaults(O& data) {
  NDataContext::ApplyDefaults(typeid(O), &data);
}

NMeta::Accessor DeclaredMetaAccessor(std::type_index owner);

template <class O>
void RegisterDeclaredMeta(unsigned short rootLabel) {
  NMeta::SMemberDesc root;
  root.accessor = DeclaredMetaAccessor(typeid(O));
  root.label = NMeta::SMemberLabel(rootLabel).func;
  NMeta::GetRegistry()[std::type_index(typeid(O))] = std::move(root);
}

bool IsOptionOn(const void* options, int option);

template <class O, class M>
void ReportedWithOption(M O::*member, int option) {
  NDataContext::AddReportCondition(NDataContext::SMemberKey::Of(member),
                                   [option](const void* ctx) { return IsOptionOn(ctx, option); });
}

}  // namespace NPyc
