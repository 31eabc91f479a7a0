// Reflection of the static-chemisorption model report records: the stored
// members of each by label, registered at start-up for the record views and
// exports.
#include "chemi/static/reports/ChemiFreundlichReport.h"
#include "chemi/static/reports/ChemiManuIsothermReport.h"
#include "chemi/static/reports/ChemiTemkinReport.h"
#include "core/Meta.h"

namespace {

using NMeta::MakeMemberMeta;
using NMeta::SMemberLabel;

void RegisterStatChemModelReportMeta() {
  using F = CChemiFreundlichReportType;
  NMeta::Register<F>({
      MakeMemberMeta<F, uint16_t>(SMemberLabel(u"Use monolayer capacity"), &F::useCapacity),
      MakeMemberMeta<F, DMonolayerCapacity>(SMemberLabel(u"Monolayer capacity"), &F::capacity),
      MakeMemberMeta<F, uint16_t>(SMemberLabel(u"Tabular report"), &F::showTabular),
      MakeMemberMeta<F, uint16_t>(SMemberLabel(u"Freundlich plot"), &F::showModelPlot),
      MakeMemberMeta<F, uint16_t>(SMemberLabel(u"Isotherm plot"), &F::showIsothermPlot),
      MakeMemberMeta<F, uint16_t>(SMemberLabel(u"First analysis"), &F::useFirst),
      MakeMemberMeta<F, uint16_t>(SMemberLabel(u"Repeat analysis"), &F::useRepeat),
      MakeMemberMeta<F, uint16_t>(SMemberLabel(u"Difference"), &F::useDifference),
  });
  using T = CChemiTemkinReportType;
  NMeta::Register<T>({
      MakeMemberMeta<T, uint16_t>(SMemberLabel(u"Use monolayer uptake"), &T::useUptake),
      MakeMemberMeta<T, DMonolayerCapacity>(SMemberLabel(u"Monolayer uptake"), &T::uptake),
      MakeMemberMeta<T, uint16_t>(SMemberLabel(u"Use heat of adsorption"), &T::useHeat),
      MakeMemberMeta<T, DChemiHeatOfAdsorption>(SMemberLabel(u"Heat of adsorption"), &T::heat),
      MakeMemberMeta<T, uint16_t>(SMemberLabel(u"Tabular report"), &T::showTabular),
      MakeMemberMeta<T, uint16_t>(SMemberLabel(u"Temkin plot"), &T::showModelPlot),
      MakeMemberMeta<T, uint16_t>(SMemberLabel(u"Isotherm plot"), &T::showIsothermPlot),
      MakeMemberMeta<T, uint16_t>(SMemberLabel(u"First analysis"), &T::useFirst),
      MakeMemberMeta<T, uint16_t>(SMemberLabel(u"Repeat analysis"), &T::useRepeat),
      MakeMemberMeta<T, uint16_t>(SMemberLabel(u"Difference"), &T::useDifference),
  });
  using M = CChemiManuIsothermReport;
  NMeta::Register<M>({
      MakeMemberMeta<M, uint16_t>(SMemberLabel(u"Overlay"), &M::overlay),
      MakeMemberMeta<M, double>(SMemberLabel(u"Reserved value"), &M::reservedValue),
  });
}

[[maybe_unused]] const bool g_statChemModelReportMeta = (RegisterStatChemModelReportMeta(), true);

}  // namespace
