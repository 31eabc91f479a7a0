// Reflection data of the t-plot report's settings, in the order of its
// record, with the texts of its enumerations. Registered at start-up.
#include <functional>
#include <typeinfo>

#include "core/FormatText.h"
#include "core/Meta.h"
#include "gasads/reports/ReportMetaLabels.h"
#include "gasads/reports/TPlotReportType.h"

namespace {

using namespace NReportMeta;
using C = CTPlotReportType;
using AddFunc = std::function<void(const C&, const NMeta::LabelFunc&, NMeta::STypeValue&)>;

NMeta::SMemberDesc Computed(const L& label, AddFunc add) {
  NMeta::SMemberDesc d;
  d.label = label.func;
  d.offset = 0;
  d.accessor = [add](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    if (!ref.address) {
      NMeta::detail::AddAbsent(ref, target);
      return target;
    }
    add(*static_cast<const C*>(ref.address), ref.label, target);
    return target;
  };
  return d;
}

// An equation object, visited as the registered class it is.
NMeta::SMemberDesc EquationMember(unsigned short label, CThicknessFunction::EType type) {
  return Computed(Id(label), [type](const C& r, const NMeta::LabelFunc& l, NMeta::STypeValue& t) {
    const Equation& e = r.GetEquation(type);
    NMeta::SMeta record(CStr(), CStr(), l);
    NMeta::FindMetaData(typeid(e)).accessor(NMeta::SMemberRef{&e, l, nullptr}, record);
    t.AddMember(std::move(record));
  });
}

NMeta::SMemberDesc Number(const L& label, double C::*member) {
  return Computed(label, [member](const C& r, const NMeta::LabelFunc& l, NMeta::STypeValue& t) {
    const double v = r.*member;
    t.AddMember(NMeta::SMeta(NMeta::detail::NumberText(v, 14), NMeta::detail::NumberText(v, 6), l));
  });
}

NMeta::SMemberDesc Flag(const L& label, uint16_t C::*member) {
  return Computed(label, [member](const C& r, const NMeta::LabelFunc& l, NMeta::STypeValue& t) {
    const uint16_t v = r.*member;
    t.AddMember(NMeta::SMeta(NMeta::detail::IntegerText(v), NMeta::YesNoText(v != 0), l));
  });
}

const std::vector<L>& AreaSourceLabels() {
  static const std::vector<L> l = {Paren(8785, 3627), Paren(8787, 3627), Paren(3460, 3627)};
  return l;
}

}  // namespace

void CTPlotReportType::RegisterMeta() {
  NMeta::Register<C>({
      Computed(Id(8776),
               [](const C& r, const NMeta::LabelFunc& l, NMeta::STypeValue& t) {
                 t.AddMember(NMeta::SMeta(NMeta::detail::EnumValueText(r.equationType),
                                          EquationTypeLabel(r.equationType), l));
               }),
      EquationMember(8770, CThicknessFunction::Halsey),
      EquationMember(8771, CThicknessFunction::Harkins),
      Computed(Paren(3568, 3569),
               [](const C& r, const NMeta::LabelFunc& l, NMeta::STypeValue& t) {
                 NMeta::SMeta record(CStr(), CStr(), l);
                 NMeta::FindMetaData(typeid(CPlotData)).accessor(NMeta::SMemberRef{&r.plot, l, nullptr}, record);
                 t.AddMember(std::move(record));
               }),
      Computed(Id(3475),
               [](const C& r, const NMeta::LabelFunc& l, NMeta::STypeValue& t) {
                 NMeta::SMeta record(CStr(), CStr(), l);
                 const L labels[C::kTPlotValues] = {Paren(3549, 8782), Paren(3550, 8782), Paren(3627, 3592)};
                 for (int i = 0; i < C::kTPlotValues; ++i) {
                   const double v = r.TPlotValue(static_cast<C::TPlotEnum>(i));
                   record.AddMember(NMeta::SMeta(NMeta::detail::NumberText(v, 14), NMeta::detail::NumberText(v, 6),
                                                 labels[i].func));
                 }
                 t.AddMember(std::move(record));
               }),
      Flag(Id(3567), &C::tableFlag),
      Flag(Id(3568), &C::graphFlag),
      EquationMember(8772, CThicknessFunction::Carbon),
      Computed(Paren(3514, 3566),
               [](const C& r, const NMeta::LabelFunc& l, NMeta::STypeValue& t) {
                 const CPressureRange& range = const_cast<C&>(r).GetPressureRange();
                 NMeta::SMeta record(CStr(), CStr(), l);
                 NMeta::FindMetaData(typeid(CPressureRange)).accessor(NMeta::SMemberRef{&range, l, nullptr}, record);
                 t.AddMember(std::move(record));
               }),
      EquationMember(8773, CThicknessFunction::BroekhoffDeBoer),
      EquationMember(3615, CThicknessFunction::UserDefined),
      EquationMember(8774, CThicknessFunction::KrukJaroniecSayari),
      Computed(Paren(3465, 3627),
               [](const C& r, const NMeta::LabelFunc& l, NMeta::STypeValue& t) {
                 t.AddMember(NMeta::SMeta(NMeta::detail::EnumValueText(r.totalAreaSource),
                                          EnumText(AreaSourceLabels(), r.totalAreaSource), l));
               }),
      Number(Paren(3460, 3627), &C::enteredArea),
  });
}
