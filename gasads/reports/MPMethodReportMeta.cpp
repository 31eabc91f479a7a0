// Reflection data of the MP-method report's settings: the report type, its
// column array and plot records, with the texts of their enumerations.
// Registered at start-up.
#include <array>

#include "core/FormatText.h"
#include "core/Meta.h"
#include "gasads/reports/MPMethodReportType.h"
#include "gasads/reports/ReportMetaLabels.h"

namespace {

using namespace NReportMeta;

// Kind 7 has no label of its own: it shows the text of an unknown value.
const std::vector<L>& ColumnLabels() {
  static const std::vector<L> l = {Id(3590),          Paren(3525, 3581, 3532), Paren(3525, 3581, 3584),
                                   Paren(8777, 3581), Paren(3585, 3581, 3532), Paren(3585, 3581, 3584),
                                   Paren(8779, 3581), Id(kOutsideTable),       Paren(8819, 3581),
                                   Paren(8819, 3581, 3591)};
  return l;
}
const std::vector<L>& OverlayLabels() {
  static const std::vector<L> l = {Id(3590),          Id(3434),
                                   Paren(3525, 3581, 3584), Paren(8777, 3581),
                                   Paren(3585, 3581, 3584), Paren(8779, 3581),
                                   Id(3598)};
  return l;
}
const std::vector<L>& PlotLabels() {
  static const std::vector<L> l = {Paren(3525, 3581, 3584), Paren(8777, 3581), Paren(3585, 3581, 3584),
                                   Paren(8779, 3581)};
  return l;
}
const std::vector<L>& ReportLabels() {
  static const std::vector<L> l = {Id(3567),          Paren(3525, 3581, 3584), Paren(8777, 3581),
                                   Paren(3585, 3581, 3584), Paren(8779, 3581), Id(3578)};
  return l;
}
const std::vector<L>& EquationLabels() {
  static const std::vector<L> l = {Id(8770), Id(8771)};
  return l;
}

}  // namespace

void CMPMethodReportType::RegisterMeta() {
  {
    using C = MPColumnArray;
    NMeta::Register<C>({ColumnKindsMember<C>(ColumnLabels())});
  }
  {
    using C = MPPlotData;
    const auto text = [](const int32_t& v) { return EnumText(OverlayLabels(), v); };
    NMeta::Register<C>({
        PlotDataBase<C>(),
        NMeta::MakeMemberMeta<C, int32_t>(Paren(3597, 3465), &C::quantity, text),
        NMeta::MakeMemberMeta<C, int32_t>(Id(3465), &C::overlay, text),
    });
  }
  {
    using C = CMPMethodReportType;
    NMeta::Register<C>({
        NMeta::MakeMemberMeta<C, int32_t>(Id(8776), &C::thicknessEquation,
                                          [](const int32_t& v) { return EnumText(EquationLabels(), v ? 1 : 0); }),
        NMeta::MakeMemberMeta<C, HalseyEquation>(Id(8770), &C::halsey),
        NMeta::MakeMemberMeta<C, HarkinsEquation>(Id(8771), &C::harkins),
        ArrayMember<C, int16_t, MPReportCount>(Id(3564), &C::outputs, ReportLabels()),
        NMeta::MakeMemberMeta<C, MPColumnArray>(Id(3589), &C::columns),
        ArrayMember<C, MPPlotData, MPPlotCount>(Id(3559), &C::plots, PlotLabels()),
        PressureRangeMember<C>(),
    });
  }
}

