// Reflection data of the Dubinin report's settings: the isotherm plot
// record, the column array and the report type, with the texts of their
// enumerations. Registered at start-up.
#include <array>

#include "core/Meta.h"
#include "gasads/DubininReportType.h"
#include "gasads/ReportMetaLabels.h"

namespace {

using namespace NReportMeta;

const std::vector<L>& FlagLabels() {
  static const std::vector<L> l = {Id(8789), Id(8790), Paren(8789, 3639)};
  return l;
}
const std::vector<L>& ReportLabels() {
  static const std::vector<L> l = {Id(3567), Paren(3580, 3579), Paren(8815, 3581), Id(3578)};
  return l;
}
const std::vector<L>& DoubleLabels() {
  static const std::vector<L> l = {Id(3640)};
  return l;
}
const std::vector<L>& ColumnLabels() {
  static const std::vector<L> l = {Id(3590),          Paren(3514, 3543), Paren(3514, 3544), Id(8804),
                                   Paren(8804, 3593), Id(8820),          Paren(8777, 3581), Id(8821)};
  return l;
}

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

const CPressureRange& RangeOf(const CDubininReportType& r) {
  return const_cast<CDubininReportType&>(r).GetPressureRange();
}

}  // namespace

void CDubininReportType::RegisterMeta() {
  {
    // The plot body only: the legacy range is not described.
    using C = CDubXIsoPlotData;
    NMeta::SMemberDesc base;
    base.accessor = [](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
      if (!ref.address) return target;
      const CPlotData* plot = static_cast<const C*>(ref.address);
      NMeta::FindMetaData(typeid(CPlotData)).accessor(NMeta::SMemberRef{plot, ref.label, nullptr}, target);
      return target;
    };
    base.label = NMeta::DefaultLabel();
    NMeta::Register<C>({base});
  }
  {
    using C = CDUBColumnArray;
    NMeta::Register<C>({ArrayMember<C, uint16_t, 6>(Id(3589), &C::kinds, ColumnLabels(), [](const uint16_t& v) {
      return EnumText(ColumnLabels(), v);
    })});
  }
  {
    using C = CDubininReportType;
    NMeta::Register<C>({
        ArrayMember<C, uint16_t, kDUBFlagCount>(Id(3561), &C::MethodFlags, FlagLabels()),
        ArrayMember<C, uint16_t, kDUBReportCount>(Id(3564), &C::ReportFlags, ReportLabels()),
        ArrayMember<C, double, kDUBDoubleCount>(Id(3475), &C::FixedExponent, DoubleLabels()),
        NMeta::MakeMemberMeta<C, CPlotData>(Paren(3569, 8815, 3581), &C::DistributionPlot),
        NMeta::MakeMemberMeta<C, CDubXIsoPlotData>(Paren(3569, 3580, 3579), &C::IsothermPlot),
        NMeta::MakeMemberMeta<C, double>(Paren(3514, 3549, 8790), &C::RadushkevichMin),
        NMeta::MakeMemberMeta<C, double>(Paren(3514, 3550, 8790), &C::RadushkevichMax),
        NMeta::MakeMemberMeta<C, double>(Paren(3514, 3549, 8789), &C::AstakhovMin),
        NMeta::MakeMemberMeta<C, double>(Paren(3514, 3550, 8789), &C::AstakhovMax),
        NMeta::MakeMemberMeta<C, CDUBColumnArray>(Id(3589), &C::Columns),
        Accessed<C, CPressureRange>(Paren(3566, 3514), &RangeOf),
    });
  }
}
