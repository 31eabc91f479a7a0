// Reflection data of the isotherm, Langmuir, Temkin, Freundlich and f-ratio
// report types, in the
// order their settings are listed, under the report types' root labels.
// Registered at start-up (TemkinReportType.cpp).
#include "gasads/reports/ModelReportsMeta.h"

#include <vector>

#include "core/AdsorptionQuantities.h"
#include "core/Meta.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/reports/FPlotReportType.h"
#include "gasads/reports/FreundlichReportType.h"
#include "gasads/reports/IsothermReport.h"
#include "gasads/reports/LangmuirReportType.h"
#include "gasads/reports/ReportMetaLabels.h"
#include "gasads/reports/TemkinReportType.h"

namespace {

using namespace NReportMeta;

// A monolayer capacity kept as a plain double, shown as the quantity.
template <class C>
NMeta::SMemberDesc ModelCapacityMember(double C::*member) {
  return NMeta::MakeMemberMeta<C, double>(Id(8808), member,
                                          [](const double& v) { return DMonolayerCapacity(v).FormatWithUnit(); });
}

// The three model options A, B and C of the linear models, one member each.
template <class C>
void AddModelOptions(std::vector<NMeta::SMemberDesc>& m) {
  const int32_t at = NMeta::MemberOffset<C, std::array<uint16_t, 3>>(&C::options);
  const unsigned short labels[] = {3610, 3611, 3612};
  for (int i = 0; i < 3; ++i)
    m.push_back(NMeta::MakeMemberMeta<uint16_t>(Paren(3552, labels[i]), at + i * static_cast<int32_t>(sizeof(uint16_t))));
}

L Comma2(unsigned short a, unsigned short b) { return NMeta::CommaLabel(L(a), L(b)); }

const std::vector<L>& IsothermBranchLabels() {
  static const std::vector<L> l = {Id(8765), Id(8784)};
  return l;
}
const std::vector<L>& IsothermPageLabels() {
  static const std::vector<L> l = {Id(3567), Id(3594), Id(3593), Comma2(3594, 3544), Comma2(3593, 3544), Id(3595)};
  return l;
}
const std::vector<L>& IsothermTabularLabels() {
  static const std::vector<L> l = {Comma2(3537, 3608), Comma2(3537, 8805), Id(8806)};
  return l;
}
const std::vector<L>& IsothermBasisLabels() {
  static const std::vector<L> l = {Id(8807), Paren(3627, 8785), Paren(3627, 3609)};
  return l;
}
const std::vector<L>& IsothermInterPlotLabels() {
  static const std::vector<L> l = {Comma2(3514, 3543), Comma2(3514, 3544), Id(8806)};
  return l;
}

// Plot settings k of the isotherm report, as its record.
NMeta::SMemberDesc IsothermPlot(const L& label, size_t k) {
  using C = CIsothermReportType;
  const int32_t at = NMeta::MemberOffset<C, std::array<CPlotData, C::kPlotCount>>(&C::plots);
  return NMeta::MakeMemberMeta<CPlotData>(label, at + static_cast<int32_t>(k * sizeof(CPlotData)));
}

// A Langmuir graph's settings as the plot record they stand for: the
// report keeps them as flags and axis limits of its own.
NMeta::SMemberDesc LangmuirPlot(const L& label, bool isotherm) {
  using C = CLangmuirReportType;
  NMeta::SMemberDesc d;
  d.label = label.func;
  d.offset = 0;
  d.accessor = [isotherm](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    if (!ref.address) {
      NMeta::detail::AddAbsent(ref, target);
      return target;
    }
    const C& r = *static_cast<const C*>(ref.address);
    CPlotData plot;
    plot.SetFlag(kPlotAutoX, r.flags[isotherm ? C::kIsothermAutoX : C::kTransformAutoX]);
    plot.SetFlag(kPlotAutoY, r.flags[isotherm ? C::kIsothermAutoY : C::kTransformAutoY]);
    plot.SetFlag(kPlotAllDataSets, r.flags[isotherm ? C::kIsothermOverlays : C::kTransformOverlays]);
    const CQdPoint& x = r.scales[isotherm ? C::kIsothermX : C::kTransformX];
    const CQdPoint& y = r.scales[isotherm ? C::kIsothermY : C::kTransformY];
    plot.Corner(kPlotMinCorner) = CQdPoint(x.x, y.x);
    plot.Corner(kPlotMaxCorner) = CQdPoint(x.y, y.y);
    NMeta::SMeta record(CStr(), CStr(), ref.label);
    NMeta::FindMetaData(typeid(CPlotData)).accessor(NMeta::SMemberRef{&plot, ref.label, nullptr}, record);
    target.AddMember(std::move(record));
    return target;
  };
  return d;
}

// One of the Langmuir outputs, a yes/no flag.
NMeta::SMemberDesc LangmuirOutput(const L& label, int which) {
  using C = CLangmuirReportType;
  const int32_t at = NMeta::MemberOffset<C, std::array<uint16_t, C::kOutputCount>>(&C::outputs);
  return NMeta::MakeMemberMeta<uint16_t>(label, at + which * static_cast<int32_t>(sizeof(uint16_t)));
}

NMeta::SMemberDesc FitBound(const L& label, double CLangmuirReportType::*member) {
  return NMeta::MakeMemberMeta<CLangmuirReportType, double>(
      label, member, [](const double& v) { return DPressureAbs().GetFmt().Format(v).Trim() + CStr(u" ") +
                                                  DPressureAbs().GetUnits().GetLabel(); });
}

}  // namespace

