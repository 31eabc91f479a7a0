// The quantities of the porosimetry summary and its secondary reports that
// the reduction itself does not use: transport properties (permeability,
// tortuosity and its factor, the permeability constant and pore shape
// exponent), the break-through pressure ratio, the percents of the
// percentile and peak-table options, and the plain numbers the pass/fail
// tests compare.
#pragma once
#include "core/FormattedNumeric.h"

namespace NHgPoro {
const CFmtNum& PermeabilityFmt();
const CFmtNum& PermConstantFmt();
const CFmtNum& PoreShapeExpFmt();
const CFmtNum& TortuosityFmt();
const CFmtNum& TortFactorFmt();
const CFmtNum& BreakthroughPressRatioFmt();
const CFmtNum& Percent2Fmt();
const CFmtNum& Percent3Fmt();
const CFmtNum& GeneralValueFormat();
// A plain value below a thousand with three decimals, for SPC values.
const CFmtNum& FractionalValueFormat();
const CFmtNum& GenericFmt();
}  // namespace NHgPoro

#define ZAD_HGSUM_QUANTITY(Name, FmtFn)                                         \
  class Name : public TFormattedNumeric<double> {                               \
   public:                                                                      \
    Name() : TFormattedNumeric<double>(&NHgPoro::FmtFn()) {}                    \
    explicit Name(double v) : TFormattedNumeric<double>(&NHgPoro::FmtFn(), v) {} \
  };

ZAD_HGSUM_QUANTITY(DPermeability, PermeabilityFmt)
ZAD_HGSUM_QUANTITY(DPermConstant, PermConstantFmt)
ZAD_HGSUM_QUANTITY(DPoreShapeExp, PoreShapeExpFmt)
ZAD_HGSUM_QUANTITY(DTortuosity, TortuosityFmt)
ZAD_HGSUM_QUANTITY(DTortFactor, TortFactorFmt)
ZAD_HGSUM_QUANTITY(DBreakthroughPressRatio, BreakthroughPressRatioFmt)
ZAD_HGSUM_QUANTITY(DPercent2, Percent2Fmt)
ZAD_HGSUM_QUANTITY(DPercent3, Percent3Fmt)
ZAD_HGSUM_QUANTITY(DHgGeneralValue, GeneralValueFormat)
ZAD_HGSUM_QUANTITY(DHgGeneric, GenericFmt)

#undef ZAD_HGSUM_QUANTITY
