// Reflection data of the Horvath-Kawazoe report's settings: the report type,
// its column array and plot records, and the physical parameter sets they
// hold, with the texts of their enumerations. Registered at start-up.
#include <array>

#include "core/Meta.h"
#include "gasads/reports/HKReportType.h"
#include "gasads/reports/ReportMetaLabels.h"

namespace {

using namespace NReportMeta;

const std::vector<L>& ReportLabels() {
  static const std::vector<L> l = {Id(3567), Paren(3525, 3581, 3584), Paren(8777, 3581), Id(3578)};
  return l;
}
const std::vector<L>& PlotLabels() {
  static const std::vector<L> l = {Paren(3525, 3581, 3584), Paren(8777, 3581)};
  return l;
}
const std::vector<L>& ColumnLabels() {
  static const std::vector<L> l = {Id(3590),          Paren(3514, 3543),       Paren(3514, 3544), Id(8804),
                                   Paren(3557, 3581), Paren(3525, 3581, 3584), Paren(8777, 3581)};
  return l;
}
const std::vector<L>& OverlayLabels() {
  static const std::vector<L> l = {Id(3590), Id(3434), Paren(3525, 3581, 3584), Paren(8777, 3581),
                                   Id(3623), Id(3624), Id(3625),                Id(3598)};
  return l;
}
const std::vector<L>& IPLabels() {
  static const std::vector<L> l = {Id(3461), Id(3460)};
  return l;
}
const std::vector<L>& ModelLabels() {
  static const std::vector<L> l = {Id(3623), Id(3624), Id(3625)};
  return l;
}

}  // namespace

void CHKReportType::RegisterMeta() {
  {
    using C = CPhysParameter;
    const int32_t params = NMeta::MemberOffset(&C::Params);
    auto field = [params](const L& label, double SHKParameters::*f) {
      return NMeta::MakeMemberMeta<double>(label, params + NMeta::MemberOffset(f));
    };
    NMeta::Register<C>({
        NMeta::MakeMemberMeta<C, CStr>(Id(3464), &C::Name),
        field(Id(3527), &SHKParameters::diameter),
        field(Paren(8812, 3527), &SHKParameters::zeroDistance),
        field(Id(3463), &SHKParameters::surfaceDensity),
        field(Id(8813), &SHKParameters::polarizability),
        field(Id(8814), &SHKParameters::susceptibility),
    });
  }
  {
    // The parameter record: the adsorbate shown, the selected adsorbent and
    // both tables of sets, each row numbered from 1.
    using C = CHKPhysicalParams;
    auto table = [](const L& label, CPhysParameterTable C::*member) {
      NMeta::Accessor row = NMeta::GetMetaDataFuncs<CPhysParameter>();
      NMeta::SMemberDesc d;
      d.label = label.func;
      d.offset = NMeta::MemberOffset(member);
      d.accessor = [row](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
        if (!ref.address) {
          NMeta::detail::AddAbsent(ref, target);
          return target;
        }
        const auto& t = *static_cast<const CPhysParameterTable*>(ref.address);
        NMeta::SMeta record(CStr(), CStr(), ref.label);
        NMeta::detail::AddElements(t.GetRows(), row, [](int i) { return NMeta::detail::IntegerText(i + 1); },
                                   record);
        target.AddMember(std::move(record));
        return target;
      };
      return d;
    };
    NMeta::Register<C>({
        NMeta::MakeMemberMeta<C, CStr>(Paren(3464, 3468), &C::AdsorbateName),
        NMeta::MakeMemberMeta<C, uint16_t>(Paren(3632, 3468), &C::SelectedAdsorbent),
        table(Id(3634), &C::Adsorbents),
        table(Id(3468), &C::Adsorbates),
    });
  }
  {
    using C = HKColumnArray;
    NMeta::Register<C>({ColumnKindsMember<C>(ColumnLabels())});
  }
  {
    using C = HKPlotData;
    const auto text = [](const int32_t& v) { return EnumText(OverlayLabels(), v); };
    NMeta::Register<C>({
        PlotDataBase<C>(),
        NMeta::MakeMemberMeta<C, int32_t>(Paren(3597, 3465), &C::quantity, text),
        NMeta::MakeMemberMeta<C, int32_t>(Id(3465), &C::overlay, text),
    });
  }
  {
    using C = CHKReportType;
    NMeta::Register<C>({
        ArrayMember<C, uint16_t, HKReportCount>(Id(3564), &C::reportFlags, ReportLabels()),
        EnumMember<C, uint16_t>(Id(8810), &C::ipChoice, IPLabels()),
        NMeta::MakeMemberMeta<C, double>(Paren(8810, 3460), &C::enteredIP),
        EnumMember<C, int32_t>(Paren(3614, 3581), &C::poreModel, ModelLabels()),
        NMeta::MakeMemberMeta<C, uint16_t>(Paren(3592, 8811), &C::chengYang),
        NMeta::MakeMemberMeta<C, std::unique_ptr<CHKPhysicalParams>>(Id(3468), &C::physParams),
        NMeta::MakeMemberMeta<C, HKColumnArray>(Id(3589), &C::columns),
        ArrayMember<C, HKPlotData, HKPlotCount>(Id(3559), &C::plots, PlotLabels()),
        PressureRangeMember<C>(),
        NMeta::MakeMemberMeta<C, uint16_t>(Id(3555), &C::smoothed),
    });
  }
}