void RegisterModelReportsMeta() {
  {
    using C = CLangmuirReportType;
    NMeta::Register<C>(
        {
            LangmuirPlot(Paren(3569, 3568), false),
            LangmuirOutput(Id(3567), C::kResultsPage),
            LangmuirOutput(Id(3568), C::kTransformPage),
            LangmuirOutput(Id(3580), C::kIsothermPage),
            LangmuirPlot(Paren(3569, 3523), true),
            NMeta::MakeMemberMeta<C, CPressureTable>(Paren(3576, 3466), &C::reportPressures),
            Accessed<C, CPressureRange>(Paren(3514, 3566), &ReportPressureRange<C>),
            FitBound(Paren(8769, 3549), &C::fitMin),
            FitBound(Paren(8769, 3550), &C::fitMax),
            NMeta::MakeMemberMeta<C, uint16_t>(Id(3576), &C::useReportPressures),
        },
        Id(3404));
  }
  {
    using C = CIsothermReportType;
    NMeta::Register<C>(
        {
            IsothermPlot(NMeta::ParenLabel(L(3569), Comma2(3568, 3580)), 0),
            IsothermPlot(NMeta::ParenLabel(L(3569), Comma2(3568, 3593)), 1),
            IsothermPlot(NMeta::ParenLabel(L(3569), NMeta::CommaLabel(L(3568), L(3594), L(3544))), 2),
            IsothermPlot(NMeta::ParenLabel(L(3569), NMeta::CommaLabel(L(3568), L(3593), L(3544))), 3),
            IsothermPlot(NMeta::ParenLabel(L(3569), Comma2(3568, 3595)), 4),
            ArrayMember<C, uint16_t, C::kTabularCount>(Paren(3569, 3567), &C::tabular, IsothermTabularLabels()),
            EnumMember<C, uint16_t>(Paren(3569, 8804), &C::basis, IsothermBasisLabels()),
            NMeta::MakeMemberMeta<C, DSurfaceArea>(Id(3627), &C::enteredArea),
            ArrayMember<C, uint16_t, C::kBranchCount>(Paren(3569, 3568), &C::branches, IsothermBranchLabels()),
            ArrayMember<C, uint16_t, C::kPageCount>(Paren(3465, 3580), &C::pages, IsothermPageLabels()),
            NMeta::MakeMemberMeta<C, DAdsorbateMolWeight>(Paren(3489, 3468), &C::molecularWeight),
            EnumMember<C, uint16_t>(Paren(3465, 3576), &C::interPlotType, IsothermInterPlotLabels()),
        },
        Id(3402));
  }
  {
    using C = CTemkinReportType;
    std::vector<NMeta::SMemberDesc> m{
        NMeta::MakeMemberMeta<C, uint16_t>(Paren(8808, 3460), &C::useCapacity),
        ModelCapacityMember<C>(&C::capacity),
        NMeta::MakeMemberMeta<C, uint16_t>(Paren(8809, 3460), &C::useHeat),
        NMeta::MakeMemberMeta<C, double>(Id(8809), &C::heat),
        NMeta::MakeMemberMeta<C, uint16_t>(Id(3567), &C::tabular),
        NMeta::MakeMemberMeta<C, uint16_t>(Id(3568), &C::temkinPlot),
        NMeta::MakeMemberMeta<C, CPlotData>(Paren(3569, 3568), &C::temkinSettings),
        NMeta::MakeMemberMeta<C, uint16_t>(Id(3580), &C::isothermPlot),
        NMeta::MakeMemberMeta<C, CPlotData>(Paren(3569, 3523), &C::isothermSettings),
    };
    AddModelOptions<C>(m);
    m.push_back(PressureRangeMember<C>());
    NMeta::Register<C>(std::move(m), Id(3414));
  }
  {
    // The pressure range is not among the Freundlich settings described.
    using C = CFreundlichReportType;
    std::vector<NMeta::SMemberDesc> m{
        NMeta::MakeMemberMeta<C, uint16_t>(Paren(8808, 3460), &C::relativeToMonolayer),
        ModelCapacityMember<C>(&C::capacity),
        NMeta::MakeMemberMeta<C, uint16_t>(Id(3567), &C::tabular),
        NMeta::MakeMemberMeta<C, uint16_t>(Id(3568), &C::logLogPlot),
        NMeta::MakeMemberMeta<C, CPlotData>(Paren(3569, 3568), &C::logLogSettings),
        NMeta::MakeMemberMeta<C, uint16_t>(Id(3580), &C::isothermPlot),
        NMeta::MakeMemberMeta<C, CPlotData>(Paren(3569, 3523), &C::isothermSettings),
    };
    AddModelOptions<C>(m);
    NMeta::Register<C>(std::move(m), Id(3413));
  }
  {
    using C = CFPlotReportType;
    NMeta::Register<C>(
        {
            NMeta::MakeValueVectorMemberMeta<C, CQdPoint>(Paren(3580, 3570), &C::reference,
                                                          [](int i) { return NMeta::detail::IntegerText(i + 1); }),
            NMeta::MakeMemberMeta<C, CFileSpec>(Id(3563), &C::referenceFile),
            NMeta::MakeMemberMeta<C, CStr>(Id(3464), &C::referenceText),
            NMeta::MakeMemberMeta<C, uint16_t>(Id(3567), &C::tabular),
            NMeta::MakeMemberMeta<C, uint16_t>(Id(3568), &C::plot),
            NMeta::MakeMemberMeta<C, CPlotData>(Paren(3569, 3568), &C::plotSettings),
            Accessed<C, CPressureRange>(Paren(3514, 3566), &ReportPressureRange<C>),
        },
        Id(3417));
  }
}
