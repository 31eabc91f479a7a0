// Reflection data of the Dubinin report's settings: the isotherm plot
// record, the column array and the report type, with the texts of their
// enumerations. Registered at start-up.
#include <array>

#include "core/Meta.h"
#include "gasads/reports/DubininReportType.h"
#include "gasads/reports/ReportMetaLabels.h"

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

}  // namespace

void CDubininReportType::RegisterMeta() {
  {
    // The plot body only: the legacy range is not described.
    using C = CDubXIsoPlotData;
    NMeta::Register<C>({PlotDataBase<C>()});
  }
  {
    using C = CDUBColumnArray;
    NMeta::Register<C>({ColumnKindsMember<C>(ColumnLabels())});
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
        NMeta::MakeMemberMeta<C, AdsParameters>(Id(3468), &C::AdsorbateParameters),
        PressureRangeMember<C>(),
    });
  }
}
