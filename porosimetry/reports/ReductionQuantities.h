// The quantities of the porosimetry reduction and its reports that the
// records do not store: pore volumes, distributions, areas, percents,
// particle sizes, porosity; and the units context every porosimetry page,
// table and axis carries.
#pragma once
#include "core/FormattedNumeric.h"
#include "porosimetry/PoroQuantities.h"
#include "reports/framework/FormattedText.h"

namespace NHgPoro {
const CFmtNum& JaxtilParticleSizeFmt();
const CFmtNum& JaxtilPoreVolumeFmt();
const CFmtNum& JaxtilDiffPoreVolumeFmt();
const CFmtNum& JaxtilLogDiffPoreVolumeFmt();
const CFmtNum& JaxtilPoreAreaFmt();
const CFmtNum& JaxtilPorosityFmt();
const CFmtNum& PercentFmt();
const CFmtNum& PercentStemFmt();
const CFmtNum& PoreNumberPercentFmt();
const CFmtNum& TimeMinutesFormat();
}  // namespace NHgPoro

#define ZAD_HGRED_QUANTITY(Name, FmtFn)                                         \
  class Name : public TFormattedNumeric<double> {                               \
   public:                                                                      \
    Name() : TFormattedNumeric<double>(&NHgPoro::FmtFn()) {}                    \
    explicit Name(double v) : TFormattedNumeric<double>(&NHgPoro::FmtFn(), v) {} \
  };

ZAD_HGRED_QUANTITY(DJaxtilParticleSize, JaxtilParticleSizeFmt)
ZAD_HGRED_QUANTITY(DJaxtilPoreVolume, JaxtilPoreVolumeFmt)
ZAD_HGRED_QUANTITY(DJaxtilDiffPoreVolume, JaxtilDiffPoreVolumeFmt)
ZAD_HGRED_QUANTITY(DJaxtilLogDiffPoreVolume, JaxtilLogDiffPoreVolumeFmt)
ZAD_HGRED_QUANTITY(DJaxtilPoreArea, JaxtilPoreAreaFmt)
ZAD_HGRED_QUANTITY(DJaxtilPorosity, JaxtilPorosityFmt)
ZAD_HGRED_QUANTITY(DPercent, PercentFmt)
ZAD_HGRED_QUANTITY(DPercentStem, PercentStemFmt)
ZAD_HGRED_QUANTITY(DPoreNumberPercent, PoreNumberPercentFmt)

#undef ZAD_HGRED_QUANTITY

// "UnitsContextHgPoroLib": the pore-size unit and the pore-size and
// cumulative selections of the porosimetry texts; one process-wide context.
CUnitsContext::Ptr GetHgPoroUnitsContext();
