// The helpers the reflection data of the report types share: a label of a
// string id, labels with parenthesised parts, the text of an enumeration
// value given by its labels in value order, and the member descriptions
// their settings have in common (arrays labelled by index, enumerations,
// the plot part of a plot record, members reached through the object such
// as the pressure range).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/Meta.h"
#include "core/PressureRange.h"
#include "reports/framework/PlotData.h"

namespace NReportMeta {

using L = NMeta::SMemberLabel;

// The text of a value that lies outside its enumeration's labels.
constexpr unsigned short kOutsideTable = 10400;

inline L Id(unsigned short id) { return L(id); }
inline L Paren(unsigned short a, unsigned short b) { return NMeta::ParenLabel(L(a), L(b)); }
inline L Paren(unsigned short a, unsigned short b, unsigned short c) {
  return NMeta::ParenLabel(L(a), NMeta::CommaLabel(L(b), L(c)));
}

// The text of value v of an enumeration given by its labels in value order.
inline CStr EnumText(const std::vector<L>& labels, long long v) {
  if (v < 0 || v >= static_cast<long long>(labels.size())) return CStr(static_cast<unsigned>(kOutsideTable));
  return labels[static_cast<size_t>(v)]();
}

// A std::array member described element by element, each element labelled
// with the enumeration text of its index in front of the member's label.
template <class C, class T, size_t N>
NMeta::SMemberDesc ArrayMember(const L& label, std::array<T, N> C::*member, const std::vector<L>& indexLabels,
                               NMeta::TextConv<T> conv = {}) {
  std::vector<NMeta::SMemberDesc> elements;
  for (size_t i = 0; i < N; ++i)
    elements.push_back(NMeta::MakeMemberMeta<T>(L(), static_cast<int32_t>(i * sizeof(T)), conv));
  NMeta::SMemberDesc d;
  d.accessor = NMeta::GetMetaDataFuncsArrayMember(std::move(elements),
                                                  [&indexLabels](int i) { return EnumText(indexLabels, i); });
  d.label = label.func;
  d.offset = NMeta::MemberOffset(member);
  return d;
}

// A member whose value shows as the text of its enumeration.
template <class C, class T>
NMeta::SMemberDesc EnumMember(const L& label, T C::*member, const std::vector<L>& labels) {
  return NMeta::MakeMemberMeta<C, T>(label, member, [&labels](const T& v) { return EnumText(labels, v); });
}

// The six column kinds of a report's column array, each shown as the text
// of its kind.
template <class C>
NMeta::SMemberDesc ColumnKindsMember(const std::vector<L>& kindLabels) {
  return ArrayMember<C, uint16_t, 6>(Id(3589), &C::kinds, kindLabels,
                                     [&kindLabels](const uint16_t& v) { return EnumText(kindLabels, v); });
}

// The CPlotData part of a plot record, under the record's own label.
template <class D>
NMeta::SMemberDesc PlotDataBase() {
  NMeta::SMemberDesc base;
  base.accessor = [](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    if (!ref.address) return target;
    const CPlotData* plot = static_cast<const D*>(ref.address);
    NMeta::FindMetaData(typeid(CPlotData)).accessor(NMeta::SMemberRef{plot, ref.label, nullptr}, target);
    return target;
  };
  base.label = NMeta::DefaultLabel();
  return base;
}

// A member reached through the object, such as the report type's pressure
// range, which its base keeps private.
template <class C, class T>
NMeta::SMemberDesc Accessed(const L& label, const T& (*get)(const C&)) {
  NMeta::SMemberDesc d;
  d.label = label.func;
  d.offset = 0;
  d.accessor = [get](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    if (!ref.address) {
      NMeta::detail::AddAbsent(ref, target);
      return target;
    }
    target.AddMember(NMeta::Walk(get(*static_cast<const C*>(ref.address)), NMeta::SMemberLabel(ref.label)));
    return target;
  };
  return d;
}

template <class C>
const CPressureRange& ReportPressureRange(const C& report) {
  return const_cast<C&>(report).GetPressureRange();
}

// The report type's pressure range, under the label all report types use.
template <class C>
NMeta::SMemberDesc PressureRangeMember() {
  return Accessed<C, CPressureRange>(Paren(3566, 3514), &ReportPressureRange<C>);
}

}  // namespace NReportMeta
